// The reveal plan of a pull: the rewards regrouped so that each superstar's come together, and for
// every reward what the tray, the big card and the shard display show. Kept apart from the scene
// and from the tables: the controller turns its rewards and the player's data into the plain
// facts below, so the plan is tested without either.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GachaReveal {

enum class RewardKind { Item, Poster, DuplicatePoster, Shard, Skin };

// One reward of the pull, as the plan reads it.
struct RevealReward {
    std::string ItemId;
    RewardKind Kind = RewardKind::Item;
    int Amount = 0;
    // A poster's shards when it is a duplicate.
    int DupeValue = 0;
    // The superstar group of a poster's character or of a character shard; empty otherwise (and
    // for a poster that recruits no one).
    std::string GroupId;
    // The shard currency of a poster's character, the currency of a currency reward; empty else.
    std::string CurrencyId;
    // A poster's rarity and character row (its character's).
    int PosterRarity = 0;
    std::string CharacterId;
    // The item's type number, by which the results sort other rewards.
    int ItemType = 0;
    // A duplicate skin the server turned into currency: that currency and its amount.
    std::string ConvertedCurrencyId;
    int ConvertedAmount = 0;
};

// A character row of a superstar group, as the plan reads it.
struct SuperstarRow {
    std::string Id;
    int Rarity = 0;
    int UnlockShardCost = 0;
    int PromotionShardCost = 0;
};

// What the plan asks about superstar groups and the player.
class RevealFacts {
public:
    virtual ~RevealFacts() = default;
    // The group's base rarity as its row gives it (0 included); 1 when the group has no row.
    virtual int BaseRarity(const std::string& groupId) const = 0;
    // The group's character row at that rarity; null when there is none.
    virtual const SuperstarRow* RowAt(const std::string& groupId, int rarity) const = 0;
    // Whether the player's data marks the group as new (not yet activated).
    virtual bool IsCharacterNew(const std::string& groupId) const = 0;
    // The current form of the player's character of the group; null when the player has none.
    virtual const SuperstarRow* OwnedForm(const std::string& groupId) const = 0;
    // The player's balance of a currency now (the server has credited the pull).
    virtual int Balance(const std::string& currencyId) const = 0;
};

struct GachaRevealItem {
    enum class GacahRevealAnimStyle {
        NonCharacterItem = 0,
        BlueprintToCenter = 1,
        DuplicateBlueprintToCorner = 2,
        ShardToCenter = 3,
        ShardToCorner = 4,
    };

    // The reward's index in the regrouped list.
    std::size_t rewardIndex = 0;
    bool isSinglePull = false;
    GacahRevealAnimStyle animStyle = GacahRevealAnimStyle::NonCharacterItem;
    bool hideCurrentCharacterDisplay = false;
    bool showNewCharacterDisplay = false;
    int awarddedValue = 0;
    int startingCounterValue = 0;
    int endingCounterValue = 0;
    int totalCounterValue = 0;
    float startingFillPercent = 0.0f;
    float endingFillPercent = 0.0f;
    std::string awardedCurrency;
    bool isBlueprint = false;
    bool isDuplicateBlueprint = false;
    bool isShard = false;
    bool isSkin = false;
    bool isItem = false;
    bool isActivated = false;
    // The row shown in the shard display; empty for none (no shard display then).
    std::string currentWrestlerData;
    bool isNowActiavtable = false;
    bool isNowPromotable = false;
    // The bar fills up with this reward: the roster's inventory must be rebuilt when it shows.
    bool fillsUp = false;
};

// The indexes of the rewards in reveal order: groups in the order of their first reward, each
// group's rewards in the order they came. A superstar's group is its group id; anything else is a
// group of its own. A poster or shard without a group is left out.
std::vector<std::size_t> ShardReSort(const std::vector<RevealReward>& rewards);

// Running balances per shard or conversion currency of the pull, starting from the balance
// before the pull (the balance now, less what the pull brought).
std::map<std::string, int> InitCurrencyCounters(const std::vector<RevealReward>& rewards, const RevealFacts& facts);

// The plan of every reward, in order; the counters run on through the rewards.
std::vector<GachaRevealItem> PrepGachaRevealSequence(const std::vector<RevealReward>& rewards,
                                                    std::map<std::string, int>& currencyCounters,
                                                    const RevealFacts& facts);

// A bar fraction: shards over cost clamped to 0..1; a cost of 0 asks for nothing, so it is full.
float FillFraction(int shards, int cost);

// At least one reward is a character shard: every reward is then revealed as a single pull.
bool IsShardOnlyGacha(const std::vector<RevealReward>& rewards);

// The small tray's containers: one per slot, the reward being revealed in the centre slot and the
// next ones waiting to its right. After each reward every container moves down a slot; the one
// leaving slot 0 wraps round to the last slot with the next reward not yet in the tray, or empty.
class SmallTray {
public:
    struct Container {
        int Slot = 0;
        std::optional<std::size_t> Reward;
        bool Active = false;
        // The last advance moved it to its slot's anchor over the tray's travel time; else it
        // jumped there (an inactive container, or one that wrapped round).
        bool Travelled = false;
        bool Wrapped = false;
    };

    SmallTray(std::size_t rewardCount, int slotCount = 7, int centreSlot = 3);
    void Advance();
    // The containers in slot order at creation; each keeps its place in this list.
    const std::vector<Container>& Containers() const { return containers_; }
    // The reward in a slot; none for an empty or inactive one.
    std::optional<std::size_t> RewardAt(int slot) const;
    // The next reward to enter the tray.
    std::size_t NextReward() const { return next_; }

private:
    std::optional<std::size_t> TakeNext();
    std::vector<Container> containers_;
    std::size_t rewardCount_ = 0;
    std::size_t next_ = 0;
    int slotCount_ = 0;
};

} // namespace GachaReveal
