// What the boosts read of the player's state (the boosts the player holds) and the fillings of the
// boosts' own hooks (the faction trophy, the fight card and feud lineups, in TrophyBoosts and
// LineupBoosts), which all sit above the crew. The slots start empty and then the player holds no
// boosts. The composition root fills them on first use: read the held boosts through ActiveBoosts
// and the boosts' own hooks only after EnsureBoostSources.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gear/boosts/MatchMode.h"

namespace Engine {
class Sprite;
} // namespace Engine
class BoostItem;
class CharacterItem;

class CrewPlayerHooks {
public:
    static inline std::function<std::vector<BoostItem>*()> activeBoosts;
    // Fills the boosts' own hooks, once per run.
    static inline std::function<void()> installBoostSources;
    // The sprite of a character's tier, as the tier labels pick it.
    static inline std::function<std::shared_ptr<Engine::Sprite>(const CharacterItem&)> tierSprite;
    // The mode of the match the pre-match screens are setting up (the teams' pre-match rule).
    static inline std::function<MatchMode()> preMatchGameMode;

    // The tier sprite of the character; none before the game fills the slot.
    static std::shared_ptr<Engine::Sprite> TierSprite(const CharacterItem& character);

    // The mode of the match being set up; PVE before the game fills the slot, as with no
    // pre-match screen open.
    static MatchMode PreMatchGameMode();

    // The boosts the player holds, to read or to add to; none before the player section has
    // loaded.
    static std::vector<BoostItem>* ActiveBoosts();

    // Makes sure TrophyBoosts and LineupBoosts are filled before they are read.
    static void EnsureBoostSources();

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

private:
    // The game's filling (src/game/), which names the session and the features.
    static void Install();
};
