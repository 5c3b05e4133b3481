#include "factions/AllianceManager.h"

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/economy/EconomyValues.h"

namespace {

std::string Text(const Engine::Json::Value& value) {
    return value.is_string() ? std::string(value.as_string()) : Engine::Json::ToText(value);
}

std::vector<std::string> Ids(const Engine::Json::Object& record, const char* key) {
    std::vector<std::string> ids;
    const Engine::Json::Value* list = record.if_contains(key);
    if (list && list->is_array()) {
        for (const Engine::Json::Value& id : list->as_array()) {
            ids.push_back(Text(id));
        }
    }
    return ids;
}

} // namespace

int AllianceUserData::RoleToRank(const std::string& role) {
    const FactionPermissionData* row = FactionPermissionsDataManager::HasInstance()
                                           ? FactionPermissionsDataManager::Instance().GetData(role, true)
                                           : nullptr;
    return row ? row->FactionRank : INT_MAX;
}

std::string AllianceUserData::RankToRole(int rank) {
    if (FactionPermissionsDataManager::HasInstance()) {
        for (const FactionPermissionData* row : FactionPermissionsDataManager::Instance().GetDatabase()) {
            if (row && row->FactionRank == rank) {
                return row->ID();
            }
        }
    }
    return "Recruit";
}

void AllianceUserData::LoadRankAndRole(const Engine::Json::Object& record, int& rank, std::string& role) {
    rank = 2;
    role = "Recruit";
    if (const Engine::Json::Value* named = record.if_contains("role")) {
        role = Text(*named);
        rank = RoleToRank(role);
    } else if (const Engine::Json::Value* number = record.if_contains("rank")) {
        if (const std::optional<int> value = Economy::ToInt32(*number)) {
            rank = *value;
            role = RankToRole(rank);
        } else {
            role = Text(*number);
            rank = RoleToRank(role);
        }
    }
}

AllianceManager& AllianceManager::Instance() {
    static AllianceManager instance;
    return instance;
}

void AllianceManager::LoadPlayerDataFromDict(const Engine::Json::Object& record) {
    AllianceUserData::LoadRankAndRole(record, PlayerRank, PlayerRole);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetProperty("alliance_rank", static_cast<long long>(PlayerRank));
        analytics->SetProperty("alliance_role", PlayerRole);
    }
    BlockedAllianceIds = Ids(record, "blocked_syndicate_ids");
    PendingInviteAllianceIds = Ids(record, "pending_invite_syndicate_ids");
    SetPendingApplications(Ids(record, "pending_apply_syndicate_ids"));
}

void AllianceManager::SetPendingApplications(const std::vector<std::string>& ids) {
    pendingApplications_ = std::set<std::string>(ids.begin(), ids.end());
}
