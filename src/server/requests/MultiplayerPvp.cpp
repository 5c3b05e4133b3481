// The requests of the PVP tournament: joining, the cooldown, opponents and revenge, the match
// cancel, the boards and the battle log.
#include <functional>
#include <string>
#include <utility>

#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

namespace {

std::string Path(const char* name) {
    return std::string(KQUrls::SERVER_ENDPOINT_TOURNAMENT) + name;
}

} // namespace

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::JoinTournament(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, Path("join_tournament/"), {}, std::move(callback));
}

void Multiplayer::ExecuteBlockingGetPVPData(ServerSession& session, OrvCore::MessageCallback callback,
                                            std::function<bool()> unblockUiCallback) {
    auto op = GetPVPData(session, std::move(callback));
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblock;
        if (unblockUiCallback) {
            unblock = [unblockUiCallback](const std::string&) { return unblockUiCallback(); };
        }
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PVP, std::move(unblock), op);
    }
    op->Execute();
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ClearPVPCooldown(ServerSession& session,
                                                                   OrvCore::MessageCallback callback) {
    return Build(session, Path("clear_match_cooldown/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RequestOpponents(ServerSession& session, bool forcedRefresh,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["refresh"] = forcedRefresh ? 1 : 0;
    return Build(session, Path("request_opponents/"), std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RequestRevenge(ServerSession& session,
                                                                 const std::string& revengeId,
                                                                 OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["revenge_id"] = revengeId;
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = revengeId;
    return Build(session, Path("match_revenge/"), std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::MatchCancel(ServerSession& session,
                                                              OrvCore::MessageCallback callback) {
    return Build(session, Path("match_cancel/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetTournamentLeaderboard(ServerSession& session, int start, int stop,
                                      OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["start"] = start;
    form["stop"] = stop;
    return Build(session, Path("tourny_lb/"), std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetUserLeaderboard(ServerSession& session,
                                                                     OrvCore::MessageCallback callback) {
    return Build(session, Path("user_lb/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetGlobalLeaderboard(ServerSession& session,
                                                                       OrvCore::MessageCallback callback) {
    return Build(session, Path("global_lb/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetFactionLeaderboard(ServerSession& session,
                                                                        OrvCore::MessageCallback callback) {
    return Build(session, Path("syndicate_lb/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetBattleLog(ServerSession& session,
                                                               OrvCore::MessageCallback callback) {
    return Build(session, Path("get_battle_log/"), {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::MarkBattleLogsAsRead(ServerSession& session,
                                                                       OrvCore::MessageCallback callback) {
    return Build(session, Path("mark_battle_logs_as_read/"), {}, std::move(callback));
}

} // namespace Multiplayer
