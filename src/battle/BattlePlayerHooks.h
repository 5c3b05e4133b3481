// The match context the player's state holds (team slots, match mode), which the battle rules and
// the boosts read. The session above them holds it; the slot starts empty and then there is no
// context, as before the player's state exists. The composition root fills it on first use: read
// it only through MatchState, which installs it first.
#pragma once
#include <functional>

class GameStateData;
class IBattleGame;

class BattlePlayerHooks {
public:
    static inline std::function<GameStateData*()> matchState;
    // Told the running match when the battle scene's registry takes it, and null when the
    // registry goes with its scene: the boost controller, above this layer, keeps it.
    static inline std::function<void(IBattleGame*)> battleGameChanged;

    // The player's match context; none without a player.
    static GameStateData* MatchState();

    // Hands the match to battleGameChanged, when it is filled.
    static void BattleGameChanged(IBattleGame* game);

    // Lets the composition root fill the slot, once per run; later calls do nothing.
    static void EnsureInstalled();

private:
    // The game's filling (src/game/), which names the session.
    static void Install();
};
