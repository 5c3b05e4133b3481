// Where an ability stands on screen, and how its script is triggered: a consumable's flyout tile,
// a momentum milestone's tile on the bar, a user character's tile, or the opponent's ability panel.
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "modes/basketball/match/BattleGameVRN.h"

// Pairs an ability with the HUD object its effects start from and the trigger type its script runs
// under. The state's dynamic type decides first, consumable before milestone, and whatever remains
// goes by its owner and its item's passive flag. The object is null when the HUD, view or tile is
// absent, but the type is still filled in, so a caller has to check the first half of the pair
// before using it.
std::pair<Engine::GameObject*, ScriptTriggerType> BattleGameVRN::GetAbilitySource(const AbilityState* ability) const {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    if (dynamic_cast<const ConsumableAbilityState*>(ability)) {
        const auto* tile = hud && hud->consumablesView ? hud->consumablesView->GetConsumableTile(ability) : nullptr;
        return {tile ? tile->gameObject() : nullptr, ScriptTriggerType::Consumable};
    }
    if (const auto* milestone = dynamic_cast<const MomentumMilestoneAbilityState*>(ability)) {
        const auto* tile = hud && hud->momentumBar ? hud->momentumBar->GetMilestoneTile(milestone) : nullptr;
        return {tile ? tile->gameObject() : nullptr, ScriptTriggerType::PassiveAbility};
    }
    // A null ability fails both casts above and ends here as ActiveAbility with a null source.
    const ScriptTriggerType type = ability && ability->Item && ability->Item->isPassive
                                       ? ScriptTriggerType::PassiveAbility
                                       : ScriptTriggerType::ActiveAbility;
    Engine::GameObject* source = nullptr;
    if (ability && hud) {
        // Owner index 0 is the user's side, where each player has a tile; other owners share the
        // one panel.
        if (ability->Owner().Index() == 0) {
            if (BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(ability->OwnerPlayer())) {
                source = tile->gameObject();
            }
        } else if (hud->opponentAbilityDisplay) {
            source = hud->opponentAbilityDisplay->FXOriginPoint.Get();
        }
    }
    return {source, type};
}
