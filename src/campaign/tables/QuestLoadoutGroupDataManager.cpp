/*
 * Instantiates the group table's templates and resolves a group's loadout ids to rows, looking
 * them up afresh on each call.
 */
#include "campaign/tables/QuestLoadoutGroupDataManager.h"

#include <string>
#include <vector>

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
template class OrvCore::DataManagerV2<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;

std::vector<QuestLoadoutData*> QuestLoadoutGroupData::GetLoadoutList() const {
    std::vector<QuestLoadoutData*> loadouts;
    for (const std::string& loadoutId : l) {
        // The pointers refer to the table's rows, not copies; an id listed twice gives its row
        // twice.
        if (QuestLoadoutData* loadout = QuestLoadoutDataManager::Instance().GetData(loadoutId, true)) {
            loadouts.push_back(loadout);
        }
    }
    return loadouts;
}
