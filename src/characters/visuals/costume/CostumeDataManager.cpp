/*
 * Looks up costume rows: the default row of a team, and the row that dresses a character, found by
 * trying the character's group first and its team second.
 */
#include "characters/visuals/costume/CostumeDataManager.h"

#include "core/data/TableInstance.h"

// These definitions pair with the extern template declarations in the header; without them, code
// using the table would fail to link.
template class OrvCore::DataManagerCore<CostumeDataManager, CostumeData>;
template class OrvCore::DataManagerV2<CostumeDataManager, CostumeData>;

#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Log.h"

CostumeData* CostumeDataManager::GetDefaultForTeam(const std::string& teamID) {
    return Find([&](const CostumeData& row) { return row.IsDefault && row.TeamID == teamID; });
}

CostumeData* CostumeDataExtensions::GetCostume(const CharacterData* characterData) {
    if (!characterData) {
        return nullptr;
    }
    CostumeDataManager& costumes = CostumeDataManager::Instance();
    const SSGroupData* group = characterData->SSGroup();
    const std::string costumeID = group ? group->CostumeID() : std::string();
    // A group without a costume ID goes on to the team default silently; only an ID with no
    // matching row is logged.
    if (!costumeID.empty()) {
        if (CostumeData* row = costumes.GetData(costumeID, true)) {
            return row;
        }
        Engine::Debug::LogError("DATA ERROR: character group costume ID is not valid: " + costumeID +
                                ". Will fallback to character's default team costume.");
    }
    if (const CharacterCategoryData* team = characterData->GetCategory(Link_Category::Team)) {
        if (CostumeData* row = costumes.GetDefaultForTeam(team->ID())) {
            return row;
        }
    }
    Engine::Debug::LogError("player costume is not found for " + characterData->ID());
    return nullptr;
}
