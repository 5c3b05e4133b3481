/*
 * Fills one job house from plain values or a server record, creates the jobs it holds and works
 * out what its DataID and Level entitle it to. Nearly every query hands those two fields to
 * jobHouseDataManager, and job ids found in the rows go on to latentJobDataManager. Either manager
 * may be null; lookups then come back empty. Upgrade results travel outwards, from
 * ProcessUpgradeResults through the event manager to the listeners of each result type. The
 * manager pointers must be set before a record is loaded, because its jobs are created during the
 * load.
 */
#include "city/jobs/JobHouse.h"

#include <algorithm>

#include "city/jobs/JobTypes.h"
#include "core/RJUtils.h"
#include "engine/util/Log.h"

namespace OrvCore {

// ---- results ----------------------------------------------------------------------------------

JobHouseResultEventManager::ListenerID JobHouseResultEventManager::Add(const std::string& resultType,
                                                                       Handler handler) {
    auto& list = eventHandlers_[resultType];
    // RaiseEvent picks its branch from the first handler and applies std::get to all of them, so a
    // mixed list would throw. Once a type's last listener is removed its list is empty, and it may
    // take another kind. Ids start at 1, which leaves 0 to mean refused.
    if (!list.empty() && list.front().second.index() != handler.index()) {
        Engine::Debug::LogError("Cannot add listener for job house result event because type '" + resultType +
                                "' is already registered under a different delegate type.");
        return 0;
    }
    list.push_back({++lastID_, std::move(handler)});
    return lastID_;
}

JobHouseResultEventManager::ListenerID JobHouseResultEventManager::AddListener(const std::string& resultType,
                                                                               IntHandler handler) {
    // The index chooses the variant alternative, and the cases in RaiseEvent use the same numbers:
    // 0 int, 1 text, 2 any value. Reordering Handler means changing both places.
    return Add(resultType, Handler(std::in_place_index<0>, std::move(handler)));
}
JobHouseResultEventManager::ListenerID JobHouseResultEventManager::AddListener(const std::string& resultType,
                                                                               TextHandler handler) {
    return Add(resultType, Handler(std::in_place_index<1>, std::move(handler)));
}
JobHouseResultEventManager::ListenerID JobHouseResultEventManager::AddListener(const std::string& resultType,
                                                                               ValueHandler handler) {
    return Add(resultType, Handler(std::in_place_index<2>, std::move(handler)));
}

void JobHouseResultEventManager::RemoveListener(const std::string& resultType, ListenerID id) {
    auto found = eventHandlers_.find(resultType);
    if (found != eventHandlers_.end()) {
        std::erase_if(found->second, [id](const auto& entry) { return entry.first == id; });
    }
}

void JobHouseResultEventManager::RaiseEvent(const std::string& resultType, const Engine::Json::Value& result) {
    auto found = eventHandlers_.find(resultType);
    if (found == eventHandlers_.end() || found->second.empty()) {
        return;
    }
    // Iterates over a copy, because a handler may add or remove listeners and so invalidate the
    // stored list. A listener removed by an earlier handler is still called this time; one added
    // waits for the next event.
    const auto handlers = found->second;
    switch (handlers.front().second.index()) {
    case 0: {
        int value = 0;
        try {
            // Converted before the first call, so a value that throws reaches none of the
            // listeners.
            value = int(RJDetail::ToInt32(result));
        } catch (const std::exception& error) {
            Engine::Debug::LogError("job house result type '" + resultType + "' was not int as expected: " +
                                    Engine::Json::ToText(result) + ".\n" + error.what());
            return;
        }
        for (const auto& [id, h] : handlers) {
            std::get<0>(h)(value);
        }
        break;
    }
    case 1: {
        // JSON null becomes nullopt, which lets a listener tell it from real text; other values
        // are turned into text whatever their kind.
        const std::optional<std::string> text =
            result.is_null() ? std::nullopt : std::optional<std::string>(Engine::Json::ToText(result));
        for (const auto& [id, h] : handlers) {
            std::get<1>(h)(text);
        }
        break;
    }
    default:
        for (const auto& [id, h] : handlers) {
            std::get<2>(h)(result);
        }
    }
}

// ---- the job house ------------------------------------------------------------------------------


std::optional<std::string> JobHouse::GetUniqueID(const Engine::Json::Object* data) {
    return TextOf(data, "UniqueID");
}

// Destroys the jobs of an earlier fill, so pointers taken from GetJob or GetCurrentJob dangle
// afterwards. The manager pointers are left alone.
void JobHouse::Populate(const std::string& jobHouseID, int level, const std::string& ownerID,
                        const std::string& uniqueID) {
    OwnerID = ownerID;
    UniqueID = uniqueID;
    DataID = jobHouseID;
    Level = level;
    Jobs.clear();
}

void JobHouse::Populate(const Engine::Json::Object& data) {
    UniqueID = TextOf(&data, "UniqueID");
    OwnerID = TextOf(&data, "OwnerID");
    Level = RJUtils::LoadInt(data, "Level", 0);
    DataID = TextOf(&data, "BaseDataID");
    Jobs.clear();
    if (const Engine::Json::Value* list = Engine::Json::Member(data, "ActiveJobList"); list && list->is_array()) {
        for (const Engine::Json::Value& record : list->as_array()) {
            // Jobs keep the order of the list, so the first record that yields a job becomes the
            // current one. The call is virtual: a subclass's CreateJob builds these too.
            CreateJob(record.is_object() ? &record.as_object() : nullptr, true);
        }
    }
}

// Lets the factory build the job, then settles who owns it: Jobs, the caller through detached, or
// nobody. If both are asked for, Jobs gets it and detached is left untouched. A null jobData skips
// the id check and goes straight to the factory.
Orv::Jobs::LatentJob* JobHouse::CreateJob(const Engine::Json::Object* jobData, bool addToRunningJobs,
                                          std::unique_ptr<Orv::Jobs::LatentJob>* detached) {
    // A record without its id could never be claimed or told apart, and would read as a blueprint.
    if (jobData && !Orv::Jobs::LatentJob::GetUniqueID(jobData)) {
        Engine::Debug::LogError("job record has no unique_id, left out of job house " + UniqueID.value_or("") +
                                ": " + Engine::Json::Write(Engine::Json::Value(*jobData)));
        return nullptr;
    }
    std::unique_ptr<Orv::Jobs::LatentJob> job =
        Orv::Jobs::LatentJobFactory::CreateJob(jobData, latentJobDataManager, jobEventManager);
    if (!job) {
        return nullptr;
    }
    // Only this kind of job points back at its house. It holds the raw address, so the house must
    // not move or be destroyed while the job lives, and that includes a detached job.
    if (auto* houseJob = dynamic_cast<Orv::Jobs::JobHouseLatentJob*>(job.get())) {
        houseJob->jobHouse = this;
    }
    // Taken before the move empties job. The object stays where it is on the heap, so this pointer
    // also survives later growth of Jobs.
    Orv::Jobs::LatentJob* made = job.get();
    if (addToRunningJobs) {
        Jobs.push_back(std::move(job));
    } else if (detached) {
        *detached = std::move(job);
    }
    // With neither owner the job is destroyed on return, so null is given instead of a dangling
    // pointer.
    return addToRunningJobs || detached ? made : nullptr;
}

Orv::Jobs::LatentJob* JobHouse::GetJob(std::string_view jobUniqueID) const {
    for (const auto& job : Jobs) {
        if (job->unique_id && *job->unique_id == jobUniqueID) {
            return job.get();
        }
    }
    return nullptr;
}

bool JobHouse::HasBuildJob() const {
    for (const auto& job : Jobs) {
        if (dynamic_cast<const Orv::Jobs::BuildJob*>(job.get())) {
            return true;
        }
    }
    return false;
}

// A house should have a row for its own level, so a gap is logged. GetNextLevelData stays silent,
// since having no next row is normal at the top level.
JobHouseData* JobHouse::GetData() const {
    JobHouseData* row = jobHouseDataManager ? jobHouseDataManager->GetData(DataID.value_or(""), Level) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing job house data: " + DataID.value_or("") + ", " +
                                std::to_string(Level));
    }
    return row;
}

JobHouseData* JobHouse::GetNextLevelData() const {
    // The table reads levels below 1 as 1, so a house at Level 0 gets row 1 both from GetData and
    // from here; at Level 1 this gives row 2.
    return jobHouseDataManager ? jobHouseDataManager->GetData(DataID.value_or(""), Level + 1) : nullptr;
}

JobHouseData* JobHouse::GetMaxLevelData() const {
    return jobHouseDataManager ? jobHouseDataManager->GetMaxLevelData(DataID.value_or("")) : nullptr;
}

std::vector<JobHouseData*> JobHouse::GetLevelsData() const {
    return jobHouseDataManager ? jobHouseDataManager->GetLevelsData(DataID.value_or(""), Level)
                               : std::vector<JobHouseData*>{};
}

std::optional<std::string> JobHouse::GetBaseAssetPath() const {
    const JobHouseData* row = GetData();
    return row ? std::optional<std::string>(row->a) : std::nullopt;
}

std::optional<std::string> JobHouse::GetCurrentJobAssetPath() const {
    const Orv::Jobs::LatentJob* job = GetCurrentJob();
    const LatentJobData* row = job ? job->GetData() : nullptr;
    if (!row) {
        return std::nullopt;
    }
    return job->IsFinished() ? row->fa : row->wa;
}

int JobHouse::GetMaxLevel() const {
    return jobHouseDataManager ? jobHouseDataManager->GetMaxLevel(DataID.value_or("")) : 0;
}

// Judged by the missing next row, not by GetMaxLevel: with rows 1, 2 and 4, a house at level 2
// counts as being at its maximum.
bool JobHouse::IsMaxLevel() const { return GetNextLevelData() == nullptr; }

// The upgrade job is named by j in the next level's row, not in the current one. Null without a
// log entry means there is no next level.
LatentJobData* JobHouse::GetUpgradeJobData() const {
    const JobHouseData* next = GetNextLevelData();
    if (!next) {
        return nullptr;
    }
    LatentJobData* job = latentJobDataManager ? latentJobDataManager->GetData(next->j, true) : nullptr;
    if (!job) {
        Engine::Debug::LogError("DATA ERROR: missing build job data: " + next->j);
    }
    return job;
}

std::optional<CurrencyAmountMap> JobHouse::GetUpgradeCosts() const {
    const LatentJobData* job = GetUpgradeJobData();
    return job ? job->GetCosts() : std::nullopt;
}

std::optional<CurrencyAmountMap> JobHouse::GetInstantUpgradeCosts(bool includeBaseUpgradeCosts,
                                                                  float SpeedUpFreeThreshold) const {
    const LatentJobData* job = GetUpgradeJobData();
    if (!job) {
        return std::nullopt;
    }
    std::optional<CurrencyAmountMap> costs = job->GetSpeedUpCosts();
    if (!costs) {
        return std::nullopt;
    }
    // max comes before the cast, as a negative duration would wrap when made unsigned: -1 would
    // become 4294967295 seconds.
    const std::uint32_t secs =
        Orv::Jobs::BuildJob::GetBoostedDuration(DataID.value_or(""), std::uint32_t(std::max(0, job->secs)));
    // A boosted duration up to and including the threshold waives only the speed-up part, so this
    // has to run before the base costs are added. With a threshold of 60, a duration of 45,
    // speed-up costs of 5 gems and base costs of 100 gold, the result is 0 gems and 100 gold; the
    // zero entry stays in the map.
    if (float(secs) <= SpeedUpFreeThreshold) {
        for (auto& [id, amount] : *costs) {
            amount = 0;
        }
    }
    if (includeBaseUpgradeCosts) {
        DictionaryUtils::AddValues(*costs, job->GetCosts().value_or(CurrencyAmountMap{}));
    }
    return costs;
}

bool JobHouse::IsBusy() const {
    for (const auto& job : Jobs) {
        // A job without its row cannot be claimed early: it keeps the house busy.
        if (!job->AllowEarlyClaim()) {
            return true;
        }
    }
    return false;
}

void JobHouse::ProcessUpgradeResults(const Engine::Json::Object& results) {
    Engine::Debug::Log("upgrade results: " + Engine::Json::Write(Engine::Json::Value(results)));
    if (!jobHouseResultEventManager) {
        return;
    }
    for (const auto& [type, value] : results) {
        // Each key is a result type; RaiseEvent quietly drops those without listeners.
        jobHouseResultEventManager->RaiseEvent(std::string(type), value);
    }
}

namespace {
// Gives each row of the ids, then of the groups, once (the ids given are kept in `given`).
void UnlockedRows(ILatentJobDataManager* jobs, const std::vector<std::string>& ids,
                  const std::vector<std::string>& groups, std::vector<std::string>& given, bool dropRepeats,
                  const std::function<void(LatentJobData*)>& give) {
    auto seen = [&](const std::string& id) { return std::find(given.begin(), given.end(), id) != given.end(); };
    for (const std::string& id : ids) {
        if (dropRepeats && seen(id)) {
            continue;
        }
        // Noted before the lookup, so when repeats are dropped an id without a row is logged once,
        // however often it occurs.
        given.push_back(id);
        if (LatentJobData* row = jobs ? jobs->GetData(id, true) : nullptr) {
            give(row);
        } else {
            Engine::Debug::LogError("missing unlocked job data: " + id);
        }
    }
    for (const std::string& group : groups) {
        const std::vector<LatentJobData*> rows = jobs ? jobs->GetJobsByGroup(group) : std::vector<LatentJobData*>{};
        if (rows.empty()) {
            Engine::Debug::LogError("missing unlocked job group data: " + group);
        }
        for (LatentJobData* row : rows) {
            // Group rows are compared by their own id with what was already given, so a job named
            // directly and also found in a group keeps its earlier place.
            if (dropRepeats && seen(row->id)) {
                continue;
            }
            given.push_back(row->id);
            give(row);
        }
    }
}
} // namespace

std::vector<LatentJobData*> JobHouse::GetUnlockedJobs() const {
    std::vector<LatentJobData*> out;
    if (!jobHouseDataManager) {
        return out;
    }
    const std::string id = DataID.value_or("");
    std::vector<std::string> given;
    UnlockedRows(latentJobDataManager, jobHouseDataManager->GetAllUnlockedJobIDs(id, Level),
                 jobHouseDataManager->GetAllUnlockedJobGroupIDs(id, Level), given, true,
                 [&](LatentJobData* row) { out.push_back(row); });
    return out;
}

std::vector<std::pair<LatentJobData*, int>> JobHouse::GetAllUnlockableJobs() const {
    std::vector<std::pair<LatentJobData*, int>> out;
    if (!jobHouseDataManager) {
        return out;
    }
    const std::string id = DataID.value_or("");
    std::vector<std::string> given;
    // given lives across the loop, so a job keeps the lowest level that unlocks it: named at level
    // 2 and again through a group at level 5, it is listed once, with 2. A house without level
    // rows has last 0 and skips the loop.
    for (int level = 1, last = GetMaxLevel(); level <= last; ++level) {
        UnlockedRows(latentJobDataManager, jobHouseDataManager->GetAddedUnlockedJobIDs(id, level),
                     jobHouseDataManager->GetAddedUnlockedJobGroupIDs(id, level), given, true,
                     [&](LatentJobData* row) { out.push_back({row, level}); });
    }
    return out;
}

bool JobHouse::HasUnlockedJobType(std::string_view jobType) const {
    // The whole list is rebuilt on each call, and missing rows are logged again each time.
    const auto unlocked = GetUnlockedJobs();
    return std::any_of(unlocked.begin(), unlocked.end(), [&](const LatentJobData* row) { return row->t == jobType; });
}

bool JobHouse::HasUnlockableJobType(std::string_view jobType) const {
    const auto all = GetAllUnlockableJobs();
    return std::any_of(all.begin(), all.end(), [&](const auto& pair) { return pair.first->t == jobType; });
}

std::vector<LatentJobData*> JobHouse::GetNextLevelJobs() const {
    std::vector<LatentJobData*> out;
    if (!jobHouseDataManager) {
        return out;
    }
    const std::string id = DataID.value_or("");
    std::vector<std::string> given;
    // Reads only the row of Level + 1. As repeats are kept, a job named both by id and by group
    // appears twice.
    UnlockedRows(latentJobDataManager, jobHouseDataManager->GetAddedUnlockedJobIDs(id, Level + 1),
                 jobHouseDataManager->GetAddedUnlockedJobGroupIDs(id, Level + 1), given, false,
                 [&](LatentJobData* row) { out.push_back(row); });
    return out;
}

std::vector<LatentJobData*> JobHouse::GetAutoRunJobs(int levelDelta) const {
    std::vector<LatentJobData*> out;
    if (!jobHouseDataManager) {
        return out;
    }
    // levelDelta is relative to Level: 0 reads the current row, 1 the next. A sum below 1 is read
    // as level 1.
    for (const std::string& jobID : jobHouseDataManager->GetAutoRunJobIDs(DataID.value_or(""), Level + levelDelta)) {
        if (LatentJobData* row = latentJobDataManager ? latentJobDataManager->GetData(jobID, true) : nullptr) {
            out.push_back(row);
        } else {
            Engine::Debug::LogError("missing auto run job data: " + jobID);
        }
    }
    return out;
}

std::vector<std::string> JobHouse::GetUnlockedFeatures() const {
    // Joins the ids of all levels reached without dropping repeats, so a feature granted at two
    // levels appears twice.
    return jobHouseDataManager ? jobHouseDataManager->GetAllUnlockedFeatureIDs(DataID.value_or(""), Level)
                               : std::vector<std::string>{};
}

bool JobHouse::HasUnlockedFeature(std::string_view featureID) const {
    const auto features = GetUnlockedFeatures();
    return std::find(features.begin(), features.end(), featureID) != features.end();
}

std::vector<std::string> JobHouse::GetAllUnlockableFeatures() const {
    return jobHouseDataManager ? jobHouseDataManager->GetAllUnlockedFeatureIDs(DataID.value_or(""), GetMaxLevel())
                               : std::vector<std::string>{};
}

std::vector<std::string> JobHouse::GetNextLevelFeatures() const {
    return jobHouseDataManager ? jobHouseDataManager->GetAddedUnlockedFeatureIDs(DataID.value_or(""), Level + 1)
                               : std::vector<std::string>{};
}

CurrencyAmountMap JobHouse::GetProductionRates(int seconds, Orv::Jobs::Time now, bool applyBoosts) const {
    CurrencyAmountMap rates;
    for (const auto& job : Jobs) {
        if (const auto* produce = dynamic_cast<const Orv::Jobs::ProduceJob*>(job.get())) {
            const CurrencyAmount rate = produce->GetProductionRate(seconds, now, applyBoosts);
            // Rates of the same item are added up: two jobs giving 10 and 5 of it yield 15.
            // Without produce jobs the map stays empty.
            DictionaryUtils::AddValue(rates, rate.itemID, rate.amount);
        }
    }
    return rates;
}

} // namespace OrvCore
