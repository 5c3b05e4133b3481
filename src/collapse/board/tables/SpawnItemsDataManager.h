// The table "db_SpawnItems.json": items the level game can drop, with weights. In no load list:
// it loads when first asked for.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class RewardEntry;

namespace GXProto {

class SpawnItemsData : public OrvCore::LoadableData {
public:
    // "ID", "a0" (the drop percentage) and the pairs "e"n (a reward text) and "f"n (its weight, 1)
    // for n = 1, 2, ... while "e"n exists; a reward that does not parse is dropped with its
    // weight, so the two lists stay parallel.
    void Populate(const Engine::Json::Object* row) override;
    bool HasAnySpawnItems() const { return !SpawnItems.empty(); }

    float DropPct = 0;
    std::vector<std::shared_ptr<RewardEntry>> SpawnItems;
    std::vector<int> SpawnWeights;
};

class SpawnItemsDataManager : public OrvCore::DataManager<SpawnItemsDataManager, SpawnItemsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SpawnItems.json"); }
};

} // namespace GXProto

extern template class OrvCore::DataManagerCore<GXProto::SpawnItemsDataManager, GXProto::SpawnItemsData>;
extern template class OrvCore::DataManager<GXProto::SpawnItemsDataManager, GXProto::SpawnItemsData>;
