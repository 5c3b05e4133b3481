// Small city tables loaded from texts, jobs made from server records, and times given as seconds
// after a fixed start.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJobData.h"
#include "core/RJUtilsClock.h"
#include "core/features/GameFeatureManager.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "events/PlayerEventCalendarFeature.h"
#include "gear/boosts/BoostDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "support/TableRows.h"

namespace CityTesting {

inline constexpr std::uint32_t kStart = 1'900'000'000u;

inline Engine::DateTime At(std::int64_t secondsAfterStart) {
    return OrvCore::RJClockUtils::EpochToDateTime(std::int64_t(kStart) + secondsAfterStart);
}

inline Engine::Json::Object Record(const std::string& text) { return Engine::Json::Parse(text).as_object(); }

// An owned job of the record's type, reading rows from the city's job table.
inline std::unique_ptr<Orv::Jobs::LatentJob> Job(const std::string& type, const std::string& dataID,
                                                 std::uint32_t duration, int repeats = 0,
                                                 const std::string& extra = "") {
    const Engine::Json::Object record =
        Record(R"({"unique_id": "J1", "data_id": ")" + dataID + R"(", "type": ")" + type +
               R"(", "start_time": )" + std::to_string(kStart) + R"(, "duration": )" + std::to_string(duration) +
               R"(, "repeats": )" + std::to_string(repeats) + extra + "}");
    return Orv::Jobs::LatentJobFactory::CreateJob(&record, &BuildingJobDataManager::Instance(), nullptr);
}

inline void LoadJobs(const std::string& rows) { EconomyTest::Reload(BuildingJobDataManager::Instance(), rows); }
inline void LoadBuildings(const std::string& rows) { EconomyTest::Reload(BuildingDataManager::Instance(), rows); }

// The player's event calendar with boost rows of its own, for the life of the object; jobs read
// their boosts from it. For fixtures that set up no game features of their own.
class BoostCalendar {
public:
    explicit BoostCalendar(const std::string& boostRows) {
        TableRows::Reload(BoostDataManager::Instance(), boostRows);
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::PlayerEventCalendarFeature>());
        calendar_ = &dynamic_cast<Orv::GameFeatures::PlayerEventCalendarFeature*>(
                         features->GetFeature(Orv::GameFeatures::PlayerEventCalendarFeature::ID))
                         ->calendar;
    }
    ~BoostCalendar() {
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        BoostDataManager::Instance().Unload();
    }
    BoostCalendar(const BoostCalendar&) = delete;
    BoostCalendar& operator=(const BoostCalendar&) = delete;

    // A boost event of the row running from start for that many seconds.
    void Add(const char* boostID, Engine::DateTime start, int seconds) {
        EventCalendar::Event event;
        event.uniqueID = "boost-" + std::to_string(calendar_->GetEventCount());
        event.eventID = boostID;
        event.type = "boost";
        event.start = start;
        event.duration = seconds;
        calendar_->AddEvent(std::move(event));
    }

private:
    EventCalendar* calendar_ = nullptr;
};

} // namespace CityTesting
