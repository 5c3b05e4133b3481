// The boosts of the player's faction trophy come from the faction and the feud tables, which sit
// above the boost controller: the game fills this hook; unset, a player has no trophy boosts.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace TrophyBoosts {

// The boost ids the trophy of the player's faction names, in its order; empty without a faction,
// a trophy or a trophy row.
inline std::function<std::vector<std::string>()> playerTrophyBoostIds;

} // namespace TrophyBoosts
