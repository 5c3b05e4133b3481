// Where an ability stands on screen: its owner's character tile.
#include <utility>

#include "battle/abilities/AbilityState.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"

std::pair<Engine::GameObject*, ScriptTriggerType> BattleGameVRN::GetAbilitySource(const AbilityState* ability) const {
    Engine::GameObject* source = nullptr;
    if (ability && BattleHudControllerVRN::HasInstance()) {
        if (BattleHudCharacterTileScript* tile =
                BattleHudControllerVRN::Instance()->GetCharacterTileScript(ability->OwnerPlayer())) {
            source = tile->gameObject();
        }
    }
    return {source, ScriptTriggerType::ActiveAbility};
}
