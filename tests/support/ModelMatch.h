// An in-process turn-based match on the battle model, for tests: two sides of fighters built from
// characters, their meters filled each turn from the match's seeded stream, abilities chosen by
// the computer priority and carried out by a few small trigger scripts, status effects counted
// down at the turn changes. Every step is written to a log, so one seed plays one match.
//
// The scripts (registered by RegisterScripts under the class names of the fixture trigger rows):
//   ModelStrike   damage to the target
//   ModelBleed    damage, then the target bleeds val1 a turn for val2 turns
//   ModelTaunt    the user taunts for val1 turns (chance val2)
//   ModelStealth  the user hides for val1 turns
//   ModelShield   the user is immune for val1 turns
//   ModelFocus    the user's ability damage rises by val1 percent for val2 turns
// A script whose row gives an effect a negative duration or a chance above 100 reports the row and
// applies nothing but its damage.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "engine/util/Random.h"

class CharacterItem;

namespace Testing {

class ModelMatch : public IBattleGame {
public:
    // Registers itself in the battle scene's registry (an engine test world must exist).
    explicit ModelMatch(int seed);
    ~ModelMatch() override;

    static void RegisterScripts();
    static void UnregisterScripts();
    // The match the scripts act in: the registered one.
    static ModelMatch* Current();

    // A fighter of the side (0 the user, 1 the opponent), initialised at once.
    PlayerState& AddFighter(int side, std::shared_ptr<CharacterItem> character);
    PlayerState& Fighter(int side, int index) { return *teams_[side][std::size_t(index)]; }

    // One side's turn: its health effects act, its meters fill and its cooldowns run, each of its
    // fighters that may act uses the ability the priority picks (or a plain hit), then every
    // fighter's countdowns run for that turn.
    void PlayTurn();
    // Turns until a side is out or maxTurns have been played; the winner's side, -1 for none.
    int Play(int maxTurns);
    // The side whose fighters are all out, or -1.
    int LosingSide() const;

    // A hit: HP down by the damage, the attacker's total up, the target out at 0.
    void Hit(PlayerState& attacker, PlayerState& target, int damage, const std::string& what);

    std::vector<std::string> log;
    int turnNumber = 0;

    // ---- IBattleGame ------------------------------------------------------------------------
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return *turn_; }
    bool isMatchOver() const override { return LosingSide() >= 0; }
    AbilityState* usingAbilityState() const override { return using_; }
    int GetTeamSize(int teamIndex) const override;
    bool TeamExists(int teamIndex) const override { return teamIndex == 0 || teamIndex == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override;
    PlayerState* GetTeammate(int teamIndex, int teammateIndex) const override;
    int GetTeammateIndex(const PlayerState* player) const override;
    // The fighters not out.
    std::vector<PlayerState*> GetActivePlayers(int teamIndex) const override;
    // The attacker's target while it may still be targeted, else the first the other side offers.
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override;
    PlayerState* GetTeamTarget(int attackerTeam) const override;
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }

    Engine::RandomStream& Rules() { return rules_; }

private:
    std::string Name(const PlayerState& fighter) const;
    void Act(PlayerState& fighter);

    Engine::RandomStream rules_;
    std::vector<std::unique_ptr<PlayerState>> teams_[2];
    const OrvCore::PlayerType* turn_ = &OrvCore::PlayerType::User();
    AbilityState* using_ = nullptr;
};

} // namespace Testing
