/*
 * Works out what a bag can contain and how much of it is left for the player. GeneratePool looks
 * up the bag's pools by ID, wraps their entries in PoolItemData, gathers these into PoolGroups by
 * type and sorts each group by worth. A group's first item then stands for the whole group, for
 * instance when MysteryData makes its info card. The stock and time getters read the held
 * available and unclaimed bags, and Refresh fetches the available one again from GrabBagManager.
 */
#include "loot/grabbags/GrabBagInfo.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"

using PoolItemType = GrabBagInfo::PoolItemType;

// Classifies a pool entry by the item it generates. An early return leaves type unassigned here,
// and GeneratePool drops items whose type is Invalid, so a new kind of item must be given a type
// to be listed.
GrabBagInfo::PoolItemData::PoolItemData(GrabBagPoolData* data, int aWeight) : grabBagPool(data), weight(aWeight) {
    if (!data) {
        return;
    }
    inventory = data->GenerateInventoryItem();
    if (!inventory) {
        return;
    }
    const std::string id = data->BaseItemID();
    switch (inventory->ItemType) {
    case InventoryItemType::Poster:
        if (!(poster = inventory->Poster)) {
            return;
        }
        // A poster without a WrestlerID is logged and gets no type.
        if (poster->WrestlerID.empty()) {
            Engine::Debug::LogError("grabbag pool data " + data->ID() + " contain TP poster, which is no longer supported");
            return;
        }
        // The ability colour decides the group, so posters of different colours are listed apart.
        // A colour not named here falls into the plain PosterWrestler group.
        switch (poster->AbilityColor) {
        case GemType::Black: type = PoolItemType::PosterWrestlerStriker; break;
        case GemType::Red: type = PoolItemType::PosterWrestlerPowerhouse; break;
        case GemType::Blue: type = PoolItemType::PosterWrestlerAcrobat; break;
        case GemType::Green: type = PoolItemType::PosterWrestlerTechnician; break;
        case GemType::Yellow: type = PoolItemType::PosterWrestlerShowboat; break;
        case GemType::Purple: type = PoolItemType::PosterWrestlerTrickster; break;
        default: type = PoolItemType::PosterWrestler; break;
        }
        // val is the worth that CompareWorth sorts by: the racer's rarity for a poster, the amount
        // for a currency.
        val = poster->CharacterToRecruit ? poster->CharacterToRecruit->Rarity() : 0;
        break;
    case InventoryItemType::Currency: {
        if (!(currency = inventory->Currency)) {
            return;
        }
        type = PoolItemType::Currency;
        // Hard and soft currency get types of their own, but only within the normal category.
        // Other currencies keep the general type and are later grouped by item ID.
        if (currency->CurrencyCategory() == CurrencyCategoryEnum::NormalCurrency) {
            if (id == "HardCurrency") {
                type = PoolItemType::CurrencyHard;
            } else if (id == "SoftCurrency") {
                type = PoolItemType::CurrencySoft;
            }
        }
        // The amount is the part of the pool entry's ID after the colon, so "SoftCurrency:500"
        // gives 500.
        const std::size_t colon = data->ID().find(':');
        // The pool table keeps amounts that are no integer out of every pool.
        if (colon != std::string::npos && !Engine::TryParseInt(std::string_view(data->ID()).substr(colon + 1), val)) {
            val = 0;
        }
        break;
    }
    case InventoryItemType::Skin:
        if ((skin = inventory->Skin)) {
            type = PoolItemType::Skin;
            // Equal worth for skins, as for weapons below, leaves their order to the item ID.
            val = 1;
        }
        break;
    case InventoryItemType::Weapon:
        if ((weapon = inventory->Weapon)) {
            type = PoolItemType::Weapon;
            val = 1;
        }
        break;
    default:
        break;
    }
}

std::string GrabBagInfo::PoolItemData::ItemID() const { return grabBagPool ? grabBagPool->BaseItemID() : std::string(); }

bool GrabBagInfo::PoolGroup::IsItemClickable() const {
    // Only Currency and Token groups need data behind their first item. The soft and hard currency
    // types fall under the default and are clickable.
    switch (type()) {
    case PoolItemType::Currency: return !items.empty() && items.front().currency;
    case PoolItemType::Token: return !items.empty() && !items.front().tokenTier.empty();
    default: return true;
    }
}

// Negative when itm1 is worth less, so sorting puts the least valuable item first. Amounts 100 and
// 500 compare as -400; equal amounts go by item ID.
int GrabBagInfo::PoolGroup::CompareWorth(const PoolItemData& itm1, const PoolItemData& itm2) {
    if (itm1.val != itm2.val) {
        return itm1.val - itm2.val;
    }
    return Engine::Unicode::CollationCompare(itm1.ItemID(), itm2.ItemID());
}

int GrabBagInfo::PoolGroup::CompareWorthToken(const PoolItemData& itm1, const PoolItemData& itm2) {
    if (itm1.TokenRarity != itm2.TokenRarity) {
        return itm1.TokenRarity - itm2.TokenRarity;
    }
    return Engine::Unicode::CollationCompare(itm1.ItemID(), itm2.ItemID());
}

void GrabBagInfo::PoolGroup::SortItemsByWorth() {
    // The comparison is picked once per group, which works because the items of a group share one
    // type. The stable sort keeps items that compare equal in pool order.
    const auto compare = type() == PoolItemType::Token ? &CompareWorthToken : &CompareWorth;
    std::stable_sort(items.begin(), items.end(),
                     [compare](const PoolItemData& a, const PoolItemData& b) { return compare(a, b) < 0; });
}

std::vector<GrabBagInfo::RewardType> GrabBagInfo::GetRewardTypes() const {
    return GetRewardTypes(data());
}

// Lists the distinct kinds of reward in the order they first turn up across the pools. Unknown
// pools, entries without data and items of type Empty or None add nothing.
std::vector<GrabBagInfo::RewardType> GrabBagInfo::GetRewardTypes(const GrabBagData* dat) {
    std::vector<RewardType> types;
    if (!dat || dat->BagPoolIDs.empty()) {
        return types;
    }
    for (const std::string& pool : dat->BagPoolIDs) {
        const auto* entries = GrabBagPoolDataManager::Instance().GetPoolDataListByWeightID(pool);
        if (!entries) {
            continue;
        }
        for (const GrabBagPoolWeight& entry : *entries) {
            if (!entry.data) {
                continue;
            }
            const InventoryItem item(entry.data->BaseItemID());
            if (item.ItemType == InventoryItemType::Empty || item.ItemType == InventoryItemType::None) {
                continue;
            }
            // Currencies are also told apart by category, so a bag with two categories of currency
            // yields two kinds. For other items the second part stays empty.
            RewardType kind{item.ItemType, std::nullopt};
            if (item.ItemType == InventoryItemType::Currency && item.Currency) {
                kind.second = item.Currency->CurrencyCategory();
            }
            if (std::find(types.begin(), types.end(), kind) == types.end()) {
                types.push_back(kind);
            }
        }
    }
    return types;
}

// Null without a bag or without a row; the callers in this file check for it.
GrabBagData* GrabBagInfo::data() const {
    const GrabBag* bag = Bag();
    return bag ? bag->Data : nullptr;
}

std::vector<GrabBagInfo::PoolGroup> GrabBagInfo::GeneratePool(int limitedPools) const {
    return Bag() ? GeneratePool(Bag()->Data, limitedPools) : std::vector<PoolGroup>{};
}

std::vector<GrabBagInfo::PoolGroup> GrabBagInfo::GeneratePool(const GrabBagData* row, int limitedPools) {
    std::vector<PoolGroup> groups;
    if (!row || row->BagPoolIDs.empty()) {
        return groups;
    }
    const int count = static_cast<int>(row->BagPoolIDs.size());
    // -1 means every pool, and a larger limit is cut to the count. With 4 pools a limit of 2 takes
    // the first two and a limit of 9 takes all 4; a limit of 0 gives no groups.
    const int n = (limitedPools == -1 || limitedPools > count) ? count : limitedPools;
    for (int i = 0; i < n; ++i) {
        const auto* entries = GrabBagPoolDataManager::Instance().GetPoolDataListByWeightID(row->BagPoolIDs[i]);
        if (!entries) {
            continue;
        }
        for (const GrabBagPoolWeight& entry : *entries) {
            if (!entry.data) {
                continue;
            }
            PoolItemData item(entry.data, entry.weight);
            if (item.type == PoolItemType::Invalid) {
                continue;
            }
            // Finds the group an item belongs to. Currencies and skins need the same item ID and
            // tokens the same tier, while other types share one group per type. Two amounts of one
            // currency therefore land together, but two different skins do not. Calling front() is
            // valid because a group is created with its first item.
            auto group = std::find_if(groups.begin(), groups.end(), [&item](const PoolGroup& g) {
                if (g.type() != item.type) {
                    return false;
                }
                if (item.type == PoolItemType::Currency || item.type == PoolItemType::Skin) {
                    return g.items.front().ItemID() == item.ItemID();
                }
                if (item.type == PoolItemType::Token) {
                    return g.items.front().tokenTier == item.tokenTier;
                }
                return true;
            });
            if (group == groups.end()) {
                groups.push_back(PoolGroup{{item}});
            } else {
                group->items.push_back(item);
            }
        }
    }
    // Sorting follows once the pools are merged, since a later pool can add a less valuable item
    // to an existing group. Afterwards front() is the item of least worth, which MysteryData and
    // IsItemClickable read.
    for (PoolGroup& g : groups) {
        g.SortItemsByWorth();
    }
    return groups;
}

std::string GrabBagInfo::PoolItemTypeName(PoolItemType type) {
    switch (type) {
    case PoolItemType::PosterWrestler: return "PosterWrestler";
    case PoolItemType::PosterWrestlerAcrobat: return "PosterWrestlerAcrobat";
    case PoolItemType::PosterWrestlerPowerhouse: return "PosterWrestlerPowerhouse";
    case PoolItemType::PosterWrestlerShowboat: return "PosterWrestlerShowboat";
    case PoolItemType::PosterWrestlerStriker: return "PosterWrestlerStriker";
    case PoolItemType::PosterWrestlerTechnician: return "PosterWrestlerTechnician";
    case PoolItemType::PosterWrestlerTrickster: return "PosterWrestlerTrickster";
    case PoolItemType::Token: return "Token";
    case PoolItemType::Currency: return "Currency";
    case PoolItemType::CurrencySoft: return "CurrencySoft";
    case PoolItemType::CurrencyHard: return "CurrencyHard";
    case PoolItemType::Skin: return "Skin";
    case PoolItemType::Weapon: return "Weapon";
    // Invalid has no name and gives an empty string, like a value outside the enum.
    case PoolItemType::Invalid: break;
    }
    return {};
}

// Weapons and general currencies describe themselves, so their card is built from the item's own
// data. The remaining types take their text from the mystery table. The result is null for an
// empty group or when the table has no row, so callers must check it.
std::shared_ptr<GrabBagMysteryData> GrabBagInfo::PoolGroup::MysteryData() const {
    if (items.empty()) {
        return nullptr;
    }
    const PoolItemData& first = items.front();
    if (type() == PoolItemType::Weapon && first.weapon) {
        auto card = std::make_shared<GrabBagMysteryData>();
        card->TextureName = first.weapon->IconPath;
        card->Title = first.weapon->Name;
        card->Description = first.weapon->Description;
        return card;
    }
    if (type() == PoolItemType::Currency && first.currency) {
        auto card = std::make_shared<GrabBagMysteryData>();
        card->TextureName = first.currency->IconTexture();
        card->Title = first.currency->CurrencyName();
        card->Description = first.currency->Description();
        return card;
    }
    GrabBagMysteryData* row = nullptr;
    if (type() == PoolItemType::Token) {
        // Token rows are keyed by tier: a tier "2" looks up "Token2".
        row = GrabBagMysteryDataManager::Instance().GetData("Token" + first.tokenTier, true);
    } else {
        row = GrabBagMysteryDataManager::Instance().GetMysteryData(type(), first.grabBagPool);
    }
    // A copy: a card the popup fills in never changes the table's row.
    return row ? std::make_shared<GrabBagMysteryData>(*row) : nullptr;
}

bool GrabBagInfo::useToken() const { return Bag() && Bag()->useToken; }

bool GrabBagInfo::hasAvailableStock() const { return mAvailableGrabBag && mAvailableGrabBag->HasAvailableStock(); }

// The stock getters return 0 when the bag they read is absent, so 0 does not tell a sold-out bag
// from a missing one.
int GrabBagInfo::availableCount() const { return mAvailableGrabBag ? mAvailableGrabBag->StockRemaining : 0; }

int GrabBagInfo::unclaimedCount() const { return mUnclaimedGrabBag ? mUnclaimedGrabBag->StockRemaining : 0; }

// The table's limit, not what is left. HasUnlimitedStock takes a limit below 1 as unlimited, so a
// 0 here does not mean sold out.
int GrabBagInfo::maxCount() const { return data() ? data()->StockLimit : 0; }

bool GrabBagInfo::hasAvailableTime() const {
    if (!mAvailableGrabBag) {
        return false;
    }
    // A perpetual bag counts as having time without TimeLeft being asked; other bags need more
    // than 0 left.
    return (mAvailableGrabBag->Data && mAvailableGrabBag->Data->IsPerpetual()) || mAvailableGrabBag->TimeLeft() > 0;
}

int GrabBagInfo::timeLeft() const { return mAvailableGrabBag ? mAvailableGrabBag->TimeLeft() : 0; }

void GrabBagInfo::Refresh() {
    // Without a row there is no ID to look up, and the held bag stays as it is. Otherwise it is
    // replaced by the manager's result; if that is null, the available stock and time read as
    // none. The unclaimed bag is not refreshed here.
    if (const GrabBagData* row = data()) {
        mAvailableGrabBag = GrabBagManager::Instance().GetPurchasableShared(row->ID());
    }
}
