/*
 * Holds the explicit instantiations that the header's extern declarations leave to one source.
 */
#include "crew/trainers/TrainerBuffDescDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TrainerBuffDescDataManager, TrainerBuffDescData>;
template class OrvCore::DataManager<TrainerBuffDescDataManager, TrainerBuffDescData>;
