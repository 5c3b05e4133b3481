// What the gear screens read of the gear tables and the player's holdings, in one place: a tier's
// row and its slots (an index past a row's slot list is an absent slot), a slot's item, unlock
// condition and state, and the recipes that make an item.
#pragma once
#include <string>
#include <vector>

#include "roster/gear/GearPlanning.h"
#include "gear/economy/ItemDataStrings.h"

class CharacterItem;
class CharacterGearData;
class GearSlot;
class RecipeData;
enum class GearSlotState;

namespace GearRead {

// The integer values of the slot states the screens switch on.
constexpr int kEquip = 0, kFind = 1, kCraft = 2, kLockedEquip = 3, kLockedFind = 4, kLockedCraft = 5,
              kEquipped = 6, kInit = 7;
int Value(GearSlotState state);
GearSlotState StateFrom(int value);
bool IsLocked(GearSlotState state);

// The racer's tier, read as at least 1.
int TierOf(const CharacterItem& character);
const CharacterGearData* RowOf(const CharacterItem& character, int tier);
int SlotCount(const CharacterGearData* row);
// Null for an index outside the row's slot list.
const GearSlot* SlotAt(const CharacterGearData* row, int index);
bool IsMaxLevel(const CharacterGearData* row);
std::string UpsellBagOf(const CharacterGearData* row);
bool GrabBagExists(const std::string& bagID);
// The bag's store picture; empty without a row.
std::string BagStoreTexture(const std::string& bagID);
// The price of going from the row's tier to the next.
ItemDataStrings UpgradeCostOf(const CharacterGearData* row);
// The player-side descriptions of the row's own boosts, each built from its buff (so two rows of
// one buff read alike whatever their own keys); boosts without a row skipped.
std::vector<std::string> BaseBoostDescriptions(const CharacterGearData* row);

// The slot's item ("Invalid" when it names no currency row) and how many it takes.
std::string SlotCurrency(const GearSlot* slot);
int SlotAmount(const GearSlot* slot);
// The slot's item text as written, and the ID of the row it belongs to (for data errors).
std::string SlotText(const GearSlot* slot);
std::string RowIDOf(const GearSlot* slot);
bool SlotUnlocked(const GearSlot* slot, const CharacterItem& character);
std::string UnlockText(const GearSlot* slot);
int UnlockLevel(const GearSlot* slot);
std::string BenefitText(const GearSlot* slot, const CharacterItem& character, int index);
GearSlotState StateOf(const CharacterItem& character, int index, const GearSlot* slot);

int Balance(const std::string& currency);
bool HasCurrencyRow(const std::string& currency);
bool IsNormalCurrency(const std::string& currency);
std::string CurrencyName(const std::string& currency);
// The most the player can hold of the currency, or -1 when there is no cap.
int Capacity(const std::string& currency);
// The id the gear requests send for the character: its character row.
std::string RequestID(const CharacterItem& character);
const RecipeData* RecipeFor(const std::string& currency);
std::string RecipeID(const RecipeData* recipe);
// The inputs whose currency has a row.
std::vector<GearPlanning::Item> InputsOf(const RecipeData* recipe);
bool CanCraft(const std::string& currency);
bool CanCraftNow(const std::string& currency, bool excludeSC);

} // namespace GearRead
