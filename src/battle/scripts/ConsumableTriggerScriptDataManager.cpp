/*
 * Instantiates the consumable table's manager templates once, to match the extern declarations in
 * its header.
 */
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ConsumableTriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<ConsumableTriggerScriptDataManager, TriggerScriptData>;
