// The requests of the live events and the PVP tournaments.
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"

namespace Multiplayer {

// Builds the requests for live events and for the list of PVP tournaments. A method packs its
// arguments into a JSON object form, then passes the session, an endpoint constant, the form and
// the moved callback to Build, and returns the resulting op to its caller. Nothing here calls
// Execute on an op. The claim for a single event also writes a static on KQMultiplayer, which is
// state shared with other request methods.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetRulesBasedEvents(ServerSession& session,
                                                                      OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_RULES_BASED_EVENTS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetRulesBasedEventsProgress(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_RULES_BASED_EVENTS_PROGRESS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetRulesBasedEventsMission(ServerSession& session,
                                        const std::optional<std::vector<std::string>>& eventTypes,
                                        OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // An absent list and an empty list give different requests: without a list the form has no
    // event_types field, while an empty list still sends the field, holding an empty JSON array.
    if (eventTypes) {
        Engine::Json::Array types;
        for (const std::string& type : *eventTypes) {
            types.emplace_back(type);
        }
        // The array goes out as JSON text inside one string field, not as a nested array, so the
        // types a and b are sent as the text ["a","b"].
        form["event_types"] = Engine::Json::Write(Engine::Json::Value(std::move(types)));
    }
    return Build(session, KQUrls::GET_RULES_BASED_EVENTS_MISSION, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetRulesBasedEventProgress(ServerSession& session, const std::string& eventId,
                                        OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["event_id"] = eventId;
    return Build(session, KQUrls::GET_RULES_BASED_EVENT_PROGRESS, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetRulesBasedEventLeaderboard(ServerSession& session, const std::string& eventId,
                                           OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["event_id"] = eventId;
    return Build(session, KQUrls::GET_RULES_BASED_EVENT_LEADERBOARD, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::ClaimRulesBasedEventMilestoneReward(ServerSession& session, const std::string& eventId,
                                                 OrvCore::MessageCallback callback) {
    // There is a single static slot for this value, so the next request that writes it replaces
    // the event id. It is set while the request is being built, before any op exists to run.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = eventId;
    Engine::Json::Object form;
    form["event_id"] = eventId;
    return Build(session, KQUrls::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD, std::move(form),
                 std::move(callback));
}

// Works by event type rather than by event id, so one request covers a whole type. Unlike the
// single claim it does not touch OnGoingTransactionSubType, which keeps whatever an earlier
// request stored there.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::ClaimAllRulesBasedEventMilestoneRewards(ServerSession& session, const std::string& eventType,
                                                     OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["event_type"] = eventType;
    return Build(session, KQUrls::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS, std::move(form),
                 std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetTournaments(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_TOURNAMENTS, {}, std::move(callback));
}

} // namespace Multiplayer
