#include "teams/FormationDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FormationDataManager, FormationData>;
template class OrvCore::DataManager<FormationDataManager, FormationData>;
