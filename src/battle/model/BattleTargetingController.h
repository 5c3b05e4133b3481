// Who an attack may be aimed at: a taunting fighter draws every attack of its side, a stealthed one
// hides unless the whole side is stealthed. Reads the sides of the running match.
#pragma once
#include <vector>

class IBattleGame;
class PlayerState;

class BattleTargetingController {
public:
    enum class TargetAttemptResponse {
        allowed = 0,
        cannot_target_dead = 1,
        must_target_taunt = 2,
        cannot_target_stealth = 3,
        unexpected_error = 4,
    };

    // The fighters of the side that may be targeted, in team order, leaving out excludeCharacter
    // and the eliminated; empty without a running match.
    static std::vector<PlayerState*> GetTargetableCharacters(int side, const PlayerState* excludeCharacter);
    static TargetAttemptResponse CanTargetCharacter(const PlayerState* target);

    // The same over a given match (the forms above use the registered one).
    static std::vector<PlayerState*> GetTargetableCharacters(const IBattleGame& game, int side,
                                                             const PlayerState* excludeCharacter);
    static TargetAttemptResponse CanTargetCharacter(const IBattleGame& game, const PlayerState* target);
};
