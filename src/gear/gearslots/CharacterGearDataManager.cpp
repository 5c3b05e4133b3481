/*
 * Turns the gear table's rows into tier ladders and answers what a character can equip, craft or
 * gain from them. After a load, PostLoad sorts the rows, links each slot to its row and gathers
 * the boosts that lower tiers leave behind. Slots return null for their item, boosts and condition
 * until that link is set, then parse their raw strings on first use and keep the result, so const
 * calls write to the slot. The static queries take a character's group, gear level and equipped
 * flags through GearModelHooks, pick the matching row, and combine it with held amounts, recipes
 * and unlock conditions.
 */
#include "gear/gearslots/CharacterGearDataManager.h"

#include <algorithm>
#include <cctype>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "core/features/MenuType.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/GearPlayerHooks.h"
#include "gear/GearModelHooks.h"
#include "gear/gearslots/RecipeDataManager.h"

template class OrvCore::DataManagerCore<CharacterGearDataManager, CharacterGearData>;
template class OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData>;

namespace {

int SlotCountParam() {
    // A negative setting counts as zero slots, so BasePower cannot lose power through it and the
    // slot loops simply do not run.
    return std::max(0, MiscParams::GantrekGearSlotCount());
}

int Held(const std::string& currency) {
    return GearPlayerHooks::CurrencyAmount(currency);
}

bool CanCraftNow(const std::string& currency, bool excludeSC) {
    // HasTable is tested first so that Instance is not reached before the recipe table is there.
    return RecipeDataManager::HasTable() && RecipeDataManager::Instance().CanCraftNow(currency, excludeSC);
}

std::string Owner(const CharacterGearData* row) {
    return "db_CharacterGear.json row " + (row ? row->ID() : std::string("?"));
}

BoostData* BoostRow(std::string_view id) {
    return BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(id, true) : nullptr;
}

// Orders byte by byte in lower case, and a string that is a prefix of the other comes first: "Ab"
// against "abc" gives -1, "AB" against "ab" gives 0.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
        // behaviour is undefined.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

GearModelHooks::CharacterFacts FactsOf(const CharacterItem& character) {
    // The hooks have to be installed before FactsOf is read; if the slot is still empty, default
    // facts stand in for the character.
    GearModelHooks::EnsureInstalled();
    return GearModelHooks::FactsOf ? GearModelHooks::FactsOf(character) : GearModelHooks::CharacterFacts{};
}

bool Equipped(const CharacterItem& character, int index) {
    const std::vector<bool>* slots = FactsOf(character).gearSlots;
    // A character without a slot list, or an index outside it, counts as not equipped.
    return slots && index >= 0 && std::size_t(index) < slots->size() && (*slots)[std::size_t(index)];
}

} // namespace

// ---- slots --------------------------------------------------------------------------------------

const ItemDataStrings* GearSlot::GearCurrency() const {
    // Nothing is cached on this path, so a call made before the parent is set does not spoil a
    // later one.
    if (!Parent) {
        return nullptr;
    }
    if (!currency_) {
        currency_.emplace(Parent, c);
        if (!currency_->IsValid() || !currency_->GetCurrencyData()) {
            // An item no currency row knows is "Invalid": never held, never equipped or sent.
            Engine::Debug::LogError("DATA ERROR: " + Owner(Parent) + " slot gear item '" + c +
                                    "' names no currency");
            // The optional stays filled with a default item, so the failed parse and its error are
            // not repeated on later calls.
            currency_.emplace();
        }
    }
    return &*currency_;
}

bool GearSlot::HasValidCurrency() const {
    const ItemDataStrings* item = GearCurrency();
    return item && item->IsValid();
}

const std::vector<BoostData*>* GearSlot::GearBoosts() const {
    if (!Parent) {
        return nullptr;
    }
    if (!boostIds_) {
        // Filled before the loop, so even a slot with no usable boost counts as parsed and its bad
        // IDs are reported once.
        boostIds_.emplace();
        for (const std::string& raw : b) {
            const std::string id(Engine::Trim(raw));
            if (id.empty()) {
                continue;
            }
            if (BoostRow(id)) {
                boostIds_->push_back(id);
            } else {
                OrvCore::LoadableDataCore::LogDataError(Parent->ID(), "db_CharacterGear.json", id,
                                                        "db_Boost_Berrit.json");
            }
        }
    }
    // The IDs are kept, the rows looked up each time: the boost table may be read again while
    // this one stays.
    boosts_.clear();
    for (const std::string& id : *boostIds_) {
        if (BoostData* row = BoostRow(id)) {
            boosts_.push_back(row);
        }
    }
    // Each call clears and refills this one vector, so a caller must not keep the pointer's
    // contents or iterators across another call on the same slot.
    return &boosts_;
}

const UnlockCondition* GearSlot::Unlock() const {
    if (!Parent) {
        return nullptr;
    }
    if (!unlock_) {
        unlock_.emplace(u, Owner(Parent));
    }
    return &*unlock_;
}

std::string GearSlot::GetGearBenefitDescription(const CharacterItem*, int) const {
    std::string out;
    if (const auto* boosts = GearBoosts()) {
        for (const BoostData* row : *boosts) {
            // A row without its own description key reads its buff's text.
            std::string text = OrvCore::OrvLocalization::Get(row->GetBoostDescription(true));
            // The placeholder is part of the localised text, so it can be replaced only after the
            // lookup.
            Engine::ReplaceAll(text, "{0}", row->BoostResultValue1);
            out += text + "\n";
        }
    }
    return out;
}

std::vector<std::string> GearSlot::GetGearBoostDescriptions() const {
    std::vector<std::string> out;
    if (const auto* boosts = GearBoosts()) {
        for (const BoostData* row : *boosts) {
            // This is the value GetGearBenefitDescription passes to the localisation, so callers
            // get it unlocalised and with no value filled in.
            out.push_back(row->GetBoostDescription(true));
        }
    }
    return out;
}

bool GearSlot::IsDataActive() const {
    const ItemDataStrings* item = GearCurrency();
    const auto* boosts = GearBoosts();
    // An item that names no currency was reset by GearCurrency, and a slot whose boost IDs are all
    // unknown has an empty list; either makes the slot inactive.
    return item && !item->Data().empty() && item->CurrencyID() != ItemDataStrings::INVALID_CURRENCY && boosts &&
           !boosts->empty();
}

std::vector<BoostItem> GearSlot::CreateBoostItems() const {
    std::vector<BoostItem> out;
    if (const auto* boosts = GearBoosts()) {
        for (const BoostData* row : *boosts) {
            out.emplace_back(*row);
        }
    }
    return out;
}

// ---- rows ---------------------------------------------------------------------------------------

void FromJson(const Engine::Json::Object& in, CharacterGearData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "gid", row.gid);
    OrvCore::JsonFields::Read(in, "t", row.t);
    OrvCore::JsonFields::Read(in, "c", row.c);
    OrvCore::JsonFields::Read(in, "pl", row.pl);
    OrvCore::JsonFields::Read(in, "ps", row.ps);
    OrvCore::JsonFields::Read(in, "s", row.s);
    OrvCore::JsonFields::Read(in, "b", row.b);
    OrvCore::JsonFields::Read(in, "ub", row.ub);
}

// Writes the same nine keys that FromJson reads; a field added to one has to be added to the other
// to survive a round trip.
void ToJson(Engine::Json::Object& out, const CharacterGearData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "gid", row.gid);
    OrvCore::JsonFields::Write(out, "t", row.t);
    OrvCore::JsonFields::Write(out, "c", row.c);
    OrvCore::JsonFields::Write(out, "pl", row.pl);
    OrvCore::JsonFields::Write(out, "ps", row.ps);
    OrvCore::JsonFields::Write(out, "s", row.s);
    OrvCore::JsonFields::Write(out, "b", row.b);
    OrvCore::JsonFields::Write(out, "ub", row.ub);
}

int CharacterGearData::BasePower() const {
    // Uses the configured slot count, not the row's own list: with pl 100, ps 20 and a count of 6
    // the tier is worth 220, even if the row lists fewer slots.
    return pl + ps * SlotCountParam();
}

const ItemDataStrings& CharacterGearData::UpgradeCost() const {
    if (!cost_) {
        // Parsed once and kept, so a change to c after the first call is not seen.
        cost_.emplace(this, c);
    }
    return *cost_;
}

const GearSlot* CharacterGearData::GetSlot(int index) const {
    // The index is tested for sign before the cast to an unsigned type, and the entry itself may
    // be null.
    if (index < 0 || std::size_t(index) >= s.size() || !s[std::size_t(index)]) {
        return nullptr;
    }
    return &*s[std::size_t(index)];
}

bool CharacterGearData::IsSlotUnlocked(const CharacterItem* character, int slotIndex) const {
    // Comes before the slot lookup, so the top tier answers true for any index, even one it has no
    // slot for.
    if (MaxLevel()) {
        return true;
    }
    const GearSlot* slot = GetSlot(slotIndex);
    const UnlockCondition* unlock = slot ? slot->Unlock() : nullptr;
    return unlock && unlock->IsUnlocked(character, nullptr);
}

// ---- table --------------------------------------------------------------------------------------

void CharacterGearDataManager::PostLoad() {
    DataManagerV2::PostLoad();
    // The sort is stable, so rows with the same group and tier keep their order and GetData goes
    // on finding the earlier one.
    std::stable_sort(DatabaseArray.begin(), DatabaseArray.end(),
                     [](const CharacterGearData* a, const CharacterGearData* b) {
                         const int byGroup = CompareIgnoringCase(a->gid, b->gid);
                         return byGroup != 0 ? byGroup < 0 : a->t < b->t;
                     });
    std::shared_ptr<std::vector<BoostItem>> gathered;
    const std::string* group = nullptr;
    for (CharacterGearData* row : DatabaseArray) {
        if (!group || *group != row->gid) {
            gathered = std::make_shared<std::vector<BoostItem>>();
        }
        group = &row->gid;
        // Taken before this row's own boosts are appended, so the count covers the lower tiers
        // alone. If tiers 1 and 2 grant 2 and 3 boosts, tiers 1, 2 and 3 get counts 0, 2 and 5
        // over the same list. The span is built on each read, so growth of the vector here does no
        // harm.
        row->persistent_ = gathered;
        row->persistentCount_ = gathered->size();
        // The row is reported but kept; the top tier is exempt because it has nothing to equip.
        if (SlotCountParam() > row->SlotCount() && !row->MaxLevel()) {
            Engine::Debug::LogError(Engine::Format("DATA ERROR: {0} has {1} slots, a tier has {2}", Owner(row),
                                                   row->SlotCount(), SlotCountParam()));
        }
        if (!row->c.empty() && !row->UpgradeCost().GetCurrencyData()) {
            Engine::Debug::LogError("DATA ERROR: " + Owner(row) + " upgrade cost '" + row->c +
                                    "' names no currency");
        }
        for (auto& slot : row->s) {
            if (!slot) {
                continue;
            }
            // Must be set before CreateBoostItems, which yields nothing for a slot without a
            // parent and would leave its boosts out of the higher tiers.
            slot->Parent = row;
            for (BoostItem& boost : slot->CreateBoostItems()) {
                gathered->push_back(std::move(boost));
            }
        }
        for (const std::string& id : row->b) {
            if (const BoostData* boost = BoostRow(id)) {
                gathered->emplace_back(*boost);
            }
        }
    }
}

CharacterGearData* CharacterGearDataManager::GetData(std::string_view characterGroupID, int tierNumber) {
    // The group is matched with exact case, although the sort ignores case.
    for (CharacterGearData* row : DatabaseArray) {
        if (row->gid == characterGroupID && row->t == tierNumber) {
            return row;
        }
    }
    return nullptr;
}

std::vector<CharacterGearData*> CharacterGearDataManager::GetDataTiers(std::string_view characterGroupID) {
    std::vector<CharacterGearData*> out;
    for (CharacterGearData* row : DatabaseArray) {
        if (row->gid == characterGroupID) {
            out.push_back(row);
        }
    }
    return out;
}

int CharacterGearDataManager::GetMaxTier(std::string_view characterGroupID) {
    for (CharacterGearData* row : DatabaseArray) {
        // Rows are sorted by tier, so the first match is the group's lowest tier without power.
        if (row->gid == characterGroupID && row->BasePower() < 1) {
            return row->t;
        }
    }
    return -1;
}

CharacterGearDataManager::CharacterGearDataManager() {
    GearModelHooks::EnsureInstalled();
    if (GearModelHooks::CharacterTables) {
        for (OrvCore::IDataManager* table : GearModelHooks::CharacterTables()) {
            AddDependency(*table);
        }
    }
    // PostLoad looks up boost rows while gathering, so the boost table has to be read before this
    // one.
    AddDependency(BoostDataManager::Instance());
}

CharacterGearData* CharacterGearDataManager::GetCurrentRow(const CharacterItem* character) {
    if (!character) {
        return nullptr;
    }
    const GearModelHooks::CharacterFacts facts = FactsOf(*character);
    if (!facts.hasRow || !HasTable()) {
        return nullptr;
    }
    // A gear level below 1 reads tier 1, the same floor GetPower uses.
    return Instance().GetData(facts.rowGroupId, std::max(1, facts.gearLevel));
}

GearSlotState CharacterGearDataManager::GetGearSlotState(const CharacterItem* character, int slotIndex,
                                                         const GearSlot* slot) {
    if (!character || slotIndex < 0 || slotIndex >= SlotCountParam()) {
        return GearSlotState::GEAR_FIND;
    }
    // Equipped wins over everything below, so such a slot needs no row, item or unlock condition.
    if (Equipped(*character, slotIndex)) {
        return GearSlotState::GEAR_EQUIPPED;
    }
    if (!slot) {
        const CharacterGearData* row = GetCurrentRow(character);
        if (!row) {
            return GearSlotState::GEAR_FIND;
        }
        if (slotIndex >= row->SlotCount()) {
            // A slot the row does not list: nothing to equip and nothing to find.
            return GearSlotState::GEAR_FIND;
        }
        slot = row->GetSlot(slotIndex);
        if (!slot) {
            // A null entry inside the list has nothing to equip and is shown as done, unlike an
            // index past the list.
            return GearSlotState::GEAR_EQUIPPED;
        }
    }
    const ItemDataStrings* item = slot->GearCurrency();
    GearSlotState base = GearSlotState::GEAR_FIND;
    if (!item || !item->IsValid()) {
        // Nothing a player could hold: shown as an item to find, never as one to equip.
    } else if (Held(item->CurrencyID()) >= item->CurrencyAmount()) {
        base = GearSlotState::GEAR_EQUIP;
    } else if (CanCraftNow(item->CurrencyID(), true)) {
        base = GearSlotState::GEAR_CRAFT;
    }
    const UnlockCondition* unlock = slot->Unlock();
    if (!unlock || unlock->IsUnlocked(character, nullptr)) {
        return base;
    }
    // Relies on the enum's order: base is 0, 1 or 2 here, and adding 3 gives the locked twin, as
    // GEAR_CRAFT 2 becomes GEAR_LOCKED_CRAFT 5.
    return GearSlotState(int(base) + 3);
}

int CharacterGearDataManager::GetPower(const CharacterItem* character, int slot) {
    if (!character) {
        return 0;
    }
    const GearModelHooks::CharacterFacts facts = FactsOf(*character);
    if (!facts.hasRow || !HasTable()) {
        return 0;
    }
    CharacterGearDataManager& table = Instance();
    const int tier = std::max(1, facts.gearLevel);
    const CharacterGearData* row = table.GetData(facts.rowGroupId, tier);
    // Any slot number other than -1 gives the tier's ps, whether or not that slot is equipped or
    // exists.
    if (slot != -1) {
        return row ? row->ps : 0;
    }
    int power = 0;
    if (row) {
        for (int i = 0; i < row->SlotCount(); ++i) {
            power += Equipped(*character, i) ? row->ps : 0;
        }
    }
    // Completed tiers count in full. At tier 3 with ps 20 and two slots equipped, 40 is joined by
    // tiers 1 and 2; at 220 each the total is 480. A missing row adds nothing.
    for (int lower = 1; lower < tier; ++lower) {
        const CharacterGearData* done = table.GetData(facts.rowGroupId, lower);
        power += done ? done->BasePower() : 0;
    }
    return power;
}

int CharacterGearDataManager::GetGearStackCount(const CharacterItem* character) {
    if (!character) {
        return 0;
    }
    // While the gear feature is locked the badge stays at zero, the possible upgrade included.
    if (!GearPlayerHooks::FeatureUnlocked(MenuType::Gear)) {
        return 0;
    }
    int count = 0;
    if (const CharacterGearData* row = GetCurrentRow(character)) {
        for (int i = 0; i < SlotCountParam() && i < row->SlotCount(); ++i) {
            const GearSlot* slot = row->GetSlot(i);
            // HasValidCurrency also guarantees that the item read below is not null.
            if (!slot || !slot->HasValidCurrency() || Equipped(*character, i) || !row->IsSlotUnlocked(character, i)) {
                continue;
            }
            const ItemDataStrings* item = slot->GearCurrency();
            if (Held(item->CurrencyID()) >= item->CurrencyAmount() || CanCraftNow(item->CurrencyID(), false)) {
                ++count;
            }
        }
    }
    // GetCurrentRow has already installed the hooks by way of FactsOf, so this one can be read
    // directly. It is asked even when the character has no row.
    const bool canUpgrade = GearModelHooks::CanUpgradeGear && GearModelHooks::CanUpgradeGear(*character);
    return count + (canUpgrade ? 1 : 0);
}
