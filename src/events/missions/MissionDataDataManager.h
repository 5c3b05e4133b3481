// The table-driven missions: the mission table "db_Missions.json", the progress record a server
// dictionary makes of one of its rows, the completion-reward track and the toast record. No
// server message of the game produces the records; the screen and the tile accept them.
#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/objects/Event.h"
#include "engine/util/JsonFwd.h"
#include "events/rbe/RBEEnums.h"

class RewardEntry;

class MissionData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // The condition word's kind; every word the table does not know is a victory (logged).
    static MissionType TypeOfCondition(const std::string& word);

    std::string Title;
    std::string Description;
    std::vector<std::string> Reward;
    std::vector<std::shared_ptr<RewardEntry>> Rewards;
    std::string Category;
    int Number = 0;
    std::string Condition;
    std::string X, Y, Z;
    int MinLevel = INT_MIN;
    int MaxLevel = INT_MAX;
    int Duration = 0;
    MissionType Type = MissionType::Victory;
};

class MissionDataDataManager : public OrvCore::DataManager<MissionDataDataManager, MissionData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Missions.json"); }
};

class MissionInfo {
public:
    // A row's mission with the player's progress; none for an unknown row or without "progress_data".
    static std::shared_ptr<MissionInfo> GetMissionInfo(const std::string& id, const Engine::Json::Object& progress);
    // "<item>:<amount>"; none without ":" or for an item that names nothing.
    static std::shared_ptr<RewardEntry> ParseReward(const std::string& reward);

    std::string ID;
    MissionType Type = MissionType::Victory;
    std::string Title, Description;
    std::vector<std::string> Reward;
    int Progress = 0;
    int Target = 0;
    unsigned DumpTimer = 0;
    unsigned TimeLimit = 0;
    int SpeedupCost = 50;
    bool CanClaim = false;
    bool IsCollected = false;
    MissionData* Data = nullptr;
    bool IsLimitedTime = false;
    std::shared_ptr<RewardEntry> rewardEntry() const;
};

class MissionRewardInfo {
public:
    static constexpr int PROGRESS_MAX = 5;
    std::string RewardID;
    int Progress = 0;
    bool CanClaim = false;
    std::vector<std::shared_ptr<MissionInfo>> Missions;
};

struct MissionToastInfo {
    std::string MissionID;
    std::string Description;
    int Progress = 0;
    int Target = 0;
    bool IsNew = false;
    MissionType Type = MissionType::Victory;
};

// The completion-reward track; nothing in the game sets it, so it stays absent.
class MissionManager {
public:
    static MissionManager& Instance();
    const std::shared_ptr<MissionRewardInfo>& currentMissionInfo() const { return current_; }
    void SetCurrentMissionInfo(std::shared_ptr<MissionRewardInfo> info);
    Engine::Event<std::shared_ptr<MissionRewardInfo>> OnRewardUpdate;
    // Start the tutorial blocks "MissionStart" and "FTUEMissionEnd" unless complete.
    static bool StartFTUMissionTutorial();
    static bool StartFTUMissionEndTutorial();
    // The progress report of the missions the last partial update named (the bus's
    // eventsWithProgress): each known event's cell, "Complete" at its target, else "Progress".
    // The list is emptied whatever the result.
    static void OnMissionCallback(bool success);

private:
    std::shared_ptr<MissionRewardInfo> current_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<MissionDataDataManager, MissionData>;
extern template class OrvCore::DataManager<MissionDataDataManager, MissionData>;
