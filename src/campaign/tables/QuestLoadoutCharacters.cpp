// The characters a quest's loadout rows make: the opponent built from a row and the moves a row
// gives an opponent. They live with the loadout table, which the character model cannot name.
#include "characters/CharacterItem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/model/Trainer.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"

void CharacterItem::Populate(const QuestLoadoutData& loadout, bool useAltAbilities) {
    Populate(loadout.CharacterID(), loadout.AILevel());
    // A row the loadout names but the table lacks is logged and the character stays without a row
    // rather than throwing: quest power sums, wave lists and the loading screen build every
    // character of a wave, and one bad row must not take the campaign map down with it.
    if (!Form) {
        Engine::Debug::LogError("DATA ERROR character generation from loadout not found: " +
                                loadout.CharacterID());
    }
    IsBot = true;
    Trainers.clear();
    for (const Trainer& trainer : loadout.Trainers()) {
        Trainers.push_back(std::make_shared<Trainer>(trainer));
    }
    SetCharacterLevel(loadout.CharacterLevel(), loadout.AILevel());
    GearLevel = loadout.CharacterGearLevel();
    PopulateOpponentAbilitySet(loadout);
    if (useAltAbilities) {
        UseAlternateAbilities();
    }
    PopulateWeapons(loadout);
    PopulatePersistentBuffs();
    StoreCurrentHPBase(GetBaseStat(0));
    HPUpdatedTime = HPInjuredTime = 0;
    if (const std::string visual = loadout.SkinVisualID(); !visual.empty()) {
        EquipSkin(visual);
    }
    acquiredSkinIDs.assign(std::size_t(std::max(loadout.SkinBoostCount(), 0)), std::string());
    RefreshTalent();
}

void CharacterItem::SetCharacterLevel(int characterLevel, int aiLevel) {
    SetLevel(characterLevel);
    table_["Level"] = Level;
    AILevel = aiLevel;
}

void CharacterItem::PopulateOpponentAbilitySet(const QuestLoadoutData& loadout) {
    // The loadout's moves replace the row's: an active joins while the set holds at most four and
    // fewer than the row's slots (five at most), passives after them; the walk stops at the first
    // entry without a move.
    const int cap = std::min(5, ActiveMoveCap());
    AbilitySet.assign(std::size_t(std::max(ABILITY_SLOTS, cap)), nullptr);
    PassiveAbilitySet.clear();
    int active = 0;
    for (const QuestLoadoutEntry& entry : loadout.Entries()) {
        auto move = entry.AbilityID().empty() ? nullptr : entry.BuildAbilityItem();
        if (!move) {
            break;
        }
        if (move->isPassive) {
            PassiveAbilitySet.push_back(std::move(move));
        } else if (active < cap) {
            AbilitySet[std::size_t(active++)] = std::move(move);
        }
    }
}

void CharacterItem::PopulateWeapons(const QuestLoadoutData& loadout) {
    WeaponSet.clear();
    const auto& ids = loadout.WeaponID();
    const auto& levels = loadout.WeaponLevel();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int level = i < levels.size() ? levels[i] : 0;
        WeaponSet.push_back(ids[i].empty() || level < 1
                                ? nullptr
                                : std::make_shared<WeaponItem>(ids[i], float(level), 0, false));
    }
}

void CharacterItem::SetDebugWeaponSet(const std::vector<std::string>& weaponIds) {
    WeaponSet = CreateBlankWeaponSet();
    for (std::size_t i = 0; i < weaponIds.size() && i < WeaponSet.size(); ++i) {
        WeaponSet[i] = std::make_shared<WeaponItem>(weaponIds[i], 1.0f, 0, false);
    }
}

void CharacterItem::EquipOpponentAbilities(const QuestLoadoutData& loadout) {
    const int rarity = Form ? Form->Rarity() : 1;
    std::vector<std::shared_ptr<AbilityItem>> actives;
    std::vector<std::shared_ptr<AbilityItem>> passives;
    const auto& entries = loadout.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QuestLoadoutEntry& entry = entries[i];
        if (entry.AbilityID().empty() || !entry.Ability()) {
            continue;
        }
        if (entry.IsPassive()) {
            std::string id = UpdatePassiveAbilityID(entry.AbilityID(), rarity);
            PassiveAbilityData* row = PassiveAbilityDataManager::Instance().GetData(id, true);
            if (!row) {
                row = PassiveAbilityDataManager::Instance().GetData(entry.AbilityID(), true);
            }
            if (row) {
                passives.push_back(std::make_shared<AbilityItem>(row, entry.AbilityLevel(),
                                                                 entry.AbilityPriority(), rarity, true));
            }
            continue;
        }
        // The last slot of the active set takes no entry: an entry there or past it is a data
        // problem.
        if (AbilitySet.empty() || i >= AbilitySet.size() - 1) {
            Engine::Debug::LogWarning("Data Problem related to Ability Data");
            continue;
        }
        const auto& current = AbilitySet[i];
        if (!current || entry.AbilityID() == current->AbilityID) {
            continue;
        }
        AbilityData* combined = AbilityDataManager::Instance().GetData(
            CombineAbilityID(current->AbilityID, entry.AbilityID()), true);
        if (combined) {
            actives.push_back(std::make_shared<AbilityItem>(
                combined, current->AbilityLevel(), current->AbilityPriority, rarity, entry.IsPassive()));
        }
    }
    // A loadout that changes no move would leave the opponent with none: its set stays.
    if (!actives.empty()) {
        const std::size_t kept = std::min(actives.size(), std::size_t(std::max(rarity, 0)));
        AbilitySet.assign(std::max(std::size_t(ABILITY_SLOTS), kept), nullptr);
        for (std::size_t k = 0; k < kept; ++k) {
            AbilitySet[k] = actives[k];
        }
    }
    if (!passives.empty()) {
        PassiveAbilitySet = std::move(passives);
    }
}
