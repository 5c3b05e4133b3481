// The computer's estimates of what an ability's effect on the classic board is worth: each tries
// the effect on the board without keeping it (every gem is put back before it returns), asks the
// match evaluation what the changed gems would bring, and sums, averages or ranks the answers.
// The battle model's script base cannot see the board, so the classic scripts call these.
#pragma once
#include <any>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"

class AbilityState;
class PlayerState;
class PZGameGridCell;

namespace ClassicPriority {
int CalcGemModifierPriority(const PlayerState* player, const PlayerState* opponent, PZGameGridCell* gc, bool pinned,
                            bool inSubmission);
int _CalcPriorityForChooseGemsAndModify(AbilityState* abilityState, int count, GemModifier gemModifier, std::any param1,
                                        std::any param2, bool specifiedColorOnly, GemType specifiedColor);
int _CalcPriorityForChooseGemsAndSwapColor(const PlayerState* player, int count, GemType gemType, bool specifiedColorOnly,
                                           GemType specifiedColor);
int _CalcPriorityForChooseGemsAndDestroy(const PlayerState* player, int count, bool modifiedGemsOnly, GemModifier modifier,
                                         bool specifiedColorOnly, GemType specifiedColor);
int CalcPriorityForDestroyGems(const PlayerState* player, int gemCount, GemType gemType);
int CalcPriorityForChangeGemColor(const PlayerState* player, int gemCount, GemType toGemType, GemType fromGemType,
                                  GemModifier gemModifier);
int CalcPriorityForModifyGems(AbilityState* abilityState, int gemCount, GemModifier gemModifier, std::any param1,
                              std::any param2, GemType gemType, GemModifier gemmodifier);
// The computer score of one match of the cells (those that exist and hold a gem).
int MatchWorth(const PlayerState* player, const std::vector<PZGameGridCell*>& cells);
// The cached priority of the first match of the board's first list of possible matches, or 0.
int PossibleMatchBonus();
} // namespace ClassicPriority
