/*
 * Turns reward ids and reward text into items that can be shown, named, compared and ranked. An id
 * is tried against the data tables in a fixed order, and the first match becomes an InventoryItem
 * holding one row pointer and a matching type. RewardEntry wraps such an item with an amount and
 * optional name and icon overrides, or holds no item when the id names a gacha pool. Gacha pools
 * and formations are reached through callbacks that must be registered before they can be found.
 * Icon loading goes from the entry to its item, and all items share one record of the loads under
 * way per image.
 */
#include "session/economy/RewardEntry.h"

#include <climits>
#include <utility>

#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "core/data/CurrencyAmountParser.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "gear/parts/WeaponDataManager.h"
#include "session/CurrencyDataManager.h"
#include "session/SessionHooks.h"

namespace {

// A manager that has no instance yet counts as a table without the id, so the search moves on to
// the next kind.
template <class Manager> auto* Lookup(std::string_view id) {
    return Manager::HasInstance() ? Manager::Instance().GetData(id, true) : nullptr;
}

// Holds the callbacks through which gacha pools and formations are found. An unset callback is
// legal: the readers below test for it, since calling an empty std::function throws.
struct RegisteredKinds {
    std::function<bool(std::string_view)> isGachaPool;
    RewardKinds::Formations formations;
};

// The function-local static is built on first use, so registration works even if it runs during
// the static initialisation of another source file.
RegisteredKinds& Registered() {
    static RegisteredKinds kinds;
    return kinds;
}

// Readers come through here so that the session hooks are installed before a callback is looked
// up. The Register functions use Registered() directly and so do not trigger the installation
// themselves.
const RegisteredKinds& Kinds() {
    SessionHooks::EnsureInstalled();
    return Registered();
}

} // namespace

// ---- RewardKinds ------------------------------------------------------------------------------------

void RewardKinds::RegisterGachaPools(std::function<bool(std::string_view id)> isPool) {
    // A later registration replaces the earlier one; callbacks are not chained.
    Registered().isGachaPool = std::move(isPool);
}

void RewardKinds::RegisterFormations(Formations formations) {
    Registered().formations = std::move(formations);
}

bool RewardKinds::IsGachaPool(std::string_view id) {
    const auto& isPool = Kinds().isGachaPool;
    // Until a callback is registered no id counts as a pool, which makes RewardEntry::Fill reject
    // ids that name no item.
    return isPool && isPool(id);
}

FormationData* RewardKinds::FindFormation(std::string_view id) {
    const auto& find = Kinds().formations.find;
    return find ? find(id) : nullptr;
}

std::string RewardKinds::FormationId(const FormationData& row) {
    const auto& id = Kinds().formations.id;
    return id ? id(row) : std::string();
}

std::string RewardKinds::FormationName(const FormationData& row) {
    const auto& name = Kinds().formations.name;
    return name ? name(row) : std::string();
}

// ---- InventoryItem ----------------------------------------------------------------------------------

InventoryItem::InventoryItem(std::string_view itemId) {
    // An id found in two tables goes to the earlier one: a name shared by a poster and a currency
    // gives a poster. RewardEntry::ItemNamed repeats this order, so change both together. If
    // nothing matches, no Fill runs and no row is set.
    if (auto* poster = Lookup<PosterDataManager>(itemId)) {
        Fill(poster);
    } else if (auto* currency = Lookup<CurrencyDataManager>(itemId)) {
        Fill(currency);
    } else if (auto* skin = Lookup<SkinDataManager>(itemId)) {
        Fill(skin);
    } else if (auto* weapon = Lookup<WeaponDataManager>(itemId)) {
        Fill(weapon);
    } else if (auto* boost = Lookup<BoostDataManager>(itemId)) {
        Fill(boost);
    } else if (auto* formation = RewardKinds::FindFormation(itemId)) {
        Fill(formation);
    }
}

// Run first by every Fill, so that at most one row pointer is set and it agrees with ItemType.
// RewardRangeEntry::SetPriority tests the pointers rather than the type and relies on this. The
// rows are not owned, so dropping a pointer frees nothing. Rarity, PosterUsage and Balance keep
// their values.
void InventoryItem::Clear() {
    ItemType = InventoryItemType::Empty;
    Poster = nullptr;
    Currency = nullptr;
    Skin = nullptr;
    Weapon = nullptr;
    Boost = nullptr;
    Formation = nullptr;
}

// A null row still sets the type, here and in the other overloads. That is why the getters check
// the pointer after switching on ItemType.
void InventoryItem::Fill(PosterData* row) {
    Clear();
    Poster = row;
    ItemType = InventoryItemType::Poster;
    Rarity = row ? row->Rarity() : 0;
}

void InventoryItem::Fill(CurrencyData* row) {
    Clear();
    Currency = row;
    ItemType = InventoryItemType::Currency;
    // Currencies get -1, which sets them apart from the 0 given to a poster without a row.
    Rarity = -1;
}

void InventoryItem::Fill(SkinData* row) {
    Clear();
    Skin = row;
    ItemType = InventoryItemType::Skin;
}

void InventoryItem::Fill(WeaponData* row) {
    Clear();
    Weapon = row;
    ItemType = InventoryItemType::Weapon;
}

void InventoryItem::Fill(BoostData* row) {
    Clear();
    Boost = row;
    ItemType = InventoryItemType::Boost;
}

void InventoryItem::Fill(FormationData* row) {
    Clear();
    Formation = row;
    ItemType = InventoryItemType::Formation;
}

std::string InventoryItem::GetItemID() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Poster ? Poster->ID() : std::string();
    case InventoryItemType::Currency:
        return Currency ? Currency->ID() : std::string();
    case InventoryItemType::Skin:
        return Skin ? Skin->ID() : std::string();
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->ID() : std::string();
    case InventoryItemType::Boost:
        return Boost ? Boost->ID() : std::string();
    case InventoryItemType::Formation:
        // Formation rows are read through the registered callbacks, so the id is empty if none was
        // supplied.
        return Formation ? RewardKinds::FormationId(*Formation) : std::string();
    default:
        return {};
    }
}

std::string InventoryItem::GetItemName() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Poster ? Poster->Name : std::string();
    case InventoryItemType::Currency:
        return Currency ? Currency->CurrencyName() : std::string();
    case InventoryItemType::Skin:
        // A skin row is named through its visual data; without a matching visual the name is
        // empty.
        if (const SkinVisualData* look = Skin ? Skin->FindSkinVisual() : nullptr) {
            return look->SkinName();
        }
        return {};
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->Name : std::string();
    case InventoryItemType::Boost:
        return Boost ? Boost->Name : std::string();
    case InventoryItemType::Formation:
        return Formation ? RewardKinds::FormationName(*Formation) : std::string();
    default:
        return {};
    }
}

std::string InventoryItem::GetItemDescription() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        if (!Poster) {
            return {};
        }
        // A poster is described by the character it recruits, with the plain word as the fallback
        // when no character is linked. Skins and formations fall to the default and have no
        // description.
        return Poster->CharacterToRecruit ? Poster->CharacterToRecruit->Name() : std::string("Poster");
    case InventoryItemType::Currency:
        return Currency ? Currency->Description() : std::string();
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->Description : std::string();
    case InventoryItemType::Boost:
        return Boost ? Boost->Description : std::string();
    default:
        return {};
    }
}

// Gives nullopt for a missing row and for kinds without an icon, such as skins and formations. A
// row may still hold an empty path, so callers must test for both, as LoadItemTextureToImage does.
std::optional<std::string> InventoryItem::GetIconPath() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Poster ? std::optional(Poster->PosterTexture) : std::nullopt;
    case InventoryItemType::Currency:
        return Currency ? std::optional(Currency->IconTexture()) : std::nullopt;
    case InventoryItemType::Weapon:
        return Weapon ? std::optional(Weapon->IconPath) : std::nullopt;
    case InventoryItemType::Boost:
        return Boost ? std::optional(Boost->LogoTexture) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool InventoryItem::IsCurrencyCategory(CurrencyCategoryEnum category) const {
    return ItemType == InventoryItemType::Currency && Currency && Currency->CurrencyCategory() == category;
}

// Maps an image to the id of its current load, across all items, because different items may be
// loaded into the same image in turn. The value 0 marks a load that was started but whose id is
// not known yet. The image pointers serve as keys and are not owned.
std::map<Engine::Image*, int>& InventoryItem::odlInProgress() {
    static std::map<Engine::Image*, int> inProgress;
    return inProgress;
}

void InventoryItem::LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback,
                                           std::any param) {
    if (!image) {
        return;
    }
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    auto& inProgress = odlInProgress();
    // The earlier load is stopped before the path is checked, so an item without an icon also
    // cancels it. Otherwise the previous item's icon could still arrive in an image that now
    // stands for this one.
    if (auto it = inProgress.find(image); it != inProgress.end()) {
        if (resources) {
            resources->StopLoadResourceCoroutine(it->second, true);
        }
        inProgress.erase(it);
    }
    // Pictures write the item's name across its icon, as they show no pixels.
    image->standInName = OrvCore::OrvLocalization::Get(GetItemName());
    const std::optional<std::string> path = GetIconPath();
    if (!path || path->empty() || !resources) {
        // With nothing to load, the callback still runs, with an empty name and a null texture, so
        // a waiting caller gets its answer.
        if (callback) {
            callback({}, nullptr, param);
        }
        return;
    }
    // The record is made before the load, which may complete at once.
    auto loadId = std::make_shared<int>(0);
    // The 0 equals the initial *loadId, so a load that completes inside the call below still
    // passes the check in its callback.
    inProgress[image] = 0;
    // The callback is handed over before the id is known, so both sides share loadId. Say the load
    // returns 7: record and loadId become 7, and the callback finds them equal. If a second
    // request has since stored 8, the callback for 7 finds a mismatch and stays silent.
    const int id = resources->LoadOnDemandLooseTextureToImage(
        *path, image, {},
        [image, loadId, callback](const std::string& name, const std::shared_ptr<Engine::Texture>& texture,
                                  const std::any& p) {
            auto& records = odlInProgress();
            auto it = records.find(image);
            // A newer request for this image has taken over: this one no longer reports.
            if (it == records.end() || it->second != *loadId) {
                return;
            }
            // Erased before the callback runs, so the callback may start another load on the same
            // image without its new record being removed here.
            records.erase(it);
            if (callback) {
                callback(name, texture, p);
            }
        },
        false, true, std::move(param), 0.25f, true);
    *loadId = id;
    // A load that finished inside the call has already erased its record. If its callback then
    // started another load, the record holds that load's id. Checking for 0 leaves both cases
    // alone and touches just the record made above.
    if (auto it = inProgress.find(image); it != inProgress.end() && it->second == 0) {
        if (id > 0) {
            it->second = id;
        } else {
            // Nothing to load (already shown, or no path): nothing stays in flight.
            inProgress.erase(it);
        }
    }
}

// Two separate items are equal only if both are posters sharing the same non-null row. Two
// separate items for one currency are unequal; RewardEntry::Equals compares ids instead.
bool InventoryItem::Equals(const InventoryItem* other) const {
    if (!other) {
        return false;
    }
    if (other == this) {
        return true;
    }
    return ItemType == InventoryItemType::Poster && other->ItemType == InventoryItemType::Poster && Poster &&
           Poster == other->Poster;
}

// ---- RewardEntry ------------------------------------------------------------------------------------

RewardEntry::RewardEntry(std::string_view rewardText, std::string nameOverride, std::string iconOverride,
                         int countOverride, bool ignoreError)
    : rewardAsString_(rewardText) {
    const CurrencyAmount parsed = CurrencyAmountParser::ParseSingle(rewardText, std::nullopt, 1);
    // Text carries an id and an amount, so the drop level, poster usage and balance take neutral
    // values.
    Fill(parsed.itemID, parsed.amount, 0, PosterUsageType::None, 0, std::move(nameOverride),
         std::move(iconOverride), countOverride, ignoreError);
}

RewardEntry::RewardEntry(std::string_view itemId, int amount, int weight, int dropLevel,
                         PosterUsageType posterUsage, int balance, bool ignoreError)
    : Weight(weight) {
    Fill(itemId, amount, dropLevel, posterUsage, balance, {}, {}, -1, ignoreError);
}

RewardEntry::RewardEntry(std::shared_ptr<InventoryItem> item, int amount) {
    Fill(std::move(item), amount, {}, {}, -1);
}

// Makes a new item on each call, so entries built from the same id do not share one. Unlike the
// InventoryItem constructor, it returns null for an unknown id, which lets Fill tell a gacha pool
// from a bad name.
std::shared_ptr<InventoryItem> RewardEntry::ItemNamed(std::string_view itemId) {
    // The first kind found, in this order, makes the item.
    if (PosterData* poster = Lookup<PosterDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(poster);
    }
    if (CurrencyData* currency = Lookup<CurrencyDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(currency);
    }
    if (SkinData* skin = Lookup<SkinDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(skin);
    }
    if (WeaponData* weapon = Lookup<WeaponDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(weapon);
    }
    if (BoostData* boost = Lookup<BoostDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(boost);
    }
    if (FormationData* formation = RewardKinds::FindFormation(itemId)) {
        return std::make_shared<InventoryItem>(formation);
    }
    return nullptr;
}

void RewardEntry::Fill(std::string_view itemId, int amount, int, PosterUsageType posterUsage, int balance,
                       std::string nameOverride, std::string iconOverride, int countOverride, bool) {
    // An id that names nothing leaves the item the entry had.
    if (std::shared_ptr<InventoryItem> item = ItemNamed(itemId)) {
        ItemRewarded = std::move(item);
    }
    // An entry without an item is valid only for a gacha pool, so other methods must allow for a
    // null ItemRewarded. The throw comes before the assignments below, leaving the amount and
    // overrides of an existing entry unchanged.
    if (ItemRewarded) {
        ItemRewarded->PosterUsage = posterUsage;
        ItemRewarded->Balance = balance;
    } else if (!RewardKinds::IsGachaPool(itemId)) {
        throw OrvCore::ArgumentException("no reward item or gacha pool is named " + std::string(itemId));
    }
    Amount = amount;
    nameOverride_ = std::move(nameOverride);
    iconOverride_ = std::move(iconOverride);
    countOverride_ = countOverride;
}

void RewardEntry::Fill(std::shared_ptr<InventoryItem> item, int amount, std::string nameOverride,
                       std::string iconOverride, int countOverride) {
    // Shares the caller's item and replaces the old one even when the new pointer is null.
    // PosterUsage and Balance stay as the caller set them.
    ItemRewarded = std::move(item);
    Amount = amount;
    nameOverride_ = std::move(nameOverride);
    iconOverride_ = std::move(iconOverride);
    countOverride_ = countOverride;
}

// Ignores the name override and returns nullopt when there is no item, whereas GetItemName prefers
// the override and falls back to an empty string.
std::optional<std::string> RewardEntry::DisplayName() const {
    return ItemRewarded ? std::optional(ItemRewarded->GetItemName()) : std::nullopt;
}

std::string RewardEntry::GetItemName() const {
    if (!nameOverride_.empty()) {
        return nameOverride_;
    }
    return ItemRewarded ? ItemRewarded->GetItemName() : std::string();
}

std::string RewardEntry::GetItemID() const {
    return ItemRewarded ? ItemRewarded->GetItemID() : std::string();
}

// This is the value held by the currency row; Amount is not multiplied in. Anything but a currency
// gives 0.
float RewardEntry::GetHCValue() const {
    return ItemRewarded && ItemRewarded->ItemType == InventoryItemType::Currency && ItemRewarded->Currency
               ? ItemRewarded->Currency->HCValue()
               : 0.0f;
}

// The text is taken by value so that it lives in the coroutine frame; rest points into it and must
// stay valid between yields. For "A,B" the comma is at 1, so "A" is yielded, rest becomes "B", and
// the next search finds no comma and yields the last piece. Empty text still produces one piece,
// and a trailing comma adds an empty one. Pieces are not trimmed here.
Engine::Generator<RewardEntry> RewardEntry::GetRewards(std::string rewardsText) {
    std::string_view rest = rewardsText;
    while (true) {
        const std::size_t comma = rest.find(',');
        co_yield RewardEntry(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}

void RewardEntry::LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback, std::any param) {
    if (!image) {
        return;
    }
    // The override wins if it resolves to a texture asset with a sprite, and the callback then
    // runs before this method returns. A missing asset, another asset kind or a null sprite falls
    // through to the item's own icon.
    if (!iconOverride_.empty()) {
        auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
            OrvCore::OrvResourceManager::LoadResource(iconOverride_, Engine::AssetKind::Texture));
        if (asset && asset->sprite) {
            image->SetSprite(asset->sprite);
            image->standInName = OrvCore::OrvLocalization::Get(GetItemName());
            image->gameObject()->SetActive(true);
            image->SetEnabled(true);
            if (callback) {
                callback(iconOverride_, asset->texture, param);
            }
            return;
        }
    }
    if (ItemRewarded) {
        ItemRewarded->LoadItemTextureToImage(image, std::move(callback), std::move(param));
    } else if (callback) {
        // Reached by entries without an item, such as gacha pools; the callback is told that there
        // is no texture.
        callback({}, nullptr, param);
    }
}

bool RewardEntry::Equals(const RewardEntry* other) const {
    return other && GetItemID() == other->GetItemID() && Amount == other->Amount;
}

// ---- RewardRangeEntry -------------------------------------------------------------------------------

RewardRangeEntry::RewardRangeEntry(std::shared_ptr<RewardEntry> entry, int smallest, int largest)
    : Entry(std::move(entry)), min(smallest), max(largest) {
    // The priority is computed from the entry given here, so replacing Entry or its item later
    // needs another SetPriority call.
    SetPriority();
}

// Widens the range to take in the amount and never narrows it. From 2 to 5, an amount of 8 gives 2
// to 8, and 4 changes nothing. The two tests are independent so that a reversed starting range
// also works: with min 10 and max 0, an amount of 5 sets both to 5.
void RewardRangeEntry::SetAmount(int amount) {
    if (amount < min) {
        min = amount;
    }
    if (amount > max) {
        max = amount;
    }
}

void RewardRangeEntry::SetPriority() {
    // Weapons, boosts, formations and entries without an item keep this 0.
    priority = 0;
    const InventoryItem* item = Entry ? Entry->ItemRewarded.get() : nullptr;
    if (!item) {
        return;
    }
    if (item->Currency) {
        switch (item->Currency->CurrencyCategory()) {
        case CurrencyCategoryEnum::NormalCurrency:
            // The two main currencies get the largest int, so no other priority can exceed them;
            // other normal currencies get 100, still above the remaining categories.
            priority = item->Currency->ID() == "SoftCurrency" || item->Currency->ID() == "HardCurrency"
                           ? INT_MAX
                           : 100;
            break;
        case CurrencyCategoryEnum::CharacterShard:
            priority = 1;
            break;
        case CurrencyCategoryEnum::GachaToken:
            priority = 2;
            break;
        case CurrencyCategoryEnum::BagToken:
            priority = 3;
            break;
        case CurrencyCategoryEnum::AbilityToken:
            priority = 5;
            break;
        case CurrencyCategoryEnum::CharacterXPCurrency:
            priority = 6;
            break;
        case CurrencyCategoryEnum::HealthPack:
            priority = 7;
            break;
        case CurrencyCategoryEnum::FightCardToken:
            priority = 8;
            break;
        case CurrencyCategoryEnum::Gear:
            priority = 11;
            break;
        default:
            priority = 0;
            break;
        }
    } else if (item->Poster) {
        priority = 0;
    } else if (item->Skin) {
        // Places skins between bag tokens at 3 and ability tokens at 5; keep that gap if the
        // numbers above change.
        priority = 4;
    }
}
