/*
 * Requests the event calendar and brings the reply into the calendar that the feature owns.
 * GetEventCalendar builds the operation, sets the wait for its reply and then executes it; the
 * reply reaches ProcessGetEventCalendar through the handler given to the base class in the
 * constructor. Install makes the feature create this controller as its server.
 */
#include "game/EventCalendarServerController.h"

#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/MessageCursor.h"
#include "server/requests/RJServerOp.h"

namespace Orv::GameFeatures {

// The handler is registered under the same GET_CALENDAR name that the request uses. calendar is a
// reference into the feature, so the feature must outlive this controller.
EventCalendarServerController::EventCalendarServerController(PlayerEventCalendarFeature& feature)
    : GameFeatureServerController(
          &feature, {Handler(this, "ProcessGetEventCalendar", {CommMessageHandler{GET_CALENDAR}},
                             &EventCalendarServerController::ProcessGetEventCalendar)}),
      calendar(feature.calendar) {}

void EventCalendarServerController::GetEventCalendar(OrvCore::MessageCallback callback) {
    std::shared_ptr<OrvCore::RJServerOp> op = RequestFromServer(GET_CALENDAR, nullptr, callback);
    if (!op) {
        // Nothing to send with: the start must not wait for a reply that never comes.
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    // The wait is set before Execute, so it is already in place whenever the reply comes.
    BlockTillMessage(GET_CALENDAR, nullptr, op);
    op->Execute();
}

void EventCalendarServerController::ProcessGetEventCalendar(const std::string& message,
                                                            OrvCore::MessageCursor data) {
    if (CheckMessageResponseError(message)) {
        return;
    }
    const Engine::Json::Value* payload = data.Current();
    if (payload && payload->is_array() && !payload->as_array().empty()) {
        std::string error;
        if (!calendar.Populate(payload->as_array(), &error)) {
            // The calendar the player had stays rather than an empty or half-filled one.
            Engine::Debug::LogError("DATA ERROR " + message + ": " + error + "; the calendar is kept");
            return;
        }
    } else {
        // No array, or an empty one, means there are no events: the calendar is cleared and the
        // log line below reports the count after that.
        calendar.Reset();
    }
    Engine::Journey::Log("calendar loaded " + std::to_string(calendar.GetEventCount()));
}

void EventCalendarServerController::Install() {
    PlayerEventCalendarFeature::MakeServer = [](PlayerEventCalendarFeature& feature) {
        return std::unique_ptr<EventCalendarServer>(std::make_unique<EventCalendarServerController>(feature));
    };
}

} // namespace Orv::GameFeatures
