#include "events/EventMessages.h"

#include <memory>
#include <string>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"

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

} // namespace

void RegisterEventHandlers(KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        if (IsError(bus, type)) {
                                            return;
                                        }
                                        if (const Engine::Json::Array* list =
                                                ListOf(payload, "GET_RULES_BASED_EVENTS")) {
                                            RBEManager::Instance().LoadReportedRBEProgressionFromPlayerPref();
                                            RBEManager::Instance().ParseRBEEvents(*list);
                                        }
                                    });
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS,
                                    [&bus](const std::string& type, MessageCursor payload) {
                                        if (IsError(bus, type)) {
                                            return;
                                        }
                                        if (const Engine::Json::Array* list =
                                                ListOf(payload, "GET_RULES_BASED_EVENTS_PROGRESS")) {
                                            RBEManager::Instance().LoadReportedRBEProgressionFromPlayerPref();
                                            RBEManager::Instance().ParseRBEProgress(*list, false);
                                        }
                                    });
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_TOURNAMENTS, [&bus](const std::string& type,
                                                                                      MessageCursor payload) {
        // An error or an empty list leaves no current tournament.
        bus.lastActiveTournamentEntry.reset();
        if (bus.IsRefused(type)) {
            return;
        }
        const Engine::Json::Array* list = ListOf(payload, "GET_TOURNAMENTS");
        if (list && !list->empty() && list->front().is_object()) {
            bus.lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(list->front().as_object());
        }
    });
}
