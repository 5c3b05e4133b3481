/*
 * Turns server records into faction and member objects and carries out the player's faction
 * actions: promote, demote, kick, hand over, leave, and answer join requests. Loading a faction
 * also puts its member records into the manager's shared cache, and the role checks, prompts and
 * successor choice later read from that cache. Ranks come from the permission table, where a
 * smaller number stands higher. A confirmed action looks up the session, builds a request and
 * passes it to Execute, which can block the screen until a given message arrives. After Reset,
 * Tick sends the heartbeat and asks for the player's faction once the game reports itself ready.
 */
#include "factions/AllianceManager.h"

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/QLGlobals.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRosterClock.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/RJUtilsClock.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "core/OrvLogger.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/Routine.h"
#include "factions/FactionHomeController.h"
#include "navigation/BottomMenuController.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/screens/UIManager.h"
#include "server/bus/KQMultiplayer.h"
#include "social/ChatEntryInfo.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/economy/EconomyValues.h"

namespace {

// A string is taken as its bare characters; any other value goes through ToText, so an id sent as
// a number still ends up as a string.
std::string Text(const Engine::Json::Value& value) {
    return value.is_string() ? std::string(value.as_string()) : Engine::Json::ToText(value);
}

// A missing key and a value that is not a list both give an empty result. A caller that must tell
// "absent" from "empty" has to test the key itself, as the faction's "logos" are. Order and
// duplicates are kept.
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

// An unknown role, or a missing table, ranks INT_MAX, below every real role. The checks in
// PromoteUser and DemoteUser therefore refuse an actor whose role is not in the table.
int AllianceUserData::RoleToRank(const std::string& role) {
    const FactionPermissionData* row = FactionPermissionsDataManager::HasInstance()
                                           ? FactionPermissionsDataManager::Instance().GetData(role, true)
                                           : nullptr;
    return row ? row->FactionRank : INT_MAX;
}

// The first row with this rank wins, in the table's own order. A rank without a row, or a missing
// table, reads as "Recruit".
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

// "role" wins over "rank" when a record has both, and the other half of the pair is derived from
// the table. Both outputs are overwritten in every case: a record with neither key gives rank 2
// and "Recruit".
void AllianceUserData::LoadRankAndRole(const Engine::Json::Object& record, int& rank, std::string& role) {
    rank = 2;
    role = "Recruit";
    if (const Engine::Json::Value* named = record.if_contains("role")) {
        role = Text(*named);
        rank = RoleToRank(role);
    } else if (const Engine::Json::Value* number = record.if_contains("rank")) {
        // "rank" may hold a role name instead of a number. A value of 3 keeps rank 3 and looks up
        // its role; a value such as "Officer" does not convert, so it becomes the role and its
        // rank is looked up.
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

// The rank is computed from the parameter, not from the Role member, so the result does not depend
// on the order in which the two members are declared.
AllianceUserData::AllianceUserData(std::string name, std::string id, const std::string& role, int x, int z,
                                   int shard, long long lastOnline)
    : Id(std::move(id)), Name(std::move(name)), Role(role), Rank(RoleToRank(role)), X(x), Z(z), Shard(shard),
      LastOnline(lastOnline) {
}

namespace {

// A step of 1 asks the table for the promoted role and -1 for the demoted one. No member gives an
// empty text, while a member without a target row gives "Recruit".
std::string SteppedRole(const AllianceUserData* member, int step) {
    if (!member) {
        return {};
    }
    const FactionPermissionData* row = FactionPermissionsDataManager::HasInstance()
                                           ? FactionPermissionsDataManager::Instance().GetTargetRole(member->Role, step)
                                           : nullptr;
    return row ? row->ID() : std::string("Recruit");
}

} // namespace

std::string AllianceUserData::GetPromotedRole(const AllianceUserData* member) {
    return SteppedRole(member, 1);
}

std::string AllianceUserData::GetDemotedRole(const AllianceUserData* member) {
    return SteppedRole(member, -1);
}

// The name comes from the member's permission row; a member without one is shown under the
// recruits' text.
std::string AllianceUserData::GetRoleName() const {
    const FactionPermissionData* row = FactionPermissionsDataManager::GetMemberPermissions(this);
    return row ? row->Name : OrvCore::OrvLocalization::Get("!!ALLIANCE_RANK_RECRUITS");
}

// Matches the role id exactly, including case. An unknown role gives an empty text, where
// GetRoleName would fall back to the recruits' text.
std::string AllianceUserData::LoadLocalizedRole(const std::string& role) {
    static const std::pair<const char*, const char*> kNames[] = {{"Leader", "!!ALLIANCE_RANK_LEADER"},
                                                                 {"Officer", "!!ALLIANCE_RANK_OFFICERS"},
                                                                 {"Enforcer", "!!ALLIANCE_RANK_ENFORCERS"},
                                                                 {"Recruit", "!!ALLIANCE_RANK_RECRUITS"},
                                                                 {"Request", "!!ALLIANCE_RANK_REQUESTS"}};
    for (const auto& [id, key] : kNames) {
        if (role == id) {
            return OrvCore::OrvLocalization::Get(key);
        }
    }
    return {};
}

// LastOnline carries three meanings: 0 is online now, a negative value is offline with no known
// time, and a positive value is milliseconds since 1 January 1970 UTC. The first two must be
// sorted out before the value is turned into a date.
std::string AllianceUserData::GetLastOnlineText() const {
    using OrvCore::OrvLocalization;
    if (LastOnline == 0) {
        return OrvLocalization::Get("!!ONLINE");
    }
    if (LastOnline < 0) {
        return OrvLocalization::Get("!!OFFLINE");
    }
    const Engine::DateTime seen =
        Engine::DateTime(1970, 1, 1, Engine::DateTimeKind::Utc).AddMilliseconds(double(LastOnline));
    // Member data is only as fresh as the last faction read, so a member counts as online for one
    // whole update cycle plus 30 seconds. With the fallback of 300 minutes the limit is 300 * 60 +
    // 30 = 18030 seconds.
    if (FactionRosterClock::GetDeltaTime(seen).TotalSeconds() < AllianceManager::PlayerFactionUpdateCycle() + 30) {
        return OrvLocalization::Get("!!ONLINE");
    }
    return OrvLocalization::Get("!!LAST_ONLINE") + ": " + FactionRosterClock::GetTimeAgo(seen);
}

// Does not touch AllianceID, which the faction's loader sets on the member itself. A malformed
// "top_superstars" throws halfway, leaving the fields above it already overwritten and those below
// it unread.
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
    // Replaces the whole list with fresh slots before reading, so nothing of an earlier record
    // stays and the list has a value even when the key is absent.
    FavoriteSSList.emplace();
    if (const Engine::Json::Value* top = record.if_contains("top_superstars")) {
        // A value of the wrong kind, null included, ends the load with an exception. This is
        // stricter than "highest_quest_ids" below, which is skipped when it is not an object.
        if (!top->is_array()) {
            throw OrvCore::InvalidCastException("top_superstars is not a list");
        }
        const Engine::Json::Array& list = top->as_array();
        // Stops at the shorter of the record's list and the slots, so surplus entries are ignored
        // without being checked.
        for (std::size_t i = 0; i < list.size() && i < FavoriteSSList->size(); ++i) {
            if (!list[i].is_object()) {
                throw OrvCore::InvalidCastException("top_superstars entry " + std::to_string(i) +
                                                    " is not a record");
            }
            const Engine::Json::Object& entry = list[i].as_object();
            FavoriteSS superstar{RJUtils::LoadString(entry, "id", ""), RJUtils::LoadInt(entry, "talent", 0),
                                 RJUtils::LoadInt(entry, "started_rarity", 0)};
            // An entry without an id leaves its slot at the default. Later entries are not moved
            // up: entry i goes to slot i or nowhere.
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

// Built on first use and kept until the program ends, so callers need no presence check here,
// unlike the managers that are asked for HasInstance first.
AllianceManager& AllianceManager::Instance() {
    static AllianceManager instance;
    return instance;
}

// Works in a fixed order: the rank and role, the analytics properties taken from them, the three
// id lists, and last the fetch of the factions those lists name.
void AllianceManager::LoadPlayerDataFromDict(const Engine::Json::Object& record) {
    AllianceUserData::LoadRankAndRole(record, PlayerRank, PlayerRole);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetProperty("alliance_rank", PlayerRank);
        analytics->SetProperty("alliance_role", PlayerRole);
    }
    BlockedAllianceIds = Ids(record, "blocked_syndicate_ids");
    PendingInviteAllianceIds = Ids(record, "pending_invite_syndicate_ids");
    // Raises the change event, so listeners hear of the new applications before the records of
    // those factions have been asked for below.
    SetPendingApplications(Ids(record, "pending_apply_syndicate_ids"));
    // The factions the player blocked, was invited to or applied to are shown by name: their
    // records are fetched, in that order.
    std::vector<std::string> others = BlockedAllianceIds;
    others.insert(others.end(), PendingInviteAllianceIds.begin(), PendingInviteAllianceIds.end());
    // These ids come from the set, not from the record, so they are sorted and free of duplicates
    // among themselves.
    others.insert(others.end(), pendingApplications_.begin(), pendingApplications_.end());
    if (!others.empty() && requestOtherAlliances) {
        requestOtherAlliances(others);
    }
}

// Replaces the whole set and raises the event even when the ids are the same as before. Adding or
// removing a single id raises it only on a real change.
void AllianceManager::SetPendingApplications(const std::vector<std::string>& ids) {
    pendingApplications_ = std::set<std::string>(ids.begin(), ids.end());
    OnPendingApplicationAllianceIdsChanged.Invoke();
}

// The newer record takes the place of a cached one with the same id. Code that still holds the old
// pointer keeps the old record and sees no update. Null is refused here and in
// AddAllianceUserDataIfNotExist, which lets the lookups use cached entries without a null check.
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

// The empty id has to be refused up front: LocalPlayerId gives it when there is no session, and a
// member record sent without an id is cached under it. Without the test, a missing session could
// match such a record.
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

// Looks only among the other factions, not at the player's own or the open ones; FindAllianceData
// covers all three.
std::shared_ptr<AllianceData> AllianceManager::GetAllianceData(const std::string& allianceId) const {
    if (allianceId.empty()) {
        return nullptr;
    }
    // Searches from the back, so when a faction is listed twice the record added later is the one
    // returned.
    for (auto it = OtherAlliances.rbegin(); it != OtherAlliances.rend(); ++it) {
        if (*it && (*it)->ID == allianceId) {
            return *it;
        }
    }
    return nullptr;
}

AllianceData::AllianceData(std::string name, std::string tag, int memberCount)
    : Name(std::move(name)), Tag(std::move(tag)), MemberCount(memberCount) {
}

// The order matters in places: the id is read before the member records and the analytics check
// that use it, and the level before the perk row that depends on it.
void AllianceData::LoadFromDict(const Engine::Json::Object& record) {
    using OrvCore::RJUtils;
    // An absent key and a null value both give the fallback; an empty string is a real value and
    // is kept.
    auto text = [&record](const char* key, const char* fallback = "") -> std::string {
        const Engine::Json::Value* v = record.if_contains(key);
        return v && !v->is_null() ? Text(*v) : std::string(fallback);
    };
    // Accepts a number or a number written as text. An absent, null or empty value gives the
    // fallback, but text that is not a number gives 0, because that is what atof returns for it.
    auto number = [&record](const char* key, double fallback = 0.0) -> double {
        const Engine::Json::Value* v = record.if_contains(key);
        if (v && v->is_number()) {
            return v->to_number<double>();
        }
        return v && v->is_string() && !v->as_string().empty() ? std::atof(std::string(v->as_string()).c_str())
                                                                : fallback;
    };
    ID = text("syndicate_id", " ");
    // Only an absent or null display name falls back to "syndicate_name"; an empty display name is
    // kept as it is.
    const Engine::Json::Value* display = record.if_contains("syndicate_display_name");
    Name = display && !display->is_null() ? Text(*display) : text("syndicate_name");
    // The id stands in for the tag only when the tag key is absent. A tag that is present but null
    // becomes a single blank.
    Tag = record.contains("syndicate_tag") ? text("syndicate_tag", " ") : text("syndicate_id", " ");
    Description = text("syndicate_description");
    Headline = text("syndicate_headline");
    Symbol = text("syndicate_symbol");
    Language = text("syndicate_language");
    Owner = text("owner_id");
    Color = text("syndicate_color", "000000");
    Funds = RJUtils::LoadFloat(record, "syndicate_funds", 0.0f);
    Power = RJUtils::LoadFloat(record, "syndicate_power", 0.0f);
    MemberCount = RJUtils::LoadInt(record, "member_count", 0);
    MaxMemberCount = RJUtils::LoadInt(record, "max_count", 0);
    AttacksWon = RJUtils::LoadInt(record, "attacks_won", 0);
    AttacksLost = RJUtils::LoadInt(record, "attacks_lost", 0);
    TotalInfluence = RJUtils::LoadLong(record, "syndicate_influence", 0);
    MemberIds = Ids(record, "member_ids");
    InvitedUserIds = Ids(record, "invited_user_ids");
    PendingJoinUserIds = Ids(record, "pending_join_user_ids");
    BlockedUserIds = Ids(record, "blocked_user_ids");
    FactionFeudTrophy = text("syndicate_faction_feud_trophy");
    if (const Engine::Json::Value* members = record.if_contains("user_data");
        members && members->is_array()) {
        for (const Engine::Json::Value& m : members->as_array()) {
            // An entry that is not an object is skipped, and the rest of the list still loads.
            if (!m.is_object()) {
                continue;
            }
            // A new object is made for each read, so a member record already held by a screen is
            // replaced in the cache, never changed under it. The constructor's values are
            // placeholders that the load overwrites; only AllianceID has to be set by hand.
            auto member = std::make_shared<AllianceUserData>("", "", 1, 0, 0, 0, 0);
            member->AllianceID = ID;
            member->LoadFromDict(m.as_object());
            AllianceManager::Instance().AddAllianceUserData(std::move(member));
        }
    }
    // Only the player's own faction is reported. It is recognised by id, so a freshly read record
    // counts even while PlayerAlliance still points to an older object.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        analytics && AllianceManager::Instance().PlayerAlliance && ID == AllianceManager::Instance().PlayerAlliance->ID) {
        analytics->SetProperty("alliance_id", ID);
        analytics->SetProperty("alliance_name", Name);
    }
    AvailableColors = Ids(record, "purchased_colors");
    // Adds the free colours that the purchased list does not already name. The colour rows must be
    // loaded before the faction: a row that arrives later is not added until the next read.
    for (const AllianceColorData& color : AllianceManager::Instance().ColorBlueprints) {
        if (color.colorCost == 0 &&
            std::find(AvailableColors.begin(), AvailableColors.end(), color.colorHex) == AvailableColors.end()) {
            AvailableColors.push_back(color.colorHex);
        }
    }
    // MemberIds has just been replaced by the server's list. When this is the player's own
    // faction, the debug placeholders went with it and have to be put back.
    if (AllianceManager::Instance().debug_mode) {
        AllianceManager::Instance().PopulateAllianceDebugList();
    }
    XP = RJUtils::LoadInt(record, "syndicate_xp", 0);
    // The level may come as a number or as text, and a fraction is cut off, not rounded: "3.9"
    // gives level 3. A missing level counts as 1.
    Level = int(std::trunc(number("syndicate_level", 1.0)));
    // The experience to go is stored in the row of the next level: at level 4 the row with id "5"
    // is read.
    if (FactionPerksDataManager::HasInstance()) {
        // The last level has no row above it: the experience to go stays as it was.
        if (const FactionPerkDataItem* next = FactionPerksDataManager::Instance().GetData(std::to_string(Level + 1), true)) {
            XPtoNext = next->Exp;
        }
    }
    RecruitmentStatus = text("recruitment_status");
    // No key means the server has not listed the logos, which is kept apart from an empty list.
    // Resetting also drops what an earlier read or AddLogoAsPurchased left.
    if (record.contains("logos")) {
        logos = Ids(record, "logos");
    } else {
        logos.reset();
    }
}

AllianceData AllianceData::Clone() const {
    // Every field: the kick analytics read the level, the experience and the feud trophy of the copy.
    AllianceData copy = *this;
    // The copied vector would share its entries with the original through the pointers, so it is
    // emptied in the copy.
    copy.CommentEntries.clear();
    return copy;
}

bool AllianceData::hasRealAllianceName() const {
    return isRealAllianceName(Name);
}

bool AllianceData::isRealAllianceName(const std::string& name) {
    return !name.empty() && name != " " && name != QLGlobals::NO_ALLIANCE_NAME;
}

// A bought logo counts even if its table row is locked. For any other, the first row with this
// file name decides: it must be unlocked, and either name no currency or cost less than 1.
bool AllianceData::IsLogoAvailable(const std::string& filename) const {
    if (logos && std::find(logos->begin(), logos->end(), filename) != logos->end()) {
        return true;
    }
    if (!AllianceLogoDataManager::HasInstance()) {
        return false;
    }
    for (const AllianceLogoData* row : AllianceLogoDataManager::Instance().GetDatabase()) {
        if (row && row->Filename == filename) {
            return row->IsUnlocked() && (row->CostCurrency.empty() || row->CostAmount < 1);
        }
    }
    return false;
}

// Starts the list if the server has not sent one yet, so a purchase shows at once. Adding the same
// name again changes nothing.
void AllianceData::AddLogoAsPurchased(const std::string& filename) {
    if (!logos) {
        logos.emplace();
    }
    if (std::find(logos->begin(), logos->end(), filename) == logos->end()) {
        logos->push_back(filename);
    }
}

void AllianceColorData::LoadFromDict(const Engine::Json::Object& row) {
    using OrvCore::RJUtils;
    colorHex = RJUtils::LoadString(row, "ColorHex", "000000");
    colorName = RJUtils::LoadString(row, "ColorName", "Black");
    colorCost = RJUtils::LoadInt(row, "ColorCost", 0);
}

// Here the cached record wins and the new one is dropped, the reverse of AddAllianceUserData.
void AllianceManager::AddAllianceUserDataIfNotExist(std::shared_ptr<AllianceUserData> member) {
    if (member && !GetAllianceUserData(member->Id)) {
        userDataCache_.push_back(std::move(member));
    }
}

// Answers whether anything was removed. Records still held elsewhere stay alive through their
// shared pointers.
bool AllianceManager::RemoveAllianceUserData(const std::string& userId) {
    return std::erase_if(userDataCache_, [&userId](const auto& cached) { return cached->Id == userId; }) > 0;
}

// Names are compared exactly, and if two members share one, the one that comes first in the cache
// is returned.
std::shared_ptr<AllianceUserData> AllianceManager::GetAllianceUserDataByName(const std::string& name) const {
    for (const std::shared_ptr<AllianceUserData>& cached : userDataCache_) {
        if (cached->Name == name) {
            return cached;
        }
    }
    return nullptr;
}

// Above the limit the whole cache is dropped instead of its oldest part; at exactly the limit
// nothing happens. Afterwards PromoteUser, DemoteUser and KickUser find no member, and do nothing,
// until the records are read again.
void AllianceManager::CleanupAllianceUserData() {
    if (userDataCache_.size() > kMaxCachedMembers) {
        userDataCache_.clear();
    }
}

// Null can mean that the member is not cached, not only that the role has no permission row.
const FactionPermissionData* AllianceManager::GetPermissionData(const std::string& userId) const {
    const std::shared_ptr<AllianceUserData> member = GetAllianceUserData(userId);
    return member ? FactionPermissionsDataManager::GetMemberPermissions(member.get()) : nullptr;
}

// Answers true only when the comment was added to the player's faction. Unreadable text, a blocked
// sender, no faction and a comment meant for another faction all give false.
bool AllianceManager::AllianceCommentHandler(const std::string& message, const Engine::DateTime&) {
    auto entry = std::make_shared<ChatEntryInfo>();
    if (!entry->Deserialize(message)) {
        // A player's words stay out of the log: only the size of what could not be read.
        Engine::Debug::LogError("DATA ERROR: a faction comment of " + std::to_string(message.size()) +
                                " bytes is not a chat record; it is dropped");
        return false;
    }
    if (ChatEntryInfo::IsUserBlocked(entry->UDID) || !PlayerAlliance || entry->TargetAlliance != PlayerAlliance->ID) {
        return false;
    }
    PlayerAlliance->CommentEntries.push_back(std::move(entry));
    return true;
}

// The texts are joined as they stand, with no quotes or escapes: a and b give [a,b], and an empty
// list gives [].
std::string AllianceManager::SerializeStringArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i ? "," : "") + texts[i];
    }
    return out + "]";
}

// The player's own faction is tried first, so its live object is returned even if another list
// holds a second record with the same id. The lists are then searched from the front, the other
// factions before the open ones.
std::shared_ptr<AllianceData> AllianceManager::FindAllianceData(const std::string& allianceId) const {
    if (PlayerAlliance && PlayerAlliance->ID == allianceId) {
        return PlayerAlliance;
    }
    for (const auto* list : {&OtherAlliances, &OpenAlliances}) {
        for (const std::shared_ptr<AllianceData>& faction : *list) {
            if (faction && faction->ID == allianceId) {
                return faction;
            }
        }
    }
    return nullptr;
}

// insert reports whether the id was new, so a repeated application raises no event.
void AllianceManager::AddPendingApplication(const std::string& allianceId) {
    if (pendingApplications_.insert(allianceId).second) {
        OnPendingApplicationAllianceIdsChanged.Invoke();
    }
}

void AllianceManager::RemovePendingApplication(const std::string& allianceId) {
    if (pendingApplications_.erase(allianceId) > 0) {
        OnPendingApplicationAllianceIdsChanged.Invoke();
    }
}

// Raises the event even if there was nothing to clear.
void AllianceManager::ClearPendingApplication() {
    pendingApplications_.clear();
    OnPendingApplicationAllianceIdsChanged.Invoke();
}

// Pairs each action with a rank kept as text; GetPiviledgeActions hands out the action names
// alone.
AllianceManager::AllianceManager() {
    rankPrivileges_ = {{"send_invite", "4"},
                       {"manage_invite_rules", "4"},
                       {"promote_demote", "3"},
                       {"kick", "4"},
                       {"transfer_leadership", "5"},
                       {"stock_store", "4"},
                       {"identify_desired_store_items", "1"},
                       {"change_recruitment_status", "5"},
                       {"change_name", "5"},
                       {"disband", "5"},
                       {"change_description", "4"},
                       {"change_headline", "4"},
                       {"change_symbol", "5"},
                       {"change_language", "5"},
                       {"manage_bans", "4"},
                       {"receive_gifts", "1"}};
}

// Empty without a session. GetAllianceUserData answers null for an empty id, so role changes stop
// there without a check of their own.
std::string AllianceManager::LocalPlayerId() {
    SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return session && session->session ? session->session->PlayerID : std::string();
}

void AllianceManager::Reset() {
    // An empty record is put in place, not null, because the member actions below read
    // PlayerAlliance without testing it.
    PlayerAlliance = std::make_shared<AllianceData>();
    PlayerRank = 1;
    PlayerRole = "No Faction";
    PlayerAllianceLoaded = false;
    playerAllianceAwaited_ = false;
    // The next ready frame's heartbeat asks for the player's faction again.
    timeUntilNextUpdate_ = 0;
    initialFactionDataLoadRequired_ = true;
}

// Must be called whenever the player's faction is requested: IsPlayerAllianceAwaited measures its
// time limit from here.
void AllianceManager::PlayerAllianceAsked() {
    playerAllianceAwaited_ = true;
    playerAllianceAskedAt_ = Engine::Time::realtimeSinceStartupAsDouble();
}

// The wait ends by itself once the time limit has passed, so a lost answer cannot hold it open.
// The flag stays set after that; only the time comparison turns the result false.
bool AllianceManager::IsPlayerAllianceAwaited() const {
    if (!playerAllianceAwaited_) {
        return false;
    }
    // A clock behind the asking time belongs to another run of the runtime: nothing is awaited there.
    const double waited = Engine::Time::realtimeSinceStartupAsDouble() - playerAllianceAskedAt_;
    return waited >= 0 && waited < kPlayerAllianceAnswerSeconds;
}

// In debug mode neither the heartbeat nor the faction request is sent, and the countdown stands
// still.
void AllianceManager::Tick(float deltaSeconds) {
    if (debug_mode) {
        return;
    }
    timeUntilNextUpdate_ -= deltaSeconds;
    if (timeUntilNextUpdate_ > 0) {
        return;
    }
    // The countdown is not restarted while the game is not ready. It stays at or below zero, so
    // the first ready frame sends the heartbeat at once instead of waiting another interval.
    if (!gameReady || !gameReady()) {
        return;
    }
    timeUntilNextUpdate_ = UPDATE_INTERVAL;
    if (sendHeartbeat) {
        sendHeartbeat();
    }
    if (initialFactionDataLoadRequired_) {
        // Cleared before the request, so the faction is asked for once per Reset and not with
        // every heartbeat.
        initialFactionDataLoadRequired_ = false;
        if (requestPlayerAlliance) {
            // Marked before the request goes out, so anything that runs inside the call already
            // finds the faction awaited.
            PlayerAllianceAsked();
            requestPlayerAlliance();
        }
    }
}

void AllianceManager::PopulateAllianceDebugList() {
    if (!PlayerAlliance) {
        return;
    }
    std::vector<std::string>& ids = PlayerAlliance->MemberIds;
    // A count of 3 lists player_0, player_1 and player_2. Only ids are added; no member records
    // are made for them.
    for (int i = 0; i < debug_alliance_list_count; ++i) {
        const std::string id = "player_" + std::to_string(i);
        // Each faction read calls this: a placeholder is listed once, never once per read.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
}

// The setting is in minutes and the result in seconds: the fallback of 300 gives 18000.
float AllianceManager::PlayerFactionUpdateCycle() {
    return float(MiscParams::HasInstance() ? MiscParams::DurationAsOnline() : 300) * 60.0f;
}

// Measured on the server's clock, not the device's. If the faction was never read, the time is 0
// and the delta reaches back to 1970, which makes IsPlayerFactionDataUpdateRequired ask for an
// update.
Engine::TimeSpan AllianceManager::GetPlayerFactionDataUpdateDelta() {
    const long long read = OrvCore::KQMultiplayer::HasInstance()
                               ? OrvCore::KQMultiplayer::Instance()->PlayerFactionLastUpdatedTime
                               : 0;
    const Engine::DateTime readAt =
        Engine::DateTime(1970, 1, 1, Engine::DateTimeKind::Utc).AddMilliseconds(double(read));
    return OrvCore::RJClockUtils::ServerTimeUtc() - readAt;
}

// An update is due from exactly one full cycle on, not only after it.
bool AllianceManager::IsPlayerFactionDataUpdateRequired() {
    const double cycle = (MiscParams::HasInstance() ? MiscParams::DurationAsOnline() : 300) * 60.0;
    return GetPlayerFactionDataUpdateDelta().TotalSeconds() >= cycle;
}

std::vector<std::string> AllianceManager::GetPiviledgeActions() const {
    std::vector<std::string> actions;
    for (const auto& [action, rank] : rankPrivileges_) {
        actions.push_back(action);
    }
    return actions;
}

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a value that contains the placeholder
    // itself, such as a member named "<target_user>", is not expanded again and cannot loop
    // forever. The text to replace must not be empty, since an empty one matches at every
    // position.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A role without a permission row is shown by its id.
std::string RoleDisplayName(const std::string& role) {
    const FactionPermissionData* row =
        FactionPermissionsDataManager::HasInstance() ? FactionPermissionsDataManager::Instance().GetData(role, true) : nullptr;
    return row ? row->Name : role;
}

// Null when the popup controller does not exist, so the result has to be tested before each use.
OrvCore::SimplePopupController* Popups() {
    return OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
}

// The answer to the hand-over prompt comes while that prompt still hides: the error waits for it.
Engine::Routine TransferErrorWhenHidden() {
    while (true) {
        // Everything is looked up again on each pass, because the popup may go away between
        // frames. A missing controller, frame or tween counts as hidden and ends the wait.
        OrvCore::SimplePopupController* popups = Popups();
        PopupFrameController* frame = popups ? popups->frame() : nullptr;
        if (!frame || !frame->hidePopupTween || !frame->hidePopupTween->AnyTweenPlaying()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    if (OrvCore::SimplePopupController* popups = Popups()) {
        popups->ShowMessage(OrvCore::OrvLocalization::Get("!!ERROR_TRANSFER_TITLE"),
                            OrvCore::OrvLocalization::Get("!!ERROR_TRANSFER_NOT_IN_ALLIANCE"));
    }
    OrvDebug::LogCriticalError("Transfer Error - Member is no longer a part of the alliance.  Transfer Failed.");
}

// Sends a built request, blocking the screen until its awaited message when there is one.
void Execute(std::shared_ptr<OrvCore::RJServerOp> op, std::optional<OrvCore::KQMPMessageType> awaited) {
    if (!op) {
        return;
    }
    // The wait is set up before the request is sent, so the answer cannot arrive before anyone is
    // waiting for it.
    if (awaited && OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(*awaited, nullptr, op);
    }
    op->Execute();
}

// The pointer is borrowed from the manager and is meant for immediate use. Prompt callbacks call
// this again when they run, since the session may have changed while the prompt was open.
ServerSession* OwnSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// The yes/no prompt of a role change: its texts name the member and the new role; yes sends the
// built request and closes the member profile.
void ShowRoleChangePrompt(const char* titleKey, const char* descKey, const char* yesKey, const std::string& memberName,
                          const std::string& role,
                          std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&)> build) {
    OrvCore::SimplePopupController* popups = Popups();
    if (!popups) {
        return;
    }
    using OrvCore::OrvLocalization;
    // Captures by reference, which works because it is called only before this function returns.
    // The yes callback runs later and therefore holds its own copy of the builder.
    auto fill = [&](const char* key) {
        return Replaced(Replaced(OrvLocalization::Get(key), "<target_user>", memberName), "<new_role>",
                        RoleDisplayName(role));
    };
    popups->ShowPrompt(
        fill(titleKey), fill(descKey),
        [build] {
            // Without a session no request goes out, yet the profile still closes. Role changes
            // pass no awaited message, so the screen is not blocked.
            if (ServerSession* session = OwnSession()) {
                Execute(build(*session), std::nullopt);
            }
            if (AllianceManager::Instance().closeMemberProfile) {
                AllianceManager::Instance().closeMemberProfile();
            }
        },
        [] {}, OrvLocalization::Get(yesKey), OrvLocalization::Get("!!BUTTON_CANCEL"));
}

} // namespace

// Both the member and the player must be in the cache. A promotion that would reach the highest
// role is treated as a hand-over of leadership, with its own prompt and request.
void AllianceManager::PromoteUser(const std::string& memberId, const std::string& memberName) {
    const std::shared_ptr<AllianceUserData> member = GetAllianceUserData(memberId);
    const std::shared_ptr<AllianceUserData> actor = GetAllianceUserData(LocalPlayerId());
    // The player must stand strictly higher, meaning a smaller rank number. With rank 2 against 3
    // the promotion goes on; with 2 against 2 it stops.
    if (!member || !actor || AllianceUserData::RoleToRank(actor->Role) >= AllianceUserData::RoleToRank(member->Role)) {
        return;
    }
    OrvCore::SimplePopupController* popups = Popups();
    if (!popups) {
        return;
    }
    using OrvCore::OrvLocalization;
    if (FactionPermissionsDataManager::HasInstance() &&
        FactionPermissionsDataManager::Instance().IsNewRoleIsHighestRank(*member)) {
        // TransferLeadership takes no argument and reads the chosen member from this field once
        // the prompt is confirmed.
        transferNewOwner = memberId;
        popups->ShowPrompt(OrvLocalization::Get("!!ALLIANCE_CONFIRM_LEAD_TRANSFER"),
                           Replaced(OrvLocalization::Get("!!ALLIANCE_CONFIRM_LEAD_TRANSFER_DESC"), "{0}", memberName),
                           [this] { TransferLeadership(); }, [] {}, OrvLocalization::Get("!!ALLIANCE_TRANSFER"),
                           OrvLocalization::Get("!!BUTTON_CANCEL"));
        return;
    }
    // Fixed when the prompt is built, so the text the player agrees to and the request that is
    // sent name the same role, even if the cached member changes meanwhile.
    const std::string role = AllianceUserData::GetPromotedRole(member.get());
    ShowRoleChangePrompt("!!FACTION_CONFIRM_PROMOTE_TITLE", "!!FACTION_CONFIRM_PROMOTE_DESC", "!!ALLIANCE_PROMOTE",
                         memberName, role, [this, memberId, role](ServerSession& session) {
                             return Multiplayer::Multiplayer::PromoteAllianceMember_V2(session, PlayerAlliance->ID,
                                                                                       memberId, role);
                         });
}

// Needs the permission table itself, not only the ranks, because the table tells which role is the
// lowest.
void AllianceManager::DemoteUser(const std::string& memberId) {
    const std::shared_ptr<AllianceUserData> member = GetAllianceUserData(memberId);
    const std::shared_ptr<AllianceUserData> actor = GetAllianceUserData(LocalPlayerId());
    if (!member || !actor || !FactionPermissionsDataManager::HasInstance()) {
        return;
    }
    auto& table = FactionPermissionsDataManager::Instance();
    const FactionPermissionData* lowest = table.GetData(table.GetLowestRole(), true);
    const int memberRank = AllianceUserData::RoleToRank(member->Role);
    // The member must stand below the player and above the lowest role. If the lowest rank is 5, a
    // player of rank 3 can demote a member of rank 4 but not one of rank 5. A member with an
    // unknown role ranks INT_MAX and is refused.
    if (!lowest || AllianceUserData::RoleToRank(actor->Role) >= memberRank || memberRank >= lowest->FactionRank) {
        return;
    }
    const std::string role = AllianceUserData::GetDemotedRole(member.get());
    ShowRoleChangePrompt("!!FACTION_CONFIRM_DEMOTE_TITLE", "!!FACTION_CONFIRM_DEMOTE_DESC", "!!ALLIANCE_DEMOTE",
                         member->Name, role, [this, memberId, role](ServerSession& session) {
                             return Multiplayer::Multiplayer::DemoteAllianceMember_V2(session, PlayerAlliance->ID,
                                                                                      memberId, role);
                         });
}

// The cached record is needed for the name in the prompt, so a member who is not cached cannot be
// kicked from here.
void AllianceManager::KickUser(const std::string& memberId) {
    const std::shared_ptr<AllianceUserData> member = GetAllianceUserData(memberId);
    if (!member) {
        Engine::Debug::LogError(memberId + " is not found in alliance");
        return;
    }
    OrvCore::SimplePopupController* popups = Popups();
    if (!popups) {
        return;
    }
    using OrvCore::OrvLocalization;
    auto fill = [&](const char* key) { return Replaced(OrvLocalization::Get(key), "<target_user>", member->Name); };
    popups->ShowPrompt(
        fill("!!FACTION_CONFIRM_KICK_TITLE"), fill("!!FACTION_CONFIRM_KICK_DESC"),
        [this, memberId] {
            // Runs when the player confirms, with only the id kept from the earlier call. The
            // screen is blocked until the kick message arrives, and the profile closes whether or
            // not a request was sent.
            if (ServerSession* session = OwnSession()) {
                Execute(Multiplayer::Multiplayer::KickAllianceMember(*session, PlayerAlliance->ID, memberId, nullptr),
                        OrvCore::KQMPMessageType::KICK_ALLIANCE_MEMBER);
            }
            if (closeMemberProfile) {
                closeMemberProfile();
            }
        },
        [] {}, OrvLocalization::Get("!!ALLIANCE_KICK"), OrvLocalization::Get("!!BUTTON_CANCEL"));
}

void AllianceManager::TransferLeadership() {
    const auto& members = PlayerAlliance->MemberIds;
    // Checked again on confirmation, because the member may have left the faction while the prompt
    // was open.
    if (std::find(members.begin(), members.end(), transferNewOwner) != members.end()) {
        if (ServerSession* session = OwnSession()) {
            Execute(Multiplayer::Multiplayer::TransferLeadership(*session, PlayerAlliance->ID, transferNewOwner, nullptr),
                    OrvCore::KQMPMessageType::TRANSFER_LEADERSHIP);
        }
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAllianceDataV2("Assign Rank", std::nullopt);
        }
        return;
    }
    // The error has to wait for the prompt to finish hiding, which takes a routine, and the UI
    // manager runs it. Without that manager no error is shown.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->StartRoutine(TransferErrorWhenHidden(), "TransferError");
    }
}

// Picks the member with the smallest rank number, and among equals the one with more power.
// Members who are not cached cannot be compared, so the first of the others is only a fallback.
// The result is empty when the owner is the sole member.
std::string AllianceManager::ChooseSuccessor() const {
    const std::string owner = PlayerAlliance->Owner;
    std::string chosen;
    int rank = INT_MAX;
    int power = 0;
    std::string firstOther;
    for (const std::string& id : PlayerAlliance->MemberIds) {
        if (id == owner) {
            continue;
        }
        if (firstOther.empty()) {
            firstOther = id;
        }
        const std::shared_ptr<AllianceUserData> member = GetAllianceUserData(id);
        // Take A with rank 3 and power 500, B with rank 2 and power 100, and C with rank 2 and
        // power 900, in that order. A is chosen first, B replaces A by rank, and C replaces B by
        // power. On a full tie the earlier member stays.
        if (member && (member->Rank < rank || (member->Rank == rank && member->PlayerPower > power))) {
            chosen = id;
            rank = member->Rank;
            // Taken over even when it is lower than before, so power is only ever compared within
            // the same rank.
            power = member->PlayerPower;
        }
    }
    return chosen.empty() ? firstOther : chosen;
}

void AllianceManager::LeaveFaction() {
    ServerSession* session = OwnSession();
    if (!session) {
        return;
    }
    const AllianceData& mine = *PlayerAlliance;
    // Only an owner with other members left has to name a successor. An owner who is alone, or a
    // member who is not the owner, sends the plain leave request below.
    if (mine.MemberIds.size() > 1 && mine.Owner == LocalPlayerId()) {
        if (OrvCore::KQMultiplayer::HasInstance()) {
            // Set before the request goes out, so it is already in force when the answer comes.
            OrvCore::KQMultiplayer::Instance()->RankToastDisabled = true;
        }
        Execute(Multiplayer::Multiplayer::LeaderLeaveAlliance(*session, mine.ID, ChooseSuccessor(), nullptr),
                std::nullopt);
        return;
    }
    // Neither leave blocks the screen: the 209 that answers it is handled as it comes.
    Execute(Multiplayer::Multiplayer::LeaveAlliance(*session, mine.ID, nullptr), std::nullopt);
}

// The screen stays blocked until the approval message arrives. The profile closes even when there
// was no session to send with.
void AllianceManager::AcceptJoinRequest(const std::string& memberId) {
    if (ServerSession* session = OwnSession()) {
        Execute(Multiplayer::Multiplayer::ApproveAllianceApplication(*session, PlayerAlliance->ID, memberId, nullptr),
                OrvCore::KQMPMessageType::APPROVE_INVITE_TO_ALLIANCE_SENT);
    }
    if (closeMemberProfile) {
        closeMemberProfile();
    }
}

// Works like AcceptJoinRequest but sends the rejection and waits for its own message.
void AllianceManager::RejectJoinRequest(const std::string& memberId) {
    if (ServerSession* session = OwnSession()) {
        Execute(Multiplayer::Multiplayer::RejectAllianceApplication(*session, PlayerAlliance->ID, memberId, nullptr),
                OrvCore::KQMPMessageType::REJECT_INVITE_TO_ALLIANCE_SENT);
    }
    if (closeMemberProfile) {
        closeMemberProfile();
    }
}

namespace {

// Each instance is fetched only after its presence test, and the screen is not looked up unless
// the front end is showing.
bool FactionHomeShown() {
    return OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InFrontEnd() && UIManager::HasInstance() &&
           UIManager::Instance()->TryGetScreen<FactionHomeController>() != nullptr;
}

void OpenFactionEntry() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickAllianceMenu();
    }
}

// The faction entry opens once nothing else holds the screen: no loading panel, no input lock.
Engine::Routine GoBackWhenFree(std::function<void()> open) {
    // Both conditions are tested anew each frame. If neither holds at the start, the screen opens
    // without waiting a frame. The function to open is taken by value, so it outlives the caller
    // during the wait.
    while ((LoadingAnimPanelController::HasInstance() && LoadingAnimPanelController::Instance()->IsShowing()) ||
           InputLock::IsLocked()) {
        co_await Engine::NextFrame{};
    }
    if (open) {
        open();
    }
}

} // namespace

void AllianceManager::GoBackToAllianceScreen() {
    // A handler set by the host takes the place of the bottom menu entry.
    std::function<void()> open = openFactionMenu ? openFactionMenu : std::function<void()>(OpenFactionEntry);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->StartRoutine(GoBackWhenFree(std::move(open)), "GoBackToAllianceScreen");
    } else {
        // Without the UI manager nothing can run the waiting routine, so the entry opens at once,
        // loading panel or not.
        open();
    }
}

// Acts only while the faction home is showing. A player who left goes straight back to the faction
// entry; a player who was kicked sees a message first and goes back through its callback.
void AllianceManager::ProcessKickedOutMenuTransition(bool kicked) {
    // The host's own test, when set, fully replaces the look at the current screen.
    if (!(factionHomeSetUp ? factionHomeSetUp() : FactionHomeShown())) {
        return;
    }
    if (!kicked) {
        GoBackToAllianceScreen();
        return;
    }
    OrvCore::SimplePopupController* popups = Popups();
    // A popup that is already open is left alone: neither the message nor the change of screen
    // happens then.
    if (!popups || popups->IsActive()) {
        return;
    }
    popups->ShowMessage(OrvCore::OrvLocalization::Get("!!ALLIANCE_KICK_TITLE"),
                        OrvCore::OrvLocalization::Get("!!ALLIANCE_KICK_MESSAGE"), [this] { GoBackToAllianceScreen(); });
    // Reached only after the kick message has been shown, so leaving by choice does not stop a
    // running tutorial here.
    if (TutorialHooks::IsAnyTutorialActive()) {
        TutorialHooks::StopTutorial();
    }
}
