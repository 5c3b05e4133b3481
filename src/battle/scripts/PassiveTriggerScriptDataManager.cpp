#include "battle/scripts/PassiveTriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PassiveTriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData>;
