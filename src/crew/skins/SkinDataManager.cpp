#include "crew/skins/SkinDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinDataManager, SkinData>;
template class OrvCore::DataManager<SkinDataManager, SkinData>;
