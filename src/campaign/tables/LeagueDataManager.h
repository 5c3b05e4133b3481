// The table "db_Leagues.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "core/data/DataManager.h"

class LeagueData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class LeagueDataManager : public OrvCore::DataManager<LeagueDataManager, LeagueData> {
public:
    LeagueDataManager() {
        AddDependency(MapNodeTemplateDataManager::Instance());
        AddDependency(LeagueRewardDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Leagues.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<LeagueDataManager, LeagueData>;
extern template class OrvCore::DataManager<LeagueDataManager, LeagueData>;
