// The table "db_RBELeaderboards.json". So far its rows read only their ID; the rest belongs to the live
// events.
#pragma once
#include "core/data/DataManager.h"

class RBELeaderboardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class RBELeaderboardDataManager : public OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBELeaderboards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBELeaderboardDataManager, RBELeaderboardData>;
extern template class OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData>;
