/*
 * Flattens a RewardEntry into a RevealReward and answers lookups about a character group, a
 * character or a currency. Group reads the game's tables and Owned the player's holdings; both
 * turn an empty id or a missing source into null, and the callers turn that null into a neutral
 * answer such as 0, 1 or false. Character rows leave only as copies in rows_, made by Remember, so
 * RowAt and OwnedForm share one copy per character id.
 */
#include "loot/reveal/GameRevealFacts.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"

namespace GachaReveal {

namespace {
SSGroupData* Group(const std::string& groupId) {
    if (groupId.empty() || !SSGroupDataManager::HasInstance()) {
        return nullptr;
    }
    return SSGroupDataManager::Instance().GetData(groupId, true);
}

std::shared_ptr<CharacterItem> Owned(const std::string& groupId) {
    const QFResourceData* resources = Economy::Resources();
    return resources && !groupId.empty() ? resources->GetCharacterBySSGroupID(groupId) : nullptr;
}
} // namespace

// Fills the fields from the general to the specific: id and amount first, then those of the item's
// type, then what it was converted to. A type that matches no branch, or a poster or currency item
// without its data, keeps the default Kind.
RevealReward ToRevealReward(const RewardEntry& entry) {
    RevealReward r;
    r.ItemId = entry.GetItemID();
    r.Amount = entry.Amount;
    const InventoryItem* item = entry.ItemRewarded.get();
    if (!item) {
        return r;
    }
    r.ItemType = static_cast<int>(item->ItemType);
    if (item->ItemType == InventoryItemType::Poster && item->Poster) {
        const PosterData& poster = *item->Poster;
        r.Kind = item->PosterUsage == PosterUsageType::Dupe ? RewardKind::DuplicatePoster : RewardKind::Poster;
        r.DupeValue = poster.DupeValue;
        r.PosterRarity = poster.Rarity();
        r.CurrencyId = poster.ConvertToShardId().value_or(std::string());
        if (poster.CharacterToRecruit) {
            r.GroupId = poster.CharacterToRecruit->GroupID();
            r.CharacterId = poster.CharacterToRecruit->ID();
        }
    } else if (item->ItemType == InventoryItemType::Currency && item->Currency) {
        r.CurrencyId = item->Currency->ID();
        // Only a character shard names a group; another currency keeps Kind and GroupId at their
        // defaults.
        if (item->Currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            r.Kind = RewardKind::Shard;
            r.GroupId = item->Currency->CharacterShardGroupId();
        }
    } else if (item->ItemType == InventoryItemType::Skin) {
        r.Kind = RewardKind::Skin;
    }
    // Reward and conversion stay side by side: a poster with Amount 1 converted to 20 shards
    // yields Amount 1 and ConvertedAmount 20. A conversion to something other than a currency is
    // left out.
    const RewardEntry* converted = entry.ConvertedToItem.get();
    if (converted && converted->ItemRewarded && converted->ItemRewarded->ItemType == InventoryItemType::Currency &&
        converted->ItemRewarded->Currency) {
        r.ConvertedCurrencyId = converted->ItemRewarded->Currency->ID();
        r.ConvertedAmount = converted->Amount;
    }
    return r;
}

const SuperstarRow* GameRevealFacts::Remember(const CharacterData* row) const {
    if (!row) {
        return nullptr;
    }
    // A map node does not move when others are added, so earlier pointers hold. Asking for the
    // same id again rewrites the copy in place, and a pointer handed out before then shows the new
    // values.
    SuperstarRow& kept = rows_[row->ID()];
    kept = {row->ID(), row->Rarity(), row->UnlockShardCost, row->PromotionShardCost};
    return &kept;
}

int GameRevealFacts::BaseRarity(const std::string& groupId) const {
    const SSGroupData* group = Group(groupId);
    return group ? group->BaseRarity : 1;
}

const SuperstarRow* GameRevealFacts::RowAt(const std::string& groupId, int rarity) const {
    const SSGroupData* group = Group(groupId);
    return group ? Remember(group->GetCharacterByRarity(rarity)) : nullptr;
}

bool GameRevealFacts::IsCharacterNew(const std::string& groupId) const {
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return info && info->SaveData.PlayerData && info->SaveData.PlayerData->IsCharacterNew(groupId);
}

const SuperstarRow* GameRevealFacts::OwnedForm(const std::string& groupId) const {
    const auto character = Owned(groupId);
    return character ? Remember(character->Form) : nullptr;
}

int GameRevealFacts::Balance(const std::string& currencyId) const {
    const QFResourceData* resources = Economy::Resources();
    return resources && !currencyId.empty() ? resources->GetCurrencyAmount(currencyId) : 0;
}

int GameRevealFacts::StartedRarity(const std::string& groupId) const {
    const auto character = Owned(groupId);
    return character ? character->StartedRarity : 0;
}

int GameRevealFacts::EvoMaxRarity(const std::string& groupId, int rarity) const {
    const SSGroupData* group = Group(groupId);
    // Read straight from the table row, since only a number leaves here and no copy has to outlive
    // the call.
    const CharacterData* row = group ? group->GetCharacterByRarity(rarity) : nullptr;
    return row ? row->EvoMaxRarity() : 0;
}

bool GameRevealFacts::OwnsPosterOf(const std::string& characterId) const {
    const QFResourceData* resources = Economy::Resources();
    const PosterData* poster = resources ? resources->GetPosterDataByWresterId(characterId) : nullptr;
    // A non-null poster implies that resources is non-null, so the count needs no second check.
    return poster && resources->GetPosterCount(poster) > 0;
}

bool GameRevealFacts::IsPromotable(const std::string& characterId) const {
    if (characterId.empty() || !CharacterDataManager::HasInstance()) {
        return false;
    }
    const CharacterData* row = CharacterDataManager::Instance().GetData(characterId, true);
    return row && row->isPromotable();
}

} // namespace GachaReveal
