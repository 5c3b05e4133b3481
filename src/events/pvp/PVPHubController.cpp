#include "events/pvp/PVPHubController.h"

#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFMultiplayerData.h"

bool PVPHubController::SetPVPData(OrvCore::MessageCallback callback, bool block) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder || !holder->SaveData.PlayerData ||
        holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        return false;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        return false;
    }
    QFMultiplayerData& pvp = holder->SaveData.MultiplayerData;
    auto op = Multiplayer::Multiplayer::SetPVPData(
        *manager->session, holder->SaveData.PlayerData->MultiplayerPlayerName, pvp.SerializeDefensiveTeam(),
        pvp.TotalTalentOfDefensiveSS(), std::move(callback));
    if (block) {
        if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
            bus->BlockTillMessage(OrvCore::KQMPMessageType::SET_PVP, nullptr, op);
        }
    }
    op->Execute();
    return true;
}

void PVPHubController::RegisterPVPDataSender() {
    QFMultiplayerData::RegisterPVPDataSender(&PVPHubController::SetPVPData);
}
