/*
 * Works out who uses an ability and whom it hits, for any match behind IBattleGame. The choice
 * rests on the ability's data row, whose IsTeamEffect flag decides between a whole side and one
 * fighter, and on the owning player, with the owning side as the fallback for the enemy target.
 * The lists hold pointers to the match's own players and can be empty.
 */
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "engine/util/Log.h"

namespace {
const AbilityData* RowOf(const AbilityState& state) {
    return state.Item ? state.Item->Form() : nullptr;
}
} // namespace

std::vector<PlayerState*> IBattleGameExtensions::GetActiveAttackers(const IBattleGame& game, int teamIndex,
                                                                    const AbilityState* abilityState) {
    std::vector<PlayerState*> attackers;
    const AbilityData* row = abilityState ? RowOf(*abilityState) : nullptr;
    // An ability without a row is treated as single-target. Without an ability the whole team is
    // considered, as for a team effect.
    if (abilityState && !(row && row->IsTeamEffect)) {
        if (PlayerState* owner = abilityState->OwnerPlayer()) {
            attackers.push_back(owner);
        } else {
            Engine::Debug::LogError("could not determine attacker for this ability");
        }
        return attackers;
    }
    const PlayerState* owner = abilityState ? abilityState->OwnerPlayer() : nullptr;
    for (PlayerState* player : game.GetActivePlayers(teamIndex)) {
        // The owner only gets round the CanTakeActiveTurn test; eliminated or turn-skipping owners
        // are still left out.
        if (player && !player->Eliminated() && !player->ShouldSkipTurn() &&
            (player->CanTakeActiveTurn() || player == owner)) {
            attackers.push_back(player);
        }
    }
    return attackers;
}

PlayerState* IBattleGameExtensions::GetCurrentTarget(const IBattleGame& game, const AbilityState& ability) {
    if (const PlayerState* owner = ability.OwnerPlayer()) {
        return game.GetCurrentTarget(owner);
    }
    return game.GetTeamTarget(ability.Owner().Index());
}

std::vector<PlayerState*> IBattleGameExtensions::GetCurrentTargets(const IBattleGame& game,
                                                                   const AbilityState& abilityState,
                                                                   bool targetEnemy) {
    std::vector<PlayerState*> targets;
    const AbilityData* row = RowOf(abilityState);
    // Without a row it is unknown whether the ability affects a team, so nobody is targeted.
    if (!row) {
        return targets;
    }
    const int ownSide = abilityState.Owner().Index();
    if (targetEnemy) {
        if (row->IsTeamEffect) {
            // The other side is found as 1 - ownSide, which relies on the two sides being 0 and 1.
            targets = game.GetActivePlayers(1 - ownSide);
        } else if (PlayerState* target = GetCurrentTarget(game, abilityState)) {
            targets.push_back(target);
        }
        return targets;
    }
    if (row->IsTeamEffect) {
        return game.GetActivePlayers(ownSide);
    }
    if (PlayerState* owner = abilityState.OwnerPlayer()) {
        targets.push_back(owner);
    } else {
        Engine::Debug::LogError("AbilityState targets its owner, but owner is null: " + row->ID());
    }
    return targets;
}
