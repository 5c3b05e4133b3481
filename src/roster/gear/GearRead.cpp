/*
 * Gives the gear screens null-tolerant reads of characters, gear rows, slots, recipes and
 * balances. A caller usually takes a tier from the character, looks up its row, then a slot in
 * that row, and passes the pointers on unchecked, because a missing table, row or slot turns into
 * a neutral answer such as zero, an empty string or null. Nothing is cached here; each call asks
 * the data managers or the player's resources again.
 */
#include "roster/gear/GearRead.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace GearRead {

namespace {

// The single test for whether a currency is known; the other currency helpers build on it. An
// absent manager looks the same as an unknown currency, so callers cannot tell the two apart.
const CurrencyData* CurrencyRow(const std::string& currency) {
    if (currency.empty() || !CurrencyDataManager::HasInstance()) {
        return nullptr;
    }
    return CurrencyDataManager::Instance().GetData(currency, true);
}

} // namespace

int Value(GearSlotState state) {
    return int(state);
}

// The number is cast without a range check, so a value outside the enum passes through unchanged.
GearSlotState StateFrom(int value) {
    return GearSlotState(value);
}

bool IsLocked(GearSlotState state) {
    const int v = Value(state);
    // Relies on the locked states being numbered in one unbroken run between these two bounds; a
    // state added inside that run would count as locked.
    return v >= kLockedEquip && v <= kLockedCraft;
}

int TierOf(const CharacterItem& character) {
    // A character with gear level 0 is read as tier 1, so the level-up popup shows 1 and 2 for it.
    return std::max(1, character.GearLevel);
}

const CharacterGearData* RowOf(const CharacterItem& character, int tier) {
    if (!CharacterGearDataManager::HasTable() || !character.Form) {
        return nullptr;
    }
    // Rows are keyed by the form's group, not by the character, so characters whose forms share a
    // group share their gear rows.
    return CharacterGearDataManager::Instance().GetData(character.Form->GroupID(), tier);
}

int SlotCount(const CharacterGearData* row) {
    return row ? row->SlotCount() : 0;
}

const GearSlot* SlotAt(const CharacterGearData* row, int index) {
    return row ? row->GetSlot(index) : nullptr;
}

bool IsMaxLevel(const CharacterGearData* row) {
    // False for a missing row too, so a caller that must tell "not the top" from "no data" has to
    // test the row itself, as the level-up popup does.
    return row && row->MaxLevel();
}

std::string UpsellBagOf(const CharacterGearData* row) {
    return row ? row->ContextualUpsellBag() : std::string();
}

bool GrabBagExists(const std::string& bagID) {
    // The tests run left to right: the instance is asked only after its presence is confirmed.
    return !bagID.empty() && GrabBagDataManager::HasInstance() && GrabBagDataManager::Instance().ContainsKey(bagID);
}

std::string BagStoreTexture(const std::string& bagID) {
    if (!GrabBagExists(bagID)) {
        return {};
    }
    const GrabBagData* bag = GrabBagDataManager::Instance().GetData(bagID, true);
    return bag ? bag->BagTextureStore : std::string();
}

ItemDataStrings UpgradeCostOf(const CharacterGearData* row) {
    return row ? row->UpgradeCost() : ItemDataStrings();
}

std::vector<std::string> BaseBoostDescriptions(const CharacterGearData* row) {
    std::vector<std::string> out;
    if (!row || !BoostDataManager::HasInstance()) {
        return out;
    }
    for (const std::string& id : row->BaseBoosts()) {
        // Boost IDs without data are dropped, so the result can be shorter than the row's list and
        // its positions do not match it.
        if (const BoostData* boost = BoostDataManager::Instance().GetData(id, true)) {
            out.push_back(OrvCore::OrvLocalization::Get(boost->GetBoostDescriptionForceUpdate(true)));
        }
    }
    return out;
}

std::string SlotCurrency(const GearSlot* slot) {
    const ItemDataStrings* item = slot ? slot->GearCurrency() : nullptr;
    // An item whose currency has no row yields the invalid marker, while SlotAmount does not make
    // this check and may still return a positive amount for the same slot.
    if (!item || !CurrencyRow(item->CurrencyID())) {
        return ItemDataStrings::INVALID_CURRENCY;
    }
    return item->CurrencyID();
}

std::string SlotText(const GearSlot* slot) {
    return slot ? slot->c : std::string();
}

std::string RowIDOf(const GearSlot* slot) {
    return slot && slot->Parent ? slot->Parent->ID() : std::string();
}

int SlotAmount(const GearSlot* slot) {
    const ItemDataStrings* item = slot ? slot->GearCurrency() : nullptr;
    return item ? item->CurrencyAmount() : 0;
}

bool SlotUnlocked(const GearSlot* slot, const CharacterItem& character) {
    const UnlockCondition* unlock = slot ? slot->Unlock() : nullptr;
    // A slot without a condition, or with an empty one, is open, and so is a null slot. The cast
    // gives the null weapon argument a definite type.
    return !unlock || unlock->Empty() || unlock->IsUnlocked(&character, static_cast<const WeaponItem*>(nullptr));
}

std::string UnlockText(const GearSlot* slot) {
    const UnlockCondition* unlock = slot ? slot->Unlock() : nullptr;
    return unlock ? unlock->GetConditionText() : std::string();
}

int UnlockLevel(const GearSlot* slot) {
    const UnlockCondition* unlock = slot ? slot->Unlock() : nullptr;
    // Zero stands for "no condition" as well as for a missing slot.
    return unlock ? unlock->GetConditionCharacterLevel() : 0;
}

std::string BenefitText(const GearSlot* slot, const CharacterItem& character, int index) {
    return slot ? slot->GetGearBenefitDescription(&character, index) : std::string();
}

GearSlotState StateOf(const CharacterItem& character, int index, const GearSlot* slot) {
    return CharacterGearDataManager::GetGearSlotState(&character, index, slot);
}

int Balance(const std::string& currency) {
    const QFResourceData* resources = Economy::Resources();
    // Before the resources exist each balance reads as 0, so anything with a price counts as
    // unaffordable.
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

bool HasCurrencyRow(const std::string& currency) {
    return CurrencyRow(currency) != nullptr;
}

bool IsNormalCurrency(const std::string& currency) {
    const CurrencyData* row = CurrencyRow(currency);
    return row && row->CurrencyCategory() == CurrencyCategoryEnum::NormalCurrency;
}

std::string CurrencyName(const std::string& currency) {
    const CurrencyData* row = CurrencyRow(currency);
    // Falls back to the raw ID, so an unknown currency still shows some text.
    return row ? row->CurrencyName() : currency;
}

int Capacity(const std::string& currency) {
    const QFResourceData* resources = Economy::Resources();
    // Uses -1 where Balance uses 0, which keeps an unknown capacity distinct from a capacity of
    // zero.
    return resources && !currency.empty() ? resources->GetCurrencyCapacity(currency) : -1;
}

std::string RequestID(const CharacterItem& character) {
    return character.ID;
}

const RecipeData* RecipeFor(const std::string& currency) {
    return RecipeDataManager::HasTable() ? RecipeDataManager::Instance().GetRecipe(currency) : nullptr;
}

std::string RecipeID(const RecipeData* recipe) {
    // The empty ID for a missing recipe fits the planner, which leaves out a craft slot that has
    // no recipe ID.
    return recipe ? recipe->ID() : std::string();
}

std::vector<GearPlanning::Item> InputsOf(const RecipeData* recipe) {
    std::vector<GearPlanning::Item> out;
    if (!recipe) {
        return out;
    }
    for (const ItemDataStrings& input : recipe->Input()) {
        // Inputs without a currency row are left out of the list, so a plan built from it neither
        // checks nor reserves them.
        if (HasCurrencyRow(input.CurrencyID())) {
            out.push_back({input.CurrencyID(), input.CurrencyAmount()});
        }
    }
    return out;
}

bool CanCraft(const std::string& currency) {
    return RecipeDataManager::HasTable() && RecipeDataManager::Instance().CanCraft(currency);
}

bool CanCraftNow(const std::string& currency, bool excludeSC) {
    // Without a recipe table the answer is false, the same as for an item that cannot be crafted
    // at the moment.
    return RecipeDataManager::HasTable() && RecipeDataManager::Instance().CanCraftNow(currency, excludeSC);
}

} // namespace GearRead
