// The fight-card and feud lineups and the feud tokens live in features above the boost
// controller: the game fills these hooks with what the controller reads; unset, or answering
// nothing, those sources give no boosts.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CharacterItem;

namespace LineupBoosts {

// One slot of a lineup's template: how many superstars it takes and the boosts filling it grants.
struct Slot {
    int size = 0;
    std::vector<std::string> bonusIds;
};

// A fight card: its slots in order and the card's superstars, the slots' places one after another.
struct FightCardLineup {
    std::vector<Slot> slots;
    std::vector<std::shared_ptr<CharacterItem>> characters;
};

// The player's feud roster: the feud's slots and the member's lineup per slot.
struct FeudRoster {
    std::vector<Slot> slots;
    std::vector<std::vector<std::shared_ptr<CharacterItem>>> lineups;
};

// The fight card of the league of the quest being played.
inline std::function<std::optional<FightCardLineup>()> currentFightCard;
// The current feud's slots with the player's roster; nothing without a feud or a roster.
inline std::function<std::optional<FeudRoster>()> currentFeudRoster;
// The active feud tokens (boost id -> count) of the player's or the opponent's matchup.
inline std::function<std::optional<std::map<std::string, int>>(bool opponent)> feudTokens;

} // namespace LineupBoosts
