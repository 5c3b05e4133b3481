// The table "db_SpawnGems.json": default spawn gems of the level game. In no load list: it loads
// when first asked for.
#pragma once
#include <string>

#include "core/data/DataManager.h"

namespace GXProto {

class SpawnGemsData : public OrvCore::LoadableData {
public:
    // "ItemID" and "BlockPrefab"; a row without "BlockPrefab" takes the level game's DefaultSpawnGem.
    void Populate(const Engine::Json::Object* row) override;
    std::string BlockPrefab;
};

class SpawnGemsDataManager : public OrvCore::DataManager<SpawnGemsDataManager, SpawnGemsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SpawnGems.json"); }
};

} // namespace GXProto

extern template class OrvCore::DataManagerCore<GXProto::SpawnGemsDataManager, GXProto::SpawnGemsData>;
extern template class OrvCore::DataManager<GXProto::SpawnGemsDataManager, GXProto::SpawnGemsData>;
