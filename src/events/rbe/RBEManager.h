// The rules-based events the server runs and the player's progress in them, for the whole run:
// the events of the last list filed by type, the server's current progress, the progress as the
// player last saw it (kept on the device), the events the player has opened, the badge counts
// built on them, the next daily reset of missions and the milestone claims.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"
#include "events/rbe/RBEEnums.h"
#include "events/rbe/RBELeaderboard.h"
#include "events/rbe/RBEUser.h"
#include "server/ServerCallbacks.h"

class RBEEventData;
class RewardEntry;

using RBEUserList = std::vector<std::shared_ptr<RBEUser>>;
using RBEEventList = std::vector<std::shared_ptr<RBEEventData>>;

// An event whose details the player has opened, with the end it had then.
class RBEStack {
public:
    // From a stored object; a missing "UserName" gives the current account.
    explicit RBEStack(const Engine::Json::Object& object);
    RBEStack(std::string eventId, std::string eventEnd);

    std::string UserName;
    std::string eventID;
    std::string eventEnd;
};

class RBEManager {
public:
    static constexpr const char* presentedRBEKey = "RBEPresented";
    static constexpr const char* analyticsResportedRBEKey = "RBEReported";
    static constexpr const char* shownRBEStackKey = "RBEStack";

    // The one manager of the run.
    static RBEManager& Instance();
    // Back to a new run's empty lists (tests).
    static void Reset();

    // ---- filing -------------------------------------------------------------------------------
    void ParseRBEEvents(const Engine::Json::Array& list);
    // A full list: the server's (fromDevice false) or the presented records read back.
    void ParseRBEProgress(const Engine::Json::Array& list, bool fromDevice);
    void ParsePartialUpdatedRBEProgress(const Engine::Json::Array& list);
    // Replaces the event's records in the target list (the server's events list when none) with
    // the progress object, or only removes them for none.
    void ParseSingleRBEProgress(const std::string& eventId, const Engine::Json::Object* progress,
                                RBEUserList* target = nullptr);
    // The leaderboard object of the leaderboard message replaces the last one.
    void ParseRBELeaderboards(const Engine::Json::Object& data);

    // ---- queries ------------------------------------------------------------------------------
    std::shared_ptr<RBEUser> GetRBEUser(const std::string& eventId) const;
    // The listed event of that id (types 0 and 1); none.
    RBEEventData* GetRBEEvent(const std::string& eventId) const;
    // The claimable rungs with rewards over the records, skipping first-time achievements whose
    // tutorial block is not yet complete.
    static int GetClaimableMissionCount(const RBEUserList* records);
    void UpdateMissionStack();
    bool IsFTUE_AchievementAvailable() const;
    void SetNextResetTime();

    // ---- claims -------------------------------------------------------------------------------
    void OnClickClaimAll(RBEEventType eventType, OrvCore::MessageCallback callback);
    void ParseClaimAllReturns(const Engine::Json::Array& list);
    const std::vector<std::shared_ptr<RewardEntry>>& GetLastClaimAllRewards() const {
        return lastClaimAllRewards;
    }
    void UpdateCapacityCurrencyTrackers();
    bool isCurrencyNowOverCapacity(const std::string& currencyId, int amount);

    // ---- device records -----------------------------------------------------------------------
    void LoadRBEProgressionFromPlayerPref();
    // The server's record for the event (every event for an empty id), the seen record otherwise.
    void SaveRBEProgressionToPlayerPref(const std::string& eventId);
    void FillEmptyProgressionsToPlayerPref();
    void WriteToPlayerPref(const RBEUserList& records);
    void DeleteRBEProgressionFromPlayerPref();
    // The stored form of a record.
    static Engine::Json::Object GetUserDict(const RBEUser& record);
    std::shared_ptr<RBEUser> GetPresentedRBEUser(const std::string& eventId);
    int GetProgressScore(const std::string& eventId);

    void LoadReportedRBEProgressionFromPlayerPref();
    void WriteReportedRBEToPlayerPref(const RBEUserList& records);
    std::shared_ptr<RBEUser> GetReportedRBEProgression(const std::string& eventId) const;
    void UpdateReportedRBEProgression(const std::shared_ptr<RBEUser>& record);
    // The analytics of a server progress record: each scoring entry that moved since the progress
    // last reported, then that progress becomes the reported one.
    void ReportProgress(const std::shared_ptr<RBEUser>& record);

    void LoadRBEStackFromPlayerPref();
    void SaveRBEStackToPlayerPref();
    void WriteRBEStackToPlayerPref(const std::vector<RBEStack>& records);
    void DeleteRBEStackFromPlayerPref();
    void ShownEventUpdateRBEStack(const std::string& eventId, const std::string& eventEnd);

    int GetCurrentRBEStackCount();
    // The tile badge: the claimable rungs, else -1 for an event never opened, else 0.
    int GetRBEStackCountForEvent(const std::string& eventId);
    // Tells the player once that an event they saw running has ended.
    void EventEndToast();

    // Who the device records belong to: the signed-in account's id, else the player's name.
    static std::string CurrentAccountKey();
    // The deep link of an event's details.
    static std::string EventDeepLink(const std::string& eventId) {
        return "quillfen://dat.Action.rbe/" + eventId;
    }

    // Called after the events list or the progress changed, for screens that show them while open.
    Engine::Event<> listsChanged;

    // ---- state --------------------------------------------------------------------------------
    // Pads received leaderboards with made-up rows; off unless set.
    bool UseDebugLeaderboard = false;
    RBEEventList lastRBEEvents;
    RBEEventList lastFTUE_Achievements, lastAchievements, lastMissions;
    RBEUserList lastRBEUserData;
    RBEUserList lastFTUE_AchievementUserData, lastAchievementsUserData, lastMissionsUserData;
    RBEUserList presentedRBEUserData;
    RBEUserList presentedFTUE_AchievementUserData, presentedAchievementsUserData, presentedMissionsUserData;
    RBEUserList lastReportedRBEUserData;
    RBELeaderboard lastRBELeaderboard;
    std::vector<RBEStack> shownRBEStack;
    Engine::DateTime nextResetTime;
    OrvCore::MessageCallback mAfterClaimCallback;
    std::vector<std::shared_ptr<RewardEntry>> lastClaimAllRewards;
    int lastKnownOil = 0;
    int lastKnownSupply = 0;

private:
    // The list of the event type (types 0 and 1 share one), presented or the server's.
    RBEUserList* ListFor(RBEEventType type, bool presented);
    void AfterProgressChange();
    // The records to store: for each server record, the server's or the seen one.
    RBEUserList MergedForSaving(const std::string& eventId, bool preferPresented);
    void WriteRecords(const char* key, const RBEUserList& records);
};
