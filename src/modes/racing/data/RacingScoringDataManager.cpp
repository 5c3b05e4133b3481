#include "modes/racing/data/RacingScoringDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RacingScoringDataManager, RacingScoringData>;
template class OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData>;
