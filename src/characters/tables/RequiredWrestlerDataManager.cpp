/*
 * Answers whether a superstar group must have its character bundle loaded, by a linear scan of the
 * table; the character overload only finds the group's ID and hands it on.
 */
#include "characters/tables/RequiredWrestlerDataManager.h"

#include "core/data/SharedRowIds.h"
#include "core/data/TableInstance.h"

namespace {
// Each group (ID) has a row per entry.
[[maybe_unused]] const bool sharesRowIds = OrvCore::AllowSharedRowIds("db_RequiredWrestlers.json");
} // namespace

template class OrvCore::DataManagerCore<RequiredWrestlerDataManager, RequiredWrestlerData>;
template class OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData>;

bool RequiredWrestlerDataManager::IsRequiredWrestler(const std::string& ssGroupId) const {
    if (ssGroupId.empty()) {
        return false;
    }
    for (const RequiredWrestlerData* row : GetDatabase()) {
        // Several rows may share one group ID, so a row of that group for another bundle type does
        // not settle the answer and the scan goes on.
        if (row && row->ODBType == OrvCore::ODBPackageType::CHARACTER && row->ID() == ssGroupId) {
            return true;
        }
    }
    return false;
}

bool RequiredWrestlerDataManager::IsRequiredWrestler(const CharacterData& character) const {
    const SSGroupData* group = character.SSGroup();
    return group && IsRequiredWrestler(group->ID());
}
