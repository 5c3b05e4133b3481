// Timed jobs the server runs on its clock: a construction or upgrade, a production run, a craft,
// a boost. The client mirrors each from the server's job record and computes from it what the
// screens show and what the player may ask for. Every answer is computed afresh from the start,
// the duration, the repeats and one read of the server clock (or the time given).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "city/jobs/LatentJobData.h"
#include "core/data/CurrencyAmountParser.h"
#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {
class JobHouse;
}

namespace Orv::Jobs {

using Time = std::optional<Engine::DateTime>;

// ---- events -------------------------------------------------------------------------------------
class LatentJobEvent {
public:
    virtual ~LatentJobEvent() = default;
    virtual std::string ToString() const = 0;
};

class CreateLatentJobEvent : public LatentJobEvent {
public:
    explicit CreateLatentJobEvent(LatentJob* job) : latentJob(job) {}
    LatentJob* latentJob;
    std::string ToString() const override { return "CreateLatentJobEvent"; }
};

// Handlers are called in the order added, for events of exactly their class.
class LatentJobEventManager {
public:
    using ListenerID = int;
    template <class T> ListenerID AddListener(std::function<void(const T&)> handler) {
        const ListenerID id = ++lastID_;
        eventHandlers_[std::type_index(typeid(T))].push_back(
            {id, [h = std::move(handler)](const LatentJobEvent& ev) { h(static_cast<const T&>(ev)); }});
        return id;
    }
    template <class T> void RemoveListener(ListenerID id) { Remove(std::type_index(typeid(T)), id); }
    void RaiseEvent(const LatentJobEvent& ev);

private:
    struct Handler {
        ListenerID id;
        std::function<void(const LatentJobEvent&)> call;
    };
    void Remove(std::type_index type, ListenerID id);
    std::map<std::type_index, std::vector<Handler>> eventHandlers_;
    ListenerID lastID_ = 0;
};

// ---- the job model ------------------------------------------------------------------------------
class LatentJob {
public:
    static constexpr std::uint32_t BLUEPRINT_START = 0xFFFFFFFFu;

    virtual ~LatentJob() = default;

    std::optional<std::string> unique_id;
    std::optional<std::string> data_id;
    std::optional<std::string> type;
    std::uint32_t start_time = 0;
    std::uint32_t duration = 0;
    LatentJobEventManager* eventManager = nullptr;
    int SpeedUpThreshold = 1;
    float SpeedUpFreeThreshold = 0;
    OrvCore::ILatentJobDataManager* latentJobDataManager = nullptr;

    static std::optional<std::string> GetUniqueID(const Engine::Json::Object* data);
    static std::optional<std::string> GetType(const Engine::Json::Object* data);

    const std::optional<std::string>& UniqueID() const { return unique_id; }
    const std::optional<std::string>& DataID() const { return data_id; }
    const std::optional<std::string>& JobType() const { return type; }
    std::uint32_t StartTime() const { return start_time; }
    std::uint32_t UnmodifiedDuration() const { return duration; }
    Engine::DateTime StartDateTime() const;
    Engine::DateTime UnmodifiedEndDateTime() const;
    bool IsBlueprint() const { return !unique_id || start_time == BLUEPRINT_START; }
    // The row's early claim; off when the row is missing.
    bool AllowEarlyClaim() const;

    // The job's row; none (with a data error) when the table lacks it.
    OrvCore::LatentJobData* GetData() const;

    virtual int CompareTo(const LatentJob& other) const;
    virtual bool CanSpeedUp() const { return true; }
    virtual std::uint32_t GetDuration(Time now = std::nullopt) const;
    virtual Engine::DateTime GetEndDateTime(Time now = std::nullopt) const;
    virtual std::optional<CurrencyAmountMap> GetSpeedUpCosts(Time now = std::nullopt) const;
    virtual CurrencyAmountMap GetRewards() const;
    virtual void Populate(const Engine::Json::Object& data);
    virtual void Populate(const OrvCore::LatentJobData& row);
    virtual float GetProgress(Time now = std::nullopt) const;
    virtual bool IsFinished(Time now = std::nullopt) const;
    virtual bool IsClaimable(Time now = std::nullopt) const;
    virtual void ProcessReceivedStartData(const Engine::Json::Value* data);
    virtual void ProcessReceivedRewards(const Engine::Json::Value* rewards);
    virtual void ProcessReceivedCancelData(const Engine::Json::Value* data);

    int GetElapsedSeconds(Time now = std::nullopt) const;
    std::uint32_t GetRemainingSeconds(Time now = std::nullopt) const;
    std::optional<CurrencyAmountMap> GetFullSpeedUpCosts() const;

    // The price of finishing at once: the full costs scaled by the steps of intervalThreshold
    // seconds left over the steps of the whole duration, nothing at or below freeThreshold.
    static std::optional<CurrencyAmountMap> GetSpeedUpCosts(const OrvCore::LatentJobData* jobData,
                                                            std::uint32_t remainingSeconds,
                                                            std::uint32_t originalDuration,
                                                            int intervalThreshold, float freeThreshold);

    // Hands the event to the event manager; without one the fault is logged.
    void RaiseEvent(const LatentJobEvent& ev) const;

protected:
    static Engine::DateTime ResolveNow(Time now);
    [[noreturn]] static void ThrowBlueprint(const char* what);
    void LogElement(const char* what, const Engine::Json::Value* data) const;
};

class RepeatableLatentJob : public LatentJob {
public:
    int repeats = 0;
    int RepeatCount() const { return repeats; }
    // The row's rm; 0 when the row is missing.
    int RepeatMax() const;

    std::optional<CurrencyAmountMap> GetSpeedUpCosts(Time now = std::nullopt) const override;
    void Populate(const Engine::Json::Object& data) override;
    using LatentJob::Populate;
    bool IsFinished(Time now = std::nullopt) const override;
    bool IsClaimable(Time now = std::nullopt) const override;
    virtual void ProcessReceivedRepeatData(const Engine::Json::Value* data);
    // The start, then the end of each run in order.
    virtual std::vector<Engine::DateTime> GetAllJobDates(Time now = std::nullopt) const;
    virtual std::uint32_t GetAllJobDuration(Time now = std::nullopt) const;
    virtual float GetAllJobProgress(Time now = std::nullopt) const;

    std::uint32_t GetAllJobRemainingSeconds(Time now = std::nullopt) const;
    int GetAllJobCompleteCount(Time now = std::nullopt) const;
    struct ActiveProgress {
        float progress = 0;
        float remaining = 0;
    };
    // The run in progress: its progress and whole seconds left.
    ActiveProgress GetActiveJobProgress(Time now = std::nullopt) const;
};

class JobHouseLatentJob : public LatentJob {
public:
    OrvCore::JobHouse* jobHouse = nullptr;
};

// ---- the factory ---------------------------------------------------------------------------------
class LatentJobFactory {
public:
    using Maker = std::unique_ptr<LatentJob> (*)();
    // A name registered already keeps its class; the attempt is logged.
    static void RegisterJob(const std::string& jobType, const std::string& className, Maker maker);
    static bool IsJobRegistered(std::string_view jobType);
    // An unfilled job of the type (a plain job, logged, for a name not registered). With an event
    // manager the creation is announced before the job is filled.
    static std::unique_ptr<LatentJob> CreateJob(const std::optional<std::string>& jobType,
                                                OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                LatentJobEventManager* eventManager);
    // A job for the record's type, filled from it.
    static std::unique_ptr<LatentJob> CreateJob(const Engine::Json::Object* data,
                                                OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                LatentJobEventManager* eventManager);
    // A blueprint job of the row's type, reading rows from the given table.
    static std::unique_ptr<LatentJob> CreateJob(const OrvCore::LatentJobData& row,
                                                OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                LatentJobEventManager* eventManager);

private:
    struct Entry {
        std::string className;
        Maker maker;
    };
    static std::map<std::string, Entry, std::less<>>& Jobs();
};

} // namespace Orv::Jobs
