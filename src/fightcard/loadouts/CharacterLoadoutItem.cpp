/*
 * Validates and resolves a loadout whose slots hold character group IDs, remembering in setTimes
 * when each slot was last written. Those times decide which slot keeps a character that was placed
 * twice, and both the per-slot validation and the getters that drop duplicates rely on that one
 * decision. Lookups go from a slot's group ID to the player's owned item, a character row or a
 * group row. The list getters return one entry per slot, so an index into a result is also a slot
 * index.
 */
#include "fightcard/loadouts/CharacterLoadoutItem.h"

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

void CharacterLoadoutItem::SetItemIDs(Slots ids) {
    // Sized before the move below empties ids. All slots share one time, so duplicates within a
    // single list are settled by slot order.
    setTimes.assign(ids.size(), Engine::Time::timeAsDouble());
    LoadoutItem::SetItemIDs(std::move(ids));
}

void CharacterLoadoutItem::SetCharacterGroupID(int index, std::optional<std::string> groupId) {
    if (!_ItemIDs || index < 0 || index >= int(_ItemIDs->size())) {
        return;
    }
    (*_ItemIDs)[std::size_t(index)] = std::move(groupId);
    // Slots with no recorded time get 0.0 and so count as older than the one stamped next.
    setTimes.resize(_ItemIDs->size(), 0.0);
    setTimes[std::size_t(index)] = Engine::Time::timeAsDouble();
}

void CharacterLoadoutItem::Populate(const Engine::Json::Object& data) {
    LoadoutItem::Populate(data);
}

LoadoutValidationResult CharacterLoadoutItem::IsValid(const ILoadoutParamsDataManager& dataManager,
                                                      const LoadoutIgnores& ignores) const {
    return LoadoutItem::IsValid(dataManager, ignores);
}

// The shared checks come first, and the first failure is returned with its slot index. An ignored
// status also skips its lookup, so ignoring ownership avoids the log line GetCharacterItem writes
// for an unowned character.
LoadoutValidationResult CharacterLoadoutItem::IsValid(const ILoadoutParamsDataManager& dataManager, int index,
                                                      const LoadoutIgnores& ignores) const {
    using S = LoadoutValidationResult::Status;
    LoadoutValidationResult common = LoadoutItem::IsValid(dataManager, index, ignores);
    if (!common.IsOK()) {
        return common;
    }
    if (!FilledSlot(index)) {
        return LoadoutValidationResult::OK; // an empty slot the caller allows
    }
    if (!Ignored(ignores, S::ItemNotOwnedByPlayer) && !GetCharacterItem(index)) {
        return {S::ItemNotOwnedByPlayer, index};
    }
    if (!Ignored(ignores, S::ItemNotUnique) && IsCharacterDuplicated(index)) {
        return {S::ItemNotUnique, index};
    }
    return LoadoutValidationResult::OK;
}

// True for each slot that loses its character to another one, so exactly one holder stays
// unflagged. The latest write wins, and on equal times the lowest index wins. With one ID in slots
// 0 and 2 set at 5.0 and 9.0, slot 0 is the duplicate; had both been set at 5.0, slot 2 would be.
bool CharacterLoadoutItem::IsCharacterDuplicated(int slotIndex) const {
    const auto id = FilledSlot(slotIndex);
    if (!id) {
        return false;
    }
    const auto time = [this](int i) { return i < int(setTimes.size()) ? setTimes[std::size_t(i)] : 0.0; };
    for (int other = 0; other < SlotCount(); ++other) {
        if (other == slotIndex || (*_ItemIDs)[std::size_t(other)] != id) {
            continue;
        }
        if (time(other) > time(slotIndex) || (time(other) == time(slotIndex) && other < slotIndex)) {
            return true;
        }
    }
    return false;
}

const QFResourceData* CharacterLoadoutItem::Resources() const {
    // A loadout's own resources take precedence over the session's; the result can still be null,
    // which callers must check.
    return resources_ ? resources_ : Economy::Resources();
}

CharacterItemPtr CharacterLoadoutItem::GetCharacterItem(int index) const {
    const auto id = FilledSlot(index);
    if (!id || id->empty()) {
        return nullptr;
    }
    const QFResourceData* resources = Resources();
    CharacterItemPtr owned = resources ? resources->GetCharacterBySSGroupID(*id) : nullptr;
    if (!owned) {
        Engine::Debug::Log("player does not own character: " + *id);
    }
    return owned;
}

std::vector<CharacterItemPtr> CharacterLoadoutItem::GetCharacterItems(bool removeDuplicates) const {
    std::vector<CharacterItemPtr> out;
    for (int i = 0; i < SlotCount(); ++i) {
        // A dropped duplicate leaves a null in its place, keeping later entries aligned with their
        // slots.
        out.push_back(removeDuplicates && IsCharacterDuplicated(i) ? nullptr : GetCharacterItem(i));
    }
    return out;
}

std::vector<LoadoutItem::Slot> CharacterLoadoutItem::GetCharacterGroupIDs(bool removeDuplicates) const {
    std::vector<Slot> out;
    for (int i = 0; i < SlotCount(); ++i) {
        out.push_back(removeDuplicates && IsCharacterDuplicated(i) ? std::nullopt : (*_ItemIDs)[std::size_t(i)]);
    }
    return out;
}

std::vector<const CharacterData*> CharacterLoadoutItem::GetCharacterDatas(bool removeDuplicates) const {
    std::vector<const CharacterData*> out;
    const bool loaded = CharacterDataManager::HasInstance();
    for (const auto& id : GetCharacterGroupIDs(removeDuplicates)) {
        const CharacterData* found = nullptr;
        if (id && loaded) {
            // Several rows may share a group; the first in table order stands for it.
            for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
                if (row && row->GroupID() == *id) {
                    found = row;
                    break;
                }
            }
        }
        out.push_back(found);
    }
    return out;
}

std::vector<const SSGroupData*> CharacterLoadoutItem::GetCharacterGroupData() const {
    std::vector<const SSGroupData*> out;
    for (int i = 0; i < SlotCount(); ++i) {
        const auto& id = (*_ItemIDs)[std::size_t(i)];
        if (!id || id->empty()) {
            out.push_back(nullptr);
            continue;
        }
        const SSGroupData* row =
            SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(*id, true) : nullptr;
        // An empty slot was passed over silently above, so this reports only a set ID without a
        // row, including when the group table isn't loaded.
        if (!row) {
            Engine::Debug::LogError("DATA ERROR: loadout character group data does not exist: " + *id);
        }
        out.push_back(row);
    }
    return out;
}
