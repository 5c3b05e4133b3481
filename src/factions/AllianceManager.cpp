#include "factions/AllianceManager.h"

#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <cstdlib>

#include "core/QLGlobals.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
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

AllianceUserData::AllianceUserData(std::string name, std::string id, int rank, int x, int z, int shard,
                                   long long lastOnline)
    : Id(std::move(id)), Name(std::move(name)), Rank(rank), X(x), Z(z), Shard(shard), LastOnline(lastOnline) {
}

void AllianceUserData::LoadFromDict(const Engine::Json::Object& record) {
    using OrvCore::RJUtils;
    Name = RJUtils::LoadString(record, "name", "");
    Id = RJUtils::LoadString(record, "id", "");
    LoadRankAndRole(record, Rank, Role);
    X = RJUtils::LoadInt(record, "x", 0);
    Z = RJUtils::LoadInt(record, "z", 0);
    Shard = RJUtils::LoadInt(record, "shard", 0);
    LastOnline = RJUtils::LoadLong(record, "last_online", 0);
    PlayerPower = RJUtils::LoadInt(record, "power", 0);
    StorePurchase = RJUtils::LoadInt(record, "store_purchase", 0);
    RosterCount = RJUtils::LoadInt(record, "superstar_count", 0);
    PVPHighestNotoriety = RJUtils::LoadInt(record, "highest_elo", 0);
    PVPNotoriety = RJUtils::LoadInt(record, "elo", 0);
    PVPFame = RJUtils::LoadInt(record, "fame", 0);
    PVPLeagueID = RJUtils::LoadString(record, "league_id", "");
    FavoriteSSList.emplace();
    if (const Engine::Json::Value* top = record.if_contains("top_superstars")) {
        if (!top->is_array()) {
            throw OrvCore::InvalidCastException("top_superstars is not a list");
        }
        const Engine::Json::Array& list = top->as_array();
        for (std::size_t i = 0; i < list.size() && i < FavoriteSSList->size(); ++i) {
            if (!list[i].is_object()) {
                throw OrvCore::InvalidCastException("top_superstars entry " + std::to_string(i) +
                                                    " is not a record");
            }
            const Engine::Json::Object& entry = list[i].as_object();
            FavoriteSS superstar{RJUtils::LoadString(entry, "id", ""), RJUtils::LoadInt(entry, "talent", 0),
                                 RJUtils::LoadInt(entry, "started_rarity", 0)};
            if (!superstar.SSID.empty()) {
                (*FavoriteSSList)[i] = std::move(superstar);
            }
        }
    }
    if (const Engine::Json::Value* highest = record.if_contains("highest_quest_ids");
        highest && highest->is_object()) {
        for (const auto& member : highest->as_object()) {
            PVE_HighestIDS.emplace_back(member.key(), Text(member.value()));
        }
    }
    PlayerLevel = RJUtils::LoadInt(record, "level", 0);
    PVEProgress = RJUtils::LoadInt(record, "xp", 0);
    FightCardMatchWin = RJUtils::LoadLong(record, "fc_win", 0);
    FightCardTotalPointInLifeTime = RJUtils::LoadLong(record, "fc_point_lifetime", 0);
}

AllianceManager& AllianceManager::Instance() {
    static AllianceManager instance;
    return instance;
}

void AllianceManager::LoadPlayerDataFromDict(const Engine::Json::Object& record) {
    AllianceUserData::LoadRankAndRole(record, PlayerRank, PlayerRole);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetProperty("alliance_rank", PlayerRank);
        analytics->SetProperty("alliance_role", PlayerRole);
    }
    BlockedAllianceIds = Ids(record, "blocked_syndicate_ids");
    PendingInviteAllianceIds = Ids(record, "pending_invite_syndicate_ids");
    SetPendingApplications(Ids(record, "pending_apply_syndicate_ids"));
}

void AllianceManager::SetPendingApplications(const std::vector<std::string>& ids) {
    pendingApplications_ = std::set<std::string>(ids.begin(), ids.end());
}

void AllianceManager::AddAllianceUserData(std::shared_ptr<AllianceUserData> member) {
    if (!member) {
        return;
    }
    for (std::shared_ptr<AllianceUserData>& cached : userDataCache_) {
        if (cached->Id == member->Id) {
            cached = std::move(member);
            return;
        }
    }
    userDataCache_.push_back(std::move(member));
}

std::shared_ptr<AllianceUserData> AllianceManager::GetAllianceUserData(const std::string& userId) const {
    if (userId.empty()) {
        return nullptr;
    }
    for (const std::shared_ptr<AllianceUserData>& cached : userDataCache_) {
        if (cached->Id == userId) {
            return cached;
        }
    }
    return nullptr;
}

std::shared_ptr<AllianceData> AllianceManager::GetAllianceData(const std::string& allianceId) const {
    if (allianceId.empty()) {
        return nullptr;
    }
    for (auto it = OtherAlliances.rbegin(); it != OtherAlliances.rend(); ++it) {
        if (*it && (*it)->ID == allianceId) {
            return *it;
        }
    }
    return nullptr;
}

void AllianceData::LoadFromDict(const Engine::Json::Object& record) {
    auto text = [&record](const char* key, const char* fallback = "") -> std::string {
        const Engine::Json::Value* v = record.if_contains(key);
        return v && !v->is_null() ? Text(*v) : std::string(fallback);
    };
    auto number = [&record](const char* key) -> double {
        const Engine::Json::Value* v = record.if_contains(key);
        if (v && v->is_number()) {
            return v->to_number<double>();
        }
        return v && v->is_string() ? std::atof(std::string(v->as_string()).c_str()) : 0.0;
    };
    ID = text("syndicate_id");
    Name =
        record.contains("syndicate_display_name") ? text("syndicate_display_name") : text("syndicate_name");
    Tag = record.contains("syndicate_tag") ? text("syndicate_tag") : ID;
    Description = text("syndicate_description");
    Headline = text("syndicate_headline");
    Symbol = text("syndicate_symbol");
    Language = text("syndicate_language");
    Owner = text("owner_id");
    Color = text("syndicate_color", "000000");
    if (record.contains("syndicate_recruitment_status")) {
        RecruitmentStatus = text("syndicate_recruitment_status");
    }
    Funds = float(number("syndicate_funds"));
    Power = float(number("syndicate_power"));
    TotalInfluence = std::int64_t(number("syndicate_influence"));
    FactionFeudTrophy = int(number("syndicate_faction_feud_trophy"));
    if (const Engine::Json::Value* count = record.if_contains("member_count"); count && count->is_int64()) {
        MemberCount = int(count->as_int64());
    }
    MemberIds = Ids(record, "member_ids");
    InvitedUserIds = Ids(record, "invited_user_ids");
    PendingJoinUserIds = Ids(record, "pending_join_user_ids");
    BlockedUserIds = Ids(record, "blocked_user_ids");
    AvailableColors = Ids(record, "purchased_colors");
    if (const Engine::Json::Value* members = record.if_contains("user_data");
        members && members->is_array()) {
        for (const Engine::Json::Value& m : members->as_array()) {
            if (!m.is_object()) {
                continue;
            }
            auto member = std::make_shared<AllianceUserData>("", "", 1, 0, 0, 0, 0);
            member->LoadFromDict(m.as_object());
            member->AllianceID = ID;
            AllianceManager::Instance().AddAllianceUserData(std::move(member));
        }
    }
}

bool AllianceData::hasRealAllianceName() const {
    return !Name.empty() && Name != " " && Name != QLGlobals::NO_ALLIANCE_NAME;
}

void AllianceManager::AddAllianceUserDataIfNotExist(std::shared_ptr<AllianceUserData> member) {
    if (member && !GetAllianceUserData(member->Id)) {
        userDataCache_.push_back(std::move(member));
    }
}

void AllianceManager::RemoveAllianceUserData(const std::string& userId) {
    std::erase_if(userDataCache_, [&userId](const auto& cached) { return cached->Id == userId; });
}

void AllianceManager::AddPendingApplication(const std::string& allianceId) {
    pendingApplications_.insert(allianceId);
}

void AllianceManager::RemovePendingApplication(const std::string& allianceId) {
    pendingApplications_.erase(allianceId);
}

void AllianceManager::Reset() {
    PlayerAlliance = std::make_shared<AllianceData>();
    PlayerRank = 1;
    PlayerRole = "No Faction";
    PlayerAllianceLoaded = false;
    if (requestPlayerAlliance) {
        requestPlayerAlliance();
    }
}
