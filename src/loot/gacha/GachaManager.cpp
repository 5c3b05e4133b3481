#include "loot/gacha/GachaManager.h"

#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"

bool GachaManager::Exist(std::string_view gachaId) {
    for (const auto& info : GachaInfo) {
        const auto* id = info.if_contains("GachaID");
        if (id && id->is_string() && id->as_string() == gachaId) {
            return true;
        }
    }
    return false;
}

void GachaManager::GetGachaDetails(std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("no session to ask for the loot details");
        if (done) {
            done(false);
        }
        return;
    }
    auto op = Multiplayer::Multiplayer::GetGachaDetails(
        *manager->session, [done](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_GACHA_DETAILS, nullptr, op);
    }
    op->Execute();
}

void GachaManager::RegisterMessageHandlers(OrvCore::KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::GET_GACHA_DETAILS,
                                    [&bus](const std::string& type, OrvCore::MessageCursor payload) {
                                        if (bus.IsRefused(type)) {
                                            return;
                                        }
                                        const Engine::Json::Value* item = payload.Current();
                                        if (!item || !item->is_array()) {
                                            Engine::Debug::LogError("message " + type +
                                                                    " carries no list of loot details");
                                            return;
                                        }
                                        GachaInfo.clear();
                                        for (const auto& detail : item->as_array()) {
                                            if (detail.is_object()) {
                                                GachaInfo.push_back(detail.as_object());
                                            }
                                        }
                                    });
}
