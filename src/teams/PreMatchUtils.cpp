#include "teams/PreMatchUtils.h"

#include <string>

#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "session/PlayerInfoScript.h"

MatchMode PreMatchUtils::GetGameMode() {
    if (!PlayerInfoScript::HasInstance()) {
        return MatchMode::PVE;
    }
    const MatchMode mode = PlayerInfoScript::Instance()->StateData.matchMode;
    return mode == MatchMode::ALL ? MatchMode::PVE : mode;
}

std::shared_ptr<CharacterItem>
PreMatchUtils::GetActualWrestler(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return nullptr;
    }
    if (PlayerInfoScript::HasInstance()) {
        for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
            if (owned && owned->ID == character->ID) {
                return owned;
            }
        }
    }
    return character;
}

bool PreMatchUtils::SetDefenseTeam(const std::vector<std::shared_ptr<CharacterItem>>& team,
                                   OrvCore::MessageCallback callback) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder || !holder->SaveData.PlayerData ||
        holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        Engine::Debug::LogWarning("the defence team is not stored: the player has no multiplayer name");
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    std::vector<std::shared_ptr<CharacterItem>> actual;
    actual.reserve(team.size());
    for (const auto& character : team) {
        actual.push_back(GetActualWrestler(character));
    }
    holder->SaveData.MultiplayerData.SetDefensiveTeam(actual, false);
    if (!PVPHubController::SetPVPData(callback, true)) {
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    return true;
}
