// The faction search screen. Only its type exists yet: the bottom menu shows its bar over it,
// except above the faction home.
#pragma once
#include "ui/screens/UIScreen.h"

class FactionSearchController : public UIScreen {};
