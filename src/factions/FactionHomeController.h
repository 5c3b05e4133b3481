// The faction home screen. Only its type exists yet: the toast tap looks for it among the cached
// screens.
#pragma once
#include "ui/screens/UIScreen.h"

class FactionHomeController : public UIScreen {};
