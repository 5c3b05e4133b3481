#include "social/ProfanityFilterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;
