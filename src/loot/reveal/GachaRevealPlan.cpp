/*
 * Works out what a pull's reveal shows, without touching the scene. ShardReSort gives the order,
 * InitCurrencyCounters winds the balances back to before the pull, and PrepGachaRevealSequence
 * replays the rewards over those counters to get each bar's start and end. The counters are
 * changed as the plan is built, so a second plan needs freshly initialised ones. SmallTray is
 * separate: it moves reward indexes through a ring of slots and knows nothing of the rewards
 * themselves.
 */
#include "loot/reveal/GachaRevealPlan.h"

#include <algorithm>

namespace GachaReveal {

namespace {
bool IsPoster(const RevealReward& r) { return r.Kind == RewardKind::Poster || r.Kind == RewardKind::DuplicatePoster; }
bool IsCharacterReward(const RevealReward& r) { return IsPoster(r) || r.Kind == RewardKind::Shard; }

// How far the reward moves its currency's counter. A first-time poster falls to the default and
// gives 0, so its bar stands still.
int AwardedValue(const RevealReward& r) {
    switch (r.Kind) {
    case RewardKind::DuplicatePoster:
        return r.DupeValue;
    case RewardKind::Shard:
        return r.Amount;
    default:
        return 0;
    }
}

// Subtracts from a counter, creating it with the balance now before its first change.
void Subtract(std::map<std::string, int>& counters, const std::string& currencyId, int amount, const RevealFacts& facts) {
    if (currencyId.empty()) {
        return;
    }
    // The balance is read only on a currency's first reward; later ones subtract from the running
    // figure. With 120 now and shard rewards of 30 and 20, the counter goes 120, 90, 70, and the
    // plan later climbs from 70 back to 120.
    auto it = counters.find(currencyId);
    if (it == counters.end()) {
        it = counters.emplace(currencyId, facts.Balance(currencyId)).first;
    }
    it->second -= amount;
}
} // namespace

// Group ids A, (item), B, A give the groups {0, 3}, {1}, {2} and so the order 0, 3, 1, 2.
std::vector<std::size_t> ShardReSort(const std::vector<RevealReward>& rewards) {
    // Anything but a poster or a shard is a group of its own; it is kept apart from the superstar
    // groups by place, not by a made-up key, so no item id can fall into a superstar's group.
    std::vector<std::vector<std::size_t>> groups;
    std::map<std::string, std::size_t> groupOf;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (!IsCharacterReward(rewards[i])) {
            groups.push_back({i});
            continue;
        }
        // Dropping these makes the result shorter than the input, so its size can't stand in for
        // the reward count.
        if (rewards[i].GroupId.empty()) {
            continue;
        }
        // The size taken here is the index of the group appended just below, so the two steps must
        // stay together.
        auto [it, added] = groupOf.try_emplace(rewards[i].GroupId, groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[it->second].push_back(i);
    }
    std::vector<std::size_t> order;
    for (const auto& members : groups) {
        order.insert(order.end(), members.begin(), members.end());
    }
    return order;
}

std::map<std::string, int> InitCurrencyCounters(const std::vector<RevealReward>& rewards, const RevealFacts& facts) {
    std::map<std::string, int> counters;
    for (const auto& r : rewards) {
        if (!r.ConvertedCurrencyId.empty()) {
            if (r.Kind == RewardKind::Skin) {
                Subtract(counters, r.ConvertedCurrencyId, r.ConvertedAmount, facts);
            }
        } else if (r.Kind == RewardKind::DuplicatePoster) {
            Subtract(counters, r.CurrencyId, r.DupeValue, facts);
        } else if (r.Kind == RewardKind::Shard) {
            Subtract(counters, r.CurrencyId, r.Amount, facts);
        }
    }
    return counters;
}

float FillFraction(int shards, int cost) {
    // Returns before the division, which a zero cost would turn into infinity or NaN.
    if (cost <= 0) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(shards) / static_cast<float>(cost), 0.0f, 1.0f);
}

// One shard among other rewards is enough; an empty list gives false.
bool IsShardOnlyGacha(const std::vector<RevealReward>& rewards) {
    return std::any_of(rewards.begin(), rewards.end(), [](const RevealReward& r) { return r.Kind == RewardKind::Shard; });
}

// Expects the rewards already regrouped: a new superstar is noticed only by comparing with the
// previous character reward, so a split group would be introduced twice.
std::vector<GachaRevealItem> PrepGachaRevealSequence(const std::vector<RevealReward>& rewards,
                                                    std::map<std::string, int>& currencyCounters,
                                                    const RevealFacts& facts) {
    using Style = GachaRevealItem::GacahRevealAnimStyle;
    std::vector<GachaRevealItem> plan;
    std::string previousGroup;
    bool activatableShown = false;
    bool promotableShown = false;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const RevealReward& r = rewards[i];
        GachaRevealItem item;
        item.rewardIndex = i;
        item.isSinglePull = rewards.size() == 1;
        item.isBlueprint = IsPoster(r);
        item.isDuplicateBlueprint = r.Kind == RewardKind::DuplicatePoster;
        item.isShard = r.Kind == RewardKind::Shard;
        item.isSkin = r.Kind == RewardKind::Skin;
        item.isItem = r.Kind == RewardKind::Item;
        item.awardedCurrency = r.CurrencyId;
        item.awarddedValue = AwardedValue(r);

        // Uses find so that a currency without a counter adds no entry; its start and end values
        // stay 0.
        if (auto counter = currencyCounters.find(item.awardedCurrency); counter != currencyCounters.end()) {
            item.startingCounterValue = counter->second;
            item.endingCounterValue = counter->second + item.awarddedValue;
            counter->second = item.endingCounterValue;
        }

        // Leaves before previousGroup is touched, so an item between two superstars doesn't count
        // as a change of group.
        if (!IsCharacterReward(r)) {
            item.hideCurrentCharacterDisplay = true;
            item.animStyle = Style::NonCharacterItem;
            plan.push_back(std::move(item));
            continue;
        }

        const std::string& group = r.GroupId;
        const int baseRarity = facts.BaseRarity(group);
        const SuperstarRow* row = facts.RowAt(group, baseRarity);
        // A poster can exist only above the base rarity: with base 1 and a rarity 3 poster, the
        // row at 3 is tried. Shards have no such second try.
        if (!row && IsPoster(r)) {
            row = facts.RowAt(group, std::max(baseRarity, r.PosterRarity));
        }

        const SuperstarRow* form = row && !facts.IsCharacterNew(group) ? facts.OwnedForm(group) : nullptr;
        int cost = 0;
        int rarity = 0;
        if (form) {
            item.isActivated = true;
            item.currentWrestlerData = form->Id;
            cost = form->PromotionShardCost;
            rarity = form->Rarity;
        } else {
            // A group the player neither owns nor has marked new is shown as not yet activated.
            item.currentWrestlerData = row ? row->Id : std::string();
            cost = row ? row->UnlockShardCost : 0;
        }
        const int activationCost = cost;

        // Must come before the loop below raises the cost, as the bar measures the nearest step
        // only. From 40 to 130 shards at cost 50 it runs from 0.8 to 1.0 and fillsUp is set; a bar
        // already full at the start never sets it.
        item.startingFillPercent = FillFraction(item.startingCounterValue, cost);
        item.endingFillPercent = FillFraction(item.endingCounterValue, cost);
        item.fillsUp = item.endingFillPercent >= 1.0f && item.startingFillPercent < 1.0f;

        if (item.isActivated && cost < item.endingCounterValue) {
            // Adds up the promotions the shards can pay for in a row, stopping at the first
            // missing rarity. With cost 50, next costs 100 and 150, and 180 shards, the sum 150 is
            // accepted, 300 is not, and the total stays 150.
            for (int next = rarity + 1;; ++next) {
                const SuperstarRow* higher = facts.RowAt(group, next);
                if (!higher) {
                    break;
                }
                const int sum = cost + higher->PromotionShardCost;
                if (item.endingCounterValue < sum) {
                    break;
                }
                cost = sum;
            }
        }
        item.totalCounterValue = cost;

        item.animStyle = r.Kind == RewardKind::Poster ? Style::BlueprintToCenter
                         : r.Kind == RewardKind::DuplicatePoster ? Style::DuplicateBlueprintToCorner
                                                                  : Style::ShardToCorner;
        // The first reward of a group goes to the centre even if it is a duplicate poster or a
        // shard; later ones keep the style chosen above. The shown flags are reset here, before
        // they are read below.
        if (group != previousGroup) {
            item.hideCurrentCharacterDisplay = !previousGroup.empty();
            if (!group.empty()) {
                item.showNewCharacterDisplay = true;
                item.animStyle = IsPoster(r) ? Style::BlueprintToCenter : Style::ShardToCenter;
            }
            activatableShown = false;
            promotableShown = false;
            previousGroup = group;
        }

        item.isNowPromotable = item.isActivated && item.endingCounterValue >= cost && !promotableShown;
        // A group without a row has nothing to activate.
        item.isNowActiavtable =
            row && !item.isActivated && item.endingCounterValue >= activationCost && !activatableShown;
        // Updated only after both flags are set, so each prompt appears on the first reward of the
        // group that qualifies and not on those after it.
        promotableShown = promotableShown || item.isNowPromotable;
        activatableShown = activatableShown || item.isNowActiavtable;
        plan.push_back(std::move(item));
    }
    return plan;
}

// Slots left of the centre start empty. With 5 rewards and the default 7 slots, slots 3 to 6 hold
// rewards 0 to 3, and reward 4 waits for the first Advance.
SmallTray::SmallTray(std::size_t rewardCount, int slotCount, int centreSlot)
    : rewardCount_(rewardCount), slotCount_(std::max(slotCount, 1)) {
    for (int slot = 0; slot < slotCount_; ++slot) {
        Container c;
        c.Slot = slot;
        if (slot >= centreSlot) {
            c.Reward = TakeNext();
        }
        c.Active = c.Reward.has_value();
        containers_.push_back(c);
    }
}

std::optional<std::size_t> SmallTray::TakeNext() {
    if (next_ >= rewardCount_) {
        return std::nullopt;
    }
    return next_++;
}

// Slots stay a permutation of 0 to slotCount_ - 1, so exactly one container wraps per call. The
// list itself is never reordered.
void SmallTray::Advance() {
    for (Container& c : containers_) {
        c.Wrapped = c.Slot == 0;
        if (c.Wrapped) {
            c.Slot = slotCount_ - 1;
            c.Reward = TakeNext();
            c.Active = c.Reward.has_value();
            c.Travelled = false;
        } else {
            --c.Slot;
            c.Travelled = c.Active;
        }
    }
}

std::optional<std::size_t> SmallTray::RewardAt(int slot) const {
    // Searches by Slot because list position and slot differ after an Advance: the first container
    // then sits in the last slot.
    for (const Container& c : containers_) {
        if (c.Slot == slot && c.Active) {
            return c.Reward;
        }
    }
    return std::nullopt;
}

} // namespace GachaReveal
