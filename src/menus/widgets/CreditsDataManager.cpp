/*
 * Instantiates the credits table's manager templates declared extern in its header.
 */
#include "menus/widgets/CreditsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CreditsDataManager, CreditsData>;
template class OrvCore::DataManager<CreditsDataManager, CreditsData>;
