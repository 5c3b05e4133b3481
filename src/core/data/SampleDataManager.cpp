/*
 * Builds the sample table's template code once, for its header's extern declarations.
 */
#include "core/data/SampleDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SampleDataManager, SampleData>;
template class OrvCore::DataManager<SampleDataManager, SampleData>;
