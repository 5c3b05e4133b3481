// The requests of the live events and the PVP tournaments.
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "server/requests/Multiplayer.h"

namespace Multiplayer {

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetRulesBasedEvents(ServerSession& session,
                                                                      OrvCore::MessageCallback callback) {
    return Build(session, "qf_rules_events/get_active_events/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetRulesBasedEventsProgress(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, "qf_rules_events/get_progress/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetTournaments(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, std::string(KQUrls::SERVER_ENDPOINT_TOURNAMENT) + "get_tournaments/", {},
                 std::move(callback));
}

} // namespace Multiplayer
