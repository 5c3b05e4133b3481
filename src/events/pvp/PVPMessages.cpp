// The message bus's handlers of the PVP tournament's replies: the opponents offered, a revenge's
// opponent, a cancelled match, the cleared cooldown, the boards and the battle log.
#include "events/pvp/PVPMessages.h"

#include <exception>
#include <memory>
#include <string>

#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/EventsFeatureHooks.h"
#include "events/pvp/PVPBoards.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPRecords.h"
#include "campaign/rewards/QFBattleReward.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "session/pvp/QFBattleLog.h"
#include "characters/model/QFOpponentData.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using T = KQMPMessageType;

// Gives 0 when the bus holds no response for the type, so a missing response counts as success;
// callers treat only negative codes as refusals.
int ErrorOf(const KQMultiplayer& bus, const std::string& type) {
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
    return response ? response->errorCode : 0;
}

// Serves two message types but acts on one: the debug variant returns before anything is read or
// changed. A refusal leaves the hub's offered opponents as they were, while an accepted reply
// replaces them, possibly with an empty list.
void ProcessRequestOpponents(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (type == OrvCore::MessageTypeText(T::DEBUG_REQUEST_OPPONENTS)) {
        return;
    }
    if (ErrorOf(bus, type) < 0) {
        // Only the player-not-found code is told to the player, and only while a popup controller
        // exists. Any other negative code ends here without a message.
        if (ErrorOf(bus, type) == OrvCore::Number(OrvCore::QuillfenErrorCode::PLAYERNOTFOUND) &&
            OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!OPPONENT_UNAVAILABLE_TITLE"),
                OrvCore::OrvLocalization::Get("!!OPPONENT_UNAVAILABLE_MESSAGE"));
        }
        return;
    }
    PVPHubController& hub = PVPHubController::Instance();
    // Cleared after the refusal check but before the payload is checked, so an accepted reply
    // without a usable list leaves no opponents rather than the earlier ones.
    hub.RequestedOpponents.clear();
    const Engine::Json::Value* item = payload.Current();
    // The list stays null when there is no payload, when the payload is no object or when the key
    // is absent, so the single test below covers them all together with an empty array.
    const Engine::Json::Value* list =
        item && item->is_object() ? item->as_object().if_contains("opponents") : nullptr;
    if (!list || !list->is_array() || list->as_array().empty()) {
        Engine::Debug::LogWarning("Server request opponents did not return an opponents list");
        Engine::Journey::Log("pvp opponents 0");
        return;
    }
    for (const Engine::Json::Value& element : list->as_array()) {
        // One opponent that cannot be read is left out; the others are still offered.
        try {
            // The throw is caught by this same loop's handler, so an element of the wrong kind is
            // logged and skipped just like one whose parsing fails.
            if (!element.is_object()) {
                throw OrvCore::InvalidCastException("an opponent that is no record");
            }
            // A null result is dropped without a warning. This keeps null out of the list, which
            // the logging loop below relies on when it dereferences each entry.
            if (auto opponent = OrvCore::PVPRecords::ParseOpponentData(element.as_object())) {
                hub.RequestedOpponents.push_back(std::move(opponent));
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("an offered opponent cannot be read and is skipped: ") +
                                      e.what());
        }
    }
    // Counts the opponents kept, not those sent: five elements of which one throws are logged as
    // 4.
    Engine::Journey::Log("pvp opponents " + std::to_string(hub.RequestedOpponents.size()));
    for (const auto& opponent : hub.RequestedOpponents) {
        Engine::Journey::Log("pvp opponent " + opponent->playerName + " talent " +
                             std::to_string(opponent->talent));
    }
}

// Leaves either a freshly parsed opponent or none in the hub once the server accepts. On a refusal
// the held opponent is not touched, and the error code is handed to the match-start error hook
// instead.
void ProcessRequestRevenge(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (const int code = ErrorOf(bus, type); code < 0) {
        Engine::Debug::LogError(type + ": revenge refused with " + std::to_string(code));
        // The hooks have to be installed before the test below, since an unset hook is simply
        // skipped and the refusal would then only be logged.
        EventsFeatureHooks::EnsureInstalled();
        if (EventsFeatureHooks::matchStartError) {
            EventsFeatureHooks::matchStartError(code);
        }
        return;
    }
    PVPHubController& hub = PVPHubController::Instance();
    // Dropping the earlier opponent first means a missing or unreadable reply cannot leave the
    // previous revenge target in place.
    hub.RevengeOpponent.reset();
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Engine::Debug::LogError(type + ": the revenge opponent is missing");
        return;
    }
    try {
        hub.RevengeOpponent = OrvCore::PVPRecords::ParseOpponentData(item->as_object());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(type + ": the revenge opponent cannot be read: " + e.what());
    }
}

// Ends the match on this side in two independent steps: leaving the match channel, then storing
// the result. A refused cancel does neither.
void ProcessMatchCancel(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    EventsFeatureHooks::EnsureInstalled();
    // Comes before the payload is examined, so the channel is left even when the result turns out
    // to be missing or unreadable.
    if (EventsFeatureHooks::leaveMatchChannel) {
        EventsFeatureHooks::leaveMatchChannel();
    }
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Engine::Debug::LogError(type + ": the cancelled match's result is missing");
        return;
    }
    try {
        // The assignment happens only once parsing has returned, so a result that throws leaves
        // the previously stored reward unchanged.
        KQMultiplayer::lastPVPBattleReward = KQMultiplayer::ParseMatchResults(item->as_object());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(type + ": the cancelled match's result cannot be read: " + e.what());
    }
}

void ProcessBypassPVPCooldown(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    if (bus.IsRefused(type)) {
        return;
    }
    // The zero is written into the shared record itself, so other holders of that record see it
    // too. Without a record there is nothing to clear.
    if (const auto& record = KQMultiplayer::lastTournamentPlayerData) {
        record->pvpCooldownTime = 0;
    }
}

// Common path of the user, global and faction boards; the board argument tells listeners which one
// arrived. A refused, unreadable or null board raises no event, so listeners are called only with
// a parsed board.
void DoProcessLeaderboard(KQMultiplayer& bus, const std::string& type, LeaderboardType board,
                          MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    std::shared_ptr<QFLeaderboard> parsed;
    try {
        parsed = PVPBoards::ParseLeaderboardPayload(payload.Current());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(type + ": the board cannot be read: " + e.what());
        return;
    }
    if (!parsed) {
        return;
    }
    // Must stay ahead of the event, so that the rank step is finished by the time listeners
    // receive the board.
    PVPLeaderboardCache::ApplyRankDelta(parsed->leaderboard);
    PVPHubController::onProcessLeaderboard.Invoke(board, parsed);
}

void ProcessGetBattleLog(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    // A refused log is passed over silently: the hub keeps the log it has.
    if (ErrorOf(bus, type) < 0) {
        return;
    }
    const Engine::Json::Value* item = payload.Current();
    std::shared_ptr<QFBattleLog> log;
    try {
        // A payload that is absent or no array yields an empty log, which replaces the held one. A
        // row that throws is treated differently: the function returns before the hub is touched,
        // so a log is never half replaced.
        log = item && item->is_array() ? PVPBoards::ParseBattleLog(item->as_array())
                                       : std::make_shared<QFBattleLog>();
    } catch (const std::exception& e) {
        // The previous log stays.
        Engine::Debug::LogError(type + ": a battle-log row cannot be read, the log is kept: " + e.what());
        return;
    }
    PVPHubController::Instance().BattleLog = log;
    const PVPBoards::LogCounts counts = PVPBoards::Count(log.get());
    Engine::Journey::Log("pvp battlelog off " + std::to_string(counts.offence) + " def " +
                         std::to_string(counts.defence) + " unread " + std::to_string(counts.unread));
}

} // namespace

// Binds each reply type to its handler. The stored lambdas capture the bus by reference, so it has
// to outlive its registered handlers.
void RegisterPvpHandlers(OrvCore::KQMultiplayer& bus) {
    // Takes a plain function pointer, so only handlers with exactly these three parameters, or
    // lambdas that capture nothing, can be registered through it.
    const auto add = [&bus](std::initializer_list<T> types,
                            void (*handler)(KQMultiplayer&, const std::string&, MessageCursor)) {
        for (const T t : types) {
            // Captures the handler pointer by value because it is a parameter of the enclosing
            // call and is gone by the time a reply arrives.
            bus.AddCommMessageHandlerAction(t,
                                            [&bus, handler](const std::string& type, MessageCursor payload) {
                                                handler(bus, type, std::move(payload));
                                            });
        }
    };
    add({T::REQUEST_OPPONENTS, T::DEBUG_REQUEST_OPPONENTS}, &ProcessRequestOpponents);
    add({T::MATCH_REVENGE}, &ProcessRequestRevenge);
    add({T::MATCH_CANCEL}, &ProcessMatchCancel);
    add({T::CLEAR_PVP_COOLDOWN}, &ProcessBypassPVPCooldown);
    // Marking the log read (2082) is sent without a callback and has no handler: the held rows
    // keep their read flags until the next fetch.
    add({T::GET_BATTLE_LOG}, &ProcessGetBattleLog);
    // The three boards are registered directly because their shared handler needs a fourth
    // argument, the board kind, which the helper's signature has no room for.
    bus.AddCommMessageHandlerAction(
        T::USER_LEADERBOARD, [&bus](const std::string& type, MessageCursor payload) {
            DoProcessLeaderboard(bus, type, LeaderboardType::User, std::move(payload));
        });
    bus.AddCommMessageHandlerAction(
        T::GLOBAL_LEADERBOARD, [&bus](const std::string& type, MessageCursor payload) {
            DoProcessLeaderboard(bus, type, LeaderboardType::Global, std::move(payload));
        });
    bus.AddCommMessageHandlerAction(
        T::FACTION_LEADERBOARD, [&bus](const std::string& type, MessageCursor payload) {
            DoProcessLeaderboard(bus, type, LeaderboardType::Faction, std::move(payload));
        });
    // Nobody asks for this one; its refusal is logged.
    add({T::TOURNAMENT_LEADERBOARD},
        [](KQMultiplayer& b, const std::string& type, MessageCursor) { b.IsRefused(type); });
}
