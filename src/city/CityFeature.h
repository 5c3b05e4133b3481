// The city as a game feature, on with the gate "city": it owns the city's slot map with its job
// houses, gives it the city's tables, lists those tables, adds the city's two start-up load steps
// (the slot map, then the job houses), and answers how many build jobs may run at once.
#pragma once
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/CityFeatureUnlocks.h"
#include "city/jobs/JobHouseEvents.h"
#include "city/jobs/Slotter.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"
#include "server/ServerCallbacks.h"

class JobHouseAutoClaimer;

namespace Orv::GameFeatures {

class CityFeature;

// The city's server operations, made by the composition root (where every feature's server
// access lives). Each request blocks the UI until its reply; the callback runs once the reply has
// been handled, whatever the outcome.
class CityServer {
public:
    virtual ~CityServer() = default;
    virtual void GetSlotter(OrvCore::MessageCallback callback) = 0;
    virtual void GetJobHouses(OrvCore::MessageCallback callback) = 0;
    virtual void UpgradeJobHouse(const std::string& jobHouseUniqueId, bool instant,
                                 OrvCore::MessageCallback callback) = 0;
    // Only the job house is sent; the job is the house's current one.
    virtual void ClaimJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                          OrvCore::MessageCallback callback) = 0;
    virtual void SpeedUpJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                            OrvCore::MessageCallback callback) = 0;
    // A new building in a free slot of the slot map.
    virtual void ConstructJobHouse(const std::string& slotterUniqueId, const std::string& slotID,
                                   const std::string& jobHouseId, bool instant, OrvCore::MessageCallback callback) = 0;
    virtual void StartJob(const std::string& jobHouseUniqueId, const std::string& jobId, bool instant,
                          OrvCore::MessageCallback callback) = 0;
    virtual void ClaimAllJobs(OrvCore::MessageCallback callback) = 0;
    // Blocks the UI only when asked to.
    virtual void SetJobRepeatCount(const std::string& jobHouseUniqueId, const std::string& jobUniqueId, int count,
                                   OrvCore::MessageCallback callback, bool doBlockTillMessage) = 0;
    virtual void CancelJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                           OrvCore::MessageCallback callback) = 0;
    virtual void SwapSlots(const std::string& slotterId, const std::string& slotId1, const std::string& slotId2,
                           OrvCore::MessageCallback callback) = 0;
};

class CityFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "city";
    enum class CustomJobHouseResultType { WeaponLimit = 0 };

    CityFeature();
    ~CityFeature() override;

    std::string FeatureID() const override { return FEATURE_ID; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive(FEATURE_ID); }
    int LoadingPriority() const override { return 0; }
    void Initialize() override;
    // Parameters, slots, slot types, buildings, building jobs, improvable rewards.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // The slot map, then the job houses.
    std::vector<ServerLoadAction> GetServerLoadSteps() override;
    // One entry per running build job, then one per produced currency and one per job house with
    // a craft or boost, each at the soonest end.
    std::vector<LocalNotification> GetLocalNotificationData() override;

    static bool HasInstance();
    static CityFeature* Instance();

    // No limit without a worker currency; else the player's amount of it; -1 (a data error) for
    // a worker currency without a row.
    int GetBuildJobConcurrencyLimit() const;

    OrvCore::JobHouseSlotter city;
    // Where the server's answers announce job-house changes to the screens.
    OrvCore::JobHouseSlotterUIEventManager EventManager;
    std::unique_ptr<CityServer> Server;
    // What the last collect-all paid, per currency in the order first paid (the server's word).
    std::vector<std::pair<std::string, long long>> lastCollectedTotals;
    std::unique_ptr<JobHouseAutoClaimer> AutoJobClaimer;
    // The menus the city's buildings open.
    CityFeatureUnlocks featureUnlocks;

    // Filled by the composition root.
    static inline std::function<std::unique_ptr<CityServer>(CityFeature&)> MakeServer;

private:
    bool EnsureServer();
};

} // namespace Orv::GameFeatures
