// The match context of the player's state, for the battle rules, and the running match for the
// boost controller; part of the composition root because it names the session.
#include "battle/BattlePlayerHooks.h"

#include "crew/boosts/BoostController.h"
#include "session/PlayerInfoScript.h"

void BattlePlayerHooks::Install() {
    matchState = []() -> GameStateData* {
        return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
    };
    battleGameChanged = [](IBattleGame* game) { BoostController::Instance().SetBattleGame(game); };
}
