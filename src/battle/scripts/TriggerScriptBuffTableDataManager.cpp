#include "battle/scripts/TriggerScriptBuffTableDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
template class OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
