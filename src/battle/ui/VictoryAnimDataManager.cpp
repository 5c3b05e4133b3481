/*
 * Emits the table's manager templates once, pairing with the header's extern declarations.
 */
#include "battle/ui/VictoryAnimDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<VictoryAnimDataManager, VictoryAnimData>;
template class OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData>;
