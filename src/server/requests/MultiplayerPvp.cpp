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

// The empty braces are the whole form, so this request adds no field of its own. The method
// returns what Build makes and does not call Execute on it, which is left to the caller.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::JoinTournament(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::JOIN_TOURNAMENT, {}, std::move(callback));
}

// Unlike the other methods here, this one returns nothing and runs its operation itself. The block
// is registered before Execute, so the bus knows about the wait before a reply can arrive. Without
// a bus instance the operation is still executed, just with no block.
void Multiplayer::ExecuteBlockingGetPVPData(ServerSession& session, OrvCore::MessageCallback callback,
                                            std::function<bool()> unblockUiCallback) {
    auto op = GetPVPData(session, std::move(callback));
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblock;
        // An empty function must stay empty: wrapped in the lambda it would look callable to the
        // bus and throw std::bad_function_call when called. The lambda drops the string the bus
        // passes and asks the caller's function alone.
        if (unblockUiCallback) {
            unblock = [unblockUiCallback](const std::string&) { return unblockUiCallback(); };
        }
        // The operation is passed without std::move because Execute below still needs the pointer.
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PVP, std::move(unblock), op);
    }
    op->Execute();
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ClearPVPCooldown(ServerSession& session,
                                                                   OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::CLEAR_PVP_COOLDOWN, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RequestOpponents(ServerSession& session, bool forcedRefresh,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // The flag goes into the form as a number, so a forced refresh gives refresh 1 and a normal
    // request gives 0. The field is present in both cases.
    form["refresh"] = forcedRefresh ? 1 : 0;
    return Build(session, KQUrls::REQUEST_OPPONENTS, std::move(form), std::move(callback));
}

// Ignores all its arguments and returns an operation that already counts as completed with status
// 200. The callback is dropped and never runs, so a caller must not wait for it.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::DebugRequestOpponents(ServerSession&,
                                                                        const std::vector<std::string>&,
                                                                        OrvCore::MessageCallback) {
    return std::make_shared<OrvCore::RJServerOpDummy>();
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RequestRevenge(ServerSession& session,
                                                                 const std::string& revengeId,
                                                                 OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["revenge_id"] = revengeId;
    // This is a static member that other requests also write, so it holds the id from the latest
    // call. It is set when the operation is built, not when it is executed.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = revengeId;
    return Build(session, KQUrls::MATCH_REVENGE, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::MatchCancel(ServerSession& session,
                                                              OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::MATCH_CANCEL, {}, std::move(callback));
}

// Both bounds go into the form as given, with no check of sign or order; 0 and 25 become start 0
// and stop 25. The caller must pass the range it means.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetTournamentLeaderboard(ServerSession& session, int start, int stop,
                                      OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["start"] = start;
    form["stop"] = stop;
    return Build(session, KQUrls::TOURNY_LEADERBOARD, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetUserLeaderboard(ServerSession& session,
                                                                     OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::USER_LEADERBOARD, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetGlobalLeaderboard(ServerSession& session,
                                                                       OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GLOBAL_LEADERBOARD, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetFactionLeaderboard(ServerSession& session,
                                                                        OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::FACTION_LEADERBOARD, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetBattleLog(ServerSession& session,
                                                               OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_BATTLE_LOG, {}, std::move(callback));
}

// Sends no list of log ids, so a caller cannot choose here which entries are marked.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::MarkBattleLogsAsRead(ServerSession& session,
                                                                       OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::MARK_BATTLE_LOGS_READ, {}, std::move(callback));
}

} // namespace Multiplayer
