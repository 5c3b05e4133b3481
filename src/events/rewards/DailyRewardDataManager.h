// The login calendar's table "db_DailyReward.json": each row is one reward set of a day, read in
// file order. A row whose "ID" is "^" adds its set to the day of the row before; any other row
// opens the day its "ID" names (0 is the first day).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class RewardEntry;

// One row's reward set: up to four rewards ("Reward1".."Reward4", "<item>[:<amount>]").
class DailyRewardEntry {
public:
    std::vector<std::shared_ptr<RewardEntry>> RewardEntries;
    bool Featured = false;
};

class DailyRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // Adds one row's reward set; a reward that names no item is left out with a log line.
    void AddEntry(const Engine::Json::Object& row, const std::string& path, std::size_t index);

    std::vector<DailyRewardEntry> DailyRewardEntries;
};

class DailyRewardDataManager : public OrvCore::DataManager<DailyRewardDataManager, DailyRewardData> {
public:
    // The day whose id is the number in decimal; none when the table is not loaded or lacks it.
    DailyRewardData* GetRewardData(int dayCount);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_DailyReward.json"); }
    void ParseRows(const Engine::Json::Array& list) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<DailyRewardDataManager, DailyRewardData>;
extern template class OrvCore::DataManager<DailyRewardDataManager, DailyRewardData>;
