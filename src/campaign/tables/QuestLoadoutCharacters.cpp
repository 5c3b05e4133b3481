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
    if (!Form) {
        Engine::Debug::LogError("DATA ERROR character generation from loadout not found: " +
                                loadout.CharacterID());
    }
    Trainers.clear();
    for (const Trainer& trainer : loadout.Trainers()) {
        Trainers.push_back(std::make_shared<Trainer>(trainer));
    }
    SetLevel(loadout.CharacterLevel());
    table_["Level"] = Level;
    GearLevel = loadout.CharacterGearLevel();
    // The loadout's moves replace the row's: actives up to the row's slots (and at most four),
    // passives after them; the walk stops at the first entry without a move.
    AbilitySet.assign(ABILITY_SLOTS, nullptr);
    PassiveAbilitySet.clear();
    const int cap = std::min({ABILITY_SLOTS, 4, Form ? Form->AbilitySlot() : ABILITY_SLOTS});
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
    if (useAltAbilities) {
        UseAlternateAbilities();
    }
    WeaponSet.clear();
    const auto& ids = loadout.WeaponID();
    const auto& levels = loadout.WeaponLevel();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int level = i < levels.size() ? levels[i] : 0;
        WeaponSet.push_back(ids[i].empty() || level < 1
                                ? nullptr
                                : std::make_shared<WeaponItem>(ids[i], float(level), 0, false));
    }
    PopulatePersistentBuffs();
    StoreCurrentHPBase(GetBaseStat(0));
    HPUpdatedTime = HPInjuredTime = 0;
    if (const std::string visual = loadout.SkinVisualID(); !visual.empty()) {
        EquipSkin(visual);
    }
    acquiredSkinIDs.assign(std::size_t(std::max(loadout.SkinBoostCount(), 0)), std::string());
    RefreshTalent();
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
            if (!PassiveAbilityDataManager::Instance().GetData(id, true)) {
                id = entry.AbilityID();
            }
            auto move = std::make_shared<AbilityItem>(id, true);
            move->SetAbilityLevel(entry.AbilityLevel());
            move->AbilityPriority = entry.AbilityPriority();
            passives.push_back(std::move(move));
            continue;
        }
        // Every slot of the active set can take an entry; a slot past it is a data problem.
        if (i >= AbilitySet.size() || !AbilitySet[i]) {
            Engine::Debug::LogWarning("Data Problem related to Ability Data");
            continue;
        }
        const auto& current = AbilitySet[i];
        const std::string combined = CombineAbilityID(current->AbilityID, entry.AbilityID());
        if (entry.AbilityID() == current->AbilityID || combined == current->AbilityID ||
            !AbilityDataManager::Instance().GetData(combined, true)) {
            actives.push_back(current); // unchanged moves stay in the set
            continue;
        }
        auto move = std::make_shared<AbilityItem>(combined, false);
        move->SetAbilityLevel(current->AbilityLevel());
        move->AbilityPriority = current->AbilityPriority;
        actives.push_back(std::move(move));
    }
    if (!actives.empty()) {
        const int cap = std::min<int>(ABILITY_SLOTS, Form ? Form->AbilitySlot() : ABILITY_SLOTS);
        AbilitySet.assign(ABILITY_SLOTS, nullptr);
        for (int k = 0; k < cap && std::size_t(k) < actives.size(); ++k) {
            AbilitySet[std::size_t(k)] = actives[std::size_t(k)];
        }
    }
    if (!passives.empty()) {
        PassiveAbilitySet = std::move(passives);
    }
}
