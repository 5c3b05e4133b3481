// One building the player owns: its server id, owner, level, its rows in the job house table and
// the timed jobs it runs (the first is its current job). It answers what follows from its id and
// level: its rows, its next upgrade and what that costs, whether it is busy, what it produces.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "city/jobs/JobHouseData.h"
#include "city/jobs/LatentJob.h"
#include "engine/util/Json.h"

namespace OrvCore {

enum class eJobHouseState {
    JOBHOUSESTATE_NONE = 0,
    JOBHOUSESTATE_UPGRADING = 1,
    JOBHOUSESTATE_IDLE = 2,
    JOBHOUSESTATE_CLAIMED = 3,
    JOBHOUSESTATE_JOB_RUNNING = 4,
    JOBHOUSESTATE_JOB_READY = 5,
    JOBHOUSESTATE_LOCKED = 6,
};

// Listeners for the results an upgrade grants, by result type name; each name takes handlers of
// one kind (int, text or any value).
class JobHouseResultEventManager {
public:
    using IntHandler = std::function<void(int)>;
    using TextHandler = std::function<void(const std::optional<std::string>&)>;
    using ValueHandler = std::function<void(const Engine::Json::Value&)>;
    using ListenerID = int;

    ListenerID AddListener(const std::string& resultType, IntHandler handler);
    ListenerID AddListener(const std::string& resultType, TextHandler handler);
    ListenerID AddListener(const std::string& resultType, ValueHandler handler);
    void RemoveListener(const std::string& resultType, ListenerID id);
    void RaiseEvent(const std::string& resultType, const Engine::Json::Value& result);

private:
    using Handler = std::variant<IntHandler, TextHandler, ValueHandler>;
    ListenerID Add(const std::string& resultType, Handler handler);
    std::map<std::string, std::vector<std::pair<ListenerID, Handler>>, std::less<>> eventHandlers_;
    ListenerID lastID_ = 0;
};

class JobHouse {
public:
    virtual ~JobHouse() = default;

    std::optional<std::string> OwnerID;
    std::optional<std::string> UniqueID;
    int Level = 0;
    std::optional<std::string> DataID;
    std::vector<std::unique_ptr<Orv::Jobs::LatentJob>> Jobs;
    IJobHouseDataManager* jobHouseDataManager = nullptr;
    ILatentJobDataManager* latentJobDataManager = nullptr;
    Orv::Jobs::LatentJobEventManager* jobEventManager = nullptr;
    JobHouseResultEventManager* jobHouseResultEventManager = nullptr;

    static std::optional<std::string> GetUniqueID(const Engine::Json::Object* data);

    virtual void Populate(const std::string& jobHouseID, int level, const std::string& ownerID,
                          const std::string& uniqueID);
    virtual void Populate(const Engine::Json::Object& data);
    // A job made from a server job record; appended to Jobs when asked. None when none was made.
    // With addToRunningJobs false the caller must pass detached to own the job, else it is made and dropped.
    virtual Orv::Jobs::LatentJob* CreateJob(const Engine::Json::Object* jobData, bool addToRunningJobs,
                                            std::unique_ptr<Orv::Jobs::LatentJob>* detached = nullptr);
    virtual bool IsMaxLevel() const;
    virtual std::optional<CurrencyAmountMap> GetUpgradeCosts() const;
    virtual std::optional<CurrencyAmountMap> GetInstantUpgradeCosts(bool includeBaseUpgradeCosts,
                                                                    float SpeedUpFreeThreshold) const;
    // True while a job runs that may not be claimed early (or whose row is missing).
    virtual bool IsBusy() const;
    virtual void ProcessUpgradeResults(const Engine::Json::Object& results);

    Orv::Jobs::LatentJob* GetCurrentJob() const { return Jobs.empty() ? nullptr : Jobs.front().get(); }
    Orv::Jobs::LatentJob* GetJob(std::string_view jobUniqueID) const;
    bool HasBuildJob() const;
    JobHouseData* GetData() const;
    JobHouseData* GetNextLevelData() const;
    // The row at the maximum level; none for a house without level rows.
    JobHouseData* GetMaxLevelData() const;
    int GetMaxLevel() const;
    // The rows of levels 1 to Level, ascending.
    std::vector<JobHouseData*> GetLevelsData() const;
    // The row's asset; none without a row.
    std::optional<std::string> GetBaseAssetPath() const;
    // The current job's finished asset once it is finished, else its working one; none without a
    // current job or its row.
    std::optional<std::string> GetCurrentJobAssetPath() const;
    LatentJobData* GetUpgradeJobData() const;
    // The job rows of the levels reached (by id, then by group), each once.
    std::vector<LatentJobData*> GetUnlockedJobs() const;
    // The job rows of every level, each once, with the level that unlocks it.
    std::vector<std::pair<LatentJobData*, int>> GetAllUnlockableJobs() const;
    bool HasUnlockableJobType(std::string_view jobType) const;
    bool HasUnlockedJobType(std::string_view jobType) const;
    // The job rows the next level unlocks (repeats kept).
    std::vector<LatentJobData*> GetNextLevelJobs() const;
    std::vector<LatentJobData*> GetAutoRunJobs(int levelDelta) const;
    std::vector<std::string> GetUnlockedFeatures() const;
    bool HasUnlockedFeature(std::string_view featureID) const;
    std::vector<std::string> GetAllUnlockableFeatures() const;
    std::vector<std::string> GetNextLevelFeatures() const;
    // What the produce jobs yield in that many seconds, by currency.
    CurrencyAmountMap GetProductionRates(int seconds, Orv::Jobs::Time now, bool applyBoosts) const;
};

} // namespace OrvCore
