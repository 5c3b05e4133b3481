#include "campaign/progress/MapNodeTemplateDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<MapNodeTemplateDataManager, MapNodeTemplateData>;
template class OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData>;
