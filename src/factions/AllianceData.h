// A faction's record as the server sends it: its names, owner, members, editable properties,
// standing (level, power, funds) and the member lists its officers keep.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class AllianceData {
public:
    // Reads "syndicate_id", "syndicate_display_name" (else "syndicate_name"), "syndicate_tag" (else
    // the id), the "syndicate_*" properties, "owner_id", "member_count", "member_ids" and the other
    // id lists, and "purchased_colors"; the member records of "user_data" join the faction
    // manager's cache.
    void LoadFromDict(const Engine::Json::Object& record);
    // False for the empty name, a single blank and the name that stands for no faction.
    bool hasRealAllianceName() const;

    std::string ID;
    std::string Name;
    std::string Tag = " ";
    std::string Owner;
    std::string Description;
    std::string Headline;
    std::string Symbol;
    std::string Language;
    std::string Color = "000000";
    std::string RecruitmentStatus = "open";
    std::int64_t TotalInfluence = 0;
    int FactionFeudTrophy = 0;
    float Power = 0;
    float Funds = 0;
    int XP = 0;
    int Level = 0;
    int XPtoNext = 0;
    int MemberCount = 0;
    std::vector<std::string> MemberIds;
    std::vector<std::string> InvitedUserIds;
    std::vector<std::string> PendingJoinUserIds;
    std::vector<std::string> BlockedUserIds;
    std::vector<std::string> AvailableColors;
};
