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
#include "engine/util/Json.h"
#include "session/economy/EconomyFixture.h"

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

} // namespace CityTesting
