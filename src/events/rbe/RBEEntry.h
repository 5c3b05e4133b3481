// One row of a rules-based event leaderboard; the player's progress record in an event builds on
// it. The faction fields are read by leaderboards only.
#pragma once
#include <string>

struct RBEEntry {
    virtual ~RBEEntry() = default;

    std::string UserName;
    std::string UserId;
    int Rank = 0;
    int Score = 0;
    std::string AllianceName;
    std::string AllianceID;
    std::string AllianceSymbol;
    int AllianceMembers = 0;
    int AllianceLevel = 0;
    int AllianceMaxCount = 0;
};
