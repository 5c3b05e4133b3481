// The player's own standing in factions: the player's faction record, the rank and role the server
// reports, the factions the player has blocked, been invited to or applied to, the lists of other
// factions the lookups found, and the cache of member records.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "factions/AllianceData.h"

class AllianceUserData;

class AllianceManager {
public:
    static AllianceManager& Instance();

    // Reads the player's rank, role and the three faction id lists from the profile record, and
    // files the rank and role as analytics properties.
    void LoadPlayerDataFromDict(const Engine::Json::Object& record);
    void SetPendingApplications(const std::vector<std::string>& ids);
    void AddPendingApplication(const std::string& allianceId);
    void RemovePendingApplication(const std::string& allianceId);
    // A fresh empty faction record, rank 1 and "No Faction", and a fresh load of the player's faction.
    void Reset();
    // Asks the server for the player's faction (the composition root sets it; unset, nothing is sent).
    std::function<void()> requestPlayerAlliance;

    // The member cache, by user id: a record stored under an id replaces the one it had, in its
    // place. Records are shared with the screens that show them.
    void AddAllianceUserData(std::shared_ptr<AllianceUserData> member);
    // The cached record of that user; none for an empty id or one not cached.
    std::shared_ptr<AllianceUserData> GetAllianceUserData(const std::string& userId) const;
    // Caches the record only when that user has none yet.
    void AddAllianceUserDataIfNotExist(std::shared_ptr<AllianceUserData> member);
    void RemoveAllianceUserData(const std::string& userId);

    // The player's faction; an empty record (no faction name) while the player has none.
    std::shared_ptr<AllianceData> PlayerAlliance = std::make_shared<AllianceData>();
    bool PlayerAllianceLoaded = false;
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

    // The faction help count the server reports: count, most and regeneration seconds.
    int PIPCount = 0;
    int PIPCountMax = 5;
    int PIPCountRate = 240;

    int PlayerRank = 1;
    std::string PlayerRole = "No Faction";
    std::vector<std::string> BlockedAllianceIds;
    std::vector<std::string> PendingInviteAllianceIds;
    const std::set<std::string>& PendingApplications() const { return pendingApplications_; }

private:
    std::set<std::string> pendingApplications_;
    std::vector<std::shared_ptr<AllianceUserData>> userDataCache_;
};
