/*
 * Turns the player's superstars and the loot offers into the ordered tiles of a trainer slot.
 * BuildList drops holdings that cannot serve, sorts and filters the rest, settles their states,
 * appends the superstars not owned and then scores effectiveness. PullTrainers next groups the
 * tiles by state, and MoveTutorialCandidates has the last word on order. GetNotOwnedSSList is a
 * separate step that BuildList does not call; its result suits Sources::notOwned. No state is kept
 * here between calls, and an absent table manager counts as finding nothing.
 */
#include "roster/trainers/TrainerCandidates.h"

#include <algorithm>
#include <array>

#include "characters/CharacterItem.h"
#include "characters/model/SortEntry.h"
#include "characters/sorting/WrestlerComparer.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "engine/util/Log.h"
#include "core/data/MiscParams.h"
#include "crew/trainers/TrainerDataManager.h"
#include "gear/parts/BuffData.h"

namespace TrainerCandidates {

namespace {

using E = BuffData::BuffEffectType;
using S = TrainerData::TrainerState;

bool IsBuff(const BuffData& b) {
    return b.Type == BuffData::BuffType::Buff;
}
bool IsDebuff(const BuffData& b) {
    return b.Type == BuffData::BuffType::Debuff;
}
bool Coloured(const BuffData& b) {
    return b.Gem != GemType::None;
}
bool OneOf(E effect, std::initializer_list<E> effects) {
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

// Power is the Talent sort key. Since PullTrainers regroups the tiles afterwards, reverse changes
// the order within a state but not the order of the states.
void SortByPower(std::vector<std::shared_ptr<CharacterItem>>& list, bool reverse) {
    WrestlerComparer({SortEntry(SortTypeEnum::Talent, reverse)}).Sort(list);
}

// Null when the group table is not loaded; CanTrain then answers false.
const SSGroupData* GroupOf(const CharacterItem& w) {
    return SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(w.SSGroupID, true) : nullptr;
}

} // namespace

std::string FilterLabelKey(FilterType filter) {
    // The names are indexed by the enum's value, so both must keep the same order: Gem_Defense is
    // 6 and gives "!!TRAINER_SORT_GEM_DEFENSE". Count, at 9, is out of range and gives an empty
    // string.
    static constexpr std::array<const char*, 9> names = {"ALL",         "MOVE_GENERATE", "MOVE_DESTROY",
                                                         "MOVE_DAMAGE", "MOVE_CHARGE",   "GEM_MODIFIER",
                                                         "GEM_DEFENSE", "GEM_DAMAGE",    "MOVE_STATUSEFFECT"};
    const int i = static_cast<int>(filter);
    return i >= 0 && i < int(names.size()) ? std::string("!!TRAINER_SORT_") + names[std::size_t(i)] : std::string();
}

FilterType NextFilter(FilterType filter) {
    const int next = static_cast<int>(filter) + 1;
    // Move_StatusEffect is 8, so next is 9, which equals Count and wraps to All.
    return next >= static_cast<int>(FilterType::Count) || next < 0 ? FilterType::All : static_cast<FilterType>(next);
}

bool BuffMatchesFilter(const BuffData& b, FilterType filter) {
    switch (filter) {
    case FilterType::All:
        return true;
    case FilterType::Move_Generate:
        return b.Effect == E::Generate && IsBuff(b);
    case FilterType::Move_Destroy:
        return b.Effect == E::GemDestroy && IsBuff(b);
    case FilterType::Move_Damage:
        // The first group of effects counts with or without a gem colour; the three general move
        // improvements count only when the buff names a colour.
        return (IsBuff(b) && OneOf(b.Effect, {E::MoveHealImprove, E::MoveStealImprove, E::MoveBleedImprove,
                                              E::MoveSubmissionDamage, E::MoveSubmissionTurn,
                                              E::GemDamageAndMoveEffectImprove})) ||
               (IsBuff(b) && Coloured(b) &&
                OneOf(b.Effect, {E::MoveEffectImprove, E::MoveActiveEffectImprove, E::MovePassiveEffectImprove}));
    case FilterType::Move_Charge:
        return b.Effect == E::StartCharge && IsBuff(b);
    case FilterType::Gem_Modifier:
        // The buff's type is not tested here, so the effect alone, with its gem modifier where
        // needed, decides the match.
        return (b.Effect == E::GemEffectImprove &&
                (b.ModGemType == GemModifier::Multiplier || b.ModGemType == GemModifier::Strike ||
                 b.ModGemType == GemModifier::Block || b.ModGemType == GemModifier::Heal ||
                 b.ModGemType == GemModifier::Power)) ||
               b.Effect == E::MoveStealGemImprove;
    case FilterType::Gem_Defense:
        // The debuff side of the damage kinds: a coloured debuff that acts on gem damage or move
        // effects.
        return IsDebuff(b) && Coloured(b) &&
               OneOf(b.Effect, {E::GemDamage, E::MoveEffectImprove, E::MoveActiveEffectImprove,
                                E::MovePassiveEffectImprove, E::GemDamageAndMoveEffectImprove});
    case FilterType::Gem_Damage:
        // A gem modifier can stand in for a colour here, unlike in Move_Damage. A coloured
        // GemDamageAndMoveEffectImprove buff matches both kinds.
        return IsBuff(b) && (Coloured(b) || b.ModGemType != GemModifier::None) &&
               OneOf(b.Effect, {E::GemDamage, E::GemDamageAndMoveEffectImprove});
    case FilterType::Move_StatusEffect:
        // This is an inclusive range over the enum's numeric values, so reordering BuffEffectType,
        // or adding an effect between these two, changes what the filter accepts.
        return static_cast<int>(b.Effect) >= static_cast<int>(E::TauntTurns) &&
               static_cast<int>(b.Effect) <= static_cast<int>(E::DodgeBaseDmg);
    case FilterType::Count:
        break;
    }
    return false;
}

bool IsBuffAvailable(const CharacterItem* w, FilterType filter) {
    if (!w || !TrainerDataManager::HasInstance()) {
        return false;
    }
    const auto buffs = TrainerDataManager::Instance().GetActiveBuffAsTrainer(w, true);
    if (!buffs || buffs->empty()) {
        return false;
    }
    return std::any_of(buffs->begin(), buffs->end(), [&](const BuffData& b) { return BuffMatchesFilter(b, filter); });
}

bool CanTrain(const CharacterItem& w) {
    const SSGroupData* group = GroupOf(w);
    return group && group->CanBeTrainer();
}

std::vector<std::shared_ptr<TrainerTileData>> BuildList(const Sources& sources, const CharacterItem& wrestler,
                                                        const CharacterItem* shownTrainer, FilterType filter,
                                                        bool reverse, const Effectiveness& effectiveness) {
    std::vector<std::shared_ptr<TrainerTileData>> list;
    std::vector<std::shared_ptr<CharacterItem>> owned;
    for (const auto& w : sources.owned) {
        if (w && !w->Form) {
            // A holding whose racer the tables lack cannot be shown or chosen.
            Engine::Debug::LogError("DATA ERROR: trainer candidate " + w->ID + " has no character row");
            continue;
        }
        // A superstar needs at least one User trainer buff to go on. Without the trainer table no
        // owned candidate is listed.
        if (w && TrainerDataManager::HasInstance() &&
            !TrainerDataManager::Instance().GetTrainerBuffList(w.get(), TrainerData::TrainerType::User).empty()) {
            owned.push_back(w);
        }
    }
    SortByPower(owned, reverse);
    for (const auto& w : owned) {
        // Tested before the shown trainer's exemption, which covers the filter only: a shown
        // trainer whose group cannot train is still left out.
        if (!CanTrain(*w) || w->ID == wrestler.ID) {
            continue;
        }
        const bool shown = shownTrainer && w->ID == shownTrainer->ID;
        if (!shown && filter != FilterType::All && !IsBuffAvailable(w.get(), filter)) {
            continue;
        }
        auto data = std::make_shared<TrainerTileData>();
        data->wrestler = w;
        // The trainee a candidate is bound to is searched in all holdings, not in the narrowed
        // list, because a trainee need not be a trainer itself.
        for (const auto& other : sources.owned) {
            if (other && !w->TraineeID().empty() && other->ID == w->TraineeID()) {
                data->target_ss = other;
                break;
            }
        }
        // Called before the states below are assigned, so that Current and SetInAnotherSlot are
        // the ones that stand.
        data->UpdateStateAndBuffList(&wrestler);
        if (shown) {
            data->state = S::Current;
            for (const auto& other : sources.owned) {
                if (other && other->ID == wrestler.ID) {
                    data->target_ss = other;
                }
            }
        } else if (w->TraineeID() == wrestler.ID) {
            // Bound to this same superstar but not the trainer shown. With X and Y both training
            // the slot's superstar and X shown, X is Current and Y goes to the last group of the
            // list.
            data->state = S::SetInAnotherSlot;
        }
        list.push_back(std::move(data));
    }

    // Sorted as a copy because the sources are const.
    std::vector<std::shared_ptr<CharacterItem>> notOwned = sources.notOwned;
    SortByPower(notOwned, reverse);
    for (const auto& w : notOwned) {
        // Neither CanTrain nor the User buff test is applied here; the caller's list is taken as
        // already limited to superstars that could train.
        if (!w || (filter != FilterType::All && !IsBuffAvailable(w.get(), filter))) {
            continue;
        }
        auto data = std::make_shared<TrainerTileData>();
        data->wrestler = w;
        data->bPreview = true;
        data->UpdateStateAndBuffList(&wrestler);
        // Offers match by group, not by superstar ID, so any offered superstar of the group marks
        // the tile as loot.
        const bool offered = std::any_of(sources.lootOffers.begin(), sources.lootOffers.end(),
                                         [&](const auto& o) { return o && o->SSGroupID == w->SSGroupID; });
        if (offered) {
            data->state = S::Loot;
            const auto loot = sources.lootIdByGroup.find(w->SSGroupID);
            // An offer without an entry in the map still shows as loot, with an empty LootID.
            data->LootID = loot == sources.lootIdByGroup.end() ? std::string() : loot->second;
        }
        list.push_back(std::move(data));
    }

    for (const auto& data : list) {
        // Without a callback each candidate counts as effective. At 0 an Available tile becomes
        // NoEffect, a Set one keeps its state, and a Loot one is dropped by PullTrainers, which is
        // why the scores must be filled in first.
        data->fEffectiveness = effectiveness && data->wrestler ? effectiveness(*data->wrestler, wrestler) : 1.0f;
        if (data->state == S::Available && data->fEffectiveness <= 0.0f) {
            data->state = S::NoEffect;
        }
    }
    // The order of these two calls matters: regrouping by state after the tutorial move would undo
    // it.
    PullTrainers(list);
    MoveTutorialCandidates(list, sources.tutorialGroups);
    return list;
}

void PullTrainers(std::vector<std::shared_ptr<TrainerTileData>>& list) {
    // This array both orders and filters, since a tile whose state is missing from it is never
    // copied. One pass per state keeps the incoming order within it: Loot, Available a, Current,
    // Available b becomes Current, a, b, Loot.
    static constexpr S order[] = {S::Current, S::Available, S::Set,     S::InTrain,
                                  S::Loot,    S::NoEffect,  S::SetInAnotherSlot};
    std::vector<std::shared_ptr<TrainerTileData>> pulled;
    for (const S state : order) {
        for (const auto& data : list) {
            if (data->state != state || (state == S::Loot && data->fEffectiveness <= 0.0f)) {
                continue;
            }
            pulled.push_back(data);
        }
    }
    list = std::move(pulled);
}

void MoveTutorialCandidates(std::vector<std::shared_ptr<TrainerTileData>>& list,
                            const std::vector<std::string>& groups) {
    for (const auto& group : groups) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const auto& d) { return d->wrestler && d->wrestler->SSGroupID == group; });
        if (it != list.end()) {
            // Rotating moves one tile to the front and keeps the others in order. For tiles a, x,
            // y with x in the first group and y in the second, the list becomes x, a, y and then
            // y, x, a. A group with no tile is skipped.
            std::rotate(list.begin(), it, it + 1);
        }
    }
}

std::vector<std::shared_ptr<CharacterItem>> GetNotOwnedSSList(const std::vector<std::shared_ptr<CharacterItem>>& owned) {
    std::vector<std::shared_ptr<CharacterItem>> out;
    if (!SSGroupDataManager::HasInstance() || !TrainerDataManager::HasInstance()) {
        return out;
    }
    for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
        if (!group || group->InventoryPortraitState() == SSGroupData::PortraitState::Excluded) {
            continue;
        }
        const std::string& id = group->ID();
        // Owning one superstar of a group rules out the whole group.
        if (std::any_of(owned.begin(), owned.end(), [&](const auto& w) { return w && w->SSGroupID == id; })) {
            continue;
        }
        const auto buffs = TrainerDataManager::Instance().GetActiveBuffsAsTrainer(
            id, MiscParams::PlayerSideTrainerTalentMax(), false);
        // Only User buffs qualify a group here, whereas IsBuffAvailable looks at the unfiltered
        // set.
        const auto user = TrainerDataManager::GetFilteredBuff(&buffs, TrainerData::TrainerType::User);
        if (!user || user->empty()) {
            continue;
        }
        const PosterData* poster =
            PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetPosterBySSGroupId(id) : nullptr;
        if (!poster || poster->WrestlerID.empty()) {
            continue;
        }
        // The item is created for display and is not one of the player's holdings. Populate comes
        // first because MaxOutWrestler works on the character it has set.
        auto w = CharacterItem::Create();
        w->Populate(poster->WrestlerID, 0);
        w->MaxOutWrestler();
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace TrainerCandidates
