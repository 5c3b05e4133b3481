// The race scene's shadow switches: the race turns the track's shadows off when it starts and can
// turn the karts' off too. Renderers hold no shadow settings in this headless engine, so the
// switches are states the race and its tests read.
#pragma once
#include "core/Singleton.h"

class ZUBatchController : public OrvCore::OrvSingleton<ZUBatchController> {
public:
    void DisableBGShadow(bool disable) { bgShadowsOff_ = disable; }
    void DisableCarShadow(bool disable) { carShadowsOff_ = disable; }
    bool BGShadowsOff() const { return bgShadowsOff_; }
    bool CarShadowsOff() const { return carShadowsOff_; }

private:
    bool bgShadowsOff_ = false;
    bool carShadowsOff_ = false;
};
