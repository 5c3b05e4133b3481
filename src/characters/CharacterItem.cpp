#include "characters/CharacterItem.h"

#include <algorithm>

#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/RJUtils.h"
#include "crew/trainers/Trainer.h"
#include "engine/Log.h"
#include "engine/Uuid.h"

void CharacterItem::Populate(const Engine::Json::Object& table, bool playerOwned, bool useAltAbilities) {
    (void)useAltAbilities;
    table_ = table;
    isPlayerOwned = playerOwned;
    IsBot = !playerOwned;
    ReadFields();
}

void CharacterItem::Populate(const QuestLoadoutData& loadout, bool useAltAbilities) {
    (void)useAltAbilities;
    Populate(loadout.CharacterID(), loadout.AILevel());
    if (!Form) {
        Engine::Debug::LogError("DATA ERROR character generation from loadout not found: " +
                                loadout.CharacterID());
    }
    Level = loadout.CharacterLevel();
    table_["Level"] = Level;
    acquiredSkinIDs.assign(std::size_t(std::max(loadout.SkinBoostCount(), 0)), std::string());
}

void CharacterItem::Populate(const std::string& characterId, int aiLevel) {
    Engine::Json::Object table;
    table["ID"] = characterId;
    Populate(table, false, false);
    IsBot = true;
    AILevel = aiLevel;
}

bool CharacterItem::CanHeFightThisMatch(const std::string& requirement) const {
    return requirement.empty() || requirement == ID || requirement == SSGroupID;
}

void CharacterItem::ReadFields() {
    using OrvCore::RJUtils;
    ID = RJUtils::LoadString(table_, "ID", "");
    Form = CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(ID, true) : nullptr;
    const std::string rowGroup = Form && !Form->GroupID().empty() ? Form->GroupID() : ID;
    SSGroupID = RJUtils::LoadString(table_, "SSGroupID", rowGroup);
    UniqueId = RJUtils::LoadString(table_, "UniqueID", "");
    Talent = RJUtils::LoadInt(table_, "Talent", 0);
    Level = RJUtils::LoadInt(table_, "Level", 1);
    StartedRarity = RJUtils::LoadInt(table_, "StartedRarity", 0);
    acquiredSkinIDs.clear();
    if (const auto* skins = table_.if_contains("AcquiredSkins"); skins && skins->is_array()) {
        for (const auto& id : skins->as_array()) {
            if (id.is_string()) {
                acquiredSkinIDs.emplace_back(id.as_string());
            }
        }
    }
}

void CharacterItem::SaveToDict(Engine::Json::Object& table) const {
    table = table_;
    table["ID"] = ID;
    table["Talent"] = Talent;
    table["StartedRarity"] = StartedRarity;
    table["Level"] = Level;
}

bool CharacterItem::UpdateCharacter(const Engine::Json::Object& dict) {
    const int talentBefore = Talent;
    Engine::Json::Object merged = table_;
    for (const auto& [key, value] : dict) {
        merged[key] = value;
    }
    // Read whole first: a member of the wrong form leaves the character as it was.
    CharacterItem probe;
    probe.table_ = merged;
    probe.ReadFields();
    table_ = std::move(merged);
    ReadFields();
    return Talent != talentBefore;
}

void CharacterItem::AssignUniqueId() {
    UniqueId = Engine::Uuid::NewText();
    table_["UniqueID"] = UniqueId;
}

std::string CharacterItem::Name() const {
    return Form ? Form->Name() : std::string();
}

std::string CharacterItem::GetLowestCharacterIDOnSSGroup(const std::string& groupId) {
    if (!CharacterDataManager::HasInstance()) {
        return {};
    }
    const CharacterData* lowest = nullptr;
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row->GroupID() == groupId && (!lowest || row->Rarity() < lowest->Rarity())) {
            lowest = row;
        }
    }
    return lowest ? lowest->ID() : std::string();
}
