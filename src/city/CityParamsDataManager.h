// The city's named parameters "db_CityParams.json": the speed-up price step and free limit every
// city job gets, the worker currency, the collect threshold, the worker offers by job length and
// the pictures of production progress. Read once; the rows are dropped afterwards.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/ParamsDataManager.h"

namespace Orv::Jobs {
class CreateLatentJobEvent;
class LatentJobEventManager;
} // namespace Orv::Jobs

class CityParamsDataManager : public OrvCore::ParamsDataManager<CityParamsDataManager> {
public:
    int SpeedUpThreshold = 1;
    float SpeedUpFreeThreshold = 0;
    std::optional<std::string> WorkerCurrencyID;
    float ClaimCapPercentToCollectID = 0;
    // (threshold in seconds, its data row), ascending.
    std::vector<std::pair<int, OrvCore::ParamsData>> ConstructionUpsellThresholds;
    // (percent, art name), ascending.
    std::vector<std::pair<int, std::string>> CollectAllODLs;
    bool CanBuildJobHousesWithNoUnlocks = false;

    // Gives a new job the table's speed-up step and free limit.
    void OnCreateLatentJob(const Orv::Jobs::CreateLatentJobEvent& ev) const;
    // Listens for new jobs on the hub (the city's, once the table has loaded).
    void ListenOn(Orv::Jobs::LatentJobEventManager& jobEvents);
    // Forgets the hub when it goes away with its city, so a later load does not reach it.
    void StopListening(const Orv::Jobs::LatentJobEventManager& jobEvents);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_CityParams.json"); }
    void PostLoad() override;

private:
    Orv::Jobs::LatentJobEventManager* listeningOn_ = nullptr;
    int listenerID_ = 0;
};

extern template class OrvCore::DataManagerCore<CityParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<CityParamsDataManager, OrvCore::ParamsData>;
