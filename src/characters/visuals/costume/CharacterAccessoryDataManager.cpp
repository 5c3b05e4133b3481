/*
 * Finds the accessory row for a character and tests a row's list for an ID; the table manager's
 * templates are also built here.
 */
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterAccessoryDataManager, CharacterAccessoryData>;
template class OrvCore::DataManagerV2<CharacterAccessoryDataManager, CharacterAccessoryData>;

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"

bool CharacterAccessoryData::IsAccessoryEnabled(const std::string& accessoryId) const {
    return AccessoryIds && std::find(AccessoryIds->begin(), AccessoryIds->end(), accessoryId) != AccessoryIds->end();
}

CharacterAccessoryData* CharacterAccessoryDataManager::FindFor(const CharacterData& character) {
    const std::string& group = character.GroupID();
    return Find([&](const CharacterAccessoryData& row) {
        // The test for an empty group keeps a row with an empty CharacterID from matching
        // characters that have no group.
        return row.CharacterID == character.ID() || (!group.empty() && row.CharacterID == group);
    });
}
