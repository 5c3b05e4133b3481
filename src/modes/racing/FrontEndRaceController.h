// The home screen's background race switch.
#pragma once

class FrontEndRaceController {
public:
    // The gate "home_screen_race" is on, and the device is high-CPU or the gate
    // "home_screen_race_lowrez_disable" is off. The home screen then shows a background race
    // instead of the kart stand.
    static bool IsHomeScreenRaceEnabled();
};
