/*
 * Instantiates the table's two manager templates that the header declares extern.
 */
#include "core/features/FeatureGateDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FeatureGateDataManager, FeatureGateData>;
template class OrvCore::DataManagerV2<FeatureGateDataManager, FeatureGateData>;
