// The player's event calendar as a game feature; always on.
#pragma once
#include "core/features/GameFeature.h"
#include "session/events/EventCalendar.h"

namespace Orv::GameFeatures {

class PlayerEventCalendarFeature : public GameFeature {
public:
    static constexpr const char* ID = "event_calendar";
    std::string FeatureID() const override { return ID; }
    void Initialize() override {}

    // The server-scheduled events of the player.
    EventCalendar calendar;
};

} // namespace Orv::GameFeatures
