// The event calendar's server access: the request "event_calendar/get_calendar/" and the handler
// of its reply, which fills the calendar the feature owns.
#pragma once
#include <string>

#include "events/PlayerEventCalendarFeature.h"
#include "game/GameFeatureServerController.h"

namespace Orv::GameFeatures {

class EventCalendarServerController final : public GameFeatureServerController, public EventCalendarServer {
public:
    static constexpr const char* GET_CALENDAR = "get_calendar";

    explicit EventCalendarServerController(PlayerEventCalendarFeature& feature);

    void GetEventCalendar(OrvCore::MessageCallback callback) override;
    // An error reply keeps the calendar; a list replaces it (a list with a malformed event keeps
    // the calendar too, logged); no list or an empty one clears it.
    void ProcessGetEventCalendar(const std::string& message, OrvCore::MessageCursor data);

    // Fills the feature's hook.
    static void Install();

    EventCalendar& calendar;
};

} // namespace Orv::GameFeatures
