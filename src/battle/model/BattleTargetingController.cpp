/*
 * Decides who may be attacked by sorting a side's living fighters by the Taunt and Stealth effects
 * they hold. The forms without a match look up the running one and pass it on to the forms that do
 * the work. The check of a single target builds its side's list and, when the target is not on it,
 * works out the reason from the list and the target's own effects. Nothing is stored between
 * calls.
 */
#include "battle/model/BattleTargetingController.h"

#include <algorithm>

#include "battle/BattleSceneRegistry.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "engine/util/Log.h"

namespace {

const IBattleGame* RunningGame() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

bool Has(const PlayerState& player, TargetingEffectInfo::Types type) {
    return player.statusEffects().HasTargetingEffect(type);
}

} // namespace

std::vector<PlayerState*>
BattleTargetingController::GetTargetableCharacters(int side, const PlayerState* excludeCharacter) {
    const IBattleGame* game = RunningGame();
    return game ? GetTargetableCharacters(*game, side, excludeCharacter) : std::vector<PlayerState*>{};
}

BattleTargetingController::TargetAttemptResponse
BattleTargetingController::CanTargetCharacter(const PlayerState* target) {
    const IBattleGame* game = RunningGame();
    if (!game) {
        Engine::Debug::LogError("cannot target character for unexpected reason");
        return TargetAttemptResponse::unexpected_error;
    }
    return CanTargetCharacter(*game, target);
}

std::vector<PlayerState*>
BattleTargetingController::GetTargetableCharacters(const IBattleGame& game, int side,
                                                   const PlayerState* excludeCharacter) {
    std::vector<PlayerState*> candidates;
    for (PlayerState* player : game.GetTeamPlayers(side)) {
        // Leaving fighters out comes before the effects are read, so an excluded or eliminated
        // taunter does not restrict the choice among the others.
        if (player && !player->Eliminated() && player != excludeCharacter) {
            candidates.push_back(player);
        }
    }
    std::vector<PlayerState*> taunting;
    std::vector<PlayerState*> stealthed;
    for (PlayerState* candidate : candidates) {
        // Every effect counts: two taunts put a fighter on the list twice, as they count twice
        // against the side's size below.
        for (const auto& effect : candidate->statusEffects().GetStatusEffects()) {
            if (const auto* targeting = dynamic_cast<const TargetingEffectInfo*>(effect.get())) {
                if (targeting->Type == TargetingEffectInfo::Types::Taunt) {
                    taunting.push_back(candidate);
                } else if (targeting->Type == TargetingEffectInfo::Types::Stealth) {
                    stealthed.push_back(candidate);
                }
            }
        }
    }
    // Taunt is tested first, so it wins even when every other fighter is stealthed.
    if (!taunting.empty()) {
        return taunting;
    }
    // With three candidates and one stealth effect, 1 >= 3 fails and two remain. With three
    // stealthed, hiding them would leave nobody, so all are returned. No candidates gives 0 >= 0
    // and an empty list.
    if (stealthed.size() >= candidates.size()) {
        return candidates;
    }
    std::erase_if(candidates, [&stealthed](PlayerState* p) {
        return std::find(stealthed.begin(), stealthed.end(), p) != stealthed.end();
    });
    return candidates;
}

BattleTargetingController::TargetAttemptResponse
BattleTargetingController::CanTargetCharacter(const IBattleGame& game, const PlayerState* target) {
    if (!target || target->Eliminated()) {
        return target ? TargetAttemptResponse::cannot_target_dead : TargetAttemptResponse::unexpected_error;
    }
    if (Has(*target, TargetingEffectInfo::Types::Taunt)) {
        return TargetAttemptResponse::allowed;
    }
    // Nobody is excluded here, since the target itself must be able to appear in the list.
    const std::vector<PlayerState*> targetable =
        GetTargetableCharacters(game, target->GetPlayerIndex(), nullptr);
    if (targetable.empty() || std::find(targetable.begin(), targetable.end(), target) != targetable.end()) {
        return TargetAttemptResponse::allowed;
    }
    // A list holds either taunters only or no taunter at all, so its first fighter tells which
    // case this is.
    if (Has(*targetable.front(), TargetingEffectInfo::Types::Taunt)) {
        return TargetAttemptResponse::must_target_taunt;
    }
    if (Has(*target, TargetingEffectInfo::Types::Stealth)) {
        return TargetAttemptResponse::cannot_target_stealth;
    }
    Engine::Debug::LogError("cannot target character for unexpected reason");
    return TargetAttemptResponse::unexpected_error;
}
