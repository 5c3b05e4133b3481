// The table "db_CharacterGear.json": per superstar group, a ladder of gear tiers. A tier has up to
// GantrekGearSlotCount slots, each asking for an amount of one gear item and granting boosts while
// equipped; a completed tier adds its base power and its boosts for good. Also the slot state the
// gear screens show, the gear power and the gear part of the roster badge.
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/UnlockCondition.h"
#include "gear/economy/ItemDataStrings.h"

class CharacterItem;
class CharacterGearData;

// The state of one gear slot of one character.
enum class GearSlotState {
    GEAR_EQUIP = 0,        // unlocked; enough of the gear item held
    GEAR_FIND = 1,         // unlocked; short, and no recipe can make it now
    GEAR_CRAFT = 2,        // unlocked; short, but a recipe can make it now
    GEAR_LOCKED_EQUIP = 3, // as GEAR_EQUIP with the slot's condition not met
    GEAR_LOCKED_FIND = 4,
    GEAR_LOCKED_CRAFT = 5,
    GEAR_EQUIPPED = 6,
    GEAR_INIT = 7, // a slot view before its first evaluation
};

// One slot of a tier row: "c" the gear item and amount, "b" the boost IDs, "u" the unlock condition.
class GearSlot {
public:
    std::string c;
    std::vector<std::string> b;
    std::string u;
    // The row the slot belongs to; set once the table has loaded.
    CharacterGearData* Parent = nullptr;

    // Parsed on first use and kept; null before the parent is set.
    const ItemDataStrings* GearCurrency() const;
    const std::vector<BoostData*>* GearBoosts() const;
    const UnlockCondition* Unlock() const;

    // The gear item is one the currency table knows: an "Invalid" or unknown item can be neither
    // held nor sent.
    bool HasValidCurrency() const;
    // Each boost's localised player-side description with "{0}" replaced by its first value, each
    // followed by "\n".
    std::string GetGearBenefitDescription(const CharacterItem* character, int index) const;
    std::vector<std::string> GetGearBoostDescriptions() const;
    // A gear item is named and the slot grants at least one boost.
    bool IsDataActive() const;
    std::vector<BoostItem> CreateBoostItems() const;

private:
    mutable std::optional<ItemDataStrings> currency_;
    mutable std::optional<std::vector<std::string>> boostIds_;
    mutable std::vector<BoostData*> boosts_;
    mutable std::optional<UnlockCondition> unlock_;
};

inline void FromJson(const Engine::Json::Object& in, GearSlot& slot) {
    OrvCore::JsonFields::Read(in, "c", slot.c);
    OrvCore::JsonFields::Read(in, "b", slot.b);
    OrvCore::JsonFields::Read(in, "u", slot.u);
}
inline void ToJson(Engine::Json::Object& out, const GearSlot& slot) {
    OrvCore::JsonFields::Write(out, "c", slot.c);
    OrvCore::JsonFields::Write(out, "b", slot.b);
    OrvCore::JsonFields::Write(out, "u", slot.u);
}

class CharacterGearData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::string gid;
    int t = 0;
    std::string c;
    int pl = 0;
    int ps = 0;
    // A null entry stands for a slot with nothing to equip.
    std::vector<std::optional<GearSlot>> s;
    std::vector<std::string> b;
    std::string ub;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    const std::string& CharacterGroupID() const { return gid; }
    int Tier() const { return t; }
    int PowerLevel() const { return pl; }
    int PowerSlot() const { return ps; }
    // What a completed tier adds: "pl" + "ps" x GantrekGearSlotCount.
    int BasePower() const;
    // The top tier is written as a row without power: nothing to equip or upgrade.
    bool MaxLevel() const { return BasePower() < 1; }
    const ItemDataStrings& UpgradeCost() const;
    const std::vector<std::optional<GearSlot>>& Slots() const { return s; }
    int SlotCount() const { return int(s.size()); }
    // The slot at an index; null past the row's slot list or for a null entry.
    const GearSlot* GetSlot(int index) const;
    const std::vector<std::string>& BaseBoosts() const { return b; }
    // Every slot boost and "b" boost of the group's lower tiers, lowest first. Shared by every
    // character at this tier: readers must not change it.
    std::span<const BoostItem> PersistentBoosts() const {
        return persistent_ ? std::span<const BoostItem>(persistent_->data(), persistentCount_)
                           : std::span<const BoostItem>();
    }
    const std::string& ContextualUpsellBag() const { return ub; }

    // True on the top tier; otherwise the slot's unlock condition for the character. A slot the
    // row does not have is not unlocked.
    bool IsSlotUnlocked(const CharacterItem* character, int slotIndex) const;

private:
    friend class CharacterGearDataManager;
    // One list per group, gathered tier by tier; a tier sees the first persistentCount_ of it
    // (copying the list into every tier grew with the square of the group's tiers).
    std::shared_ptr<const std::vector<BoostItem>> persistent_;
    std::size_t persistentCount_ = 0;
    mutable std::optional<ItemDataStrings> cost_;
};

void FromJson(const Engine::Json::Object& in, CharacterGearData& row);
void ToJson(Engine::Json::Object& out, const CharacterGearData& row);

class CharacterGearDataManager : public OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData> {
public:
    // Reads after the character, superstar-group and boost tables.
    CharacterGearDataManager();

    // The first row of the group (exact ID) at the tier; null when none.
    CharacterGearData* GetData(std::string_view characterGroupID, int tierNumber);
    using DataManagerV2::GetData;
    // The group's rows, lowest tier first.
    std::vector<CharacterGearData*> GetDataTiers(std::string_view characterGroupID);
    // The tier of the group's first row without power; -1 when there is none.
    int GetMaxTier(std::string_view characterGroupID);
    // The row of a character at its current tier; null without one.
    static CharacterGearData* GetCurrentRow(const CharacterItem* character);

    // The state of one slot; a null slot is looked up at the character's current tier. A slot
    // index past the tier's slot list counts as a slot there is nothing to find for.
    static GearSlotState GetGearSlotState(const CharacterItem* character, int slotIndex, const GearSlot* slot);
    // With slot -1 the whole gear power: "ps" of each equipped slot of the current tier plus the
    // base power of every completed tier. With a slot, the current tier's "ps".
    static int GetPower(const CharacterItem* character, int slot);
    // The gear part of the roster badge: slots that can be equipped or crafted now (the soft
    // currencies held too), plus 1 when the tier can be raised.
    static int GetGearStackCount(const CharacterItem* character);

    static bool HasTable() { return HasInstance() && Instance().IsLoaded(); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterGear.json");
    }
    // Sorts the rows by group and tier, links the slots to their rows and gathers each row's
    // persistent boosts from the tiers below it.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterGearDataManager, CharacterGearData>;
extern template class OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData>;
