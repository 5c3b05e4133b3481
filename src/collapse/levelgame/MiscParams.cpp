#include "collapse/levelgame/MiscParams.h"

#include "collapse/board/tables/SpawnItemsDataManager.h"

namespace GXProto {

namespace {
const std::string& Parameter(const char*) {
    static const std::string none;
    return none;
}
} // namespace

const std::string& MiscParams::DefaultSpawnGem() { return Parameter("DefaultSpawnGem"); }

SpawnItemsData* MiscParams::DefaultSpawnItems() {
    const std::string& id = Parameter("DefaultSpawnItems");
    if (id.empty()) {
        return nullptr;
    }
    return SpawnItemsDataManager::Instance().GetData(id, true);
}

} // namespace GXProto
