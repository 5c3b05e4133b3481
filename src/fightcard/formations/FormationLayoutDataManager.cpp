/*
 * Answers what a layout slot demands of a character and in which order slots act. Reading is
 * lenient and falls back to a usable value, while the table's validation is strict about zone
 * names and logs what reading would let pass. Slot indices are 0-based throughout, but the numbers
 * in the turn order start at 1.
 */
#include "fightcard/formations/FormationLayoutDataManager.h"

#include <algorithm>
#include <cctype>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/ParamsDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "fightcard/formations/CourtCharacterRules.h"

template class OrvCore::DataManagerCore<FormationLayoutDataManager, FormationLayoutData>;
template class OrvCore::DataManagerV2<FormationLayoutDataManager, FormationLayoutData>;

BasketballSubZoneEnum FormationSlotData::SubZone() const {
    if (!z) {
        return BasketballSubZoneEnum::LeftPost;
    }
    // Letter case is ignored here and counts in Validate, so a name in the wrong case works in
    // play and is still reported.
    if (const auto named = BasketballSubZoneEnumExtensions::Parse(*z, true)) {
        return *named;
    }
    // The bounds keep the cast within the known values: "8" is accepted, while "9" falls through
    // to LeftPost.
    if (const auto number = OrvCore::ParamsText::ParseInt(*z); number && *number >= -1 && *number <= 8) {
        return BasketballSubZoneEnum(*number);
    }
    return BasketballSubZoneEnum::LeftPost;
}

bool FormationSlotData::IsAllowedInZone(const CharacterData& character) const {
    // The rule is asked about the parent zone, so sub-zones that share a parent admit the same
    // characters.
    return CourtCharacters::IsAllowedInZone(character, BasketballSubZoneEnumExtensions::GetParentZone(SubZone()));
}

bool FormationSlotData::MeetsRequirement(const CharacterData& character) const {
    const CharacterCategoryData* requirement = Requirement();
    // A requirement whose category row cannot be found is also null, so such a slot is open to
    // everyone.
    if (!requirement) {
        return true;
    }
    const auto& categories = character.Categories();
    // Rows are compared by address, which works as long as both sides point into the same category
    // table.
    return std::find(categories.begin(), categories.end(), requirement) != categories.end();
}

bool FormationSlotData::IsValid(const CharacterData& character) const {
    return IsAllowedInZone(character) && MeetsRequirement(character);
}

const CharacterCategoryData* FormationSlotData::Requirement() const {
    if (!cat || !CharacterCategoryDataManager::HasInstance()) {
        return nullptr;
    }
    const auto first = cat->find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return nullptr;
    }
    const auto last = cat->find_last_not_of(" \t\r\n");
    // Cuts the white space at both ends: for " ab " first is 1 and last is 2, so two characters
    // are taken.
    return CharacterCategoryDataManager::Instance().GetData(cat->substr(first, last - first + 1), true);
}

std::string FormationSlotData::GetPositionID(int positionIndex) const {
    if (positionIndex < 0 || positionIndex >= int(p.size()) || !p[std::size_t(positionIndex)]) {
        return "";
    }
    return *p[std::size_t(positionIndex)];
}

bool FormationSlotData::Validate(const std::string& layoutId) const {
    const std::string text = z.value_or("");
    if (BasketballSubZoneEnumExtensions::Parse(text, false)) {
        return true;
    }
    Engine::Debug::LogError("DATA ERROR: unrecognized zone - " + text + " (db_FormationLayouts.json row " +
                            layoutId + ")");
    return false;
}

const std::vector<int>& FormationLayoutData::TurnOrder() const {
    if (!to.empty()) {
        return to;
    }
    if (!defaultOrder_) {
        // Built once and kept, so the returned reference stays valid with the row. Three slots
        // give 1, 2, 3.
        defaultOrder_.emplace();
        for (int i = 1; i <= SlotCount(); ++i) {
            defaultOrder_->push_back(i);
        }
    }
    return *defaultOrder_;
}

const FormationSlotData* FormationLayoutData::GetSlot(int slotIndex) const {
    // A slot may be within range and still be null in the data, which counts as missing too.
    if (s && slotIndex >= 0 && slotIndex < int(s->size()) && (*s)[std::size_t(slotIndex)]) {
        return &*(*s)[std::size_t(slotIndex)];
    }
    Engine::Debug::LogError("DATA ERROR: formation slot data is missing at index: " + std::to_string(slotIndex));
    return nullptr;
}

std::vector<const FormationSlotData*> FormationLayoutData::GetSlots() const {
    std::vector<const FormationSlotData*> slots;
    for (int i = 0; i < SlotCount(); ++i) {
        // Nulls are kept so that a position in the list remains the slot index.
        slots.push_back(GetSlot(i));
    }
    return slots;
}

bool FormationLayoutData::ValidateSlots() const {
    bool valid = true;
    if (s) {
        for (const auto& slot : *s) {
            // Validate stands on the left of the && so that it runs, and logs, for later slots
            // after one has failed. A null slot passes.
            valid = (!slot || slot->Validate(id)) && valid;
        }
    }
    return valid;
}

void FormationLayoutDataManager::Validate() {
    // The result of ValidateSlots is not used below: the check is run for its log messages.
    DataManagerV2::Validate();
    for (const FormationLayoutData* row : GetDatabase()) {
        if (row) {
            row->ValidateSlots();
        }
    }
}
