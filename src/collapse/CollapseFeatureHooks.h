// collapse/ reaches the match modes above it only through these slots: the team powers act on
// the players of a side in the running team match. Each starts empty, which does what the board
// does without such a match: no players, no source. The composition root fills them on first
// use; every reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <vector>

class AbilityState;
class PlayerState;
namespace Engine {
class GameObject;
}
namespace OrvCore {
class PlayerType;
}

class CollapseFeatureHooks {
public:
    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // The players of a side's team in the running team match, in slot order (empty slots left
    // out); none without such a match.
    static inline std::function<std::vector<PlayerState*>(const OrvCore::PlayerType& side)> teamPlayers;
    // The scene object an ability's effects start from in that match.
    static inline std::function<Engine::GameObject*(const AbilityState* ability)> abilitySource;

private:
    // The game's registrations (src/game/), which name the modes that fill the slots.
    static void Install();
};
