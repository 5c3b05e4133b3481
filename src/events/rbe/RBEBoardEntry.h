// The base of milestone rungs and leaderboard brackets: the rewards of one reward cell.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "events/rbe/RBEEnums.h"

class RewardEntry;

class RBEBoardEntry {
public:
    virtual ~RBEBoardEntry() = default;

    // A cell of "<item id>:<amount>" items separated by ","; a bare id counts one, an amount that
    // is no whole number 0. Items that name nothing the game can grant are skipped.
    static std::vector<std::shared_ptr<RewardEntry>> ParseRewardCell(std::string_view cell);
    // One "<item id>[:<amount>]" reward, read the same way; null when it names nothing to grant.
    static std::shared_ptr<RewardEntry> ParseReward(std::string_view text);

    std::vector<std::shared_ptr<RewardEntry>> RewardEntries;
    RBEBoardType BoardType = RBEBoardType::Milestone;
};
