// The player's event calendar as a game feature; always on. Its start-up load step fetches the
// calendar from the server and holds the start until the reply has been handled.
#pragma once
#include <functional>
#include <memory>

#include "core/features/GameFeature.h"
#include "server/ServerCallbacks.h"
#include "crew/calendar/EventCalendar.h"

namespace Orv::GameFeatures {

class PlayerEventCalendarFeature;

// The calendar's server access, made by the composition root (the controller lives there, beside
// the base of every feature's server access).
class EventCalendarServer {
public:
    virtual ~EventCalendarServer() = default;
    // Asks for the calendar, the UI blocked until the reply; the callback runs once the reply
    // has been handled, whatever the outcome.
    virtual void GetEventCalendar(OrvCore::MessageCallback callback) = 0;
};

class PlayerEventCalendarFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "event_calendar";
    static constexpr const char* ID = FEATURE_ID;
    std::string FeatureID() const override { return FEATURE_ID; }
    // Makes the server access (none when nothing fills the hook: the load step then passes).
    void Initialize() override;
    std::vector<ServerLoadAction> GetServerLoadSteps() override;

    // The server-scheduled events of the player.
    EventCalendar calendar;
    std::unique_ptr<EventCalendarServer> Server;

    // Filled by the composition root.
    static inline std::function<std::unique_ptr<EventCalendarServer>(PlayerEventCalendarFeature&)> MakeServer;
};

} // namespace Orv::GameFeatures
