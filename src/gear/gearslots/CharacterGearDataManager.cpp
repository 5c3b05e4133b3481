#include "gear/gearslots/CharacterGearDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterGearDataManager, CharacterGearData>;
template class OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData>;
