#include "collapse/board/tables/GemModifierDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
template class OrvCore::DataManager<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
