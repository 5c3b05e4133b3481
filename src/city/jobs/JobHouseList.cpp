/*
 * Keeps the list of job houses, fills it from server records, and works out what can be built or
 * upgraded and what the houses produce. Availability starts from the highest level reached per
 * building: the table turns those levels into limits, and each building or house is then checked
 * against its limit. The same levels are used to look up the row that would lift a limit. The list
 * owns its houses and the event managers they point to, while lookups hand out plain pointers. The
 * queries store no results, so each call reflects the houses as they are.
 */
#include "city/jobs/JobHouseList.h"

#include <cmath>

#include "city/jobs/JobTypes.h"
#include "core/RJUtilsClock.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace OrvCore {

using Status = JobHouseAvailability::Status;

// ---- availability -------------------------------------------------------------------------------

std::optional<CurrencyAmountMap> JobHouseAvailability::GetCosts() const {
    return buildJobData ? buildJobData->GetCosts() : std::nullopt;
}

// False when the costs are unknown or the resource data is absent, so a true answer means both
// were there and the amounts suffice.
bool JobHouseAvailability::CanAfford() const {
    const std::optional<CurrencyAmountMap> costs = GetCosts();
    const QFResourceData* resources = Economy::Resources();
    return costs && resources && resources->CanAfford(*costs);
}

// Negative puts this entry first, positive puts the other first, and 0 means no rule tells them
// apart. The rules run in order and the first difference decides, so an available entry precedes a
// locked one whatever their priorities.
int JobHouseAvailability::CompareTo(const JobHouseAvailability& other) const {
    if (isAvailable() != other.isAvailable()) {
        return isAvailable() ? -1 : 1;
    }
    // This rule applies only when both entries name a row to unlock: one waiting on a level 2 row
    // comes before one waiting on a level 5 row. If either has none, the later rules decide.
    if (jobHouseToUnlock && other.jobHouseToUnlock && jobHouseToUnlock->lvl != other.jobHouseToUnlock->lvl) {
        return jobHouseToUnlock->lvl < other.jobHouseToUnlock->lvl ? -1 : 1;
    }
    auto undecided = [](Status s) { return s == Status::alwaysLocked || s == Status::unknown; };
    if (undecided(status) != undecided(other.status)) {
        return undecided(status) ? -1 : 1;
    }
    // Higher priority comes first, so 10 precedes 5.
    if (priority != other.priority) {
        return priority > other.priority ? -1 : 1;
    }
    // The last tie-break follows the declared order of the Status values, so reordering that enum
    // changes the sorting.
    if (status != other.status) {
        return status < other.status ? -1 : 1;
    }
    return 0;
}

// ---- the list -----------------------------------------------------------------------------------

JobHouseList::JobHouseList()
    : jobEventManager_(std::make_unique<Orv::Jobs::LatentJobEventManager>()),
      resultEventManager_(std::make_unique<JobHouseResultEventManager>()) {}

// Both ways of filling the list create their houses here, so each gets the same tables and event
// managers. The event managers belong to this list, so a house must not be used after the list is
// gone.
std::unique_ptr<JobHouse> JobHouseList::CreateJobHouse() {
    auto house = std::make_unique<JobHouse>();
    house->jobHouseDataManager = jobHouseDataManager;
    house->latentJobDataManager = latentJobDataManager;
    house->jobEventManager = jobEventManager_.get();
    house->jobHouseResultEventManager = resultEventManager_.get();
    return house;
}

// Replaces the whole list. Clearing it destroys the old houses, so a JobHouse pointer obtained
// earlier must not be used after this call.
void JobHouseList::Populate(const Engine::Json::Array& dataList) {
    jobHouses_.clear();
    for (const Engine::Json::Value& data : dataList) {
        // A malformed entry is logged and skipped, and the rest of the list still loads.
        if (!data.is_object()) {
            Engine::Debug::LogError("job house data is not a dictionary: " + Engine::Json::Write(data));
            continue;
        }
        auto house = CreateJobHouse();
        house->Populate(data.as_object());
        jobHouses_.push_back(std::move(house));
    }
}

// Updates the house with the record's unique ID, or adds one. isNew states what the caller
// expects: a mismatch is logged, but the record is applied either way. Only a missing or empty ID
// is refused, with a null result.
JobHouse* JobHouseList::PopulateJobHouse(const Engine::Json::Object* data, bool isNew) {
    const std::optional<std::string> uid = JobHouse::GetUniqueID(data);
    if (!uid || uid->empty()) {
        Engine::Debug::LogError("cannot populate job house. unique ID is empty: " +
                                (data ? Engine::Json::Write(Engine::Json::Value(*data)) : std::string()));
        return nullptr;
    }
    JobHouse* house = GetJobHouse(*uid);
    if (!house) {
        if (!isNew) {
            Engine::Debug::LogError("trying to update job house, but unique ID not found so creating a new one: " +
                                    *uid);
        }
        // The vector holds owning pointers, so growing it moves those pointers and not the houses;
        // house pointers held elsewhere stay valid.
        jobHouses_.push_back(CreateJobHouse());
        house = jobHouses_.back().get();
    } else if (isNew) {
        Engine::Debug::LogError(
            "trying to create new job house, but unique ID was found so replacing the existing one: " + *uid);
    }
    // An existing house is refilled in place, so it keeps its address and its position in the
    // list.
    house->Populate(*data);
    return house;
}

// A house without a unique ID never matches, not even an empty uid.
JobHouse* JobHouseList::GetJobHouse(std::string_view uid) const {
    for (const auto& house : jobHouses_) {
        if (house->UniqueID && *house->UniqueID == uid) {
            return house.get();
        }
    }
    return nullptr;
}

// Several houses can share a data ID; the first in list order is returned, whatever its level.
JobHouse* JobHouseList::GetJobHouseByDataID(std::string_view dataID) const {
    for (const auto& house : jobHouses_) {
        if (house->DataID && *house->DataID == dataID) {
            return house.get();
        }
    }
    return nullptr;
}

// Gives -1 when no such building is owned, which keeps that case apart from an owned one at level
// 0.
int JobHouseList::GetHighestLevel(std::string_view jobHouseId) const {
    int best = -1;
    for (const auto& house : jobHouses_) {
        if (house->DataID && *house->DataID == jobHouseId) {
            best = std::max(best, house->Level);
        }
    }
    return best;
}

// One entry per building with its best level: houses of one building at levels 2 and 4 give 4.
// Houses at level 0 or below are left out, so they unlock nothing in the limits computed from
// this.
JobHouseLevels JobHouseList::GetHighestLevels() const {
    JobHouseLevels levels;
    for (const auto& house : jobHouses_) {
        if (house->Level <= 0) {
            continue;
        }
        const std::string id = house->DataID.value_or("");
        if (int* level = Find(levels, id)) {
            *level = std::max(*level, house->Level);
        } else {
            levels.push_back({id, house->Level});
        }
    }
    return levels;
}

JobHouseLimits JobHouseList::GetJobHouseLimits() const {
    return jobHouseDataManager ? jobHouseDataManager->GetJobHouseLimits(GetHighestLevels()) : JobHouseLimits{};
}

// Counts houses at any level, including the level 0 ones that GetHighestLevels leaves out, so
// those still take up room under the number cap.
JobHouseLevels JobHouseList::CountByJobHouseID() const {
    JobHouseLevels counts;
    for (const auto& house : jobHouses_) {
        const std::string id = house->DataID.value_or("");
        if (int* count = Find(counts, id)) {
            ++*count;
        } else {
            counts.push_back({id, 1});
        }
    }
    return counts;
}

// Counts houses, so one house adds at most 1 here, while GetBuildJobs lists each build job it
// finds.
int JobHouseList::CountBuildJobs() const {
    int count = 0;
    for (const auto& house : jobHouses_) {
        count += house->HasBuildJob() ? 1 : 0;
    }
    return count;
}

// The jobs stay owned by their houses; the returned pointers are only good while those houses keep
// them.
std::vector<Orv::Jobs::BuildJob*> JobHouseList::GetBuildJobs() const {
    std::vector<Orv::Jobs::BuildJob*> jobs;
    for (const auto& house : jobHouses_) {
        for (const auto& job : house->Jobs) {
            if (auto* build = dynamic_cast<Orv::Jobs::BuildJob*>(job.get())) {
                jobs.push_back(build);
            }
        }
    }
    return jobs;
}

int JobHouseList::GetJobHouseNumberCap(std::string_view id) const {
    // Find returns a pointer into this map, so the map has to be kept in a local until the cap is
    // read.
    const JobHouseLimits limits = GetJobHouseLimits();
    const JobHouseLimit* limit = Find(limits, id);
    // A building that no reached level names has no entry and counts as a cap of 0.
    return limit ? limit->NumberCap : 0;
}

int JobHouseList::GetJobHouseLevelCap(std::string_view id) const {
    const JobHouseLimits limits = GetJobHouseLimits();
    const JobHouseLimit* limit = Find(limits, id);
    return limit ? limit->LevelCap : 0;
}

// The cost of building new is that of the job on the level 1 row. There is no value when a table,
// the row or the job is missing.
std::optional<CurrencyAmountMap> JobHouseList::GetBuildCosts(std::string_view jobHouseId) const {
    const JobHouseData* row = jobHouseDataManager ? jobHouseDataManager->GetData(jobHouseId, 1) : nullptr;
    const LatentJobData* job = row && latentJobDataManager ? latentJobDataManager->GetData(row->j, true) : nullptr;
    return job ? job->GetCosts() : std::nullopt;
}

// The table must be present, as it is used below without a check; both callers in this file make
// sure of it. The levels, counts and limits have to describe the same state of the list.
JobHouseAvailability JobHouseList::GetBuildAvailabilityForJobHouse(const JobHouseData& row,
                                                                   const JobHouseLevels& houseLevels,
                                                                   const JobHouseLevels& houseCounts,
                                                                   const JobHouseLimits& unlockedLimits) const {
    JobHouseAvailability availability(row.bid, row.pri);
    availability.buildJobData = latentJobDataManager ? latentJobDataManager->GetData(row.j, true) : nullptr;
    // Without a job or its costs there is nothing to start or charge, so the row is reported as a
    // data error and locked before any limit is looked at.
    if (!availability.buildJobData || availability.buildJobData->c.empty()) {
        Engine::Debug::LogError("DATA ERROR: cannot build " + row.bid + ", build job or its costs are empty");
        availability.status = Status::alwaysLocked;
        return availability;
    }
    const JobHouseLimit* limit = Find(unlockedLimits, row.bid);
    // No reached level names this building. If some row would unlock it, that row is handed back
    // with stillLocked; if none does, canBuildWithNoUnlocks decides between available and
    // alwaysLocked.
    if (!limit) {
        availability.jobHouseToUnlock = jobHouseDataManager->GetRequirementToBuild(row.bid, houseLevels);
        if (availability.jobHouseToUnlock) {
            availability.status = Status::stillLocked;
        } else {
            availability.status = canBuildWithNoUnlocks() ? Status::available : Status::alwaysLocked;
        }
        return availability;
    }
    const int* count = Find(houseCounts, row.bid);
    // The cap is inclusive: with a cap of 2, one owned house passes and two stop here. The status
    // then tells whether a further row would allow more or the final number is reached.
    if (count && *count >= limit->NumberCap) {
        availability.jobHouseToUnlock = jobHouseDataManager->GetRequirementToBuild(row.bid, houseLevels);
        availability.status =
            availability.jobHouseToUnlock ? Status::numberLimitReached : Status::maxNumberLimitReached;
        return availability;
    }
    availability.status = Status::available;
    return availability;
}

std::vector<JobHouseAvailability> JobHouseList::GetBuildAvailability(std::string_view jobHouseType) const {
    std::vector<JobHouseAvailability> out;
    if (!jobHouseDataManager) {
        return out;
    }
    // Levels, counts and limits are computed once and shared by every row, which spares a walk
    // over the houses and the table per building.
    const JobHouseLevels levels = GetHighestLevels();
    const JobHouseLevels counts = CountByJobHouseID();
    const JobHouseLimits limits = jobHouseDataManager->GetJobHouseLimits(levels);
    for (const JobHouseData* row : jobHouseDataManager->GetLevelOnes(jobHouseType)) {
        out.push_back(GetBuildAvailabilityForJobHouse(*row, levels, counts, limits));
    }
    return out;
}

std::optional<JobHouseAvailability> JobHouseList::GetBuildAvailabilityForJobHouse(std::string_view id) const {
    const JobHouseData* row = jobHouseDataManager ? jobHouseDataManager->GetData(id, 1) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing job house data: " + std::string(id) + ", 1");
        return std::nullopt;
    }
    const JobHouseLevels levels = GetHighestLevels();
    return GetBuildAvailabilityForJobHouse(*row, levels, CountByJobHouseID(),
                                           jobHouseDataManager->GetJobHouseLimits(levels));
}

std::optional<CurrencyAmountMap> JobHouseList::GetUpgradeCosts(std::string_view uid) const {
    const JobHouse* house = GetJobHouse(uid);
    return house ? house->GetUpgradeCosts() : std::nullopt;
}

// Checks one house against the level cap of its building. The caller supplies levels and limits so
// that a pass over many houses computes them once.
JobHouseAvailability JobHouseList::GetUpgradeAvailability(const JobHouse& jh, const JobHouseLevels& houseLevels,
                                                          const JobHouseLimits& unlockedLimits,
                                                          bool getJobHouseToUnlock) const {
    const JobHouseData* next = jh.GetNextLevelData();
    const std::string id = jh.DataID.value_or("");
    JobHouseAvailability availability(id, next ? next->pri : 0);
    availability.buildJobData = jh.GetUpgradeJobData();
    // With no upgrade job there is no further level to reach, so the limits need not be consulted.
    if (!availability.buildJobData) {
        availability.status = Status::maxLevelLimitReached;
        return availability;
    }
    if (availability.buildJobData->c.empty()) {
        Engine::Debug::LogError("DATA ERROR: cannot upgrade " + id + ", build job costs are empty");
        availability.status = Status::maxLevelLimitReached;
        return availability;
    }
    const JobHouseLimit* limit = Find(unlockedLimits, id);
    // The cap is the highest level allowed, so a house at level 3 under a cap of 4 may upgrade and
    // one at level 4 may not. A building without a limit entry is treated as capped.
    if (limit && jh.Level < limit->LevelCap) {
        availability.status = Status::available;
        return availability;
    }
    // The search for the row that raises the cap is optional. Only when it runs and finds one is
    // the result levelLimitReached, so callers who need to tell the two statuses apart must ask
    // for it.
    if (getJobHouseToUnlock && jobHouseDataManager) {
        availability.jobHouseToUnlock = jobHouseDataManager->GetRequirementToUpgrade(id, houseLevels);
    }
    availability.status = availability.jobHouseToUnlock ? Status::levelLimitReached : Status::maxLevelLimitReached;
    return availability;
}

std::optional<JobHouseAvailability> JobHouseList::GetUpgradeAvailability(std::string_view uid,
                                                                         bool getJobHouseToUnlock) const {
    const JobHouse* house = GetJobHouse(uid);
    if (!house) {
        return std::nullopt;
    }
    const JobHouseLevels levels = GetHighestLevels();
    return GetUpgradeAvailability(*house, levels, GetJobHouseLimits(), getJobHouseToUnlock);
}

OrderedMap<JobHouseAvailability> JobHouseList::GetUpgradeAvailabilities(bool getJobHouseToUnlock) const {
    OrderedMap<JobHouseAvailability> out;
    const JobHouseLevels levels = GetHighestLevels();
    const JobHouseLimits limits =
        jobHouseDataManager ? jobHouseDataManager->GetJobHouseLimits(levels) : JobHouseLimits{};
    for (const auto& house : jobHouses_) {
        // One entry per house in list order. Entries are appended without a key check, so houses
        // lacking a unique ID each get their own entry under an empty key.
        out.push_back({house->UniqueID.value_or(""), GetUpgradeAvailability(*house, levels, limits, getJobHouseToUnlock)});
    }
    return out;
}

int JobHouseList::CountClaimableProduceJobs() const {
    // The server time is read once, so all houses are judged at the same moment.
    const Engine::DateTime now = RJClockUtils::ServerTimeUtc();
    int count = 0;
    for (const auto& house : jobHouses_) {
        // Only a house's current job is considered, so a house adds at most 1.
        const auto* produce = dynamic_cast<const Orv::Jobs::ProduceJob*>(house->GetCurrentJob());
        count += produce && produce->IsClaimable(now) ? 1 : 0;
    }
    return count;
}

CurrencyAmountMap JobHouseList::GetProductionRates(int seconds, bool applyBoosts) const {
    CurrencyAmountMap rates;
    for (const auto& house : jobHouses_) {
        DictionaryUtils::AddValues(rates, house->GetProductionRates(seconds, std::nullopt, false));
    }
    if (!applyBoosts) {
        return rates;
    }
    const auto multipliers = Orv::Jobs::ProduceJob::GetCurrentBoostMultipliers();
    for (auto& [id, amount] : rates) {
        auto found = multipliers.find(id);
        if (amount >= 1 && found != multipliers.end()) {
            // The boost goes on the sum over all houses, so rounding down happens once: two houses
            // at 5 with a multiplier of 1.5 give 15, where boosting each would give 7 + 7 = 14.
            amount = int(std::floor(found->second * float(amount)));
        }
    }
    return rates;
}

int JobHouseList::GetProductionRate(const std::string& currencyID, int seconds, bool applyBoosts) const {
    // Fetched without boosts because the multiplier is applied below to this currency alone;
    // asking for boosted rates here would apply it twice.
    const CurrencyAmountMap rates = GetProductionRates(seconds, false);
    const int* total = Find(rates, currencyID);
    const int amount = total ? *total : 0;
    if (amount > 0 && applyBoosts) {
        return int(std::floor(Orv::Jobs::ProduceJob::GetCurrentBoostMultiplier(currencyID) * float(amount)));
    }
    return amount;
}

// Finds a house whose next level grants the result type, preferring low levels and rows that list
// the type early. With a resultID, that item must also reach the minimum; without one, the minimum
// is ignored. Null when no house qualifies.
JobHouse* JobHouseList::GetSuggestionForIncreasedResult(std::string_view resultType,
                                                        const std::optional<std::string>& resultID,
                                                        int minimum) const {
    JobHouse* best = nullptr;
    int bestIndex = -1;
    for (const auto& house : jobHouses_) {
        // A later house must be strictly lower in level than the best so far, so on equal levels
        // the earlier one stays.
        if (best && house->Level >= best->Level) {
            continue;
        }
        const JobHouseData* next = house->GetNextLevelData();
        if (!next) {
            continue;
        }
        const CurrencyAmountMap items = next->GetResultItems(resultType);
        if (items.empty()) {
            continue;
        }
        if (resultID) {
            const int* amount = Find(items, *resultID);
            if (!amount || *amount < minimum) {
                continue;
            }
        }
        const auto& all = next->GetAllResultItems();
        // Position of the type among the next row's results; a smaller index means it is listed
        // earlier.
        int index = 0;
        for (; index < int(all.size()) && all[index].first != resultType; ++index) {
        }
        // A lower level alone is not enough: if the best so far lists the type at index 1, a lower
        // house listing it at index 2 is passed over, and one at index 0 or 1 replaces it.
        if (bestIndex >= 0 && index > bestIndex) {
            continue;
        }
        best = house.get();
        bestIndex = index;
    }
    return best;
}

} // namespace OrvCore
