// Cost of the build menu's and the upgrade panel's answers over a city of 60 building rows (20
// buildings of three levels, each level unlocking the next building) with ten owned buildings:
// every query walks the rows once per building and level, so both must stay far below a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "city/jobs/JobHouseList.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

// Generates a building table and a job table as JSON text, loads them into the shared managers,
// fills one JobHouseList with ten owned houses and times two queries against it. Both benchmarks
// take the same City from TheCity before their loops begin, so building it is not part of the
// measured time.
constexpr int kBuildings = 20;
constexpr int kLevels = 3;
constexpr int kOwned = 10;

// The managers are shared instances, so the old rows are dropped first and the table then holds
// just the rows of this text.
template <class T> void Reload(T& table, const std::string& text) {
    table.Unload();
    table.Load(text);
}

struct City {
    City() {
        std::string buildings = "[";
        std::string jobs = "[";
        for (int b = 0; b < kBuildings; ++b) {
            for (int l = 1; l <= kLevels; ++l) {
                const std::string id = "B" + std::to_string(b);
                const std::string job = "J" + std::to_string(b) + "_" + std::to_string(l);
                // The text starts as "[", so a size above 1 means a row is already there and a
                // comma is due. Building 19 at level 3 gives id "B19_3", type "T3" and job
                // "J19_3"; its two targets wrap round to "B0:1" and "B1:1", so they always name a
                // building in the table.
                buildings += (buildings.size() > 1 ? "," : "") + std::string(R"({"id": ")") + id + "_" +
                             std::to_string(l) + R"(", "bid": ")" + id + R"(", "lvl": )" + std::to_string(l) +
                             R"(, "t": "T)" + std::to_string(b % 4) + R"(", "pri": )" + std::to_string(b) +
                             R"(, "j": ")" + job + R"(", "r": [{"t": "UnlockJobHouse", "r": "B)" +
                             std::to_string((b + 1) % kBuildings) + R"(:1"}, {"t": "JobHouseLimit", "r": "B)" +
                             std::to_string((b + 2) % kBuildings) + R"(:1"}, {"t": "CurrencyLimit", "r": "Oil:100"}]})";
                jobs += (jobs.size() > 1 ? "," : "") + std::string(R"({"id": ")") + job +
                        R"(", "t": "Build", "c": "SoftCurrency:10", "secs": 60})";
            }
        }
        Reload(BuildingDataManager::Instance(), buildings + "]");
        Reload(BuildingJobDataManager::Instance(), jobs + "]");
        list.jobHouseDataManager = &BuildingDataManager::Instance();
        list.latentJobDataManager = &BuildingJobDataManager::Instance();
        Engine::Json::Array houses;
        // Owns B0 to B9 once each, with levels cycling 1, 2, 3, so that h = 4 is B4 at level 2.
        for (int h = 0; h < kOwned; ++h) {
            houses.push_back(Engine::Json::Parse(R"({"UniqueID": "h)" + std::to_string(h) + R"(", "BaseDataID": "B)" +
                                                 std::to_string(h) + R"(", "Level": )" +
                                                 std::to_string(1 + h % kLevels) + "}"));
        }
        list.Populate(houses);
    }
    OrvCore::JobHouseList list;
};

City& TheCity() {
    static City city;
    return city;
}

void BM_GetBuildAvailability(benchmark::State& state) {
    City& city = TheCity();
    for (auto _ : state) {
        // Rows take their type from b % 4, so these four calls cover all 20 buildings, five to a
        // type; one iteration is four queries.
        for (int t = 0; t < 4; ++t) {
            benchmark::DoNotOptimize(city.list.GetBuildAvailability("T" + std::to_string(t)));
        }
    }
}
BENCHMARK(BM_GetBuildAvailability);

void BM_GetUpgradeAvailabilities(benchmark::State& state) {
    City& city = TheCity();
    for (auto _ : state) {
        benchmark::DoNotOptimize(city.list.GetUpgradeAvailabilities(true));
    }
}
BENCHMARK(BM_GetUpgradeAvailabilities);

} // namespace

BENCHMARK_MAIN();
