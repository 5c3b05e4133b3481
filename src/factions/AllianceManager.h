// The player's own standing in factions. So far the rank and role the server reports, the
// factions the player has blocked, been invited to or applied to, and the cache of member records;
// the faction records and the member actions belong to the faction screens.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class AllianceData;
class AllianceUserData;

class AllianceManager {
public:
    static AllianceManager& Instance();

    // Reads the player's rank, role and the three faction id lists from the profile record, and
    // files the rank and role as analytics properties.
    void LoadPlayerDataFromDict(const Engine::Json::Object& record);
    void SetPendingApplications(const std::vector<std::string>& ids);

    // The member cache, by user id: a record stored under an id replaces the one it had, in its
    // place. Records are shared with the screens that show them.
    void AddAllianceUserData(std::shared_ptr<AllianceUserData> member);
    // The cached record of that user; none for an empty id or one not cached.
    std::shared_ptr<AllianceUserData> GetAllianceUserData(const std::string& userId) const;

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
