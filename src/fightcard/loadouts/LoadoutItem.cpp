/*
 * Holds the slot-list behaviour that loadouts share: comparing, hashing, reading and writing
 * "item_ids", and validating. The list is optional, so a loadout that was never given one differs
 * from one with no slots in Equals and IsValid. The code here reads through the virtual ItemIDs()
 * and stores through the virtual SetItemIDs(), so a subclass that overrides the setter sees both
 * forms of Populate. The whole-loadout IsValid runs the per-slot overload on each index, and
 * overriding the per-slot one changes both.
 */
#include "fightcard/loadouts/LoadoutItem.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/util/Json.h"

const LoadoutValidationResult LoadoutValidationResult::OK{};

const char* LoadoutStatusName(LoadoutValidationResult::Status status) {
    using S = LoadoutValidationResult::Status;
    // There is no default label, so a compiler can warn when a new status is added without a name
    // here.
    switch (status) {
        case S::OK: return "OK";
        case S::ItemsUndefined: return "ItemsUndefined";
        case S::ItemsCountOutOfRange: return "ItemsCountOutOfRange";
        case S::ItemUndefined: return "ItemUndefined";
        case S::ItemNotOwnedByPlayer: return "ItemNotOwnedByPlayer";
        case S::ItemNotAllowedInZone: return "ItemNotAllowedInZone";
        case S::ItemIsWrongType: return "ItemIsWrongType";
        case S::ItemNotUnique: return "ItemNotUnique";
        case S::ItemNotAllowedInSlot: return "ItemNotAllowedInSlot";
        case S::ItemSlotRequirementNotMet: return "ItemSlotRequirementNotMet";
        case S::CostumeNotOwnedByPlayer: return "CostumeNotOwnedByPlayer";
        case S::CostumeUndefined: return "CostumeUndefined";
        case S::FormationNotOwnedByPlayer: return "FormationNotOwnedByPlayer";
        case S::FormationUndefined: return "FormationUndefined";
        case S::LayoutUndefined: return "LayoutUndefined";
        case S::SlotUndefined: return "SlotUndefined";
    }
    return "?";
}

bool IsBlankLoadoutSlot(const LoadoutItem::Slot& slot) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // plain char can give for non-ASCII bytes. An empty string passes all_of and so counts as
    // blank.
    return !slot || std::all_of(slot->begin(), slot->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Slots are compared exactly: a null slot and a "" slot both count as empty elsewhere, yet they
// are unequal here.
bool LoadoutItem::Equals(const LoadoutItem& other) const {
    const auto& mine = ItemIDs();
    const auto& theirs = other.ItemIDs();
    if (!mine || !theirs) {
        return !mine && !theirs;
    }
    return *mine == *theirs;
}

// Equal loadouts hash alike, but not the reverse: no list and an empty list both give 17, and a
// single null slot gives 17 * 31 + 0 = 527.
std::size_t LoadoutItem::GetHashCode() const {
    std::size_t hash = 17;
    if (const auto& ids = ItemIDs()) {
        for (const auto& id : *ids) {
            hash = hash * 31 + (id ? std::hash<std::string>{}(*id) : 0);
        }
    }
    return hash;
}

void LoadoutItem::Populate(const std::vector<std::string>& itemIDs) {
    SetItemIDs(Slots(itemIDs.begin(), itemIDs.end()));
}

bool LoadoutItem::IsEmpty() const {
    const auto& ids = ItemIDs();
    return !ids || std::all_of(ids->begin(), ids->end(), [](const Slot& s) { return IsBlankLoadoutSlot(s); });
}

void LoadoutItem::Populate(const Engine::Json::Object& data) {
    const auto* value = data.if_contains("item_ids");
    // A missing key keeps the current list, while a present key that is not an array replaces it
    // with an empty one.
    if (!value) {
        return;
    }
    Slots ids;
    if (const auto* list = value->if_array()) {
        for (const auto& element : *list) {
            if (element.is_null()) {
                ids.emplace_back();
            } else if (const auto* text = element.if_string()) {
                ids.emplace_back(std::string(*text));
            } else {
                // Other JSON types are kept as text rather than skipped, so later elements keep
                // their slot positions.
                ids.emplace_back(Engine::Json::ToText(element));
            }
        }
    }
    SetItemIDs(std::move(ids));
}

void LoadoutItem::SaveToDict(Engine::Json::Object& data) const {
    Engine::Json::Array list;
    if (const auto& ids = ItemIDs()) {
        for (const auto& id : *ids) {
            if (id) {
                list.emplace_back(Engine::Json::String(*id));
            } else {
                list.emplace_back(nullptr);
            }
        }
    }
    // A loadout without a list is written as an empty array, so reading it back gives an empty
    // list, not an absent one.
    data["item_ids"] = std::move(list);
}

bool LoadoutItem::Ignored(const LoadoutIgnores& ignores, LoadoutValidationResult::Status status) {
    return std::find(ignores.begin(), ignores.end(), status) != ignores.end();
}

std::optional<std::string> LoadoutItem::FilledSlot(int index) const {
    const auto& ids = ItemIDs();
    // The range tests come first, so the subscript is reached only with a valid index.
    if (!ids || index < 0 || index >= int(ids->size()) || IsBlankLoadoutSlot((*ids)[std::size_t(index)])) {
        return std::nullopt;
    }
    return (*ids)[std::size_t(index)];
}

LoadoutValidationResult LoadoutItem::IsValid(const ILoadoutParamsDataManager& dataManager,
                                             const LoadoutIgnores& ignores) const {
    using S = LoadoutValidationResult::Status;
    const auto& ids = ItemIDs();
    // Where RejectsEmptyList() is true, an empty list fails here even if the table's minimum is 0.
    if (RejectsEmptyList() && ids && ids->empty() && !Ignored(ignores, S::ItemsCountOutOfRange)) {
        return {S::ItemsCountOutOfRange, -1};
    }
    if (!ids) {
        // Without a list there is nothing further to count or check.
        return Ignored(ignores, S::ItemsUndefined) ? LoadoutValidationResult::OK
                                                   : LoadoutValidationResult{S::ItemsUndefined, -1};
    }
    const int count = int(ids->size());
    // Both bounds are inclusive: with 1 and 5, a list of 6 slots fails. Index -1 marks a fault of
    // the whole list.
    if (!Ignored(ignores, S::ItemsCountOutOfRange) &&
        (count < dataManager.LoadoutSlotMin() || count > dataManager.LoadoutSlotMax())) {
        return {S::ItemsCountOutOfRange, -1};
    }
    for (int i = 0; i < count; ++i) {
        // Virtual call; the first failing slot ends the loop and its result is returned.
        LoadoutValidationResult slot = IsValid(dataManager, i, ignores);
        if (!slot.IsOK()) {
            return slot;
        }
    }
    return LoadoutValidationResult::OK;
}

LoadoutValidationResult LoadoutItem::IsValid(const ILoadoutParamsDataManager&, int index,
                                             const LoadoutIgnores& ignores) const {
    using S = LoadoutValidationResult::Status;
    // An index outside the list also reports ItemUndefined, because FilledSlot returns none for
    // it.
    if (!Ignored(ignores, S::ItemUndefined) && !FilledSlot(index)) {
        return {S::ItemUndefined, index};
    }
    return LoadoutValidationResult::OK;
}
