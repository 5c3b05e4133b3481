// The result of one PVP match as the server reports it: the win streak, fame and rank points with
// their changes, the rank XP and the other rewards.
#pragma once
#include <memory>
#include <vector>

class RewardEntry;

class QFBattleReward {
public:
    int winstreak = 0;
    int winstreakresettime = 0;
    int famepointdelta = 0;
    int famepoint = 0;
    int rankpointdelta = 0;
    int rankpoint = 0;
    int rankpointdeltaopponent = 0;
    int rankpointopponent = 0;
    int xp = 0;
    std::vector<std::shared_ptr<RewardEntry>> otherRewards;
};
