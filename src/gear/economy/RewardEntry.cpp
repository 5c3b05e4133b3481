/*
 * Turns reward texts and ids into items that can be named, described, compared and drawn. A
 * RewardEntry parses its text, ItemNamed searches the tables for the id, and the resulting
 * InventoryItem holds a kind tag with one row pointer that its getters switch on. Tables above
 * gear are reached through functions filled in by RewardSessionLinks and RewardKinds, any of which
 * may be unset. Icon loads share one static map keyed by image, so a later request for an image
 * replaces an earlier one.
 */
#include "gear/economy/RewardEntry.h"

#include <climits>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "core/data/CurrencyAmountParser.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardSessionLinks.h"
#include "gear/parts/WeaponDataManager.h"
#include "ui/widgets/LoadingODLScript.h"

namespace {

// Gives null when the table has no instance, so an id can be tried against each kind before its
// table exists.
template <class Manager> auto* Lookup(std::string_view id) {
    return Manager::HasInstance() ? Manager::Instance().GetData(id, true) : nullptr;
}

// The functions that feature code supplies. An empty function means nothing is registered, and
// each reader tests for that first, as calling an empty std::function throws.
struct RegisteredKinds {
    std::function<bool(std::string_view)> isGachaPool;
    RewardKinds::Formations formations;
};

// A function-local static, so registration works even from another source file's static
// initialiser, whatever order those run in. Registration uses this directly, while readers go
// through Kinds().
RegisteredKinds& Registered() {
    static RegisteredKinds kinds;
    return kinds;
}

// The way to read the registry: it makes sure the feature kinds are in place first. The Register
// methods must not use it, or registering would call EnsureFeatureKinds again.
const RegisteredKinds& Kinds() {
    RewardSessionLinks::EnsureFeatureKinds();
    return Registered();
}

// The kinds whose tables sit above gear.
const RewardSessionLinks::Slots& Above() {
    return RewardSessionLinks::Filled();
}

// An unset find function counts as "no such id", so the search simply goes on to the next kind.
template <class Row> Row* Find(const RewardSessionLinks::Kind<Row>& kind, std::string_view id) {
    return kind.find ? kind.find(id) : nullptr;
}

// Empty text stands for both a null row and a field function that was never set.
template <class Row>
std::string Text(const std::function<std::string(const Row&)>& field, const Row* row) {
    return row && field ? field(*row) : std::string();
}

// Null row and missing icon differ here: no row gives nullopt, while a row whose icon function is
// unset gives an empty string. LoadItemTextureToImage treats both as nothing to load.
template <class Row>
std::optional<std::string> Icon(const RewardSessionLinks::Kind<Row>& kind, const Row* row) {
    return row ? std::optional(Text(kind.icon, row)) : std::nullopt;
}

} // namespace

// ---- RewardKinds ------------------------------------------------------------------------------------

void RewardKinds::RegisterGachaPools(std::function<bool(std::string_view id)> isPool) {
    // Replaces any earlier test; there is one slot, not a list.
    Registered().isGachaPool = std::move(isPool);
}

void RewardKinds::RegisterFormations(Formations formations) {
    Registered().formations = std::move(formations);
}

// False for every id until a pool test is registered. RewardEntry::Fill uses it to accept an id
// that has no item row.
bool RewardKinds::IsGachaPool(std::string_view id) {
    const auto& isPool = Kinds().isGachaPool;
    return isPool && isPool(id);
}

// Null both for an unknown id and when no formations are registered.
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
    // The first kind that knows the id wins, so the order decides when two tables share an id.
    // RewardEntry::ItemNamed searches in the same order; change both together. If nothing matches,
    // no Fill runs and the item stays without a row.
    if (auto* poster = Find(Above().posters, itemId)) {
        Fill(poster);
    } else if (auto* currency = Lookup<CurrencyDataManager>(itemId)) {
        Fill(currency);
    } else if (auto* skin = Find(Above().skins, itemId)) {
        Fill(skin);
    } else if (auto* weapon = Lookup<WeaponDataManager>(itemId)) {
        Fill(weapon);
    } else if (auto* boost = Find(Above().boosts, itemId)) {
        Fill(boost);
    } else if (auto* formation = RewardKinds::FindFormation(itemId)) {
        Fill(formation);
    }
}

void InventoryItem::Clear() {
    // Every row reference goes, not only the poster, currency and skin: an item filled again as
    // another kind must not keep a part, boost or formation of its earlier kind.
    ItemType = InventoryItemType::Empty;
    Poster = nullptr;
    Currency = nullptr;
    Skin = nullptr;
    Weapon = nullptr;
    Boost = nullptr;
    Formation = nullptr;
}

// Clear comes first in each Fill, since it would otherwise wipe the pointer just set. The kind is
// set even for a null row, which is why the getters check the pointer as well as the kind.
void InventoryItem::Fill(PosterData* row) {
    Clear();
    Poster = row;
    ItemType = InventoryItemType::Poster;
    const auto& rarity = Above().posterRarity;
    // Falls to 0 when the row is null or no rarity function has been supplied.
    Rarity = row && rarity ? rarity(*row) : 0;
}

void InventoryItem::Fill(CurrencyData* row) {
    Clear();
    Currency = row;
    ItemType = InventoryItemType::Currency;
    // Currencies have no rarity; -1 keeps them apart from the 0 that a poster can get.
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

// The kind picks the table and the pointer is checked after it, so an empty item or one filled
// with null gives an empty id.
std::string InventoryItem::GetItemID() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Text(Above().posters.id, Poster);
    case InventoryItemType::Currency:
        return Currency ? Currency->ID() : std::string();
    case InventoryItemType::Skin:
        return Text(Above().skins.id, Skin);
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->ID() : std::string();
    case InventoryItemType::Boost:
        return Text(Above().boosts.id, Boost);
    case InventoryItemType::Formation:
        return Formation ? RewardKinds::FormationId(*Formation) : std::string();
    default:
        return {};
    }
}

std::string InventoryItem::GetItemName() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Text(Above().posters.name, Poster);
    case InventoryItemType::Currency:
        return Currency ? Currency->CurrencyName() : std::string();
    case InventoryItemType::Skin:
        return Text(Above().skins.name, Skin);
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->Name : std::string();
    case InventoryItemType::Boost:
        return Text(Above().boosts.name, Boost);
    case InventoryItemType::Formation:
        return Formation ? RewardKinds::FormationName(*Formation) : std::string();
    default:
        return {};
    }
}

// Skins and formations have no case here and give an empty description, as an empty item does.
std::string InventoryItem::GetItemDescription() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Text(Above().posters.description, Poster);
    case InventoryItemType::Currency:
        return Currency ? Currency->Description() : std::string();
    case InventoryItemType::Weapon:
        return Weapon ? Weapon->Description : std::string();
    case InventoryItemType::Boost:
        return Text(Above().boosts.description, Boost);
    default:
        return {};
    }
}

// No value means there is no row or the kind has no icon, as with formations. A currency or weapon
// with a blank path still gives an empty string, so callers must test for both.
std::optional<std::string> InventoryItem::GetIconPath() const {
    switch (ItemType) {
    case InventoryItemType::Poster:
        return Icon(Above().posters, Poster);
    case InventoryItemType::Currency:
        return Currency ? std::optional(Currency->IconTexture()) : std::nullopt;
    case InventoryItemType::Skin: {
        // A skin whose look row is missing has no icon.
        std::optional<std::string> icon = Icon(Above().skins, Skin);
        return icon && !icon->empty() ? icon : std::nullopt;
    }
    case InventoryItemType::Weapon:
        return Weapon ? std::optional(Weapon->IconPath) : std::nullopt;
    case InventoryItemType::Boost:
        return Icon(Above().boosts, Boost);
    default:
        return std::nullopt;
    }
}

// Tests kind, row and category together, so it may be asked of any item, including an empty one.
bool InventoryItem::IsCurrencyCategory(CurrencyCategoryEnum category) const {
    return ItemType == InventoryItemType::Currency && Currency && Currency->CurrencyCategory() == category;
}

// The load in flight for each image, by load id; 0 marks a load that has been started but whose id
// is not known yet. It is shared by all items because different items may be drawn into the same
// image one after another.
std::map<Engine::Image*, int>& InventoryItem::odlInProgress() {
    static std::map<Engine::Image*, int> inProgress;
    return inProgress;
}

// Stops what the image was loading, clears its loading marker and starts this item's icon. The
// callback gets an empty name and a null texture if there is no path or no resource manager; it is
// not called at all for a null image or for a request that a later one replaced.
void InventoryItem::LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback,
                                           std::any param) {
    if (!image) {
        return;
    }
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    auto& inProgress = odlInProgress();
    // The earlier load must be stopped and forgotten before the new one starts, or the older
    // picture could arrive last and cover the newer one.
    if (auto it = inProgress.find(image); it != inProgress.end()) {
        if (resources) {
            resources->StopLoadResourceCoroutine(it->second, true);
            resources->RemoveOdlLoadingIcon(image);
        }
        inProgress.erase(it);
    }
    // The stopped load's loading icon would otherwise stay over the image for good. A marker on
    // the image's own object is taken off alone: destroying that object would take the image too.
    if (auto* own = image->gameObject()->GetComponent<LoadingODLScript>()) {
        Engine::Object::Destroy(own);
    } else {
        for (Engine::Transform* child : image->gameObject()->transform()->children()) {
            if (auto* marker = child->gameObject()->GetComponentInChildren<LoadingODLScript>(true)) {
                Engine::Object::Destroy(marker->gameObject());
                // Stops after the first marker found: the rest of the children are left alone, and
                // the child list is not walked further after a destroy.
                break;
            }
        }
    }
    // Pictures write the item's name across its icon, as they show no pixels.
    image->standInName = OrvCore::OrvLocalization::Get(GetItemName());
    const std::optional<std::string> path = GetIconPath();
    // The old load has been stopped by now, so an item without an icon still ends whatever the
    // image was waiting for.
    if (!path || path->empty() || !resources) {
        if (callback) {
            callback({}, nullptr, param);
        }
        return;
    }
    // The record is made before the load, which may complete at once.
    auto loadId = std::make_shared<int>(0);
    // Takes the place of the id until the call returns. If the load completes inside the call, the
    // callback finds 0 in the record and 0 in *loadId, sees a match and reports normally.
    inProgress[image] = 0;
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
            // Erased before the callback runs, so the callback may itself start another load into
            // the same image without its new record being removed here.
            records.erase(it);
            if (callback) {
                callback(name, texture, p);
            }
        },
        false, true, std::move(param), 0.25f, true);
    *loadId = id;
    // A record still at 0 means the load did not complete inside the call. With an id of 7 the
    // record becomes 7, matching *loadId when the callback comes later. If the load has already
    // completed, the record is gone, or holds the id of a load its callback started, and is left
    // as it is.
    if (auto it = inProgress.find(image); it != inProgress.end() && it->second == 0) {
        if (id > 0) {
            it->second = id;
        } else {
            // Nothing to load (already shown, or no path): nothing stays in flight.
            inProgress.erase(it);
        }
    }
}

// Apart from an item compared with itself, only two poster items with the same row are equal. Two
// separate items for the same currency row are not; RewardEntry::Equals compares ids instead.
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
    // The original text is kept in rewardAsString_, while the parsed id and amount go through the
    // same Fill as the other constructors that name an id.
    const CurrencyAmount parsed = CurrencyAmountParser::ParseSingle(rewardText, std::nullopt, 1);
    Fill(parsed.itemID, parsed.amount, 0, PosterUsageType::None, 0, std::move(nameOverride),
         std::move(iconOverride), countOverride, ignoreError);
}

RewardEntry::RewardEntry(std::string_view itemId, int amount, int weight, int dropLevel,
                         PosterUsageType posterUsage, int balance, bool ignoreError)
    : Weight(weight) {
    Fill(itemId, amount, dropLevel, posterUsage, balance, {}, {}, -1, ignoreError);
}

RewardEntry::RewardEntry(std::shared_ptr<InventoryItem> item, int amount) {
    // Takes the item as given, without a lookup, so this constructor cannot fail on an unknown id.
    Fill(std::move(item), amount, {}, {}, -1);
}

// Makes a new item on each call, so the PosterUsage and Balance that Fill writes belong to one
// entry and do not show up in another with the same id. Null means that no table knows the id.
std::shared_ptr<InventoryItem> RewardEntry::ItemNamed(std::string_view itemId) {
    // The first kind found, in this order, makes the item.
    if (PosterData* poster = Find(Above().posters, itemId)) {
        return std::make_shared<InventoryItem>(poster);
    }
    if (CurrencyData* currency = Lookup<CurrencyDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(currency);
    }
    if (SkinData* skin = Find(Above().skins, itemId)) {
        return std::make_shared<InventoryItem>(skin);
    }
    if (WeaponData* weapon = Lookup<WeaponDataManager>(itemId)) {
        return std::make_shared<InventoryItem>(weapon);
    }
    if (BoostData* boost = Find(Above().boosts, itemId)) {
        return std::make_shared<InventoryItem>(boost);
    }
    if (FormationData* formation = RewardKinds::FindFormation(itemId)) {
        return std::make_shared<InventoryItem>(formation);
    }
    return nullptr;
}

// Three outcomes: a known id sets the item, a gacha pool id leaves a new entry with no item, and
// an id that is neither throws if there is no item to fall back on. Code that uses ItemRewarded
// must therefore allow for null.
void RewardEntry::Fill(std::string_view itemId, int amount, int, PosterUsageType posterUsage, int balance,
                       std::string nameOverride, std::string iconOverride, int countOverride, bool) {
    // An id that names nothing leaves the item the entry had.
    if (std::shared_ptr<InventoryItem> item = ItemNamed(itemId)) {
        ItemRewarded = std::move(item);
    }
    if (ItemRewarded) {
        ItemRewarded->PosterUsage = posterUsage;
        ItemRewarded->Balance = balance;
    } else if (!RewardKinds::IsGachaPool(itemId)) {
        // Thrown before the amount and overrides are assigned, so those members still hold their
        // earlier values.
        throw OrvCore::ArgumentException("no reward item or gacha pool is named " + std::string(itemId));
    }
    Amount = amount;
    nameOverride_ = std::move(nameOverride);
    iconOverride_ = std::move(iconOverride);
    countOverride_ = countOverride;
}

// Shares the caller's item instead of making one, so a later change to that item shows in each
// entry holding it. Its PosterUsage and Balance are left as they are, and a null item is accepted.
void RewardEntry::Fill(std::shared_ptr<InventoryItem> item, int amount, std::string nameOverride,
                       std::string iconOverride, int countOverride) {
    ItemRewarded = std::move(item);
    Amount = amount;
    nameOverride_ = std::move(nameOverride);
    iconOverride_ = std::move(iconOverride);
    countOverride_ = countOverride;
}

// The item's own name, ignoring any override, with nullopt for an entry that has no item.
// GetItemName is the one that puts the override first.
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

// The value stored on the currency row, not multiplied by Amount. Other kinds and entries without
// an item give 0.
float RewardEntry::GetHCValue() const {
    return ItemRewarded && ItemRewarded->ItemType == InventoryItemType::Currency && ItemRewarded->Currency
               ? ItemRewarded->Currency->HCValue()
               : 0.0f;
}

// The text is taken by value because the generator's view points into it between steps. Entries
// are built only as the caller walks, so an unknown id throws in the middle of the walk, after the
// earlier rewards were handed out.
Engine::Generator<RewardEntry> RewardEntry::GetRewards(std::string rewardsText) {
    std::string_view rest = rewardsText;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Each piece becomes an entry as it stands, with no trimming or skipping of empty pieces
        // here. For "A:1,B:2" the comma is at 3: "A:1" is yielded, four characters are dropped and
        // "B:2" follows as the last piece.
        co_yield RewardEntry(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}

// An icon override is tried first, then the item's own icon. An entry with neither, such as a
// gacha pool, still answers the callback, with an empty name and no texture.
void RewardEntry::LoadItemTextureToImage(Engine::Image* image, ItemTextureCallback callback, std::any param) {
    if (!image) {
        return;
    }
    if (!iconOverride_.empty()) {
        auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
            OrvCore::OrvResourceManager::LoadResource(iconOverride_, Engine::AssetKind::Texture));
        // An override that fails to load, or has no sprite, is not an error: control falls through
        // to the item's icon.
        if (asset && asset->sprite) {
            image->SetSprite(asset->sprite);
            image->standInName = OrvCore::OrvLocalization::Get(GetItemName());
            // The image may have been hidden for an earlier entry without an icon, so both its
            // object and the component are switched on again.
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
        callback({}, nullptr, param);
    }
}

// Compares ids and amounts, so entries built separately from the same text are equal. Weight and
// the name, icon and count overrides do not take part.
bool RewardEntry::Equals(const RewardEntry* other) const {
    return other && GetItemID() == other->GetItemID() && Amount == other->Amount;
}

// ---- RewardRangeEntry -------------------------------------------------------------------------------

RewardRangeEntry::RewardRangeEntry(std::shared_ptr<RewardEntry> entry, int smallest, int largest)
    : Entry(std::move(entry)), min(smallest), max(largest) {
    // Worked out once from the entry passed in; if Entry or its item is replaced later,
    // SetPriority has to be called again.
    SetPriority();
}

// Widens the range to include the amount and never narrows it. From 5 to 10, an amount of 12 gives
// 5 to 12, then 3 gives 3 to 12, and 7 changes nothing.
void RewardRangeEntry::SetAmount(int amount) {
    if (amount < min) {
        min = amount;
    }
    if (amount > max) {
        max = amount;
    }
}

// Starts from 0, which is what remains for an entry without an item and for weapons, boosts and
// formations, as they have no branch below.
void RewardRangeEntry::SetPriority() {
    priority = 0;
    const InventoryItem* item = Entry ? Entry->ItemRewarded.get() : nullptr;
    if (!item) {
        return;
    }
    // The row pointers are tested instead of ItemType. Since each Fill clears the others first, at
    // most one is set and the order of the branches does not matter.
    if (item->Currency) {
        switch (item->Currency->CurrencyCategory()) {
        case CurrencyCategoryEnum::NormalCurrency:
            // The two main currencies get the largest int, so no other reward can rank above them;
            // other ordinary currencies get 100, still above all the remaining categories, which
            // reach 11 at most.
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
        // Categories not listed, such as Stamina or Consumable, share 0 with posters.
        default:
            priority = 0;
            break;
        }
    } else if (item->Poster) {
        priority = 0;
    } else if (item->Skin) {
        // Skins take the 4 that the currency cases leave free, between BagToken at 3 and
        // AbilityToken at 5. Keep the numbers distinct when adding a category, or the two kinds
        // will tie.
        priority = 4;
    }
}
