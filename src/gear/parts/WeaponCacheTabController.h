// The parts page of the roster hub. So far only the modes a caller opens it in.
#pragma once

class WeaponCacheTabController {
public:
    enum class WeaponMenuMode { MAIN = 0, IMPROVE = 1, EQUIP = 2, COMPARE = 3, UNKNOWN = 4 };
};
