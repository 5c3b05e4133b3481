#include "battle/BattlePlayerHooks.h"

void BattlePlayerHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a filling that reads the slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

GameStateData* BattlePlayerHooks::MatchState() {
    EnsureInstalled();
    return matchState ? matchState() : nullptr;
}

void BattlePlayerHooks::BattleGameChanged(IBattleGame* game) {
    EnsureInstalled();
    if (battleGameChanged) {
        battleGameChanged(game);
    }
}
