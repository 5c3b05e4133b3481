#include "collapse/board/tables/GemDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GXProto::GemDataManager, GXProto::GemData>;
template class OrvCore::DataManager<GXProto::GemDataManager, GXProto::GemData>;
