// A faction member's record, or a player found by a search: the member fields as the server's
// member dictionaries carry them, and the class operations that turn a role into its rank number
// and back.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/JsonFwd.h"

class AllianceUserData {
public:
    // One showcased superstar of a member.
    struct FavoriteSS {
        std::string SSID;
        int Talent = 0;
        int StartedRarity = 0;
    };

    // A record with that rank and the role "Recruit"; a record about to be read from a
    // dictionary is made as ("", "", 1, 0, 0, 0, 0).
    AllianceUserData(std::string name, std::string id, int rank, int x, int z, int shard,
                     long long lastOnline);
    // A record with that role and the role's rank number.
    AllianceUserData(std::string name, std::string id, const std::string& role, int x, int z, int shard,
                     long long lastOnline);

    // Fills the record from a server member dictionary, in its key order; a value of the wrong
    // kind raises the record reader's error.
    void LoadFromDict(const Engine::Json::Object& record);

    // The role's rank number from the permission table; the largest 32-bit integer without a row.
    static int RoleToRank(const std::string& role);
    // The first role, in table order, of that rank number; "Recruit" when none has it.
    static std::string RankToRole(int rank);
    // From "role" (its rank follows), else "rank" (a number, whose role follows unless "role" says,
    // or a role name); rank 2 and "Recruit" without either.
    static void LoadRankAndRole(const Engine::Json::Object& record, int& rank, std::string& role);
    // The role one step above or below the member's; empty for no member, "Recruit" without a table.
    static std::string GetPromotedRole(const AllianceUserData* member);
    static std::string GetDemotedRole(const AllianceUserData* member);
    // The display name of the member's role; the recruit text for a role without a row.
    std::string GetRoleName() const;
    // The fixed display names of the five named roles; empty for any other.
    static std::string LoadLocalizedRole(const std::string& role);
    // "Online" while the last sign of life is within one update cycle (and half a minute) of the
    // server's clock, else how long ago it was.
    std::string GetLastOnlineText() const;

    std::string Id;
    std::string Name;
    std::string Role = "Recruit";
    int Rank = 1;
    int X = 0;
    int Z = 0;
    int Shard = 0;
    // Milliseconds since 1970-01-01 UTC; 0 online, negative offline.
    long long LastOnline = 0;
    int PlayerLevel = 0;
    int PlayerPower = 0;
    int StorePurchase = 0;
    int RosterCount = 0;
    // Position in the member list ordered by power, from 1.
    int PlayerRankInFaction = 0;
    // Absent until read; then three slots, each possibly empty.
    std::optional<std::array<std::optional<FavoriteSS>, 3>> FavoriteSSList;
    // The highest campaign quest id per key, in the server's order.
    std::vector<std::pair<std::string, std::string>> PVE_HighestIDS;
    int PVEProgress = 0;
    int PVPFame = 0;
    int PVPHighestNotoriety = 0;
    int PVPNotoriety = 0;
    std::optional<std::string> PVPLeagueID;
    long long FightCardMatchWin = 0;
    long long FightCardTotalPointInLifeTime = 0;
    // The faction the record was read for; set by whoever reads it.
    std::optional<std::string> AllianceID;
};
