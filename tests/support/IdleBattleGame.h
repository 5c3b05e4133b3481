// A match that only stands in for one: two teams of no players, always the user's turn, input
// always taken, never over. Tests override what they look at.
#pragma once
#include <vector>

#include "battle/model/IBattleGame.h"

namespace Testing {

class IdleBattleGame : public IBattleGame {
public:
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {}; }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

} // namespace Testing
