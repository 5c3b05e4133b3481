/*
 * Answers questions about the building table by scanning its rows through RowCount and RowAt. A
 * row is one level of one house: bid names the house, lvl the level, and r lists what that level
 * grants as typed results holding item text. GetAllResultItems parses that text once per row and
 * keeps the outcome, which ItemsOf reads for the limit, unlock and requirement queries. Queries
 * about one level go through GetData, those about all levels up to one through GetLevelsData.
 * Where a single row is returned, the first fit in table order wins.
 */
#include "city/jobs/JobHouseData.h"

#include <algorithm>

#include "city/jobs/LatentJobData.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

// These explicit instantiations generate the members of both templates in this unit; a program may
// hold only one such definition of each.
template class OrvCore::DataManagerCore<BuildingDataManager, BuildingData>;
template class OrvCore::DataManagerV2<BuildingDataManager, BuildingData>;

namespace OrvCore {

// Gives none for a null object, a missing key or a value of another kind: the number 12 is not
// turned into "12". An empty string counts as present.
std::optional<std::string> TextOf(const Engine::Json::Object* data, std::string_view key) {
    const Engine::Json::Value* v = data ? Engine::Json::Member(*data, key) : nullptr;
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return std::string(v->as_string());
}

namespace {
// Lets ItemsOf return a reference even when a row has no results of the wanted type.
const CurrencyAmountMap kNoItems;

// Gives 0 both for an absent id and for one listed with amount 0; Names tells the two apart.
int Amount(const CurrencyAmountMap& items, std::string_view id) {
    for (const auto& [k, v] : items) {
        if (k == id) {
            return v;
        }
    }
    return 0;
}
bool Names(const CurrencyAmountMap& items, std::string_view id) {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first == id; });
}
// The reference points into the row's parsed results, so it must not outlive the row.
const CurrencyAmountMap& ItemsOf(const JobHouseData& row, std::string_view type) {
    const CurrencyAmountMap* items = Find(row.GetAllResultItems(), type);
    return items ? *items : kNoItems;
}
} // namespace

// Parses afresh on every call, unlike GetAllResultItems; text that fails to parse is logged and
// gives an empty map.
CurrencyAmountMap JobHouseData::Result::GetItems() const {
    try {
        return CurrencyAmountParser::Parse(r, std::string(), 0);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("DATA ERROR: db_Buildings.json result items do not parse: " + r + "\n" + error.what());
        return {};
    }
}

// Parsed on first use and kept in the row, so changes made to r after that are not seen. An entry
// that fails to parse is logged and adds no items, but its type still gets a key and the other
// entries are still read.
const OrderedMap<CurrencyAmountMap>& JobHouseData::GetAllResultItems() const {
    if (!resultsDict_) {
        resultsDict_.emplace();
        for (const Result& result : r) {
            CurrencyAmountMap items;
            try {
                items = CurrencyAmountParser::Parse(result.r, std::string(), 0);
            } catch (const std::exception& error) {
                Engine::Debug::LogError("DATA ERROR: db_Buildings.json row " + id + ": result items do not parse: " +
                                        result.r + "\n" + error.what());
            }
            // Entries sharing a type are merged: two of the same type granting 1 and 2 of one item
            // end up as a single entry of 3. Types keep the order in which they first appear.
            CurrencyAmountMap* into = Find(*resultsDict_, result.t);
            if (!into) {
                resultsDict_->push_back({result.t, {}});
                into = &resultsDict_->back().second;
            }
            DictionaryUtils::AddValues(*into, items);
        }
    }
    return *resultsDict_;
}

CurrencyAmountMap JobHouseData::GetResultItems(std::string_view resultType) const {
    return ItemsOf(*this, resultType);
}

void FromJson(const Engine::Json::Object& in, JobHouseData::Result& result) {
    // Remembers which keys were present, because ToJson writes only those. A result built in code
    // must set hasR and hasT itself if the fields are to be written.
    result.hasR = Engine::Json::Member(in, "r") != nullptr;
    result.hasT = Engine::Json::Member(in, "t") != nullptr;
    JsonFields::Read(in, "r", result.r);
    JsonFields::Read(in, "t", result.t);
}
void ToJson(Engine::Json::Object& out, const JobHouseData::Result& result) {
    if (result.hasR) {
        JsonFields::Write(out, "r", result.r);
    }
    if (result.hasT) {
        JsonFields::Write(out, "t", result.t);
    }
}
void FromJson(const Engine::Json::Object& in, JobHouseData& row) {
    JsonFields::Read(in, "id", row.id);
    JsonFields::Read(in, "bid", row.bid);
    JsonFields::Read(in, "lvl", row.lvl);
    JsonFields::Read(in, "t", row.t);
    JsonFields::Read(in, "nm", row.nm);
    JsonFields::Read(in, "desc", row.desc);
    JsonFields::Read(in, "pri", row.pri);
    JsonFields::Read(in, "a", row.a);
    JsonFields::Read(in, "ap", row.ap);
    JsonFields::Read(in, "p", row.p);
    JsonFields::Read(in, "j", row.j);
    // Parsed results are not reset here, so a row has to be read before its first
    // GetAllResultItems call. Its keys must stay matched with those in ToJson below.
    JsonFields::Read(in, "r", row.r);
}
void ToJson(Engine::Json::Object& out, const JobHouseData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "bid", row.bid);
    JsonFields::Write(out, "lvl", row.lvl);
    JsonFields::Write(out, "t", row.t);
    JsonFields::Write(out, "nm", row.nm);
    JsonFields::Write(out, "desc", row.desc);
    JsonFields::Write(out, "pri", row.pri);
    JsonFields::Write(out, "a", row.a);
    JsonFields::Write(out, "ap", row.ap);
    JsonFields::Write(out, "p", row.p);
    JsonFields::Write(out, "j", row.j);
    JsonFields::Write(out, "r", row.r);
}

// ---- queries --------------------------------------------------------------------------------------

JobHouseData* IJobHouseDataManager::GetData(std::string_view jobHouseId, int level) const {
    // Levels below 1 are read as 1, so a house at level 0 is answered with its first level. If two
    // rows share house and level, the earlier one is returned.
    const int want = std::max(level, 1);
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        if (row && row->bid == jobHouseId && row->lvl == want) {
            return row;
        }
    }
    return nullptr;
}

int IJobHouseDataManager::GetMaxLevel(std::string_view jobHouseId) const {
    int best = 0;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        const JobHouseData* row = RowAt(i);
        if (row && row->bid == jobHouseId) {
            best = std::max(best, row->lvl);
        }
    }
    return best;
}

JobHouseData* IJobHouseDataManager::GetMaxLevelData(std::string_view jobHouseId) const {
    // GetMaxLevel gives 0 for a house without rows. Without this test, GetData would be asked for
    // level 0 and would look up level 1 instead.
    const int level = GetMaxLevel(jobHouseId);
    return level < 1 ? nullptr : GetData(jobHouseId, level);
}

JobHouseLevels IJobHouseDataManager::GetMaxLevels() const {
    JobHouseLevels levels;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        const JobHouseData* row = RowAt(i);
        if (!row) {
            continue;
        }
        // Builds one entry per house in order of first appearance: rows at levels 1, 3 and 2 of a
        // house leave it at 3.
        if (int* level = Find(levels, row->bid)) {
            *level = std::max(*level, row->lvl);
        } else {
            levels.push_back({row->bid, row->lvl});
        }
    }
    return levels;
}

// Level is not raised to 1 here as it is in GetData, so in a table starting at level 1, asking for
// level 0 gives no rows. Table order need not follow level, hence the sort.
std::vector<JobHouseData*> IJobHouseDataManager::GetLevelsData(std::string_view jobHouseId, int level) const {
    std::vector<JobHouseData*> rows;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        if (row && row->bid == jobHouseId && row->lvl <= level) {
            rows.push_back(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto* x, const auto* y) { return x->lvl < y->lvl; });
    return rows;
}

std::vector<JobHouseData*> IJobHouseDataManager::GetLevelOnes(std::string_view jobHouseType) const {
    std::vector<JobHouseData*> rows;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        if (row && row->t == jobHouseType && row->lvl == 1) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Adds up what every level already reached grants to other houses or to the same one. A house at
// level 3 contributes its rows 1, 2 and 3; a missing row is logged and skipped.
JobHouseLimits IJobHouseDataManager::GetJobHouseLimits(const JobHouseLevels& jobHouseLevels) const {
    JobHouseLimits limits;
    auto entry = [&limits](const std::string& key, JobHouseLimit initial) -> JobHouseLimit& {
        // initial applies only when a key is first met. The returned reference may be invalidated
        // by the next push_back, so each one is used before entry is called again.
        if (JobHouseLimit* found = Find(limits, key)) {
            return *found;
        }
        limits.push_back({key, initial});
        return limits.back().second;
    };
    for (const auto& [id, reached] : jobHouseLevels) {
        for (int v = 1; v <= reached; ++v) {
            const JobHouseData* row = GetData(id, v);
            if (!row) {
                Engine::Debug::LogError("DATA ERROR: job house data does not exist in blueprint: " + id);
                continue;
            }
            for (const auto& [key, amount] : ItemsOf(*row, JobHouseData::ResultType::JobHouseLimit)) {
                // An amount of 0 or less still counts as one more house: amounts 2, 0 and 1 add 2
                // + 1 + 1 = 4.
                entry(key, {0, 0}).NumberCap += std::max(1, amount);
            }
            for (const auto& [key, amount] : ItemsOf(*row, JobHouseData::ResultType::UnlockJobHouse)) {
                JobHouseLimit& limit = entry(key, {0, 1});
                // An amount of 0 or less lifts the level cap altogether, shown as INT_MAX.
                // Comparing with the room left, instead of adding first, avoids signed overflow.
                // Once the cap is INT_MAX the room is 0, so a further amount of 4 leaves it there.
                const int add = amount > 0 ? amount : INT_MAX;
                if (add >= INT_MAX - limit.LevelCap) {
                    limit.LevelCap = INT_MAX;
                } else {
                    limit.LevelCap += add;
                }
            }
        }
    }
    for (auto& [key, limit] : limits) {
        // A house that only one kind of result mentions still ends with at least 1 in both caps.
        limit.LevelCap = std::max(1, limit.LevelCap);
        limit.NumberCap = std::max(1, limit.NumberCap);
    }
    return limits;
}

JobHouseData* IJobHouseDataManager::GetRequirementToBuild(std::string_view target,
                                                          const JobHouseLevels& jobHouseLevels) const {
    const bool owned = Find(jobHouseLevels, target) != nullptr;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        if (!row) {
            continue;
        }
        const int* reached = Find(jobHouseLevels, row->bid);
        // Levels already reached can grant nothing new, so only rows above them qualify. With
        // level 2 reached, rows 1 and 2 are passed over and row 3 is considered; a house missing
        // from the list counts as level 0.
        if (row->lvl <= (reached ? *reached : 0)) {
            continue;
        }
        // An unlock opens a house not yet owned. For an owned one it only raises the level cap, so
        // a further copy needs a JobHouseLimit result.
        if (Names(ItemsOf(*row, JobHouseData::ResultType::JobHouseLimit), target) ||
            (!owned && Names(ItemsOf(*row, JobHouseData::ResultType::UnlockJobHouse), target))) {
            return row;
        }
    }
    return nullptr;
}

JobHouseData* IJobHouseDataManager::GetRequirementToUpgrade(std::string_view target,
                                                            const JobHouseLevels& jobHouseLevels) const {
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        // The target's own rows are left out, so the answer always names a different house that
        // has to be raised first.
        if (!row || row->bid == target) {
            continue;
        }
        const int* reached = Find(jobHouseLevels, row->bid);
        if (row->lvl <= (reached ? *reached : 0)) {
            continue;
        }
        if (Names(ItemsOf(*row, JobHouseData::ResultType::UnlockJobHouse), target)) {
            return row;
        }
    }
    return nullptr;
}

std::vector<std::string> IJobHouseDataManager::AddedIDs(std::string_view jobHouseId, int level,
                                                        const char* type) const {
    std::vector<std::string> ids;
    // Only this level's own grants, with amounts dropped. A missing row gives an empty list
    // without a log entry.
    if (const JobHouseData* row = GetData(jobHouseId, level)) {
        for (const auto& [id, amount] : ItemsOf(*row, type)) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> IJobHouseDataManager::AllIDs(std::string_view jobHouseId, int level,
                                                      const char* type) const {
    std::vector<std::string> ids;
    // Goes through the levels in ascending order and keeps repeats, so an id granted at levels 1
    // and 4 is listed twice; callers that want it once must filter.
    for (const JobHouseData* row : GetLevelsData(jobHouseId, level)) {
        for (const auto& [id, amount] : ItemsOf(*row, type)) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> IJobHouseDataManager::GetAutoRunJobIDs(std::string_view jobHouseId, int level) const {
    return AddedIDs(jobHouseId, level, JobHouseData::ResultType::AutoRunJob);
}
std::vector<std::string> IJobHouseDataManager::GetAddedUnlockedJobIDs(std::string_view jobHouseId, int level) const {
    return AddedIDs(jobHouseId, level, JobHouseData::ResultType::UnlockJob);
}
std::vector<std::string> IJobHouseDataManager::GetAddedUnlockedJobGroupIDs(std::string_view jobHouseId,
                                                                           int level) const {
    return AddedIDs(jobHouseId, level, JobHouseData::ResultType::UnlockJobGroup);
}
std::vector<std::string> IJobHouseDataManager::GetAddedUnlockedFeatureIDs(std::string_view jobHouseId,
                                                                          int level) const {
    return AddedIDs(jobHouseId, level, JobHouseData::ResultType::UnlockFeature);
}
std::vector<std::string> IJobHouseDataManager::GetAllUnlockedJobIDs(std::string_view jobHouseId, int level) const {
    return AllIDs(jobHouseId, level, JobHouseData::ResultType::UnlockJob);
}
std::vector<std::string> IJobHouseDataManager::GetAllUnlockedJobGroupIDs(std::string_view jobHouseId,
                                                                         int level) const {
    return AllIDs(jobHouseId, level, JobHouseData::ResultType::UnlockJobGroup);
}
std::vector<std::string> IJobHouseDataManager::GetAllUnlockedFeatureIDs(std::string_view jobHouseId,
                                                                        int level) const {
    return AllIDs(jobHouseId, level, JobHouseData::ResultType::UnlockFeature);
}

CurrencyAmountMap IJobHouseDataManager::GetAddedCurrencyLimits(std::string_view jobHouseId, int level) const {
    const JobHouseData* row = GetData(jobHouseId, level);
    // What this one level adds, not the running total; GetJobHouseLimits sums the house limits
    // over levels.
    return row ? row->GetResultItems(JobHouseData::ResultType::CurrencyLimit) : CurrencyAmountMap{};
}
CurrencyAmountMap IJobHouseDataManager::GetAddedJobHouseNumberLimits(std::string_view jobHouseId, int level) const {
    const JobHouseData* row = GetData(jobHouseId, level);
    return row ? row->GetResultItems(JobHouseData::ResultType::JobHouseLimit) : CurrencyAmountMap{};
}
CurrencyAmountMap IJobHouseDataManager::GetAddedJobHouseLevelLimits(std::string_view jobHouseId, int level) const {
    const JobHouseData* row = GetData(jobHouseId, level);
    return row ? row->GetResultItems(JobHouseData::ResultType::UnlockJobHouse) : CurrencyAmountMap{};
}

int IJobHouseDataManager::GetTotalPossibleNumberLimit(std::string_view jobHouseId) const {
    int total = 0;
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        const JobHouseData* row = RowAt(i);
        if (!row) {
            continue;
        }
        // Each row that unlocks the house counts as 1 whatever its amount, while limit results add
        // their amount. One unlock with amount 5 and limits of 2 and 3 give 1 + 2 + 3 = 6. All
        // rows count, whatever the player has reached.
        if (Names(ItemsOf(*row, JobHouseData::ResultType::UnlockJobHouse), jobHouseId)) {
            total += 1;
        }
        total += Amount(ItemsOf(*row, JobHouseData::ResultType::JobHouseLimit), jobHouseId);
    }
    return total;
}

JobHouseData* IJobHouseDataManager::GetWithBuildReward(std::string_view targetRewardID) const {
    // Checked first because the rewards are in the building job table, which may not have been
    // created yet; each row leads to its job through j.
    if (!BuildingJobDataManager::HasInstance()) {
        return nullptr;
    }
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        const BuildingJobData* job = row ? BuildingJobDataManager::Instance().GetData(row->j, true) : nullptr;
        if (job && Names(job->GetRewards(), targetRewardID)) {
            return row;
        }
    }
    return nullptr;
}

std::vector<std::string> IJobHouseDataManager::GetUnlockedSlotGroupIDs(std::string_view jobHouseId,
                                                                      int level) const {
    return AddedIDs(jobHouseId, level, JobHouseData::ResultType::UnlockSlotGroup);
}

JobHouseData* IJobHouseDataManager::GetRequirementToUnlockSlotGroup(std::string_view targetSlotGroupID) const {
    for (std::size_t i = 0, n = RowCount(); i < n; ++i) {
        JobHouseData* row = RowAt(i);
        // Takes no account of levels reached, so the row returned may be one the player already
        // has.
        if (row && Names(ItemsOf(*row, JobHouseData::ResultType::UnlockSlotGroup), targetSlotGroupID)) {
            return row;
        }
    }
    return nullptr;
}

} // namespace OrvCore
