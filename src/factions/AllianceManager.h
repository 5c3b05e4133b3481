// The player's own standing in factions: the player's faction record, the rank and role the server
// reports, the factions the player has blocked, been invited to or applied to, the lists of other
// factions the lookups found, and the cache of member records.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/objects/Event.h"

#include "engine/util/JsonFwd.h"
#include "factions/AllianceData.h"

class AllianceUserData;
class FactionPermissionData;

class QuestData;
class AllianceManager {
public:
    static AllianceManager& Instance();

    static constexpr const char* ROLE_LEADER = "Leader";
    static constexpr const char* ROLE_OFFICER = "Officer";
    static constexpr const char* ROLE_ENFORCER = "Enforcer";
    static constexpr const char* ROLE_RECRUIT = "Recruit";
    static constexpr const char* ROLE_REQUEST = "Request";
    static constexpr float UPDATE_INTERVAL = 180.0f;
    // The member cache is emptied once it holds more records than this.
    static constexpr std::size_t kMaxCachedMembers = 2000;

    // The signed-in player's id; empty before login.
    static std::string LocalPlayerId();

    // Reads the player's rank, role and the three faction id lists from the profile record, and
    // files the rank and role as analytics properties.
    void LoadPlayerDataFromDict(const Engine::Json::Object& record);
    void SetPendingApplications(const std::vector<std::string>& ids);
    void ClearPendingApplication();
    bool IsPendingApplication(const std::string& allianceId) const { return pendingApplications_.count(allianceId) > 0; }
    // Raised when the set of pending applications changes (a replacement or clear always counts).
    Engine::Event<> OnPendingApplicationAllianceIdsChanged;
    void AddPendingApplication(const std::string& allianceId);
    void RemovePendingApplication(const std::string& allianceId);
    // A fresh empty faction record, rank 1 and "No Faction", and a fresh load of the player's faction.
    void Reset();
    // Asks the server for the player's faction (the composition root sets it; unset, nothing is sent).
    std::function<void()> requestPlayerAlliance;
    // Tells the server the player is still here (set with the request above).
    std::function<void()> sendHeartbeat;
    // Asks the server, without blocking, for the records of the factions named (set with the above).
    std::function<void(const std::vector<std::string>&)> requestOtherAlliances;
    // Whether the game is ready for the heartbeat (the session's ready state).
    std::function<bool()> gameReady;

    // The heartbeat, once per frame on game time: every 180 s while the game is ready, and on the
    // first ready frame after a reset, which also asks for the player's faction.
    void Tick(float deltaSeconds);
    void ForceNextUpdate() { timeUntilNextUpdate_ = 0; }
    // The development switch ("faction_debug_mode" of the global settings): the heartbeat stops and
    // the faction reader adds debug_alliance_list_count placeholder members to the player's faction.
    bool debug_mode = false;
    int debug_alliance_list_count = 20;
    // Appends "player_0" ... "player_<n-1>" to the player's faction's member ids.
    void PopulateAllianceDebugList();
    // The last quest of the campaign's main line, found once for the profiles' progress tiles.
    const QuestData* LastPVEQuest = nullptr;
    // Asks the server for the player's open help requests, the screen blocked until they come;
    // done hears whether they came. False when nothing could be sent.
    static bool UpdateHealRequestData(std::function<void(bool success)> done);
    // Seconds a member counts as online after their last sign of life.
    static float PlayerFactionUpdateCycle();
    // How long ago, on the server's clock, the player's faction was last read.
    static Engine::TimeSpan GetPlayerFactionDataUpdateDelta();
    static bool IsPlayerFactionDataUpdateRequired();

    // The member cache, by user id: a record stored under an id replaces the one it had, in its
    // place. Records are shared with the screens that show them.
    void AddAllianceUserData(std::shared_ptr<AllianceUserData> member);
    // The cached record of that user; none for an empty id or one not cached.
    std::shared_ptr<AllianceUserData> GetAllianceUserData(const std::string& userId) const;
    // Caches the record only when that user has none yet.
    void AddAllianceUserDataIfNotExist(std::shared_ptr<AllianceUserData> member);
    bool RemoveAllianceUserData(const std::string& userId);
    std::shared_ptr<AllianceUserData> GetAllianceUserDataByName(const std::string& name) const;
    void CleanupAllianceUserData();
    std::size_t CachedMemberCount() const { return userDataCache_.size(); }
    // The permission row of a cached member's role; none when not cached.
    const FactionPermissionData* GetPermissionData(const std::string& userId) const;
    // The player's faction, else the first fetched or open faction with that id.
    std::shared_ptr<AllianceData> FindAllianceData(const std::string& allianceId) const;
    // Keeps a comment line meant for the player's faction from a sender the player has not
    // blocked; whether it was kept.
    bool AllianceCommentHandler(const std::string& message, const Engine::DateTime& time);
    // "[a,b,c]": the texts as they are, unquoted.
    static std::string SerializeStringArray(const std::vector<std::string>& texts);

    // The player's faction; an empty record (no faction name) while the player has none.
    std::shared_ptr<AllianceData> PlayerAlliance = std::make_shared<AllianceData>();
    bool PlayerAllianceLoaded = false;
    // Whether the player's faction was asked of the server and its answer (a faction, none or a
    // refusal) has not come yet: until then the empty record does not mean "no faction". A
    // request unanswered for kPlayerAllianceAnswerSeconds of real time counts as lost.
    bool IsPlayerAllianceAwaited() const;
    static constexpr float kPlayerAllianceAnswerSeconds = 10.0f;
    // The request for the player's faction was sent, or its answer was read.
    void PlayerAllianceAsked();
    void PlayerAllianceAnswered() { playerAllianceAwaited_ = false; }
    // Asked, and no answer came within that bound.
    bool PlayerAllianceAnswerLost() const { return playerAllianceAwaited_ && !IsPlayerAllianceAwaited(); }
    // The faction as it stood before the last membership update, for analytics.
    std::shared_ptr<AllianceData> PreUpdateAllianceDataForAnalytics;
    // The open-faction search and the by-name search.
    std::vector<std::shared_ptr<AllianceData>> OpenAlliances;
    std::vector<std::shared_ptr<AllianceData>> LastSearchResult;
    // Players found by name for an invitation.
    std::vector<std::shared_ptr<AllianceUserData>> InviteeUserData;

    // Other factions fetched one by one, in arrival order.
    std::vector<std::shared_ptr<AllianceData>> OtherAlliances;
    // The newest fetched record of that faction; none for an empty id or one not fetched.
    std::shared_ptr<AllianceData> GetAllianceData(const std::string& allianceId) const;

    int PlayerRank = 1;
    std::string PlayerRole = "No Faction";
    std::vector<std::string> BlockedAllianceIds;
    std::vector<std::string> PendingInviteAllianceIds;
    const std::set<std::string>& PendingApplications() const { return pendingApplications_; }
    // The faction colour rows; the faction reader adds the free ones to a faction's colours.
    std::vector<AllianceColorData> ColorBlueprints;

    // Member actions, each behind a yes/no prompt; the acting player is the cached record of the
    // signed-in player, and a player acts only on members of a larger rank number.
    void PromoteUser(const std::string& memberId, const std::string& memberName);
    void DemoteUser(const std::string& memberId);
    void KickUser(const std::string& memberId);
    // The confirmed hand-over to the member chosen by the promotion prompt.
    void TransferLeadership();
    // The member who leads after the leader leaves: the highest cached role, then the most power;
    // without a cached candidate the first other stored member, so the request never names nobody
    // while the faction has another member. Empty for a leader alone.
    std::string ChooseSuccessor() const;
    // Leaves the player's faction, naming the successor when the player leads it.
    void LeaveFaction();
    void AcceptJoinRequest(const std::string& memberId);
    void RejectJoinRequest(const std::string& memberId);
    // Closes the member profile when a member action is confirmed (set by the profile popup).
    std::function<void()> closeMemberProfile;
    // The member chosen for a leadership hand-over, between the prompt and its answer.
    std::string transferNewOwner;

    // The rank-privilege table, kept as data: no client decision reads it.
    void SetRankPrivileges(std::map<std::string, std::string> privileges) { rankPrivileges_ = std::move(privileges); }
    std::vector<std::string> GetPiviledgeActions() const;
    int GetMinimumRankForAction(const std::string& action) const { return rankPrivileges_.count(action) ? 1 : -1; }

    // When the player leaves or is removed while the faction home is set up: back to the faction
    // entry of the menu, after the notice for a removal.
    void ProcessKickedOutMenuTransition(bool kicked);
    // Opens the menu's faction entry once no loading panel shows and the input is free.
    void GoBackToAllianceScreen();
    // Stand-ins for the front end's checks: whether it shows with the faction home set up, and
    // the faction entry of the bottom menu (the real ones when unset).
    std::function<bool()> factionHomeSetUp;
    std::function<void()> openFactionMenu;

    AllianceManager();

private:
    std::set<std::string> pendingApplications_;
    std::vector<std::shared_ptr<AllianceUserData>> userDataCache_;
    std::map<std::string, std::string> rankPrivileges_;
    float timeUntilNextUpdate_ = 0;
    bool initialFactionDataLoadRequired_ = true;
    bool playerAllianceAwaited_ = false;
    double playerAllianceAskedAt_ = 0;
};
