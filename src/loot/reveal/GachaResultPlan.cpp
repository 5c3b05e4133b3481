/*
 * Works out what the results screen shows, without touching the interface: it groups a pull's
 * rewards into tiles, decides what each superstar tile offers, and derives buttons, bar and shard
 * grid from that. GroupResultTiles runs ProcessGachaResultTileData on each superstar group, and
 * the tile can run it again later to catch up with the player's holdings, which are read through
 * ResultFacts. UpdateProgressBar needs the result of UpdateButtonState, so the buttons come first.
 * Tiles hold indexes into the rewards, so the same list in the same order must be passed
 * throughout.
 */
#include "loot/reveal/GachaResultPlan.h"

#include <algorithm>
#include <map>

namespace GachaReveal {

namespace {
bool IsPoster(const RevealReward& r) { return r.Kind == RewardKind::Poster || r.Kind == RewardKind::DuplicatePoster; }

// The superstar group of a poster or a character shard; empty for anything else.
const std::string& TryGetGroupId(const RevealReward& r) {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string none;
    return IsPoster(r) || r.Kind == RewardKind::Shard ? r.GroupId : none;
}

// The shards a reward counts for: a duplicate poster its shards, anything else its amount.
int ShardCount(const RevealReward& r) { return r.Kind == RewardKind::DuplicatePoster ? r.DupeValue : r.Amount; }
} // namespace

// Pass true for initialize on the first run, to count the pull's own shards, and false to
// recompute later. A tile with no rewards, or whose first reward has no group, is left without a
// superstar id, which marks it as other rewards.
void ProcessGachaResultTileData(GachaResultTileData& data, const std::vector<RevealReward>& rewards,
                                const ResultFacts& facts, bool initialize) {
    if (data.RewardEntries.empty()) {
        return;
    }
    data.GroupId = TryGetGroupId(rewards[data.RewardEntries.front()]);
    if (data.GroupId.empty()) {
        return;
    }
    // A new poster first; the rest keep their order.
    std::stable_sort(data.RewardEntries.begin(), data.RewardEntries.end(), [&](std::size_t a, std::size_t b) {
        // A duplicate poster gets no priority: shard, duplicate, new poster becomes new poster,
        // shard, duplicate.
        return rewards[a].Kind == RewardKind::Poster && rewards[b].Kind != RewardKind::Poster;
    });
    const RevealReward& first = rewards[data.RewardEntries.front()];
    data.InventoryShardAmount = facts.Balance(first.CurrencyId);
    data.GachaShardAmount = 0;
    if (initialize) {
        for (auto i : data.RewardEntries) {
            data.GachaShardAmount += ShardCount(rewards[i]);
        }
    }
    // The balance already includes the pull, so the earlier one is found by subtraction: 70 now,
    // with 20 shards and a duplicate worth 10 in the pull, gives 70 - 30 = 40 before.
    data.PreGachaInventoryShardAmount = data.InventoryShardAmount - data.GachaShardAmount;

    if (const SuperstarRow* form = facts.OwnedForm(data.GroupId)) {
        data.WrestlerId = form->Id;
        data.Rarity = form->Rarity;
        // The target starts as the owned form and moves up only if the shards cover the cost and a
        // row for the next rarity exists. At rarity 3 with a cost of 100, a balance of 120 gives
        // Promote and one of 90 gives View.
        const SuperstarRow* target = form;
        if (facts.EvoMaxRarity(data.GroupId, facts.StartedRarity(data.GroupId)) >= data.Rarity) {
            data.ShardCost = form->PromotionShardCost;
            if (data.InventoryShardAmount >= data.ShardCost) {
                if (const SuperstarRow* next = facts.RowAt(data.GroupId, data.Rarity + 1)) {
                    target = next;
                }
            }
        }
        data.PromoteRarity = target->Rarity;
        data.Mode = data.Rarity < data.PromoteRarity ? TileMode::Promote : TileMode::View;
    }
    // Runs after the owned form's block and may replace the mode, id and cost set there.
    if (facts.IsCharacterNew(data.GroupId)) {
        if (first.Kind == RewardKind::Poster) {
            // Activation by poster takes no shards, so the cost is 0 and the bar has no goal to
            // show.
            data.ShardCost = 0;
            data.WrestlerId = first.CharacterId;
            data.Rarity = first.PosterRarity;
            data.Mode = TileMode::PosterActivate;
        } else if (const SuperstarRow* base = facts.RowAt(data.GroupId, facts.BaseRarity(data.GroupId))) {
            data.WrestlerId = base->Id;
            data.ShardCost = base->UnlockShardCost;
            data.InventoryShardAmount += data.ShardCost;
            data.Rarity = base->Rarity;
            if (data.InventoryShardAmount >= data.ShardCost && data.Mode != TileMode::Promote) {
                data.Mode = TileMode::Activate;
            }
            // Checked last, so a poster the player holds wins over activation by shards and over
            // Promote.
            if (facts.OwnsPosterOf(data.WrestlerId)) {
                data.ShardCost = 0;
                data.Mode = TileMode::PosterActivate;
            }
        }
    }
}

// Lower comes first. A tile without a mode ranks with View, at the end.
int GachaResultTileComparer::GetOrder(std::optional<TileMode> mode) {
    if (!mode) {
        return 3;
    }
    switch (*mode) {
    case TileMode::PosterActivate:
        return 0;
    case TileMode::Activate:
        return 1;
    case TileMode::Promote:
        return 2;
    default:
        return 3;
    }
}

std::vector<GachaResultTileData> GroupResultTiles(const std::vector<RevealReward>& rewards, const ResultFacts& facts) {
    // The groups keep the order in which they first appear, and the map only finds a group's
    // place. Rewards A, coin, B, A give A with 0 and 3, B with 2, and 1 among the others.
    std::vector<std::vector<std::size_t>> superstarGroups;
    std::map<std::string, std::size_t> groupAt;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const std::string& group = TryGetGroupId(rewards[i]);
        if (group.empty()) {
            others.push_back(i);
            continue;
        }
        // The size is taken before the new group is added, so it is the very index that group will
        // get.
        auto [it, added] = groupAt.try_emplace(group, superstarGroups.size());
        if (added) {
            superstarGroups.emplace_back();
        }
        superstarGroups[it->second].push_back(i);
    }

    std::vector<GachaResultTileData> superstarTiles;
    std::vector<GachaResultTileData> tiles;
    for (auto& members : superstarGroups) {
        GachaResultTileData data;
        data.RewardEntries = std::move(members);
        ProcessGachaResultTileData(data, rewards, facts, true);
        // A group the player neither owns nor has marked new is shown as other rewards.
        (data.WrestlerId.empty() ? tiles : superstarTiles).push_back(std::move(data));
    }
    // Stable, so tiles with the same mode stay in the order of the pull.
    std::stable_sort(superstarTiles.begin(), superstarTiles.end(), [](const auto& a, const auto& b) {
        return GachaResultTileComparer::GetOrder(a.Mode) < GachaResultTileComparer::GetOrder(b.Mode);
    });

    // Sorting by type and then id brings equal items next to each other before the list is cut
    // into tiles.
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
        if (rewards[a].ItemType != rewards[b].ItemType) {
            return rewards[a].ItemType < rewards[b].ItemType;
        }
        return rewards[a].ItemId < rewards[b].ItemId;
    });
    // Twelve other rewards make tiles of 5, 5 and 2; none make no tile.
    for (std::size_t at = 0; at < others.size(); at += MAX_NONGANTREK_REWARDS) {
        GachaResultTileData data;
        const std::size_t end = std::min(others.size(), at + MAX_NONGANTREK_REWARDS);
        data.RewardEntries.assign(others.begin() + static_cast<std::ptrdiff_t>(at),
                                  others.begin() + static_cast<std::ptrdiff_t>(end));
        tiles.push_back(std::move(data));
    }
    // Groups without a superstar id were put in this list first, so they stand between the
    // superstars and the other rewards.
    superstarTiles.insert(superstarTiles.end(), std::make_move_iterator(tiles.begin()),
                          std::make_move_iterator(tiles.end()));
    return superstarTiles;
}

// A tile without a mode gets no button.
ResultButtons UpdateButtonState(const GachaResultTileData& data, const ResultFacts& facts) {
    ResultButtons b;
    const bool reached = data.InventoryShardAmount >= data.ShardCost;
    if (data.Mode) {
        switch (*data.Mode) {
        case TileMode::Activate:
            b.New = reached;
            b.View = true;
            break;
        case TileMode::Promote:
            b.Promote = reached;
            break;
        case TileMode::PosterActivate:
            // Asks for the poster afresh, so the offer goes once the player no longer holds it.
            b.New = facts.OwnsPosterOf(data.WrestlerId);
            break;
        case TileMode::View:
            b.View = true;
            break;
        }
    }
    b.ActivatePromoteStack = !b.New && b.Promote && facts.IsPromotable(data.WrestlerId);
    return b;
}

ResultBar UpdateProgressBar(const GachaResultTileData& data, const ResultButtons& buttons) {
    ResultBar bar;
    const int now = data.InventoryShardAmount;
    const int pre = data.PreGachaInventoryShardAmount;
    // Without a cost the present balance is the full width: 40 before and 70 now fill about 0.57
    // and 1. A balance of 0 skips the division and keeps the default fills, and the clamp holds a
    // negative earlier balance at 0.
    if (data.ShardCost < 1) {
        bar.ProgbarVal = std::to_string(now);
        if (now >= 1) {
            bar.OldFill = std::clamp(static_cast<float>(pre) / static_cast<float>(now), 0.0f, 1.0f);
            bar.NewFill = 1.0f;
        }
    } else {
        bar.ProgbarVal = std::to_string(now) + " / " + std::to_string(data.ShardCost);
        bar.OldFill = FillFraction(pre, data.ShardCost);
        bar.NewFill = FillFraction(now, data.ShardCost);
    }
    bar.CompleteGlow = now >= data.ShardCost;
    bar.ShardChangeVal = "+" + std::to_string(data.GachaShardAmount);
    bar.PullVal = "x" + std::to_string(data.RewardEntries.size());
    // Once an offer is open the bar is simply full, whatever the fractions were; the text still
    // gives the real figures.
    if (buttons.Promote || buttons.New) {
        bar.OldFill = 0.0f;
        bar.NewFill = 1.0f;
    }
    return bar;
}

std::vector<ShardGridTile> ShardsGridTiles(const GachaResultTileData& data, const std::vector<RevealReward>& rewards) {
    std::vector<ShardGridTile> tiles;
    const std::size_t count = data.RewardEntries.size();
    if (count == 0) {
        return tiles;
    }
    std::size_t begin = 0;
    std::size_t end = std::min<std::size_t>(count, 5);
    // A new poster at the front has its own place on the tile, so the grid starts after it.
    if (rewards[data.RewardEntries.front()].Kind == RewardKind::Poster) {
        // Three tiles at most beside the poster.
        begin = 1;
        end = std::min<std::size_t>(count, 4);
    }
    for (std::size_t i = begin; i < end; ++i) {
        const RevealReward& r = rewards[data.RewardEntries[i]];
        // A poster that reaches the grid is shown as the shards it is worth.
        tiles.push_back({IsPoster(r) ? r.CurrencyId : r.ItemId, IsPoster(r) ? r.DupeValue : r.Amount, 0});
    }
    // Rewards that don't fit are folded into the last cell. Seven shard rewards of 10 give five
    // cells, the fifth counting 10 + 20 = 30 with an ExtraAmount of 2.
    if (end < count && !tiles.empty()) {
        ShardGridTile& last = tiles.back();
        for (std::size_t i = end; i < count; ++i) {
            last.Count += ShardCount(rewards[data.RewardEntries[i]]);
        }
        last.ExtraAmount = static_cast<int>(count - end);
    }
    return tiles;
}

std::string ResultTitle(const std::string& localisedName, const std::string& localisedGeneric) {
    // A single space counts as no name; longer blanks would be shown as they are.
    return localisedName.empty() || localisedName == " " ? localisedGeneric : localisedName;
}

} // namespace GachaReveal
