/*
 * Instantiates the table's templates here, matching the header's extern declarations.
 */
#include "modes/tips/PopupTipsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PopupTipsDataManager, PopupTipsData>;
template class OrvCore::DataManager<PopupTipsDataManager, PopupTipsData>;
