// The boosts the player holds, and the session's hooks that fill the boosts' own; part of the
// composition root because it names the session.
#include "crew/CrewPlayerHooks.h"

#include "loot/gacha/CharacterTierLabels.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/player/QFPlayerData.h"
#include "teams/PreMatchUtils.h"

void CrewPlayerHooks::Install() {
    activeBoosts = []() -> std::vector<BoostItem>* {
        PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        return info && info->SaveData.PlayerData ? &info->SaveData.PlayerData->ActiveBoosts : nullptr;
    };
    // The trophy and lineup boosts are filled with the session's hooks.
    installBoostSources = [] { SessionHooks::EnsureInstalled(); };
    preMatchGameMode = [] { return PreMatchUtils::GetGameMode(); };
    tierSprite = [](const CharacterItem& character) {
        return CharacterTierLabels::GetTierSprite(&character);
    };
}
