// A timed job's row: what starting it costs, what it yields, how long it runs, whether it may be
// claimed early, the full price of finishing it at once and how often it may repeat. The city's
// job table is "db_BuildingJobs.json".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/DataManagerV2.h"

namespace Orv::Jobs {
class LatentJob;
class LatentJobEventManager;
} // namespace Orv::Jobs

namespace OrvCore {

class LatentJobData : public LoadableDataV2 {
public:
    std::string id;
    std::string t;
    std::string g;
    std::string c;
    std::string r;
    int secs = 0;
    bool e = false;
    std::string su;
    int rm = 0;
    std::string wa;
    std::string fa;
    std::string ea;
    std::string dn;
    std::string dd;
    std::string di;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& Type() const { return t; }
    const std::string& GroupID() const { return g; }
    int Duration() const { return secs; }
    bool AllowEarlyClaim() const { return e; }
    int RepeatMax() const { return rm; }

    // Copies of the parsed texts; none when the text is empty. A text that does not parse is
    // reported once as a data error naming the row and reads as empty.
    std::optional<CurrencyAmountMap> GetCosts() const;
    std::optional<CurrencyAmountMap> GetSpeedUpCosts() const;
    CurrencyAmountMap GetRewards() const;
    // The rewards scaled to a number of seconds: whole when limitToDuration and the seconds cover
    // the row's duration, else floor(seconds / secs x amount) (the whole amount for secs below 1).
    CurrencyAmountMap GetProratedRewards(int seconds, bool limitToDuration) const;
    // Each reward with the amount earned in that many seconds; the flag is not applied.
    std::vector<std::pair<std::string, std::pair<int, float>>> GetRewardsAndRate(int seconds,
                                                                                bool limitToDuration) const;
    // A blueprint job of the row's type, reading rows from the row's own table.
    std::unique_ptr<Orv::Jobs::LatentJob> CreateJob() const;

private:
    const std::optional<CurrencyAmountMap>& Parsed(std::optional<std::optional<CurrencyAmountMap>>& cache,
                                                   const std::string& text, const char* what) const;
    mutable std::optional<std::optional<CurrencyAmountMap>> costs_;
    mutable std::optional<std::optional<CurrencyAmountMap>> speedUp_;
    mutable std::optional<std::optional<CurrencyAmountMap>> rewards_;
};

void FromJson(const Engine::Json::Object& in, LatentJobData& row);
void ToJson(Engine::Json::Object& out, const LatentJobData& row);

// The job table as jobs and job houses see it.
class ILatentJobDataManager {
public:
    virtual ~ILatentJobDataManager() = default;
    virtual LatentJobData* GetData(std::string_view id, bool allowNull = false) = 0;
    // The rows of a job group, in file order.
    virtual std::vector<LatentJobData*> GetJobsByGroup(std::string_view groupID) = 0;
};

template <class P, class T>
class LatentJobDataManager : public DataManagerV2<P, T>, public ILatentJobDataManager {
public:
    T* GetData(std::string_view id, bool allowNull = false) override {
        return DataManagerV2<P, T>::GetData(id, allowNull);
    }
    std::vector<LatentJobData*> GetJobsByGroup(std::string_view groupID) override {
        std::vector<LatentJobData*> rows;
        for (T* row : this->GetDatabase()) {
            if (row && row->g == groupID) {
                rows.push_back(row);
            }
        }
        return rows;
    }
};

} // namespace OrvCore

class BuildingJobData : public OrvCore::LatentJobData {};

inline void FromJson(const Engine::Json::Object& in, BuildingJobData& row) {
    FromJson(in, static_cast<OrvCore::LatentJobData&>(row));
}
inline void ToJson(Engine::Json::Object& out, const BuildingJobData& row) {
    ToJson(out, static_cast<const OrvCore::LatentJobData&>(row));
}

class BuildingJobDataManager : public OrvCore::LatentJobDataManager<BuildingJobDataManager, BuildingJobData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_BuildingJobs.json"); }
};

extern template class OrvCore::DataManagerCore<BuildingJobDataManager, BuildingJobData>;
extern template class OrvCore::DataManagerV2<BuildingJobDataManager, BuildingJobData>;
