// The candidates of a trainer slot: the player's superstars that can train the slot's superstar,
// then the superstars a loot event could bring, narrowed by a buff kind and ordered by state. Kept
// apart from the selection screen so that the list is the same whoever builds it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "roster/trainers/TrainerTileData.h"

class BuffData;
class CharacterItem;

namespace TrainerCandidates {

// The buff kinds the list can be narrowed to; Count is the number of kinds.
enum class FilterType {
    All = 0,
    Move_Generate = 1,
    Move_Destroy = 2,
    Move_Damage = 3,
    Move_Charge = 4,
    Gem_Modifier = 5,
    Gem_Defense = 6,
    Gem_Damage = 7,
    Move_StatusEffect = 8,
    Count = 9,
};

// "!!TRAINER_SORT_" and the kind's name in capitals.
std::string FilterLabelKey(FilterType filter);
// The next kind, from the last back to All.
FilterType NextFilter(FilterType filter);
// Whether one buff is of the kind.
bool BuffMatchesFilter(const BuffData& buff, FilterType filter);
// Whether any buff w gives as a trainer now (of every side) is of the kind; false without buffs.
bool IsBuffAvailable(const CharacterItem* w, FilterType filter);

// Where the candidates come from.
struct Sources {
    // The player's superstars, in any order.
    std::vector<std::shared_ptr<CharacterItem>> owned;
    // Superstars the player does not own that could train, in group table order.
    std::vector<std::shared_ptr<CharacterItem>> notOwned;
    // Superstars a loot event offers, and the event of each superstar group.
    std::vector<std::shared_ptr<CharacterItem>> lootOffers;
    std::map<std::string, std::string> lootIdByGroup;
    // Groups whose first candidate leads the list, the last named first (empty: no reordering).
    std::vector<std::string> tutorialGroups;
};

// Whether a candidate's buffs would act for the superstar being trained (0 or 1).
using Effectiveness = std::function<float(const CharacterItem& candidate, const CharacterItem& trainee)>;

// The list for the slot of wrestler whose shown trainer is shownTrainer (may be null): owned
// candidates by power (reversed on request), the slot's superstar and groups that cannot train left
// out, the shown trainer listed whatever the filter; then the not-owned ones, as loot where a loot
// event offers their group; ordered by PullTrainers.
std::vector<std::shared_ptr<TrainerTileData>> BuildList(const Sources& sources, const CharacterItem& wrestler,
                                                        const CharacterItem* shownTrainer, FilterType filter,
                                                        bool reverse, const Effectiveness& effectiveness);
// Current, Available, Set, InTrain, Loot, NoEffect, SetInAnotherSlot, each in list order; NoBuff,
// NotAvailable and loot that would do nothing are left out.
void PullTrainers(std::vector<std::shared_ptr<TrainerTileData>>& list);
// Moves the first candidate of each group to the front, in the order given.
void MoveTutorialCandidates(std::vector<std::shared_ptr<TrainerTileData>>& list,
                            const std::vector<std::string>& groups);
// Whether the superstar's group can train: rows in the trainer table with a player-side tier.
bool CanTrain(const CharacterItem& w);
// The superstars of the groups the player owns none of that give player-side buffs at the
// player-side power cap and that a poster recruits, each at its maximum, in group table order.
std::vector<std::shared_ptr<CharacterItem>> GetNotOwnedSSList(const std::vector<std::shared_ptr<CharacterItem>>& owned);

} // namespace TrainerCandidates
