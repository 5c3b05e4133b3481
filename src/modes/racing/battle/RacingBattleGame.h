// The battle-game answers for a two-racer race: one racer per side, the user's and the
// opponent's. The race controller does not register it; it is there for a race that takes part
// in the battle scene registry.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "modes/racing/battle/RacingPlayerState.h"

class RacingBattleGame : public IBattleGame {
public:
    enum class GameState {
        Idle = 0,
        Loading = 1,
        RaceCountdown = 2,
        Racing = 3,
        PlayerFinished = 4,
        RaceFinished = 5
    };

    // By side: 0 the user, 1 the opponent; empty until InitializeRacers.
    std::array<std::unique_ptr<RacingPlayerState>, 2> Racers;
    GameState gameState = GameState::Loading;

    // Side 0 from the match context's player characters; side 1 from its opponent characters in
    // PVP and faction-feud matches, else from the current wave. Each side's first character, as a
    // racer (none when it is another kind or the list is empty).
    void InitializeRacers();

    int TeamCount() const override { return int(Racers.size()); }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return gameState == GameState::RaceFinished; }
    // A race has no abilities in use: asking is a programming error.
    AbilityState* usingAbilityState() const override;
    int GetTeamSize(int) const override { return 1; }
    bool TeamExists(int teamIndex) const override { return teamIndex >= 0 && teamIndex < TeamCount(); }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override;
    PlayerState* GetTeammate(int teamIndex, int) const override { return RacerOf(teamIndex); }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int teamIndex) const override {
        return GetTeamPlayers(teamIndex);
    }
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override;
    PlayerState* GetTeamTarget(int attackerTeam) const override { return RacerOf(1 - attackerTeam); }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override {
        return gameState == GameState::RaceCountdown || gameState == GameState::Racing;
    }
    // Also refused while the tutorial pauses the battle or holds the player's input.
    bool OKToAcceptInputForMove() const override;
    // A race takes no ability input: asking is a programming error.
    bool OKToAcceptInputForAbility() const override;

private:
    // The racer of that side; none for a side outside the race or not filled.
    RacingPlayerState* RacerOf(int teamIndex) const;
};
