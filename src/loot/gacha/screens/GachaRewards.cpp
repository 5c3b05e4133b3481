/*
 * Reads reward data for the loot-box screens through free functions that keep no state between
 * calls. PossibleRewards gives the list that StarAndTierRanges can scan for the racers behind
 * posters and shards. ItemName and ParseBonusItem work on single items, one producing display text
 * and the other turning text into a reward. Missing data mostly leads to a fallback value instead
 * of an error.
 */
#include "loot/gacha/screens/GachaRewards.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "loot/gacha/CharacterTierLabels.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"

namespace GachaRewards {

namespace {
// A missing character and a character without a tier category both look up the empty label.
int TierIndexOf(const CharacterData* character) {
    const CharacterCategoryData* tier = character ? character->GetCategory(Link_Category::Tier) : nullptr;
    return CharacterTierLabels::GetTierIndex(tier ? tier->ID() : std::string());
}
} // namespace

const Rewards& PossibleRewards(const GachaEventData* event) {
    // A reference is returned, so the empty case needs a list that outlives the call.
    static const Rewards none;
    const GachaWeightTable* table = event ? event->WeightTable() : nullptr;
    return table ? table->AllPossibleRewards() : none;
}

Ranges StarAndTierRanges(const Rewards& rewards) {
    // 99 marks a minimum that nothing has lowered yet, so real stars and tier indexes must stay
    // below it. Posters of 2 and 5 stars end as 2 and 5.
    int minStar = 99, maxStar = 0, minTier = 99, maxTier = 0;
    for (const auto& reward : rewards) {
        const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
        if (!item) {
            continue;
        }
        if (item->ItemType == InventoryItemType::Currency && item->Currency) {
            const std::string& group = item->Currency->CharacterShardGroupId();
            // A currency without a shard group, or whose group is not found, counts for neither
            // range.
            SSGroupData* ss = group.empty() || !SSGroupDataManager::HasInstance()
                                  ? nullptr
                                  : SSGroupDataManager::Instance().GetData(group, true);
            if (!ss) {
                continue;
            }
            // A group with a base rarity below 1 is left out of the stars, yet its tier still
            // counts below.
            if (ss->BaseRarity >= 1) {
                minStar = std::min(minStar, ss->BaseRarity);
                maxStar = std::max(maxStar, ss->BaseRarity);
            }
            const int tier = TierIndexOf(ss->BaseCharacter());
            minTier = std::min(minTier, tier);
            maxTier = std::max(maxTier, tier);
        } else if (item->ItemType == InventoryItemType::Poster && item->Poster && item->Poster->CharacterToRecruit) {
            const CharacterData* character = item->Poster->CharacterToRecruit;
            minStar = std::min(minStar, character->Rarity());
            maxStar = std::max(maxStar, character->Rarity());
            const int tier = TierIndexOf(character);
            minTier = std::min(minTier, tier);
            maxTier = std::max(maxTier, tier);
        }
    }
    // A minimum still at 99 becomes -1, while an untouched maximum stays 0.
    return {minStar == 99 ? -1 : minStar, maxStar, minTier == 99 ? -1 : minTier, maxTier};
}

std::string ItemName(const InventoryItem* item) {
    if (!item) {
        return {};
    }
    if (item->ItemType == InventoryItemType::Poster && item->Poster && item->Poster->CharacterToRecruit) {
        return OrvCore::OrvLocalization::Get(item->Poster->CharacterToRecruit->Name());
    }
    // Looks share names across racers ("Gold"): a skin says whose it is.
    if (item->ItemType == InventoryItemType::Skin && item->Skin && SSGroupDataManager::HasInstance()) {
        // A skin named "Gold" whose group has the short name "Max" reads "Max Gold". Without a
        // group the plain item name below is used.
        if (const SSGroupData* group = SSGroupDataManager::Instance().GetData(item->Skin->SSGroupID, true)) {
            return OrvCore::OrvLocalization::Get(group->ShortName()) + " " +
                   OrvCore::OrvLocalization::Get(item->GetItemName());
        }
    }
    return OrvCore::OrvLocalization::Get(item->GetItemName());
}

// Writes to out only on success: the entry is built in full before it is assigned, so a throwing
// constructor leaves out as it was.
bool ParseBonusItem(const std::string& text, RewardEntry& out) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string id(Engine::Trim(std::string_view(text).substr(0, colon)));
    // The amount is the second field only: anything after a further ':' is not part of it.
    const std::size_t amountEnd = text.find(':', colon + 1);
    // In "a:12:b" the colons stand at 1 and 4, so the length is 4 - 1 - 1 = 2 and the field is
    // "12".
    const std::string_view amountText = Engine::Trim(std::string_view(text).substr(
        colon + 1, amountEnd == std::string::npos ? std::string_view::npos : amountEnd - colon - 1));
    int amount = 0;
    const auto [end, error] = std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
    // The whole field must be read as a number. "5x", an empty field, "+5" and a value too large
    // for int all give 0, and the item itself is still accepted.
    if (error != std::errc() || end != amountText.data() + amountText.size()) {
        amount = 0;
    }
    try {
        // An ID that names no item shows up as an exception here, which is logged and turned into
        // false.
        out = RewardEntry(id, amount, 0, -1, PosterUsageType::None, 0);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("gacha bonus item " + text + " names no item: " + error.what());
        return false;
    }
    return true;
}

} // namespace GachaRewards
