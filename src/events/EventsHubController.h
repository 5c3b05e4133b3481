// The events hub screen. Only its type exists yet: the bottom menu shows its bar and highlight
// over it.
#pragma once
#include "ui/screens/UIScreen.h"

class EventsHubController : public UIScreen {};
