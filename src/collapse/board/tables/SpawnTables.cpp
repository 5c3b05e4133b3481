/*
 * Reads the rows of the two spawn tables into their data objects and holds the one instantiation
 * of each table's manager templates. Both readers start from RowOrEmpty and give a default for
 * each column they load.
 */
#include <exception>

#include "collapse/board/tables/SpawnGemsDataManager.h"
#include "collapse/board/tables/SpawnItemsDataManager.h"
#include "collapse/levelgame/MiscParams.h"
#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "gear/economy/RewardEntry.h"

// The headers declare these as extern templates, so other sources rely on the instantiations here
// to link.
template class OrvCore::DataManagerCore<GXProto::SpawnGemsDataManager, GXProto::SpawnGemsData>;
template class OrvCore::DataManager<GXProto::SpawnGemsDataManager, GXProto::SpawnGemsData>;
template class OrvCore::DataManagerCore<GXProto::SpawnItemsDataManager, GXProto::SpawnItemsData>;
template class OrvCore::DataManager<GXProto::SpawnItemsDataManager, GXProto::SpawnItemsData>;

namespace GXProto {

void SpawnGemsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ItemID", ""));
    // Tests for the column, not its text: a row with an empty "BlockPrefab" keeps the empty
    // string.
    if (Engine::Json::Member(r, "BlockPrefab")) {
        BlockPrefab = RJUtils::LoadString(r, "BlockPrefab", "");
    } else {
        BlockPrefab = MiscParams::DefaultSpawnGem();
    }
}

void SpawnItemsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    DropPct = RJUtils::LoadFloat(r, "a0", 0);
    // Cleared first, so filling the same object again does not append to old rewards.
    SpawnItems.clear();
    SpawnWeights.clear();
    for (int n = 1;; ++n) {
        const OrvCore::DataTables::NumberedColumn e("e", n);
        // The first gap ends the list: with e1, e2 and e4, the last is not read.
        if (!Engine::Json::Member(r, e.View())) {
            break;
        }
        const OrvCore::DataTables::NumberedColumn f("f", n);
        const int weight = RJUtils::LoadInt(r, f.View(), 1);
        std::shared_ptr<RewardEntry> reward;
        try {
            reward = std::make_shared<RewardEntry>(RJUtils::LoadString(r, e.View(), ""));
        } catch (const std::exception&) {
            // Skips both pushes and goes on with the next number.
            continue;
        }
        SpawnItems.push_back(std::move(reward));
        SpawnWeights.push_back(weight);
    }
}

} // namespace GXProto
