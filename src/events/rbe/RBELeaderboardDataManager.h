// The table "db_RBELeaderboards.json": ladders of rank brackets with their rewards. Consecutive rows
// with one "RBELeaderboardID" are the brackets of one ladder, best ranks first.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "events/rbe/RBEBoardEntry.h"

class RBELeaderboardEntry : public RBEBoardEntry {
public:
    // "<min>", or "<min>-<max>" for a bracket of several ranks.
    std::string GetLeaderboardRankRangeString() const;

    std::string LeaderboardID;
    int LeaderboardMin = 0;
    int LeaderboardMax = 0;
};

class RBELeaderboardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    void AddBracket(const Engine::Json::Object& row);

    // The first bracket holding the rank.
    RBELeaderboardEntry* GetCurrentLeaderboardEntry(int rank) const;
    // The better bracket above the rank's; the last bracket for a rank outside every bracket.
    RBELeaderboardEntry* GetNextLeaderboardEntry(int rank) const;

    std::vector<std::unique_ptr<RBELeaderboardEntry>> LeaderboardEntries;
};

class RBELeaderboardDataManager : public OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData> {
public:
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBELeaderboards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBELeaderboardDataManager, RBELeaderboardData>;
extern template class OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData>;
