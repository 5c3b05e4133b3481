// What the loot-box screens read from an event's rewards: the list itself, the star and tier
// ranges of the racers it can give, and the bonus items of the player's detail record.
#pragma once
#include <memory>
#include <string>
#include <vector>

class GachaEventData;
class InventoryItem;
class RewardEntry;

namespace GachaRewards {

using Rewards = std::vector<std::shared_ptr<RewardEntry>>;

// Every reward the event's weight table can give, pools expanded; none without a table.
const Rewards& PossibleRewards(const GachaEventData* event);

struct Ranges {
    int minStar = -1;
    int maxStar = 0;
    int minTier = -1;
    int maxTier = 0;
};
// Over the posters that recruit a racer and the shards of a racer group: the lowest and highest
// stars and tiers; -1 and 0 when there are none.
Ranges StarAndTierRanges(const Rewards& rewards);

// The name a player reads for an item: a poster by the racer it recruits.
std::string ItemName(const InventoryItem* item);

// A bonus item "<item id>:<amount>": false for a text without a colon or naming no item; an amount
// that is not a number counts as 0.
bool ParseBonusItem(const std::string& text, RewardEntry& out);

} // namespace GachaRewards
