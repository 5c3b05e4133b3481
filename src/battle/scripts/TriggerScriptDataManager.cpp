#include "battle/scripts/TriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData>;
