#include "characters/tables/PosterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
template class OrvCore::DataManager<PosterDataManager, PosterData>;
