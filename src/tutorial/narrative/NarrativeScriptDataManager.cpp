#include "tutorial/narrative/NarrativeScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<NarrativeScriptDataManager, NarrativeScriptData>;
