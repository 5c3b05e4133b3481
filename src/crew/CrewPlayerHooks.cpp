#include "crew/CrewPlayerHooks.h"

void CrewPlayerHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a filling that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

void CrewPlayerHooks::EnsureBoostSources() {
    EnsureInstalled();
    if (installBoostSources) {
        installBoostSources();
    }
}

std::vector<BoostItem>* CrewPlayerHooks::ActiveBoosts() {
    EnsureInstalled();
    return activeBoosts ? activeBoosts() : nullptr;
}

std::shared_ptr<Engine::Sprite> CrewPlayerHooks::TierSprite(const CharacterItem& character) {
    EnsureInstalled();
    return tierSprite ? tierSprite(character) : nullptr;
}

MatchMode CrewPlayerHooks::PreMatchGameMode() {
    EnsureInstalled();
    return preMatchGameMode ? preMatchGameMode() : MatchMode::PVE;
}
