#include "tutorial/narrative/NarrativeDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<NarrativeDataManager, NarrativeData>;
template class OrvCore::DataManager<NarrativeDataManager, NarrativeData>;
