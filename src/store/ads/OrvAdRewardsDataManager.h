// The table "db_AdRewards.json". So far its rows read only their ID; the rest belongs to the store.
#pragma once
#include "core/data/DataManager.h"

class OrvAdRewardsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "Placement"));
    }
};

class OrvAdRewardsDataManager : public OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AdRewards.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<OrvAdRewardsDataManager, OrvAdRewardsData>;
extern template class OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData>;
