/*
 * Builds the slot table's manager templates here, once, to match the header's extern declarations.
 */
#include "fightcard/FightCardSlotTemplateDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
template class OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
