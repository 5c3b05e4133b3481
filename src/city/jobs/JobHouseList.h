// Whether a building can be built or upgraded now, why not and what would change that; and the
// player's job houses, filled whole from the server and updated in place by unique id, with the
// queries over them: levels, counts, limits, build and upgrade availability, production rates and
// suggestions.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"

namespace OrvCore {

class JobHouseAvailability {
public:
    enum class Status {
        available = 0,
        stillLocked = 1,
        numberLimitReached = 2,
        levelLimitReached = 3,
        maxNumberLimitReached = 4,
        maxLevelLimitReached = 5,
        alwaysLocked = 6,
        unknown = 7,
    };

    JobHouseAvailability(std::string id, int pri) : jobHouseId(std::move(id)), priority(pri) {}

    std::string jobHouseId;
    Status status = Status::unknown;
    int priority = 0;
    JobHouseData* jobHouseToUnlock = nullptr;
    LatentJobData* buildJobData = nullptr;

    bool isAvailable() const { return status == Status::available; }
    bool IsEventuallyAvailable() const { return status < Status::maxNumberLimitReached; }
    std::optional<CurrencyAmountMap> GetCosts() const;
    bool CanAfford() const;
    // Available first, then the lower level needed, then undecided and never-buildable ones,
    // then the higher priority, then the lower status.
    int CompareTo(const JobHouseAvailability& other) const;
};

// One list class serves every user: the view the server controller and the auto-claimer take of
// it is this class itself, and the kind of job house it holds comes from CreateJobHouse (the
// city's slotted list overrides it) instead of a type parameter.
class JobHouseList {
public:
    JobHouseList();
    virtual ~JobHouseList() = default;

    IJobHouseDataManager* jobHouseDataManager = nullptr;
    ILatentJobDataManager* latentJobDataManager = nullptr;
    Orv::Jobs::LatentJobEventManager& jobEventManager() { return *jobEventManager_; }
    JobHouseResultEventManager& jobHouseResultEventManager() { return *resultEventManager_; }
    // Whether a building no level unlocks may be built; the city's parameter.
    std::function<bool()> canBuildWithNoUnlocks = [] { return false; };

    const std::vector<std::unique_ptr<JobHouse>>& JobHouses() const { return jobHouses_; }

    virtual std::unique_ptr<JobHouse> CreateJobHouse();
    // Replaces every job house by those of the server maps (elements that are no map are skipped).
    virtual void Populate(const Engine::Json::Array& dataList);
    JobHouse* PopulateJobHouse(const Engine::Json::Object* data, bool isNew);

    JobHouse* GetJobHouse(std::string_view jobHouseUniqueID) const;
    JobHouse* GetJobHouseByDataID(std::string_view dataID) const;
    int GetHighestLevel(std::string_view jobHouseId) const;
    JobHouseLevels GetHighestLevels() const;
    JobHouseLimits GetJobHouseLimits() const;
    JobHouseLevels CountByJobHouseID() const;
    int CountBuildJobs() const;
    std::vector<Orv::Jobs::BuildJob*> GetBuildJobs() const;
    int GetJobHouseNumberCap(std::string_view jobHouseID) const;
    int GetJobHouseLevelCap(std::string_view jobHouseID) const;

    std::optional<CurrencyAmountMap> GetBuildCosts(std::string_view jobHouseId) const;
    std::vector<JobHouseAvailability> GetBuildAvailability(std::string_view jobHouseType) const;
    std::optional<JobHouseAvailability> GetBuildAvailabilityForJobHouse(std::string_view jobHouseID) const;
    JobHouseAvailability GetBuildAvailabilityForJobHouse(const JobHouseData& row, const JobHouseLevels& houseLevels,
                                                         const JobHouseLevels& houseCounts,
                                                         const JobHouseLimits& unlockedLimits) const;
    std::optional<CurrencyAmountMap> GetUpgradeCosts(std::string_view jobHouseUniqueID) const;
    std::optional<JobHouseAvailability> GetUpgradeAvailability(std::string_view jobHouseUniqueID,
                                                               bool getJobHouseToUnlock) const;
    JobHouseAvailability GetUpgradeAvailability(const JobHouse& jh, const JobHouseLevels& houseLevels,
                                                const JobHouseLimits& unlockedLimits, bool getJobHouseToUnlock) const;
    OrderedMap<JobHouseAvailability> GetUpgradeAvailabilities(bool getJobHouseToUnlock) const;

    int CountClaimableProduceJobs() const;
    CurrencyAmountMap GetProductionRates(int seconds, bool applyBoosts) const;
    int GetProductionRate(const std::string& currencyID, int seconds, bool applyBoosts) const;
    JobHouse* GetSuggestionForIncreasedResult(std::string_view resultType,
                                              const std::optional<std::string>& resultID, int minimum) const;

protected:
    std::vector<std::unique_ptr<JobHouse>> jobHouses_;

private:
    std::unique_ptr<Orv::Jobs::LatentJobEventManager> jobEventManager_;
    std::unique_ptr<JobHouseResultEventManager> resultEventManager_;
};

} // namespace OrvCore
