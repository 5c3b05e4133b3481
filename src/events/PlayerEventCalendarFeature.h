// The player's event calendar as a game feature; always on.
#pragma once
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class PlayerEventCalendarFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "event_calendar"; }
    void Initialize() override {}
};

} // namespace Orv::GameFeatures
