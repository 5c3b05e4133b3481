// The rules-based event list screen. Only its type exists yet: the bottom menu does not count it
// as a popup, and a tap on its menu while it is on top changes nothing.
#pragma once
#include "ui/screens/UIScreen.h"

class RBEEventListController : public UIScreen {};
