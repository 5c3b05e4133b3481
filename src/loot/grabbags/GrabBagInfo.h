// The view of a bag that screens pass around: the bag the server offers and/or one the player holds,
// and the display groups of what its pools may give.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GrabBag;
class GrabBagData;
class GrabBagPoolData;
class CurrencyData;
class PosterData;
class SkinData;
class WeaponData;
class GrabBagMysteryData;
class InventoryItem;
enum class InventoryItemType : int;
enum class CurrencyCategoryEnum : int;

class GrabBagInfo {
public:
    enum class PoolItemType : int {
        Invalid = -1,
        PosterWrestler = 0,
        PosterWrestlerAcrobat = 1,
        PosterWrestlerPowerhouse = 2,
        PosterWrestlerShowboat = 3,
        PosterWrestlerStriker = 4,
        PosterWrestlerTechnician = 5,
        PosterWrestlerTrickster = 6,
        Token = 7,
        Currency = 8,
        CurrencySoft = 9,
        CurrencyHard = 10,
        Skin = 11,
        Weapon = 12,
    };

    // The type's name, which is also the id of its mystery row; empty for Invalid.
    static std::string PoolItemTypeName(PoolItemType type);

    // One item of a pool as shown. The item is the pool row's item id looked up as any reward is
    // (posters, currencies, skins, parts, boosts, formations); poster, currency, skin and weapon
    // are its rows of those kinds, set only when the item is of that kind and classified.
    struct PoolItemData {
        PoolItemData(GrabBagPoolData* data, int aWeight);
        std::string ItemID() const;

        PoolItemType type = PoolItemType::Invalid;
        GrabBagPoolData* grabBagPool = nullptr;
        // The row's item (GrabBagPoolData::GenerateInventoryItem); null when no table knows it.
        std::shared_ptr<InventoryItem> inventory;
        PosterData* poster = nullptr;
        CurrencyData* currency = nullptr;
        SkinData* skin = nullptr;
        WeaponData* weapon = nullptr;
        // Worth: the recruited racer's rarity for posters, the amount for currencies, 1 otherwise.
        int val = 0;
        int TokenRarity = 0;
        std::string tokenTier;
        int weight = 0;
    };

    struct PoolGroup {
        std::vector<PoolItemData> items;
        PoolItemType type() const { return items.empty() ? PoolItemType::Invalid : items.front().type; }
        bool IsItemClickable() const;
        // The card shown for the group: a weapon's or a currency's own, else the mystery row of
        // the group's type; none when there is neither.
        std::shared_ptr<GrabBagMysteryData> MysteryData() const;
        // From the least to the most worth, then by item id.
        void SortItemsByWorth();
        // Below zero when itm1 is worth less (then by item id in the collation order).
        static int CompareWorth(const PoolItemData& itm1, const PoolItemData& itm2);
        static int CompareWorthToken(const PoolItemData& itm1, const PoolItemData& itm2);
    };

    // A kind of reward: the item type, and a currency's category.
    using RewardType = std::pair<InventoryItemType, std::optional<CurrencyCategoryEnum>>;

    // The view shares its bags with their owner (the manager's offer list, or the inventory): it
    // follows their stock, and keeps them after the owner let them go until Refresh().
    GrabBag* AvailableGrabBag() const { return mAvailableGrabBag.get(); }
    GrabBag* UnclaimedGrabBag() const { return mUnclaimedGrabBag.get(); }
    void SetAvailableGrabBag(std::shared_ptr<GrabBag> bag) { mAvailableGrabBag = std::move(bag); }
    void SetUnclaimedGrabBag(std::shared_ptr<GrabBag> bag) { mUnclaimedGrabBag = std::move(bag); }
    GrabBagData* data() const;
    bool useToken() const;
    bool hasAvailableStock() const;
    int availableCount() const;
    int unclaimedCount() const;
    int maxCount() const;
    // A perpetual bag, or one with time left.
    bool hasAvailableTime() const;
    int timeLeft() const;
    // The available bag becomes the manager's listed bag of the row, or none when it is not listed.
    void Refresh();

    // The groups of the first limitedPools pools of the bag (-1: all of them).
    std::vector<PoolGroup> GeneratePool(int limitedPools) const;
    static std::vector<PoolGroup> GeneratePool(const GrabBagData* row, int limitedPools);
    // The distinct kinds of reward over every entry of every pool of the bag, in pool order.
    std::vector<RewardType> GetRewardTypes() const;
    static std::vector<RewardType> GetRewardTypes(const GrabBagData* dat);
    // The groups an opener built (GeneratePool) before it queued the bag's screen, which the
    // screen then shows as they are; none when the screen builds them itself.
    std::optional<std::vector<PoolGroup>> generatedPools;

private:
    GrabBag* Bag() const { return mAvailableGrabBag ? mAvailableGrabBag.get() : mUnclaimedGrabBag.get(); }

    std::shared_ptr<GrabBag> mAvailableGrabBag;
    std::shared_ptr<GrabBag> mUnclaimedGrabBag;
};
