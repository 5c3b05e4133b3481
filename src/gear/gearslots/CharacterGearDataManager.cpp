#include "gear/gearslots/CharacterGearDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterGearDataManager, CharacterGearData>;
