/*
 * Instantiates the formation table's templates and registers the functions that find a reward's
 * formation by id and give its localized name.
 */
#include "teams/FormationDataManager.h"

#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "session/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<FormationDataManager, FormationData>;
template class OrvCore::DataManager<FormationDataManager, FormationData>;

void FormationDataManager::RegisterRewardKind() {
    RewardKinds::RegisterFormations({
        .find = [](std::string_view id) -> FormationData* {
            // The table is looked up per call, so registering may come before it exists.
            return HasInstance() ? Instance().GetData(id, true) : nullptr;
        },
        .id = [](const FormationData& row) { return row.ID(); },
        .name = [](const FormationData& row) { return OrvCore::OrvLocalization::Get(row.Name); },
    });
}
