#include "loot/grabbags/GrabBagInfo.h"

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "session/CurrencyDataManager.h"

using PoolItemType = GrabBagInfo::PoolItemType;

GrabBagInfo::PoolItemData::PoolItemData(GrabBagPoolData* data, int aWeight) : grabBagPool(data), weight(aWeight) {
    if (!data) {
        return;
    }
    const std::string id = data->BaseItemID();
    if (id.empty()) {
        return;
    }
    if ((poster = PosterDataManager::Instance().GetData(id, true))) {
        if (poster->WrestlerID.empty()) {
            Engine::Debug::LogError("grabbag pool data " + data->ID() + " contain TP poster, which is no longer supported");
            return;
        }
        switch (poster->AbilityColor) {
        case GemType::Black: type = PoolItemType::PosterWrestlerStriker; break;
        case GemType::Red: type = PoolItemType::PosterWrestlerPowerhouse; break;
        case GemType::Blue: type = PoolItemType::PosterWrestlerAcrobat; break;
        case GemType::Green: type = PoolItemType::PosterWrestlerTechnician; break;
        case GemType::Yellow: type = PoolItemType::PosterWrestlerShowboat; break;
        case GemType::Purple: type = PoolItemType::PosterWrestlerTrickster; break;
        default: type = PoolItemType::PosterWrestler; break;
        }
        val = poster->CharacterToRecruit ? poster->CharacterToRecruit->Rarity() : 0;
    } else if ((currency = CurrencyDataManager::Instance().GetData(id, true))) {
        type = PoolItemType::Currency;
        if (currency->CurrencyCategory() == CurrencyCategoryEnum::NormalCurrency) {
            if (id == "HardCurrency") {
                type = PoolItemType::CurrencyHard;
            } else if (id == "SoftCurrency") {
                type = PoolItemType::CurrencySoft;
            }
        }
        const std::size_t colon = data->ID().find(':');
        // The pool table keeps amounts that are no integer out of every pool.
        if (colon != std::string::npos && !Engine::TryParseInt(std::string_view(data->ID()).substr(colon + 1), val)) {
            val = 0;
        }
    } else if ((skin = SkinDataManager::Instance().GetData(id, true))) {
        type = PoolItemType::Skin;
        val = 1;
    } else if ((weapon = WeaponDataManager::Instance().GetData(id, true))) {
        type = PoolItemType::Weapon;
        val = 1;
    }
}

std::string GrabBagInfo::PoolItemData::ItemID() const { return grabBagPool ? grabBagPool->BaseItemID() : std::string(); }

bool GrabBagInfo::PoolGroup::IsItemClickable() const {
    switch (type()) {
    case PoolItemType::Currency: return !items.empty() && items.front().currency;
    case PoolItemType::Token: return !items.empty() && !items.front().tokenTier.empty();
    default: return true;
    }
}

void GrabBagInfo::PoolGroup::SortItemsByWorth() {
    const bool token = type() == PoolItemType::Token;
    std::stable_sort(items.begin(), items.end(), [token](const PoolItemData& a, const PoolItemData& b) {
        const int wa = token ? a.TokenRarity : a.val;
        const int wb = token ? b.TokenRarity : b.val;
        return wa != wb ? wa < wb : a.ItemID() < b.ItemID();
    });
}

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
    for (PoolGroup& g : groups) {
        g.SortItemsByWorth();
    }
    return groups;
}
