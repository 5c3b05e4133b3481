// The player's own standing in factions. So far the rank and role the server reports and the
// factions the player has blocked, been invited to or applied to; the faction records, the member
// cache and the member actions belong to the faction screens.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class AllianceManager {
public:
    static AllianceManager& Instance();

    // Reads the player's rank, role and the three faction id lists from the profile record, and
    // files the rank and role as analytics properties.
    void LoadPlayerDataFromDict(const Engine::Json::Object& record);
    void SetPendingApplications(const std::vector<std::string>& ids);

    int PlayerRank = 1;
    std::string PlayerRole = "No Faction";
    std::vector<std::string> BlockedAllianceIds;
    std::vector<std::string> PendingInviteAllianceIds;
    const std::set<std::string>& PendingApplications() const { return pendingApplications_; }

private:
    std::set<std::string> pendingApplications_;
};
