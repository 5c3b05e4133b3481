#include "events/EventMessages.h"

#include <exception>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;

// These messages count every code but 0 as an error: logged, and the events left as they were.
bool IsError(const KQMultiplayer& bus, const std::string& type) {
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
    if (response && response->errorCode != 0) {
        KQMultiplayer::LogErrorToConsole(*response, type);
        return true;
    }
    return false;
}

const Engine::Json::Array* ListOf(const MessageCursor& payload, const char* what) {
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_array()) {
        Engine::Debug::LogError(std::string(what) + ": item 0 is not a list; the message is not handled");
        return nullptr;
    }
    return &item->as_array();
}

// The server's answer to its developer operations on event progress: fetch the progress again,
// the UI blocked until the given message arrives. A block on a message the progress reply does
// not carry ends a second after the reply.
void RefetchProgress(KQMultiplayer& bus, OrvCore::KQMPMessageType blockOn) {
    Session* session = SessionManager::HasInstance() ? SessionManager::Instance()->session.get() : nullptr;
    if (!session) {
        Engine::Debug::LogError("rules-based events: no session to fetch the progress with");
        return;
    }
    auto op = Multiplayer::Multiplayer::GetRulesBasedEventsProgress(*session, nullptr);
    if (!op) {
        return;
    }
    bus.BlockTillMessage(blockOn, nullptr, op);
    op->Execute();
}

// ---- the rules-based events' handlers, one per message type ----

void ProcessGetRulesBasedEvents(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    if (const Engine::Json::Array* list = ListOf(payload, "GET_RULES_BASED_EVENTS")) {
        RBEManager::Instance().LoadReportedRBEProgressionFromPlayerPref();
        RBEManager::Instance().ParseRBEEvents(*list);
        Engine::Journey::Log("rbe loaded " + std::to_string(list->size()));
    }
}

void ProcessGetRulesBasedEventsProgress(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    if (const Engine::Json::Array* list = ListOf(payload, "GET_RULES_BASED_EVENTS_PROGRESS")) {
        RBEManager::Instance().LoadReportedRBEProgressionFromPlayerPref();
        RBEManager::Instance().ParseRBEProgress(*list, false);
    }
}

void ProcessGetRulesBasedEventLeaderboard(KQMultiplayer& bus, const std::string& type,
                                          MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Engine::Debug::LogError(
            "GET_RULES_BASED_EVENT_LEADERBOARD: item 0 is not an object; the message is not handled");
        return;
    }
    RBEManager::Instance().ParseRBELeaderboards(item->as_object());
}

void ProcessClaimRulesBasedEventMilestoneReward(KQMultiplayer& bus, const std::string& type,
                                                MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    // The grant itself comes with the inventory update; a second item marks the claim as a
    // mission's.
    payload.MoveNext();
    const Engine::Json::Value* second = payload.Current();
    if (second && !second->is_null() && bus.OnGoingTransaction) {
        QFAnalyticsManager::lastMissionTransaction = bus.OnGoingTransaction->mTransactionID;
    }
}

void ProcessGetRulesBasedEventProgress(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    // Read as the merge reads it, so a numeric id names the same record.
    const Engine::Json::Value* id = payload.Current();
    const std::string eventId = id ? Engine::Json::ToText(*id) : std::string();
    payload.MoveNext();
    const Engine::Json::Value* record = payload.Current();
    if (!record) {
        return;
    }
    RBEManager::Instance().LoadReportedRBEProgressionFromPlayerPref();
    RBEManager::Instance().ParseSingleRBEProgress(eventId,
                                                  record->is_object() ? &record->as_object() : nullptr);
}

void ProcessClaimAllRulesBasedEventMilestoneRewards(KQMultiplayer& bus, const std::string& type,
                                                    MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    if (const Engine::Json::Array* list = ListOf(payload, "CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS")) {
        RBEManager::Instance().ParseClaimAllReturns(*list);
    }
}

void ProcessLevelUpRBEProgress(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    // Only a negative code is a refusal here: a positive one still carries the gain.
    if (bus.IsRefused(type)) {
        return;
    }
    if (const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
        response && response->errorCode > 0) {
        Engine::Debug::LogWarning("ATTAIN_RULES_BASED_EVENTS_PROGRESS came with code " +
                                  std::to_string(response->errorCode) + "; its progress is merged");
    }
    const Engine::Json::Array* list = ListOf(payload, "ATTAIN_RULES_BASED_EVENTS_PROGRESS");
    if (!list) {
        return;
    }
    RBEManager::Instance().ParsePartialUpdatedRBEProgress(*list);
    if (list->empty()) {
        return;
    }
    bus.eventsWithProgress.clear();
    for (const Engine::Json::Value& element : *list) {
        std::string eventId;
        if (element.is_object()) {
            // The merge reads the id with ToText; the list names the same events.
            if (const auto* id = element.as_object().if_contains("eventID")) {
                eventId = Engine::Json::ToText(*id);
            }
        }
        bus.eventsWithProgress.push_back(std::move(eventId));
    }
}

void ProcessGetRulesBasedEventsMission(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (IsError(bus, type)) {
        return;
    }
    // Missions come without reloading the progress already shown.
    if (const Engine::Json::Array* list = ListOf(payload, "GET_RULES_BASED_EVENTS_MISSION")) {
        RBEManager::Instance().ParseRBEEvents(*list);
    }
}

// Progress set near completion: the progress list is fetched again, the UI blocked until it
// arrives.
void ProcessSetRulesBasedEventsAlmostCompletion(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    if (IsError(bus, type)) {
        return;
    }
    RefetchProgress(bus, OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS);
}

// Missions cleared: the same fetch, but blocked on the event list (3400) on purpose, not on the
// progress reply it asks for: the progress reply never carries that list, so the block ends by
// the success rule a second after the reply instead of at once.
void ProcessClearRulesBasedEventsMissions(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    if (IsError(bus, type)) {
        return;
    }
    RefetchProgress(bus, OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS);
}

} // namespace

void RegisterEventHandlers(KQMultiplayer& bus) {
    using OrvCore::KQMPMessageType;
    using Handler = void (*)(KQMultiplayer&, const std::string&, MessageCursor);
    const std::pair<KQMPMessageType, Handler> handlers[] = {
        {KQMPMessageType::GET_RULES_BASED_EVENTS, &ProcessGetRulesBasedEvents},
        {KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, &ProcessGetRulesBasedEventsProgress},
        {KQMPMessageType::GET_RULES_BASED_EVENT_LEADERBOARD, &ProcessGetRulesBasedEventLeaderboard},
        {KQMPMessageType::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD,
         &ProcessClaimRulesBasedEventMilestoneReward},
        {KQMPMessageType::GET_RULES_BASED_EVENT_PROGRESS, &ProcessGetRulesBasedEventProgress},
        {KQMPMessageType::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS,
         &ProcessClaimAllRulesBasedEventMilestoneRewards},
        {KQMPMessageType::ATTAIN_RULES_BASED_EVENTS_PROGRESS, &ProcessLevelUpRBEProgress},
        {KQMPMessageType::GET_RULES_BASED_EVENTS_MISSION, &ProcessGetRulesBasedEventsMission},
        {KQMPMessageType::SET_RULES_BASED_EVENTS_ALMOST_COMPLETION,
         &ProcessSetRulesBasedEventsAlmostCompletion},
        {KQMPMessageType::CLEAR_RULES_BASED_EVENTS_MISSION, &ProcessClearRulesBasedEventsMissions},
    };
    for (const auto& [messageType, handler] : handlers) {
        bus.AddCommMessageHandlerAction(messageType,
                                        [&bus, handler](const std::string& type, MessageCursor payload) {
                                            handler(bus, type, std::move(payload));
                                        });
    }
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_TOURNAMENTS, [&bus](const std::string& type,
                                                                                      MessageCursor payload) {
        // An error or an empty list leaves no current tournament; an error leaves the badge as it is.
        bus.lastActiveTournamentEntry.reset();
        if (bus.IsRefused(type)) {
            return;
        }
        const Engine::Json::Array* list = ListOf(payload, "GET_TOURNAMENTS");
        if (list && !list->empty() && list->front().is_object()) {
            try {
                bus.lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(list->front().as_object());
            } catch (const std::exception& e) {
                // A tournament naming reward tables this client lacks cannot be shown.
                Engine::Debug::LogError(type + ": the tournament cannot be read: " + e.what());
            }
        }
        PVPHubPanel::UpdateNewTournamentBubble(
            bus.lastActiveTournamentEntry ? std::optional<std::string>(bus.lastActiveTournamentEntry->SeasonID)
                                          : std::nullopt);
    });
}
