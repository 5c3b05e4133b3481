#include "menus/widgets/CreditsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CreditsDataManager, CreditsData>;
