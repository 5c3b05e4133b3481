#include "city/jobs/Slotter.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

template class OrvCore::DataManagerCore<CityDataManager, CityData>;
template class OrvCore::DataManagerV2<CityDataManager, CityData>;
template class OrvCore::DataManagerCore<CitySlotTypeDataManager, CitySlotTypeData>;
template class OrvCore::DataManagerV2<CitySlotTypeDataManager, CitySlotTypeData>;

namespace OrvCore {

void FromJson(const Engine::Json::Object& in, SlotterData& row) {
    JsonFields::Read(in, "id", row.id);
    JsonFields::Read(in, "t", row.t);
    JsonFields::Read(in, "g", row.g);
    JsonFields::Read(in, "i", row.i);
    JsonFields::Read(in, "o", row.o);
    JsonFields::Read(in, "p", row.p);
}
void ToJson(Engine::Json::Object& out, const SlotterData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "t", row.t);
    JsonFields::Write(out, "g", row.g);
    JsonFields::Write(out, "i", row.i);
    JsonFields::Write(out, "o", row.o);
    JsonFields::Write(out, "p", row.p);
}
void FromJson(const Engine::Json::Object& in, SlotTypeData& row) {
    JsonFields::Read(in, "id", row.id);
    JsonFields::Read(in, "a", row.a);
    JsonFields::Read(in, "nm", row.nm);
    JsonFields::Read(in, "desc", row.desc);
}
void ToJson(Engine::Json::Object& out, const SlotTypeData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "a", row.a);
    JsonFields::Write(out, "nm", row.nm);
    JsonFields::Write(out, "desc", row.desc);
}

std::vector<std::string> ISlotterDataManager::GetAllSlotGroupIDs() {
    std::vector<std::string> ids;
    for (const SlotterData* row : SlotRows()) {
        if (row && std::find(ids.begin(), ids.end(), row->g) == ids.end()) {
            ids.push_back(row->g);
        }
    }
    return ids;
}

std::vector<SlotterData*> ISlotterDataManager::GetSlotsInGroup(std::string_view slotGroupID) {
    std::vector<SlotterData*> rows;
    for (SlotterData* row : SlotRows()) {
        if (row && row->g == slotGroupID) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool ISlotterDataManager::ContainsSlotGroup(std::string_view slotGroupID) {
    const auto rows = SlotRows();
    return std::any_of(rows.begin(), rows.end(), [&](const SlotterData* row) { return row && row->g == slotGroupID; });
}


void SlotterSlot::Populate(const std::string& slotID, const Engine::Json::Object& data) {
    slot_id = slotID;
    slot_type = TextOf(&data, "slot_type");
    item_id = TextOf(&data, "item_id");
}

SlotterData* SlotterSlot::GetData() const {
    SlotterData* row = slotterDataManager ? slotterDataManager->GetSlotRow(slot_id) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing slot data for: " + slot_id);
    }
    return row;
}

SlotTypeData* SlotterSlot::GetTypeData() const {
    SlotTypeData* row = slotTypeDataManager && slot_type ? slotTypeDataManager->GetSlotTypeRow(*slot_type) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing slot type data for: " + slot_type.value_or(""));
    }
    return row;
}

void Slotter::Populate(const Engine::Json::Object& data) {
    UniqueID = TextOf(&data, "UniqueID");
    OwnerID = TextOf(&data, "OwnerID");
    slots_.clear();
    const Engine::Json::Value* dict = Engine::Json::Member(data, "SlotDict");
    if (!dict || !dict->is_object()) {
        return;
    }
    for (const auto& [slotID, value] : dict->as_object()) {
        if (value.is_object()) {
            PopulateSlot(std::string(slotID), value.as_object());
        } else {
            Engine::Debug::LogError("Cannot create slot, data is not a dict: " + Engine::Json::Write(value));
        }
    }
}

SlotterSlot& Slotter::PopulateSlot(const std::string& slotID, const Engine::Json::Object& data) {
    auto slot = std::make_unique<SlotterSlot>();
    slot->Populate(slotID, data);
    slot->slotterDataManager = slotterDataManager;
    slot->slotTypeDataManager = slotTypeDataManager;
    std::erase_if(slots_, [&](const auto& s) { return s->slot_id == slotID; });
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

const SlotterSlot* Slotter::Find(std::string_view slotID) const {
    for (const auto& slot : slots_) {
        if (slot->slot_id == slotID) {
            return slot.get();
        }
    }
    return nullptr;
}

const SlotterSlot* Slotter::GetSlot(std::string_view slotID) const {
    const SlotterSlot* slot = Find(slotID);
    if (!slot) {
        Engine::Debug::LogError("missing slot: " + std::string(slotID));
    }
    return slot;
}

std::optional<std::string> Slotter::GetSlotType(std::string_view slotID) const {
    if (const SlotterSlot* slot = Find(slotID)) {
        return slot->slot_type;
    }
    if (const SlotterData* row = slotterDataManager ? slotterDataManager->GetSlotRow(slotID) : nullptr) {
        return row->t;
    }
    Engine::Debug::LogError("missing slot: " + std::string(slotID));
    return std::nullopt;
}

std::optional<std::string> Slotter::GetSlotItemID(std::string_view slotID) const {
    const SlotterSlot* slot = GetSlot(slotID);
    return slot ? slot->item_id : std::nullopt;
}

std::vector<const SlotterSlot*> Slotter::GetFreeSlots() const {
    std::vector<const SlotterSlot*> free;
    for (const auto& slot : slots_) {
        if (!slot->item_id) {
            free.push_back(slot.get());
        }
    }
    return free;
}

std::optional<std::string> Slotter::GetSlotIDFromItem(const std::optional<std::string>& itemID) const {
    for (const auto& slot : slots_) {
        if (slot->item_id == itemID) {
            return slot->slot_id;
        }
    }
    Engine::Debug::LogError("missing slot for item: " + itemID.value_or(""));
    return std::nullopt;
}

bool Slotter::IsSlotGroupUnlocked(std::string_view slotGroupID) const {
    if (!slotterDataManager) {
        return false;
    }
    const std::vector<SlotterData*> rows = slotterDataManager->GetSlotsInGroup(slotGroupID);
    for (const auto& slot : slots_) {
        if (std::any_of(rows.begin(), rows.end(), [&](const SlotterData* row) { return row->id == slot->slot_id; })) {
            return true;
        }
    }
    return false;
}

int Slotter::AddSlotsUnlockedListener(SlotsUnlockedHandler handler) {
    unlocked_.push_back({++lastID_, std::move(handler)});
    return lastID_;
}

void Slotter::RemoveSlotsUnlockedListener(int id) {
    std::erase_if(unlocked_, [id](const auto& entry) { return entry.first == id; });
}

void Slotter::RaiseSlotsUnlockedEvent(const std::vector<std::string>& slotIDs) {
    const auto handlers = unlocked_;
    for (const auto& [id, handler] : handlers) {
        handler(slotIDs);
    }
}

JobHouse* JobHouseSlotter::GetJobHouse(std::string_view slotID) const {
    const SlotterSlot* slot = GetSlot(slotID);
    if (!slot || !slot->item_id) {
        return nullptr;
    }
    return jobHouses.GetJobHouse(*slot->item_id);
}

} // namespace OrvCore
