// The table "db_DailyReward.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"

class DailyRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class DailyRewardDataManager : public OrvCore::DataManager<DailyRewardDataManager, DailyRewardData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_DailyReward.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<DailyRewardDataManager, DailyRewardData>;
extern template class OrvCore::DataManager<DailyRewardDataManager, DailyRewardData>;
