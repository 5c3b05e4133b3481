// A match of two fighters, one a side, each the other's target; the user side moves.
#pragma once
#include <vector>

#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"

namespace Testing {

// Answers the game's questions with constants, so code that needs a match can run on two bare
// fighters. Nothing advances here: the turn stays with the user side and the match is never over.
class TwoFighters : public IBattleGame {
public:
    // The user side's fighter, team 0. Both pointers are borrowed: the test sets them before use
    // and keeps the fighters alive.
    PlayerState* a = nullptr;
    // The fighter of team 1; the lookups by team give it for any number other than 0.
    PlayerState* b = nullptr;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 1; }
    bool TeamExists(int t) const override { return t < 2; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override { return {t == 0 ? a : b}; }
    PlayerState* GetTeammate(int t, int) const override { return t == 0 ? a : b; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int t) const override { return GetTeamPlayers(t); }
    // Anyone who is not a, b included, targets a.
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override { return attacker == a ? b : a; }
    PlayerState* GetTeamTarget(int t) const override { return t == 0 ? b : a; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

} // namespace Testing
