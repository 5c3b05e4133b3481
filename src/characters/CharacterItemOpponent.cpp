// Characters built for the other side: bots tuned to a target power, maxed-out previews, and the
// alternate moves some modes swap in.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"

namespace {

// The maximum level of a move's row; none without its row.
std::optional<int> RowMaxLevel(const AbilityItem& move) {
    return move.Form() ? std::optional<int>(move.MaxLevel()) : std::nullopt;
}

} // namespace

void CharacterItem::SetBotWrestler(int targetTalent, float gear_pct, float ability_pct) {
    (void)ability_pct;
    IsBot = true;
    SetMinTalentOnWrestler();
    const int minLevel = GetLevelPower();
    const int minMoves = GetAbilityPower();
    SetMaxTalentOnCharacter(-1);
    const int maxLevel = GetLevelPower();
    const int maxMoves = GetAbilityPower();
    SetMinTalentOnWrestler();

    // The gear share first: tiers up while below it, then slots equipped in order until the gear
    // power is within one slot's power of it. A group without gear rows gives it all to the rest.
    const int gearTarget = static_cast<int>(static_cast<float>(targetTalent) * gear_pct);
    int gearPower = 0;
    const std::string group = Form ? Form->GroupID() : std::string();
    if (CharacterGearDataManager::HasTable() && CharacterGearDataManager::Instance().GetData(group, GearLevel)) {
        CharacterGearDataManager& gear = CharacterGearDataManager::Instance();
        while (GetGearPower() < gearTarget && gear.GetData(group, GearLevel + 1)) {
            ++GearLevel;
        }
        const CharacterGearData* row = gear.GetData(group, GearLevel);
        const int perSlot = row->PowerSlot();
        if (GearSlotState.size() < std::size_t(row->SlotCount())) {
            GearSlotState.resize(std::size_t(row->SlotCount()), false);
        }
        gearPower = GetGearPower();
        for (std::size_t slot = 0; slot < GearSlotState.size() && std::abs(gearTarget - gearPower) > perSlot; ++slot) {
            GearSlotState[slot] = true;
            gearPower = GetGearPower();
        }
    }
    const int remaining = targetTalent - gearPower;

    // A row whose level and moves span no power at all has nothing to tune: its moves stay at
    // their least (the span would divide by 0).
    const int span = maxLevel + maxMoves - minLevel - minMoves;
    int moveTarget = minMoves;
    if (span > 0) {
        const float share = static_cast<float>(remaining - minLevel - minMoves) / static_cast<float>(span);
        moveTarget = minMoves + static_cast<int>(share * static_cast<float>(maxMoves - minMoves));
    }

    if (GetAbilityPower() <= moveTarget) {
        // A move is noted maxed at the step that finds it at its row's maximum (or without a row,
        // where it cannot rise); every pass raises a move or notes them all, so the passes end.
        std::vector<bool> maxed(AbilitySet.size(), false);
        const auto allNoted = [&] {
            for (std::size_t i = 0; i < AbilitySet.size(); ++i) {
                if (AbilitySet[i] && !maxed[i]) {
                    return false;
                }
            }
            return true;
        };
        while (!allNoted() && GetAbilityPower() <= moveTarget) {
            for (std::size_t i = 0; i < AbilitySet.size(); ++i) {
                const auto& move = AbilitySet[i];
                if (!move) {
                    continue;
                }
                const std::optional<int> top = RowMaxLevel(*move);
                if (top && move->StoredAbilityLevel() < *top) {
                    move->SetAbilityLevel(move->StoredAbilityLevel() + 1);
                    if (GetAbilityPower() >= moveTarget) {
                        break;
                    }
                } else {
                    // Noting a maxed move never ends a pass: with the power exactly at the target
                    // (moves whose power does not grow) the passes would otherwise stop at the
                    // first maxed move for ever.
                    maxed[i] = true;
                }
            }
        }
    }

    const int levelTarget = remaining - GetAbilityPower();
    const int top = Form ? Form->MaxLevel() : 1;
    for (int level = 1;; ++level) {
        SetLevel(level);
        if (GetLevelPower() >= levelTarget || level >= top) {
            break;
        }
    }
}

int CharacterItem::MaxOutWrestler() {
    SetLevel(Form ? Form->MaxLevel() : 1);
    for (auto* set : {&AbilitySet, &PassiveAbilitySet}) {
        for (const auto& move : *set) {
            if (move) {
                move->SetAbilityLevel(move->AbilityMaxLevel(this));
            }
        }
    }
    StoreCurrentHPBase(GetBaseStat(0));
    HPUpdatedTime = 0;
    return GetPower();
}

std::vector<std::shared_ptr<AbilityItem>> CharacterItem::GetAlternateAbilities() const {
    std::vector<std::shared_ptr<AbilityItem>> made;
    if (!Form || FeatureGateManager::IsFeatureActive(FeatureGate::disable_alternate_abilities)) {
        return made;
    }
    for (const auto& config : Form->InnateCards()) {
        if (!config || config->altID.empty()) {
            continue;
        }
        const AbilityData* active = AbilityDataManager::HasInstance()
                                        ? AbilityDataManager::Instance().GetData(config->altID, true)
                                        : nullptr;
        // Not an active move: it must be a passive one (a missing row fails the lookup).
        AbilityData* row = active ? const_cast<AbilityData*>(active)
                                  : PassiveAbilityDataManager::Instance().GetData(config->altID);
        auto move = std::make_shared<AbilityItem>(row, active == nullptr, false);
        const AbilityItem* own = nullptr;
        if (config->data) {
            for (const auto& held : AbilitySet) {
                if (held && held->AbilityID == config->data->ID()) {
                    own = held.get();
                    break;
                }
            }
        }
        if (own) {
            move->SetAbilityLevel(own->StoredAbilityLevel());
        } else {
            int lowest = 0;
            for (const auto& held : AbilitySet) {
                if (held && (lowest == 0 || held->StoredAbilityLevel() < lowest)) {
                    lowest = held->StoredAbilityLevel();
                }
            }
            move->SetAbilityLevel(lowest > 0 ? lowest : std::min(Level, row->MaxLevel()));
        }
        made.push_back(std::move(move));
    }
    return made;
}

bool CharacterItem::UseAlternateAbilities() {
    std::vector<std::shared_ptr<AbilityItem>> alternates = GetAlternateAbilities();
    if (alternates.empty()) {
        return false;
    }
    std::vector<std::shared_ptr<AbilityItem>> passives;
    std::vector<std::shared_ptr<AbilityItem>> actives;
    for (auto& move : alternates) {
        (move->isPassive ? passives : actives).push_back(move);
    }
    passives.insert(passives.end(), PassiveAbilitySet.begin(), PassiveAbilitySet.end());
    PassiveAbilitySet = std::move(passives);
    AbilitySet = std::move(actives);
    for (std::size_t i = 0; i < Loadout.size(); ++i) {
        Loadout[i] = i < AbilitySet.size() && AbilitySet[i] ? AbilitySet[i]->AbilityID : std::string();
    }
    return true;
}
