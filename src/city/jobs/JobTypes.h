// The four kinds of city job: a produce job fills a store up to a capacity, a craft job makes a
// tiered reward run after run, a boost job keeps a boost in the player's event calendar and a
// build job raises its job house a level. Timed boosts shorten craft and build runs and raise the
// rate and capacity of production.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city/jobs/LatentJob.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/calendar/EventCalendar.h"

class RewardEntry;
class BoostData;
class CraftingRewardData;
class CurrencyData;

namespace Orv::Jobs {

// Raised by BuildJob::ProcessReceivedRewards once the house has its new level.
class BuildJobEvent : public LatentJobEvent {
public:
    // Not owned, and null when the job had no house.
    OrvCore::JobHouse* jobHouse = nullptr;
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    void Populate(OrvCore::JobHouse* house, std::vector<std::shared_ptr<RewardEntry>> entries) {
        jobHouse = house;
        rewards = std::move(entries);
    }
    std::string ToString() const override { return "BuildJobEvent"; }
};

// Raised when a craft reply has been read, with the rewards received and the improvable reward
// they belong to.
class CraftJobEvent : public LatentJobEvent {
public:
    // The number is the reward's tier as sent by the server, or -1 when it could not be read.
    std::vector<std::pair<std::shared_ptr<RewardEntry>, int>> rewardsWithTier;
    // Empty when the reply carried no text id.
    std::optional<std::string> improvableRewardID;
    void Populate(std::vector<std::pair<std::shared_ptr<RewardEntry>, int>> rewards, std::optional<std::string> id) {
        rewardsWithTier = std::move(rewards);
        improvableRewardID = std::move(id);
    }
    std::string ToString() const override { return "CraftJobEvent"; }
};

// Raised after a boost job is started, cancelled or given a new repeat count; carries the event as
// read from the server's reply.
class BoostJobUpdatedEvent : public LatentJobEvent {
public:
    EventCalendar::Event calendarEvent;
    // True after a start and false after a cancel or repeat change, whatever the calendar
    // reported.
    bool isNew = true;
    void Populate(EventCalendar::Event ev, bool fresh) {
        calendarEvent = std::move(ev);
        isNew = fresh;
    }
    std::string ToString() const override { return "BoostJobUpdatedEvent"; }
};

// The calendar boosts are read from: the player's, or an empty one before the features are up.
const EventCalendar& JobCalendar();

// Progress here is the fill level of a store and not the time gone by, so the methods go through
// the amount produced so far.
class ProduceJob : public LatentJob {
public:
    // Key under which the factory registers the class; it must match the type text in server
    // records and data rows, or a plain LatentJob is made instead.
    static constexpr const char* TYPE = "Produce";
    // Amounts already in the store when the job started. Populate leaves it unset when the record
    // holds none that can be read.
    std::optional<CurrencyAmountMap> StartingRewards;

    CurrencyAmount GetDataReward() const;
    std::string GetRewardCurrencyID() const { return GetDataReward().itemID; }
    const CurrencyData* GetRewardCurrency() const;
    std::uint32_t GetDuration(Time now = std::nullopt) const override;
    // Capacity and the time to fill it, which must be taken together because one multiplier scales
    // both.
    std::pair<CurrencyAmount, std::uint32_t> GetBoostedCapacityAndDuration(Time now = std::nullopt) const;
    // Throws for a blueprint, as do GetProratedRewards and GetProgress, which are built on it.
    std::pair<CurrencyAmount, int> GetProratedRewardsAndBoostedCapacity(Time now = std::nullopt) const;
    CurrencyAmount GetProratedRewards(Time now = std::nullopt) const;
    // Produced over capacity; a store of capacity 0 counts as full.
    float GetProgress(Time now = std::nullopt) const override;
    bool IsClaimable(Time now = std::nullopt) const override;
    CurrencyAmount GetMaxRewardCapacity(Time now, bool applyBoosts) const;
    // Asks the data row, so it works for a blueprint as well as for a running job.
    CurrencyAmount GetProductionRate(int seconds, Time now, bool applyBoosts) const;
    CurrencyAmountMap GetRewards() const override;
    // This override would hide the base overload that fills a job from a data row; the using
    // declaration below keeps it callable.
    void Populate(const Engine::Json::Object& data) override;
    using LatentJob::Populate;

    static float GetCurrentBoostMultiplier(const std::string& rewardID, Time now = std::nullopt);
    float GetCurrentBoostMultiplier(Time now = std::nullopt) const;
    static BoostEventCalendar::KeyedValues<float> GetCurrentBoostMultipliers(Time now = std::nullopt);
    static float GetCurrentCapacityBoostMultiplier(const std::string& rewardID, Time now = std::nullopt);

private:
    // Filled by the first GetDataReward call, which is const, hence mutable. There is no locking
    // around it.
    mutable std::optional<CurrencyAmount> dataReward_;
};

// GetProgress covers the first run, while the AllJob methods cover the whole series of repeats + 1
// runs.
class CraftJob : public RepeatableLatentJob {
public:
    static constexpr const char* TYPE = "Craft";
    std::uint32_t GetDuration(Time now = std::nullopt) const override;
    // Overrides the base product of one run's time so that the series is boosted as one stretch.
    std::uint32_t GetAllJobDuration(Time now = std::nullopt) const override;
    static std::uint32_t GetBoostedDuration(const std::string& jobID, Engine::DateTime start,
                                            std::uint32_t duration);
    static std::uint32_t GetBoostedDuration(const OrvCore::LatentJobData& row);
    // A run of duration 0 is complete at once.
    float GetProgress(Time now = std::nullopt) const override;
    float GetAllJobProgress(Time now = std::nullopt) const override;
    std::vector<Engine::DateTime> GetAllJobDates(Time now = std::nullopt) const override;
    CurrencyAmountMap GetRewards() const override;
    void ProcessReceivedRewards(const Engine::Json::Value* rewards) override;

    const CraftingRewardData* GetRewardData() const;
    int GetRewardTierCount() const;
    std::shared_ptr<RewardEntry> GetTierReward(int tierIndex) const;
    std::optional<std::vector<std::shared_ptr<RewardEntry>>> GetTierRewards() const;
};

// Its result is an event in the player's calendar, so each server reply about the job also has to
// update that calendar.
class BoostJob : public RepeatableLatentJob {
public:
    static constexpr const char* TYPE = "Boost";
    bool CanSpeedUp() const override { return false; }
    // Waits for the last run. Neither the row's early claim flag nor a single finished run is
    // enough, unlike for other repeatable jobs.
    bool IsClaimable(Time now = std::nullopt) const override;
    const BoostData* GetBoostReward() const;
    CurrencyAmountMap GetRewards() const override;
    void ProcessReceivedStartData(const Engine::Json::Value* data) override;
    void ProcessReceivedCancelData(const Engine::Json::Value* data) override;
    void ProcessReceivedRepeatData(const Engine::Json::Value* data) override;
    // Leave isNew empty to have the calendar decide whether the event was already known.
    void ProcessBoostUpdatedData(const Engine::Json::Value* data, std::optional<bool> isNew);
};

// Has a single run and writes its result into the job house it belongs to.
class BuildJob : public JobHouseLatentJob {
public:
    static constexpr const char* TYPE = "Build";
    std::uint32_t GetDuration(Time now = std::nullopt) const override;
    static std::uint32_t GetBoostedDuration(const std::string& jobHouseID, Engine::DateTime start,
                                            std::uint32_t duration);
    static std::uint32_t GetBoostedDuration(const std::string& jobHouseID, std::uint32_t duration);
    // A build of duration 0 is complete at once.
    float GetProgress(Time now = std::nullopt) const override;
    void ProcessReceivedRewards(const Engine::Json::Value* rewards) override;

private:
    // Data id of the house, used to match build boosts; empty when the job has no house.
    std::string HouseID() const;
};

} // namespace Orv::Jobs
