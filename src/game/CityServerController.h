// The city's server access: the slot map and the job houses at start-up, and the job-house
// requests with the handlers of their replies, which mirror the server's answer into the city's
// job houses, hand each reply's job elements to the job concerned and report the buildings'
// analytics.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "city/CityFeature.h"
#include "game/GameFeatureServerController.h"

namespace Orv::GameFeatures {

class CityServerController final : public GameFeatureServerController, public CityServer {
public:
    static constexpr const char* GET_SLOTTER = "get_slotter";
    static constexpr const char* GET_JOB_HOUSES = "get_job_houses";
    static constexpr const char* CONSTRUCT_JOB_HOUSE = "construct_job_house";
    static constexpr const char* UPGRADE_JOB_HOUSE = "upgrade_job_house";
    static constexpr const char* CLAIM_JOB = "claim_job";
    static constexpr const char* SPEED_UP_JOB = "speed_up_job";
    static constexpr const char* CONSTRUCT_JOB_HOUSE_IN_SLOT = "build_job_house";
    static constexpr const char* START_JOB = "start_job";
    static constexpr const char* CLAIM_ALL_JOB = "claim_all_jobs";
    static constexpr const char* REPEAT_JOB = "repeat_job";
    static constexpr const char* CANCEL_JOB = "cancel_job";
    static constexpr const char* SWAP_SLOTS = "swap_slots";
    static constexpr const char* FILL_SLOT = "fill_slot";
    static constexpr const char* EMPTY_SLOT = "empty_slot";
    static constexpr const char* UNLOCK_SLOT = "unlock_slot";
    static constexpr const char* UNLOCK_SLOT_GROUP = "unlock_slot_group";

    explicit CityServerController(CityFeature& feature);

    void GetSlotter(OrvCore::MessageCallback callback) override;
    void GetJobHouses(OrvCore::MessageCallback callback) override;
    void UpgradeJobHouse(const std::string& jobHouseUniqueId, bool instant, OrvCore::MessageCallback callback) override;
    void ClaimJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                  OrvCore::MessageCallback callback) override;
    void SpeedUpJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                    OrvCore::MessageCallback callback) override;

    void ConstructJobHouse(const std::string& slotterUniqueId, const std::string& slotID, const std::string& jobHouseId,
                           bool instant, OrvCore::MessageCallback callback) override;
    // A house built outside the slot map; the city builds through "build_job_house", so nothing calls this.
    void ConstructJobHouse(const std::string& jobHouseId, bool instant, OrvCore::MessageCallback callback);
    void StartJob(const std::string& jobHouseUniqueId, const std::string& jobId, bool instant,
                  OrvCore::MessageCallback callback) override;
    void ClaimAllJobs(OrvCore::MessageCallback callback) override;
    void SetJobRepeatCount(const std::string& jobHouseUniqueId, const std::string& jobUniqueId, int count,
                           OrvCore::MessageCallback callback, bool doBlockTillMessage) override;
    void CancelJob(const std::string& jobHouseUniqueId, const std::string& jobUniqueId,
                   OrvCore::MessageCallback callback) override;
    void SwapSlots(const std::string& slotterId, const std::string& slotId1, const std::string& slotId2,
                   OrvCore::MessageCallback callback) override;

    // Slot changes the server decides alone; their replies change nothing here (the next slot map
    // carries the result).
    void FillSlot(const std::string& slotId, const std::string& itemId, OrvCore::MessageCallback callback);
    void EmptySlot(const std::string& slotId, OrvCore::MessageCallback callback);
    void UnlockSlot(const std::string& slotId, OrvCore::MessageCallback callback);
    void UnlockSlotGroup(const std::string& slotGroupId, OrvCore::MessageCallback callback);
    void ProcessFillSlot(const std::string& message, OrvCore::MessageCursor data);
    void ProcessEmptySlot(const std::string& message, OrvCore::MessageCursor data);
    void ProcessUnlockSlot(const std::string& message, OrvCore::MessageCursor data);
    void ProcessUnlockSlotGroup(const std::string& message, OrvCore::MessageCursor data);

    void ProcessConstructJobHouse(const std::string& message, OrvCore::MessageCursor data);
    // The generic construction's reply: the new house and its job's rewards; no report, no event.
    void ProcessConstructJobHouseOutsideSlots(const std::string& message, OrvCore::MessageCursor data);
    void ProcessStartJob(const std::string& message, OrvCore::MessageCursor data);
    void ProcessClaimAllJobs(const std::string& message, OrvCore::MessageCursor data);
    void ProcessRepeatJob(const std::string& message, OrvCore::MessageCursor data);
    void ProcessCancelJob(const std::string& message, OrvCore::MessageCursor data);
    void ProcessSwapSlots(const std::string& message, OrvCore::MessageCursor data);
    void ProcessGetSlotter(const std::string& message, OrvCore::MessageCursor data);
    void ProcessGetJobHouses(const std::string& message, OrvCore::MessageCursor data);
    void ProcessUpgradeJobHouse(const std::string& message, OrvCore::MessageCursor data);
    void ProcessClaimJob(const std::string& message, OrvCore::MessageCursor data);
    void ProcessSpeedUpJob(const std::string& message, OrvCore::MessageCursor data);

    // Hands a reply's job elements to the job (a copy made from the reply when the refreshed
    // house no longer lists it).
    static void ProcessJobRewards(OrvCore::JobHouse* jobHouse, const Engine::Json::Value* jobData,
                                  const Engine::Json::Value* rewardsData, const Engine::Json::Value* jobStartData = nullptr,
                                  const Engine::Json::Value* jobCancelData = nullptr,
                                  const Engine::Json::Value* jobRepeatData = nullptr);

    static void Install();

private:
    void LogSlotReply(const std::string& message, const char* endpoint, OrvCore::MessageCursor data);
    void Send(const char* endpoint, const Engine::Json::Object* parameters, OrvCore::MessageCallback callback,
              bool block = true);
    // One claim of a claim reply: the house refreshed, the job's rewards handed over, announced.
    // A claim's reply; a produce claim's payouts are added to produced when given.
    void Claimed(const Engine::Json::Value* jobData, const Engine::Json::Value* rewards,
                 const Engine::Json::Object* houseData, const std::string& transaction,
                 std::vector<std::pair<std::string, std::string>>* produced = nullptr);
    // The item and amount texts of the store's reward records.
    static std::vector<std::pair<std::string, std::string>> PaidOut(const Engine::Json::Value* rewards);
    bool Refused(const std::string& message, const char* endpoint) const;
    void Announce(OrvCore::JobHouse* house, const Engine::Json::Value* result, OrvCore::eJobHouseState from,
                  OrvCore::eJobHouseState to);
    void Track(const std::string& action, const OrvCore::JobHouse& house, const std::string& transaction,
               int queue = 0) const;
    CityFeature& city_;
};

} // namespace Orv::GameFeatures
