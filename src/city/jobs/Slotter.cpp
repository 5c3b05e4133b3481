/*
 * Ties the player's slots to the job houses standing in them, and works out from both what is
 * free, what opens next and where a result can be raised. The server's record fills the slots,
 * each keyed by its id and holding the unique id of the house in it, and the blueprint tables
 * supply group and type. Houses are looked up through that id on request, so a slot may arrive
 * before its house. Upgrade results add slots and houses to the same lists, and the unlocked event
 * follows once they are in. The table managers must be set on the slotter before it is filled,
 * because each slot takes its copy of the pointers when it is made.
 */
#include "city/jobs/Slotter.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/RJUtilsClock.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// These explicit instantiations compile the members of the table classes into this unit. A program
// may hold one such definition for each class, so they must not be repeated elsewhere.
template class OrvCore::DataManagerCore<CityDataManager, CityData>;
template class OrvCore::DataManagerV2<CityDataManager, CityData>;
template class OrvCore::DataManagerCore<CitySlotTypeDataManager, CitySlotTypeData>;
template class OrvCore::DataManagerV2<CitySlotTypeDataManager, CitySlotTypeData>;

namespace OrvCore {

// The keys must stay equal to those in the ToJson that follows, or a row written out would not
// read back whole.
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

// Keeps the order in which groups first appear: rows in groups a, b, a give a, b. Null rows are
// passed over.
std::vector<std::string> ISlotterDataManager::GetAllSlotGroupIDs() {
    std::vector<std::string> ids;
    for (const SlotterData* row : SlotRows()) {
        if (row && std::find(ids.begin(), ids.end(), row->g) == ids.end()) {
            ids.push_back(row->g);
        }
    }
    return ids;
}

// A group that no row names gives an empty list. The list holds no null rows, and
// IsSlotGroupUnlocked relies on that when it reads row->id unchecked.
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
    // Held in a local so that begin and end belong to the same list.
    const auto rows = SlotRows();
    return std::any_of(rows.begin(), rows.end(), [&](const SlotterData* row) { return row && row->g == slotGroupID; });
}


// The id comes from the key the record was stored under, not from the record. Both other fields
// are assigned on every call, so nothing of an earlier fill remains.
void SlotterSlot::Populate(const std::string& slotID, const Engine::Json::Object& data) {
    slot_id = slotID;
    slot_type = TextOf(&data, "slot_type");
    item_id = TextOf(&data, "item_id");
}

// Returns null after logging, both when the table lacks the slot and when no table is set, so
// callers must test the result.
SlotterData* SlotterSlot::GetData() const {
    SlotterData* row = slotterDataManager ? slotterDataManager->GetSlotRow(slot_id) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing slot data for: " + slot_id);
    }
    return row;
}

// A slot without a type is reported like a type without a row, with an empty name in the log.
SlotTypeData* SlotterSlot::GetTypeData() const {
    SlotTypeData* row = slotTypeDataManager && slot_type ? slotTypeDataManager->GetSlotTypeRow(*slot_type) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing slot type data for: " + slot_type.value_or(""));
    }
    return row;
}

// Replaces the whole set. The old slots go first, so a record without a SlotDict leaves none, and
// slot pointers handed out earlier are dead afterwards. A bad entry is logged and skipped while
// the rest still load. No unlocked event is raised here.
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

// Adds a slot or replaces the one with the same id. The reference returned outlives later
// additions, since the list holds pointers and its growth does not move the slots; it ends when
// that slot is sent again or the list is cleared.
SlotterSlot& Slotter::PopulateSlot(const std::string& slotID, const Engine::Json::Object& data) {
    std::unique_ptr<SlotterSlot> slot = CreateSlot();
    slot->Populate(slotID, data);
    slot->slotterDataManager = slotterDataManager;
    slot->slotTypeDataManager = slotTypeDataManager;
    // A slot sent again takes the old one's place in the map order; only a new id goes last.
    for (auto& held : slots_) {
        if (held->slot_id == slotID) {
            held = std::move(slot);
            return *held;
        }
    }
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

const SlotterSlot* Slotter::FindSlot(std::string_view slotID) const {
    for (const auto& slot : slots_) {
        if (slot->slot_id == slotID) {
            return slot.get();
        }
    }
    return nullptr;
}

// The logging form of FindSlot, for callers that expect the slot to exist; use FindSlot where a
// missing slot is a normal answer.
const SlotterSlot* Slotter::GetSlot(std::string_view slotID) const {
    const SlotterSlot* slot = FindSlot(slotID);
    if (!slot) {
        Engine::Debug::LogError("missing slot: " + std::string(slotID));
    }
    return slot;
}

// A slot the player holds answers first, even if its type is none. The table answers for slots not
// yet held, so a locked slot still has a type, and the error is logged when neither knows the id.
std::optional<std::string> Slotter::GetSlotType(std::string_view slotID) const {
    if (const SlotterSlot* slot = FindSlot(slotID)) {
        return slot->slot_type;
    }
    if (const SlotterData* row = slotterDataManager ? slotterDataManager->GetSlotRow(slotID) : nullptr) {
        return row->t;
    }
    Engine::Debug::LogError("missing slot: " + std::string(slotID));
    return std::nullopt;
}

// None means either an empty slot or an unknown one; the unknown one is also logged.
std::optional<std::string> Slotter::GetSlotItemID(std::string_view slotID) const {
    const SlotterSlot* slot = GetSlot(slotID);
    return slot ? slot->item_id : std::nullopt;
}

// Free means that item_id holds no value at all. The pointers stay owned by the slotter.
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
        // Two empty optionals compare equal, so an itemID of none matches the first free slot.
        if (slot->item_id == itemID) {
            return slot->slot_id;
        }
    }
    Engine::Debug::LogError("missing slot for item: " + itemID.value_or(""));
    return std::nullopt;
}

// One held slot is enough: with rows s1, s2 and s3 in the group, holding s2 alone makes the group
// unlocked.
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

// Ids rise with each call and are not handed out again, so removing with an old id cannot drop a
// newer handler.
int Slotter::AddSlotsUnlockedListener(SlotsUnlockedHandler handler) {
    unlocked_.push_back({++lastID_, std::move(handler)});
    return lastID_;
}

void Slotter::RemoveSlotsUnlockedListener(int id) {
    std::erase_if(unlocked_, [id](const auto& entry) { return entry.first == id; });
}

void Slotter::RaiseSlotsUnlockedEvent(const std::vector<std::string>& slotIDs) {
    // Works on a copy so that a handler may add or remove listeners while it runs. One removed
    // midway is still called in this round; one added waits for the next.
    const auto handlers = unlocked_;
    for (const auto& [id, handler] : handlers) {
        handler(slotIDs);
    }
}

std::unique_ptr<SlotterSlot> JobHouseSlotter::CreateSlot() const {
    auto slot = std::make_unique<JobHouseSlot>();
    // The method is const but the slot needs a slotter it can change, hence the cast. The slot
    // does not own it, so the slotter must outlive its slots and stay at the same address.
    slot->slotter = const_cast<JobHouseSlotter*>(this);
    return slot;
}

JobHouse* JobHouseSlot::GetJobHouse() const {
    if (!slotter || !item_id || item_id->empty()) {
        return nullptr;
    }
    return slotter->jobHouses.GetJobHouse(*item_id);
}

// The first held slot of the type wins, whether or not it is occupied. Finding none is not logged.
std::optional<std::string> JobHouseSlotter::GetSlotIDFromSlotType(std::string_view slotType) const {
    for (const auto& slot : GetSlots()) {
        if (slot->slot_type && *slot->slot_type == slotType) {
            return slot->slot_id;
        }
    }
    return std::nullopt;
}

// Null for an unknown slot, an empty one, or an item with no house in the list; the lookup of the
// item logs the unknown slot.
JobHouse* JobHouseSlotter::GetJobHouse(std::string_view slotID) const {
    const std::optional<std::string> item = GetSlotItemID(slotID);
    if (!item || item->empty()) {
        return nullptr;
    }
    return jobHouses.GetJobHouse(*item);
}

std::vector<SlotterData*> JobHouseSlotter::GetUnlockedSlotsData(std::string_view jobHouseID, int level) const {
    std::vector<SlotterData*> rows;
    if (!jobHouses.jobHouseDataManager || !slotterDataManager) {
        return rows;
    }
    for (const std::string& group : jobHouses.jobHouseDataManager->GetUnlockedSlotGroupIDs(jobHouseID, level)) {
        const std::vector<SlotterData*> inGroup = slotterDataManager->GetSlotsInGroup(group);
        // A group named by the house table but without slot rows is a data fault. It adds nothing,
        // and the other groups are still returned.
        if (inGroup.empty()) {
            Engine::Debug::LogError("DATA ERROR: missing slot group: " + group);
        }
        rows.insert(rows.end(), inGroup.begin(), inGroup.end());
    }
    return rows;
}

// Finds the locked group that takes the fewest further levels. Starting from the highest level
// owned of each house id, every pass raises each id by one and looks at what that level opens.
// With A at 2 of 4 and B at 3 of 5, it tries A3, B4, then A4, B5. Ids earlier in the list win
// ties. The levels are a local copy, so no house changes.
std::optional<std::string>
JobHouseSlotter::GetNextSlotGroupToUnlock(const std::optional<std::vector<std::string>>& validGroups) const {
    const IJobHouseDataManager* table = jobHouses.jobHouseDataManager;
    JobHouseLevels levels = jobHouses.GetHighestLevels();
    if (!table || !slotterDataManager || levels.empty()) {
        return std::nullopt;
    }
    const JobHouseLevels maxLevels = table->GetMaxLevels();
    while (!levels.empty()) {
        // The ids are copied out first because the loop below erases from levels, which would
        // upset a direct walk over it.
        std::vector<std::string> ids;
        for (const auto& [id, level] : levels) {
            ids.push_back(id);
        }
        for (const std::string& id : ids) {
            int* level = Find(levels, id);
            const int* max = Find(maxLevels, id);
            // Drops ids with no known maximum and those already at it. Each pass thus raises or
            // removes every id, so the outer loop ends.
            if (!max || *level >= *max) {
                std::erase_if(levels, [&](const auto& e) { return e.first == id; });
                continue;
            }
            const int next = ++*level;
            for (const std::string& group : table->GetUnlockedSlotGroupIDs(id, next)) {
                // With validGroups none, all groups count; with an empty list none does, and the
                // search ends with none.
                if (validGroups && std::find(validGroups->begin(), validGroups->end(), group) == validGroups->end()) {
                    continue;
                }
                // Must come before the unlocked test: a group without rows can match no held slot,
                // so it would pass as locked and be returned.
                if (!slotterDataManager->ContainsSlotGroup(group)) {
                    Engine::Debug::LogError("DATA ERROR: job house unlocks slot group that doesn't exist: " + id + ":" +
                                            std::to_string(next) + ", " + group);
                    continue;
                }
                if (!IsSlotGroupUnlocked(group)) {
                    return group;
                }
            }
            if (next >= *max) {
                std::erase_if(levels, [&](const auto& e) { return e.first == id; });
            }
        }
    }
    return std::nullopt;
}

// The houses are gathered first and the slots walked second, so the result is in slot order.
// Houses without a unique id cannot be matched and are left out.
std::vector<std::string> JobHouseSlotter::GetSlotIDsForBuildJobs() const {
    std::vector<std::string> building;
    for (const auto& house : jobHouses.JobHouses()) {
        if (house->HasBuildJob() && house->UniqueID) {
            building.push_back(*house->UniqueID);
        }
    }
    std::vector<std::string> slots;
    for (const auto& slot : GetSlots()) {
        if (slot->item_id && std::find(building.begin(), building.end(), *slot->item_id) != building.end()) {
            slots.push_back(slot->slot_id);
        }
    }
    return slots;
}

std::optional<JobHouseData*> JobHouseSlotter::GetRequirementToUnlockSlot(std::string_view slotID) const {
    const SlotterData* row = slotterDataManager ? slotterDataManager->GetSlotRow(slotID) : nullptr;
    if (!row || row->g.empty() || !jobHouses.jobHouseDataManager) {
        return std::nullopt;
    }
    JobHouseData* requirement = jobHouses.jobHouseDataManager->GetRequirementToUnlockSlotGroup(row->g);
    // A null requirement becomes none, so a result that has a value never holds a null pointer.
    return requirement ? std::optional<JobHouseData*>(requirement) : std::nullopt;
}

Orv::Jobs::LatentJob* JobHouseSlotter::GetJobWithLongestRemainingTime(std::string_view type,
                                                                     Orv::Jobs::Time now) const {
    // The clock is read once and passed to each job, so all are compared at the same instant.
    const Engine::DateTime t = now ? *now : RJClockUtils::ServerTimeUtc();
    Orv::Jobs::LatentJob* longest = nullptr;
    std::uint32_t longestLeft = 0;
    for (const auto& house : jobHouses.JobHouses()) {
        Orv::Jobs::LatentJob* job = house ? house->GetCurrentJob() : nullptr;
        if (!job || job->type != type) {
            continue;
        }
        const std::uint32_t left = job->GetRemainingSeconds(t);
        // The first match is taken even with 0 seconds left. After that only a strictly longer one
        // replaces it: 0, 40, 40 gives the second job.
        if (!longest || left > longestLeft) {
            longest = job;
            longestLeft = left;
        }
    }
    return longest;
}

// desiredResultIndex is the place of the wanted type among the row's results: 0 if the row names
// it first, 1 if second. It stays -1 when the type is absent or there is no row.
JobHouseSlotter::SuggestedSlotData::SuggestedSlotData(std::string_view resultType, std::string slot,
                                                      JobHouseData* data, JobHouse* existing)
    : slotID(std::move(slot)), row(data), jobHouse(existing), desiredResultIndex(-1) {
    if (!row) {
        return;
    }
    // The results map already holds each type name once, in the order the row first names it.
    const auto& all = row->GetAllResultItems();
    resultTypeCount = int(all.size());
    for (int index = 0; index < resultTypeCount; ++index) {
        if (all[index].first == resultType) {
            desiredResultIndex = index;
            break;
        }
    }
}

// The lesser is the better suggestion. An earlier place of the result decides first, then a new
// house comes before an upgrade, then the lower level. So upgrading a level 5 house with the
// result at index 0 beats a new house with it at index 1.
int JobHouseSlotter::SuggestedSlotData::CompareTo(const SuggestedSlotData& other) const {
    if (desiredResultIndex != other.desiredResultIndex) {
        return desiredResultIndex < other.desiredResultIndex ? -1 : 1;
    }
    if ((jobHouse == nullptr) != (other.jobHouse == nullptr)) {
        return jobHouse == nullptr ? -1 : 1;
    }
    if (jobHouse && other.jobHouse && jobHouse->Level != other.jobHouse->Level) {
        return jobHouse->Level < other.jobHouse->Level ? -1 : 1;
    }
    return 0;
}

// Gathers the upgrades and new houses that the limits permit and returns the best by CompareTo.
// The minimum applies only when resultID is given, and it is held against the row's full amount,
// not the gain over the present level: with a minimum of 10, a row giving 8 is out.
std::optional<JobHouseSlotter::SuggestedSlotData>
JobHouseSlotter::GetSuggestionForIncreasedResult(std::string_view resultType, const std::optional<std::string>& resultID,
                                                 int minimum) const {
    const IJobHouseDataManager* table = jobHouses.jobHouseDataManager;
    if (!table) {
        return std::nullopt;
    }
    // Whether the row gives enough of the result to be a candidate.
    auto qualifies = [&](const JobHouseData& row) {
        const CurrencyAmountMap items = row.GetResultItems(resultType);
        if (items.empty()) {
            return false;
        }
        if (resultID) {
            const int* amount = Find(items, *resultID);
            if (!amount || *amount < minimum) {
                return false;
            }
        }
        return true;
    };
    const JobHouseLimits limits = jobHouses.GetJobHouseLimits();
    std::vector<SuggestedSlotData> candidates;
    for (const auto& house : jobHouses.JobHouses()) {
        JobHouseData* next = house->GetNextLevelData();
        // A house with no next level gets a null limit too, so the one test below drops it along
        // with houses that have no limit.
        const JobHouseLimit* limit = next ? Find(limits, house->DataID.value_or("")) : nullptr;
        if (!limit || house->Level >= limit->LevelCap) {
            continue;
        }
        if (qualifies(*next)) {
            // A house that sits in no slot is still suggested, with an empty slot id.
            candidates.emplace_back(resultType, GetSlotIDFromJobHouse(*house).value_or(""), next,
                                    house.get());
        }
    }
    const JobHouseLevels counts = jobHouses.CountByJobHouseID();
    const std::vector<const SlotterSlot*> free = GetFreeSlots();
    for (const auto& [id, limit] : limits) {
        const int* owned = Find(counts, id);
        // An id absent from the counts is owned 0 times, so a NumberCap of 0 still keeps it out.
        if ((owned ? *owned : 0) >= limit.NumberCap) {
            continue;
        }
        JobHouseData* row = table->GetData(id, 1);
        if (!row || !qualifies(*row)) {
            continue;
        }
        // Each fitting free slot becomes a candidate, and a null house marks it as a new building.
        // These tie with one another, so the earliest free slot is chosen.
        for (const SlotterSlot* slot : free) {
            if (slot->slot_type && *slot->slot_type == row->t) {
                candidates.emplace_back(resultType, slot->slot_id, row, nullptr);
            }
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    // min_element returns the first of equals, so ties follow the order in which candidates were
    // added. The empty list was turned away above, as its end must not be dereferenced.
    return *std::min_element(candidates.begin(), candidates.end(),
                             [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
}

std::unique_ptr<JobHouse> SlottedJobHouseList::CreateJobHouse() {
    // The base builds a plain house just to learn which managers it wires in. They are copied over
    // and the plain house is discarded, so a further field set by the base must be copied here
    // too.
    std::unique_ptr<JobHouse> plain = JobHouseList::CreateJobHouse();
    auto house = std::make_unique<SlottedJobHouse>();
    house->jobHouseDataManager = plain->jobHouseDataManager;
    house->latentJobDataManager = plain->latentJobDataManager;
    house->jobEventManager = plain->jobEventManager;
    house->jobHouseResultEventManager = plain->jobHouseResultEventManager;
    house->slotter = slotter;
    return house;
}

std::optional<std::string> SlottedJobHouse::GetSlotID() const {
    return slotter ? slotter->GetSlotIDFromJobHouse(*this) : std::nullopt;
}

const SlotterSlot* SlottedJobHouse::GetSlot() const {
    const std::optional<std::string> slotID = GetSlotID();
    // A slot id can have a value only if slotter is set, so slotter needs no second test.
    return slotID ? slotter->GetSlot(*slotID) : nullptr;
}

// Runs the base handling, then takes in the unlocked slots. Each entry is a list of slot id, slot
// record and house record. A bad id or slot record is logged and that entry skipped, while the
// others still count.
void SlottedJobHouse::ProcessUpgradeResults(const Engine::Json::Object& results) {
    JobHouse::ProcessUpgradeResults(results);
    const Engine::Json::Value* unlocked = Engine::Json::Member(results, JobHouseData::ResultType::UnlockSlotGroup);
    if (!unlocked || !slotter) {
        return;
    }
    if (!unlocked->is_array()) {
        Engine::Debug::LogError("unlocked slot groups result is not a list: " + Engine::Json::Write(*unlocked));
        return;
    }
    std::vector<std::string> added;
    for (const Engine::Json::Value& entry : unlocked->as_array()) {
        if (!entry.is_array() || entry.as_array().size() < 3) {
            Engine::Debug::LogError("unlocked slot is not a 3 element list: " + Engine::Json::Write(*unlocked));
            continue;
        }
        const Engine::Json::Array& parts = entry.as_array();
        const std::string slotID = parts[0].is_string() ? std::string(parts[0].as_string()) : std::string();
        if (slotID.empty()) {
            Engine::Debug::LogError("slotID is null or empty: " + Engine::Json::Write(parts[0]));
            continue;
        }
        if (!parts[1].is_object()) {
            Engine::Debug::LogError("unlocked slot is not a dict: " + Engine::Json::Write(parts[1]));
            continue;
        }
        const SlotterSlot& slot = slotter->PopulateSlot(slotID, parts[1].as_object());
        // A third element that is not an object means the slot came without a house; it still
        // counts as unlocked.
        if (parts[2].is_object()) {
            const JobHouse* house = slotter->jobHouses.PopulateJobHouse(&parts[2].as_object(), true);
            const std::optional<std::string> uid = house ? house->UniqueID : std::nullopt;
            // A mismatch is only logged; the slot and the house both stay as the server sent them.
            if (slot.item_id != uid) {
                Engine::Debug::LogError("new job house UID doesn't match the unlocked slot's item ID!: " +
                                        slot.item_id.value_or("") + "," + uid.value_or(""));
            }
        }
        added.push_back(slotID);
    }
    // Raised once after the loop, so handlers find every new slot and house in place. If no entry
    // was usable, nothing is raised.
    if (!added.empty()) {
        slotter->RaiseSlotsUnlockedEvent(added);
    }
}

} // namespace OrvCore
