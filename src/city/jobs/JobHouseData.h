// A job house is a building that runs timed jobs; its table has one row per building and level:
// the build job that reaches the level and what reaching it grants (other buildings unlocked,
// more of them or higher levels allowed, jobs, job groups and features unlocked, storage). The
// queries turn those rows into limits and requirements. The city's table is "db_Buildings.json".
#pragma once
#include <climits>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/OrvDictionary.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/DataManagerV2.h"

namespace OrvCore {

// Ordered maps keyed by text, in the order the keys were first met.
template <class V> using OrderedMap = std::vector<std::pair<std::string, V>>;
template <class V> V* Find(OrderedMap<V>& map, std::string_view key) {
    for (auto& [k, v] : map) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}
template <class V> const V* Find(const OrderedMap<V>& map, std::string_view key) {
    for (const auto& [k, v] : map) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}
using JobHouseLevels = OrderedMap<int>;

// The text under key in a server record; none when the record, the key or a text is missing.
std::optional<std::string> TextOf(const Engine::Json::Object* data, std::string_view key);

class JobHouseData : public LoadableDataV2 {
public:
    struct Result {
        std::string r;
        std::string t;
        // Whether the row gave each text at all: an absent one differs from an empty one.
        bool hasR = false, hasT = false;
        const std::string& Items() const { return r; }
        const std::string& Type() const { return t; }
        // The items text read as id -> amount (no amount counts 0, a repeated id sums).
        CurrencyAmountMap GetItems() const;
    };
    // The result type names the framework reads.
    struct ResultType {
        static constexpr const char* AutoRunJob = "AutoRunJob";
        static constexpr const char* UnlockJobHouse = "UnlockJobHouse";
        static constexpr const char* UnlockFeature = "UnlockFeature";
        static constexpr const char* JobHouseLimit = "JobHouseLimit";
        static constexpr const char* CurrencyLimit = "CurrencyLimit";
        static constexpr const char* UnlockJobGroup = "UnlockJobGroup";
        static constexpr const char* UnlockJob = "UnlockJob";
        static constexpr const char* UnlockSlotGroup = "UnlockSlotGroup";
    };

    std::string id;
    std::string bid;
    int lvl = 0;
    std::string t;
    std::string nm;
    std::string desc;
    int pri = 0;
    std::string a;
    std::string ap;
    std::string p;
    std::string j;
    std::vector<Result> r;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& JobHouseID() const { return bid; }
    int Level() const { return lvl; }
    const std::string& Type() const { return t; }
    const std::string& Name() const { return nm; }
    int Priority() const { return pri; }
    const std::string& BuildJobID() const { return j; }
    const std::vector<Result>& Results() const { return r; }

    // A copy of the row's items of one result type; empty when it has none.
    CurrencyAmountMap GetResultItems(std::string_view resultType) const;
    // Every result type in entry order with its items.
    const OrderedMap<CurrencyAmountMap>& GetAllResultItems() const;

private:
    mutable std::optional<OrderedMap<CurrencyAmountMap>> resultsDict_;
};

void FromJson(const Engine::Json::Object& in, JobHouseData::Result& result);
void ToJson(Engine::Json::Object& out, const JobHouseData::Result& result);
void FromJson(const Engine::Json::Object& in, JobHouseData& row);
void ToJson(Engine::Json::Object& out, const JobHouseData& row);

struct JobHouseLimit {
    int LevelCap = 0;
    int NumberCap = 0;
    bool operator==(const JobHouseLimit&) const = default;
};
using JobHouseLimits = OrderedMap<JobHouseLimit>;

// The job house table's queries; every query walks the rows in file order.
class IJobHouseDataManager {
public:
    virtual ~IJobHouseDataManager() = default;
    virtual std::size_t RowCount() const = 0;
    virtual JobHouseData* RowAt(std::size_t index) const = 0;

    // The first row of the building at max(level, 1); none when there is none.
    JobHouseData* GetData(std::string_view jobHouseId, int level) const;
    JobHouseData* GetMaxLevelData(std::string_view jobHouseId) const;
    int GetMaxLevel(std::string_view jobHouseId) const;
    JobHouseLevels GetMaxLevels() const;
    std::vector<JobHouseData*> GetLevelsData(std::string_view jobHouseId, int level) const;
    std::vector<JobHouseData*> GetLevelOnes(std::string_view jobHouseType) const;
    // What the reached levels allow of each building; a building no reached level names is absent.
    JobHouseLimits GetJobHouseLimits(const JobHouseLevels& jobHouseLevels) const;
    JobHouseData* GetRequirementToBuild(std::string_view target, const JobHouseLevels& jobHouseLevels) const;
    JobHouseData* GetRequirementToUpgrade(std::string_view target, const JobHouseLevels& jobHouseLevels) const;
    std::vector<std::string> GetAutoRunJobIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAllUnlockedJobIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAllUnlockedJobGroupIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAllUnlockedFeatureIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAddedUnlockedJobIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAddedUnlockedJobGroupIDs(std::string_view jobHouseId, int level) const;
    std::vector<std::string> GetAddedUnlockedFeatureIDs(std::string_view jobHouseId, int level) const;
    CurrencyAmountMap GetAddedCurrencyLimits(std::string_view jobHouseId, int level) const;
    CurrencyAmountMap GetAddedJobHouseNumberLimits(std::string_view jobHouseId, int level) const;
    CurrencyAmountMap GetAddedJobHouseLevelLimits(std::string_view jobHouseId, int level) const;
    int GetTotalPossibleNumberLimit(std::string_view jobHouseId) const;
    // The first row whose build job rewards the id (looked up in the city's job table).
    JobHouseData* GetWithBuildReward(std::string_view targetRewardID) const;
    // The slot groups ("UnlockSlotGroup" items) of the row at that level.
    std::vector<std::string> GetUnlockedSlotGroupIDs(std::string_view jobHouseId, int level) const;
    // The first row that unlocks the slot group; none when no row does.
    JobHouseData* GetRequirementToUnlockSlotGroup(std::string_view targetSlotGroupID) const;

protected:
    std::vector<std::string> AddedIDs(std::string_view jobHouseId, int level, const char* type) const;
    std::vector<std::string> AllIDs(std::string_view jobHouseId, int level, const char* type) const;
};

template <class P, class T>
class JobHouseDataManager : public DataManagerV2<P, T>, public IJobHouseDataManager {
public:
    // By id (the table's own lookup) and by building and level (the queries').
    using DataManagerV2<P, T>::GetData;
    using IJobHouseDataManager::GetData;
    std::size_t RowCount() const override { return this->GetDatabase().size(); }
    JobHouseData* RowAt(std::size_t index) const override { return this->GetDatabase()[index]; }
};

} // namespace OrvCore

class BuildingData : public OrvCore::JobHouseData {};
inline void FromJson(const Engine::Json::Object& in, BuildingData& row) {
    FromJson(in, static_cast<OrvCore::JobHouseData&>(row));
}
inline void ToJson(Engine::Json::Object& out, const BuildingData& row) {
    ToJson(out, static_cast<const OrvCore::JobHouseData&>(row));
}

class BuildingDataManager : public OrvCore::JobHouseDataManager<BuildingDataManager, BuildingData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Buildings.json"); }
};

extern template class OrvCore::DataManagerCore<BuildingDataManager, BuildingData>;
extern template class OrvCore::DataManagerV2<BuildingDataManager, BuildingData>;
