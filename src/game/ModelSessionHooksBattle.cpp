// The match context of the player's state, for the battle rules; part of the composition root
// because it names the session.
#include "battle/BattlePlayerHooks.h"

#include "session/PlayerInfoScript.h"

void BattlePlayerHooks::Install() {
    matchState = []() -> GameStateData* {
        return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
    };
}
