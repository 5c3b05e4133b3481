// A faction's record as the server sends it: its names, owner, members, editable properties,
// standing (level, experience, power, funds), the logos it bought and the member lists its officers
// keep. The colour row of the faction colours lives here too.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class ChatEntryInfo;

class AllianceData {
public:
    static constexpr const char* FACTION_TYPE_ID_OPEN = "open";
    static constexpr const char* FACTION_TYPE_ID_CLOSED = "closed";
    static constexpr const char* FACTION_TYPE_ID_REQUEST = "request_only";
    // The id of a record not read from the server: an empty 128-bit identifier.
    static constexpr const char* EMPTY_ID = "00000000-0000-0000-0000-000000000000";

    // The empty record, standing for no faction.
    AllianceData() : AllianceData("", " ", 0) {}
    AllianceData(std::string name, std::string tag, int memberCount);

    // Reads "syndicate_id", "syndicate_display_name" (else "syndicate_name"), "syndicate_tag" (else
    // the id), the "syndicate_*" properties, "owner_id", the counts, the id lists, "purchased_colors"
    // (with the free colours of the manager's colour rows), the level and experience (the experience
    // to the next level from the perk table) and "logos"; the member records of "user_data" join the
    // faction manager's cache.
    void LoadFromDict(const Engine::Json::Object& record);
    // A copy of every field the screens and the analytics read; the chat entries start empty.
    AllianceData Clone() const;
    // False for the empty name, a single blank and the name that stands for no faction.
    bool hasRealAllianceName() const;
    static bool isRealAllianceName(const std::string& name);
    // Bought by the faction, or unlocked and free in the logo table.
    bool IsLogoAvailable(const std::string& filename) const;
    void AddLogoAsPurchased(const std::string& filename);

    std::string ID = EMPTY_ID;
    std::string Name;
    std::string Tag = " ";
    std::string Owner;
    std::string Description;
    std::string Headline;
    std::string Symbol;
    std::string Language;
    std::string Color = "000000";
    std::string RecruitmentStatus = FACTION_TYPE_ID_OPEN;
    std::int64_t TotalInfluence = 0;
    std::int64_t TotalPower = 0;
    // The id of a feud trophy row; empty without one.
    std::string FactionFeudTrophy;
    float Power = 0;
    float Funds = 0;
    int XP = 0;
    int Level = 0;
    int XPtoNext = 0;
    int MemberCount = 0;
    int MaxMemberCount = 0;
    int AttacksWon = 0;
    int AttacksLost = 0;
    std::vector<std::string> MemberIds;
    std::vector<std::string> InvitedUserIds;
    std::vector<std::string> PendingJoinUserIds;
    std::vector<std::string> BlockedUserIds;
    std::vector<std::string> AvailableColors;
    // The file names of the logos the faction bought; absent until the server lists them.
    std::optional<std::vector<std::string>> logos;
    // The faction's comment lines kept on this device; a copy starts without them.
    std::vector<std::shared_ptr<ChatEntryInfo>> CommentEntries;
};

// One faction colour.
class AllianceColorData {
public:
    void LoadFromDict(const Engine::Json::Object& row);

    std::string colorHex = "000000";
    std::string colorName = "Black";
    int colorCost = 0;
};
