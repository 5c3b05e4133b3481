// What battle code reaches of the running match and of its board. Every match driver implements
// IBattleGame; a mode with a match-3 board implements IPuzzleGame for it, and one that keeps a
// score, a momentum or a move limit implements the interface for each.
#pragma once
#include <string>
#include <vector>

#include "battle/model/PlayerType.h"

class AbilityState;
class PlayerState;
class StatusEffectOwner;

class IBattleGame {
public:
    virtual ~IBattleGame() = default;

    virtual int TeamCount() const = 0;
    // The side whose turn it is.
    virtual const OrvCore::PlayerType& CurrentTeam() const = 0;
    virtual bool isMatchOver() const = 0;
    // The ability being used, if any.
    virtual AbilityState* usingAbilityState() const = 0;
    virtual int GetTeamSize(int teamIndex) const = 0;
    virtual bool TeamExists(int teamIndex) const = 0;
    virtual std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const = 0;
    virtual PlayerState* GetTeammate(int teamIndex, int teammateIndex) const = 0;
    virtual int GetTeammateIndex(const PlayerState* player) const = 0;
    // The players of the team that are in play.
    virtual std::vector<PlayerState*> GetActivePlayers(int teamIndex) const = 0;
    virtual PlayerState* GetCurrentTarget(const PlayerState* attacker) const = 0;
    virtual PlayerState* GetTeamTarget(int attackerTeam) const = 0;
    virtual bool OKToPause() const = 0;
    virtual bool OKToAcceptInputForMoveSimple() const = 0;
    virtual bool OKToAcceptInputForMove() const = 0;
    virtual bool OKToAcceptInputForAbility() const = 0;
    // The status effects a whole team carries (timed stat changes); none for a match without them.
    virtual StatusEffectOwner* GetTeamStatusEffects(int) const { return nullptr; }
};

class IPuzzleGame {
public:
    virtual ~IPuzzleGame() = default;

    virtual bool IsReady() const = 0;
    virtual void OnBeginTurn() = 0;
    virtual void BeginPuzzleGameplay(bool allowShuffle) = 0;
    virtual void StopPuzzleGameplay() = 0;
    virtual bool IsInPuzzleGameplay() const = 0;
    virtual bool IsPuzzleStateInvalidMove() const = 0;
    virtual void UpdateUserActiveTurnColor(bool active) = 0;
};

// A match that keeps a score per side.
class IScoringGame {
public:
    virtual ~IScoringGame() = default;

    virtual int GetScore(const OrvCore::PlayerType& side) const = 0;
    virtual void SetScore(const OrvCore::PlayerType& side, int amount) = 0;
    virtual void AddScore(const OrvCore::PlayerType& side, int amount) = 0;
};

// A match with a momentum seen from the user's side.
class IMomentumGame {
public:
    virtual ~IMomentumGame() = default;

    virtual float GetMomentum() const = 0;
    virtual void SetMomentum(float momentum) = 0;
    virtual void AddMomentum(float amount) = 0;
};

// A match whose turn allows a number of moves.
class IMoveLimitGame {
public:
    virtual ~IMoveLimitGame() = default;

    virtual int GetMoveLimit() const = 0;
    // Never below 0; animate shows the change on the move counter.
    virtual void SetMoveLimit(int limit, bool animate = false) = 0;
    virtual void AddMoveLimit(int delta) = 0;
};

// A match that lets a character join the user's team or leave it while it runs (story tags ask
// for this). No match mode of this game offers it yet.
class ICharacterJoinLeaveGame {
public:
    virtual ~ICharacterJoinLeaveGame() = default;

    // id: a quest loadout id of the current difficulty, or a character row id.
    virtual void CharacterJoin(const std::string& id) = 0;
    virtual void CharacterLeave(const std::string& id) = 0;
};

// Operations over any match.
class IBattleGameExtensions {
public:
    // The players of every team, team by team (the team count is read again after each team).
    static std::vector<PlayerState*> GetAllPlayers(const IBattleGame& game) {
        std::vector<PlayerState*> all;
        for (int t = 0; t < game.TeamCount(); ++t) {
            for (PlayerState* player : game.GetTeamPlayers(t)) {
                all.push_back(player);
            }
        }
        return all;
    }
    static std::vector<PlayerState*> GetUserPlayers(const IBattleGame& game) {
        return game.GetTeamPlayers(0);
    }
    static std::vector<PlayerState*> GetOpponentPlayers(const IBattleGame& game) {
        return game.GetTeamPlayers(1);
    }
    // The fighters that can act: for a single-target ability its owner alone; otherwise the
    // team's active fighters that are present, not eliminated, not skipping turns, and able to
    // take an active turn or owning the ability.
    static std::vector<PlayerState*> GetActiveAttackers(const IBattleGame& game, int teamIndex,
                                                        const AbilityState* abilityState);
    // The target of the ability's owner, or without an owner the target of the owner's side.
    static PlayerState* GetCurrentTarget(const IBattleGame& game, const AbilityState& ability);
    // The fighters an ability acts on: aimed at the enemy, the other side's active fighters for a
    // team effect, else the current target; aimed at its own side, that side's active fighters
    // for a team effect, else the owner.
    static std::vector<PlayerState*> GetCurrentTargets(const IBattleGame& game, const AbilityState& abilityState,
                                                       bool targetEnemy);
};
