#include "factions/logos/AllianceLogoDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AllianceLogoDataManager, AllianceLogoData>;
template class OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData>;
