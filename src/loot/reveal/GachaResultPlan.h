// What the results screen of a pull shows, worked out from plain facts: the rewards grouped into
// tiles (one per superstar, the rest in tiles of five), each superstar tile's shards, cost and
// offer, its bar, its buttons and its grid of shard tiles. The screen fills its templates from
// these; tested without the screen or the tables.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "loot/reveal/ActivatePromoteMode.h"
#include "loot/reveal/GachaRevealPlan.h"

namespace GachaReveal {

using TileMode = ActivatePromoteMode;

// What the results ask beyond the reveal's facts.
class ResultFacts : public RevealFacts {
public:
    // The player's character of the group: the rarity it started at; 0 when none.
    virtual int StartedRarity(const std::string& groupId) const = 0;
    // The highest rarity the group's row at a rarity evolves to; 0 without a row.
    virtual int EvoMaxRarity(const std::string& groupId, int rarity) const = 0;
    // Whether the player holds a poster of that character row.
    virtual bool OwnsPosterOf(const std::string& characterId) const = 0;
    // Whether that character row can be promoted.
    virtual bool IsPromotable(const std::string& characterId) const = 0;
};

struct GachaResultTileData {
    // Indexes into the screen's rewards, in the tile's order.
    std::vector<std::size_t> RewardEntries;
    std::string WrestlerId;
    std::string GroupId;
    int InventoryShardAmount = 0;
    int GachaShardAmount = 0;
    int PreGachaInventoryShardAmount = 0;
    int Rarity = 0;
    int PromoteRarity = 0;
    int ShardCost = 0;
    std::optional<TileMode> Mode;
};

// Fills a superstar tile's figures; without initialize the pull's gain counts as 0 (a refresh).
void ProcessGachaResultTileData(GachaResultTileData& data, const std::vector<RevealReward>& rewards,
                                const ResultFacts& facts, bool initialize);

namespace GachaResultTileComparer {
// PosterActivate first, then Activate, Promote, and View or none last.
int GetOrder(std::optional<TileMode> mode);
} // namespace GachaResultTileComparer

inline constexpr int MAX_NONGANTREK_REWARDS = 5;

// The tiles in display order: superstar tiles by offer, then the other rewards sorted by item
// type and id in tiles of five.
std::vector<GachaResultTileData> GroupResultTiles(const std::vector<RevealReward>& rewards, const ResultFacts& facts);

// The bar of a superstar tile: its label and the widths of the old and new fills as fractions of
// the track.
struct ResultBar {
    std::string ProgbarVal;
    float OldFill = 0.0f;
    float NewFill = 0.0f;
    bool CompleteGlow = false;
    std::string ShardChangeVal;
    std::string PullVal;
};

struct ResultButtons {
    bool Promote = false;
    bool New = false;
    bool View = false;
    bool ActivatePromoteStack = false;
    bool Holder() const { return Promote || New || View; }
};

ResultButtons UpdateButtonState(const GachaResultTileData& data, const ResultFacts& facts);
// The bar as the buttons leave it: an offer to promote or activate draws it full.
ResultBar UpdateProgressBar(const GachaResultTileData& data, const ResultButtons& buttons);

// One tile of a superstar tile's shard grid: the item, the count below it and, on the last tile
// when more rewards than tiles came, how many rewards it also stands for.
struct ShardGridTile {
    std::string ItemId;
    int Count = 0;
    int ExtraAmount = 0;
};
std::vector<ShardGridTile> ShardsGridTiles(const GachaResultTileData& data, const std::vector<RevealReward>& rewards);

// The screen's title: the event's localised name, or the localised generic title when that name
// reads empty or as a single blank (a name key can be there and still translate to nothing).
std::string ResultTitle(const std::string& localisedName, const std::string& localisedGeneric);

} // namespace GachaReveal
