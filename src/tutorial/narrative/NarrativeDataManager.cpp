#include "tutorial/narrative/NarrativeDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<NarrativeDataManager, NarrativeData>;
