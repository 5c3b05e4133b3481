// A reward, cost, drop or offer content: an amount of one item. The item is a small view over
// exactly one table row (a poster, a currency, a skin, a part, a boost or a formation); an entry
// whose id names a gacha pool stands for a draw from that pool and has no item.
#pragma once
#include <any>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/Generator.h"

class BoostData;
class CurrencyData;
class FormationData;
class PosterData;
class SkinData;
class WeaponData;
enum class CurrencyCategoryEnum : int;
namespace Engine {
class Image;
class Texture;
} // namespace Engine

// The reward kinds whose tables belong to features above the session register their lookups
// here: the loot its gacha pools, the teams their formations. Currencies and parts are gear's own
// tables and are looked up directly; posters, skins and boosts through RewardSessionLinks. A kind
// that nobody registered names nothing.
class RewardKinds {
public:
    struct Formations {
        // The row of an id; none when the id names none.
        std::function<FormationData*(std::string_view id)> find;
        std::function<std::string(const FormationData& row)> id;
        // The row's display name, localised.
        std::function<std::string(const FormationData& row)> name;
    };
    static void RegisterGachaPools(std::function<bool(std::string_view id)> isPool);
    static void RegisterFormations(Formations formations);

    static bool IsGachaPool(std::string_view id);
    static FormationData* FindFormation(std::string_view id);
    static std::string FormationId(const FormationData& row);
    static std::string FormationName(const FormationData& row);
};

// The completion of an icon load: the texture's name and the texture (none when there is none),
// and the caller's parameter.
using ItemTextureCallback = std::function<void(
    const std::string& textureName, const std::shared_ptr<Engine::Texture>& texture, const std::any& param)>;

enum class InventoryItemType : int {
    Empty = 0,
    Poster = 1,
    Currency = 2,
    XP = 3,
    LootGem = 4,
    Skin = 5,
    Weapon = 6,
    Boost = 7,
    Formation = 8,
    None = 9,
};

enum class PosterUsageType : int { New = 0, Dupe = 1, None = 2 };

class InventoryItem {
public:
    InventoryItem() = default;
    // Looks the id up in the posters, currencies, skins, parts, boosts and formations, in that
    // order; an id none of them knows leaves the item Empty.
    explicit InventoryItem(std::string_view itemId);
    explicit InventoryItem(PosterData* row) { Fill(row); }
    explicit InventoryItem(CurrencyData* row) { Fill(row); }
    explicit InventoryItem(SkinData* row) { Fill(row); }
    explicit InventoryItem(WeaponData* row) { Fill(row); }
    explicit InventoryItem(BoostData* row) { Fill(row); }
    explicit InventoryItem(FormationData* row) { Fill(row); }

    void Fill(PosterData* row);
    void Fill(CurrencyData* row);
    void Fill(SkinData* row);
    void Fill(WeaponData* row);
    void Fill(BoostData* row);
    void Fill(FormationData* row);
    void Clear();

    std::string GetItemID() const;
    std::string GetItemName() const;
    std::string GetItemDescription() const;
    // The icon's texture path; none for kinds without an icon.
    std::optional<std::string> GetIconPath() const;
    bool IsCurrencyCategory(CurrencyCategoryEnum category) const;
    // Loads the item's icon into the image. A newer request for the same image stops the one in
    // flight, so only the last one's callback runs; without an icon the image keeps what it
    // showed and the callback runs with no texture.
    void LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback, std::any param = {});
    // The icon loads in flight, by image.
    static std::map<Engine::Image*, int>& odlInProgress();

    // The very same item, or two poster items of one poster row; items of other kinds equal only
    // themselves.
    bool Equals(const InventoryItem* other) const;

    InventoryItemType ItemType = InventoryItemType::Empty;
    PosterData* Poster = nullptr;
    CurrencyData* Currency = nullptr;
    SkinData* Skin = nullptr;
    WeaponData* Weapon = nullptr;
    BoostData* Boost = nullptr;
    FormationData* Formation = nullptr;
    bool FirstTimeCollected = false;
    int Rarity = 0;
    PosterUsageType PosterUsage = PosterUsageType::New;
    int Balance = 0;
};

class RewardEntry {
public:
    RewardEntry() = default;
    // From the reward text "<id>" or "<id>:<amount>" (a bare id means one). Raises
    // OrvCore::FormatException for an amount that is no integer and OrvCore::ArgumentException for
    // an id that names no item and no gacha pool.
    explicit RewardEntry(std::string_view rewardText, std::string nameOverride = {},
                         std::string iconOverride = {}, int countOverride = -1, bool ignoreError = false);
    // From an item id and an amount; raises as above for an unknown id.
    RewardEntry(std::string_view itemId, int amount, int weight, int dropLevel = 0,
                PosterUsageType posterUsage = PosterUsageType::None, int balance = 0,
                bool ignoreError = false);
    RewardEntry(std::shared_ptr<InventoryItem> item, int amount);

    // Resolves the id (posters, currencies, gacha pools, skins, parts, boosts, formations) and
    // stores the amount and overrides. An id that matches nothing raises and stores nothing more.
    void Fill(std::string_view itemId, int amount, int dropLevel, PosterUsageType posterUsage, int balance,
              std::string nameOverride, std::string iconOverride, int countOverride,
              bool ignoreError = false);
    void Fill(std::shared_ptr<InventoryItem> item, int amount, std::string nameOverride,
              std::string iconOverride, int countOverride);
    // The item the id names (posters first, then currencies, skins, parts, boosts, formations);
    // none for an id that names no item, gacha pools included. Never raises.
    static std::shared_ptr<InventoryItem> ItemNamed(std::string_view itemId);

    // The item's name; none for an entry without an item.
    std::optional<std::string> DisplayName() const;
    std::string GetItemName() const;
    std::string GetItemID() const;
    int GetItemCount() const { return countOverride_ >= 0 ? countOverride_ : Amount; }
    float GetHCValue() const;
    // The icon override as a sprite when there is one, else the item's icon.
    void LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback, std::any param = {});

    // One entry per comma-separated piece, each made when the walk reaches it.
    static Engine::Generator<RewardEntry> GetRewards(std::string rewardsText);

    // Equal item ids and amounts.
    bool Equals(const RewardEntry* other) const;
    friend bool operator==(const RewardEntry& a, const RewardEntry& b) { return a.Equals(&b); }
    friend bool operator!=(const RewardEntry& a, const RewardEntry& b) { return !a.Equals(&b); }

    const std::string& nameOverride() const { return nameOverride_; }
    const std::string& iconOverride() const { return iconOverride_; }
    int countOverride() const { return countOverride_; }
    const std::string& rewardAsString() const { return rewardAsString_; }
    const std::string& IconPath() const { return iconPath_; }

    std::shared_ptr<InventoryItem> ItemRewarded;
    int Amount = 0;
    int Weight = 0;
    int Priority = 0;
    std::shared_ptr<RewardEntry> ConvertedToItem;

private:
    std::string iconPath_;
    std::string nameOverride_;
    std::string iconOverride_;
    int countOverride_ = -1;
    std::string rewardAsString_;
};

// A reward as a range of amounts, with its display rank by kind of item (lower first).
class RewardRangeEntry {
public:
    explicit RewardRangeEntry(std::shared_ptr<RewardEntry> entry)
        : RewardRangeEntry(std::move(entry), 1, 1) {}
    RewardRangeEntry(std::shared_ptr<RewardEntry> entry, int amount)
        : RewardRangeEntry(std::move(entry), amount, amount) {}
    RewardRangeEntry(std::shared_ptr<RewardEntry> entry, int smallest, int largest);

    void SetAmount(int amount);
    void SetPriority();

    std::shared_ptr<RewardEntry> Entry;
    int min = 0;
    int max = 0;
    int priority = 0;
};
