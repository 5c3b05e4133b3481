#include "tutorial/narrative/NarrativeScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<NarrativeScriptDataManager, NarrativeScriptData>;
template class OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData>;
