// A map of named places ("slots") in which items stand, each with its slot type and the id of
// the item in it; slots come in groups unlocked together. The server owns the map: it is filled
// whole from the server and replaced each time. The city's slots hold its job houses.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "city/jobs/JobHouseList.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

namespace OrvCore {

class SlotterData : public LoadableDataV2 {
public:
    std::string id;
    std::string t;
    std::string g;
    std::string i;
    bool o = false;
    bool p = false;
    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& InitialSlotType() const { return t; }
    const std::string& SlotGroupID() const { return g; }
    const std::string& InitialContents() const { return i; }
    bool InitiallyOwned() const { return o; }
    bool Permanent() const { return p; }
};
void FromJson(const Engine::Json::Object& in, SlotterData& row);
void ToJson(Engine::Json::Object& out, const SlotterData& row);

class SlotTypeData : public LoadableDataV2 {
public:
    std::string id;
    std::string a;
    std::string nm;
    std::string desc;
    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};
void FromJson(const Engine::Json::Object& in, SlotTypeData& row);
void ToJson(Engine::Json::Object& out, const SlotTypeData& row);

class ISlotterDataManager {
public:
    virtual ~ISlotterDataManager() = default;
    virtual SlotterData* GetSlotRow(std::string_view id) = 0;
    virtual std::vector<SlotterData*> SlotRows() = 0;
    std::vector<std::string> GetAllSlotGroupIDs();
    std::vector<SlotterData*> GetSlotsInGroup(std::string_view slotGroupID);
    bool ContainsSlotGroup(std::string_view slotGroupID);
};

class ISlotTypeDataManager {
public:
    virtual ~ISlotTypeDataManager() = default;
    virtual SlotTypeData* GetSlotTypeRow(std::string_view id) = 0;
};

template <class P, class T> class SlotterDataManager : public DataManagerV2<P, T>, public ISlotterDataManager {
public:
    SlotterData* GetSlotRow(std::string_view id) override { return this->GetData(id, true); }
    std::vector<SlotterData*> SlotRows() override {
        return std::vector<SlotterData*>(this->GetDatabase().begin(), this->GetDatabase().end());
    }
};

template <class P, class T> class SlotTypeDataManager : public DataManagerV2<P, T>, public ISlotTypeDataManager {
public:
    SlotTypeData* GetSlotTypeRow(std::string_view id) override { return this->GetData(id, true); }
};

class SlotterSlot {
public:
    virtual ~SlotterSlot() = default;
    std::string slot_id;
    std::optional<std::string> slot_type;
    std::optional<std::string> item_id;
    // No back-reference to the slotter here: nothing reads it from a plain slot, and the city's
    // JobHouseSlot carries its own (typed to the job-house slotter, set in CreateSlot).
    ISlotterDataManager* slotterDataManager = nullptr;
    ISlotTypeDataManager* slotTypeDataManager = nullptr;

    const std::string& SlotID() const { return slot_id; }
    const std::optional<std::string>& SlotType() const { return slot_type; }
    const std::optional<std::string>& ItemID() const { return item_id; }
    void Populate(const std::string& slotID, const Engine::Json::Object& data);
    SlotterData* GetData() const;
    SlotTypeData* GetTypeData() const;
};

class Slotter {
public:
    std::optional<std::string> OwnerID;
    std::optional<std::string> UniqueID;
    ISlotterDataManager* slotterDataManager = nullptr;
    ISlotTypeDataManager* slotTypeDataManager = nullptr;
    using SlotsUnlockedHandler = std::function<void(const std::vector<std::string>&)>;

    // Replaces the whole map from a server map ("UniqueID", "OwnerID", "SlotDict").
    void Populate(const Engine::Json::Object& data);
    SlotterSlot& PopulateSlot(const std::string& slotID, const Engine::Json::Object& data);
    std::optional<std::string> GetSlotType(std::string_view slotID) const;
    std::optional<std::string> GetSlotItemID(std::string_view slotID) const;
    const std::vector<std::unique_ptr<SlotterSlot>>& GetSlots() const { return slots_; }
    std::vector<const SlotterSlot*> GetFreeSlots() const;
    const SlotterSlot* GetSlot(std::string_view slotID) const;
    // The slot with that id, or none, without a log line: for callers to whom an unknown slot is
    // an ordinary answer (a locked plot).
    const SlotterSlot* FindSlot(std::string_view slotID) const;
    std::optional<std::string> GetSlotIDFromItem(const std::optional<std::string>& itemID) const;
    bool IsSlotGroupUnlocked(std::string_view slotGroupID) const;
    int AddSlotsUnlockedListener(SlotsUnlockedHandler handler);
    void RemoveSlotsUnlockedListener(int id);
    void RaiseSlotsUnlockedEvent(const std::vector<std::string>& slotIDs);
    virtual ~Slotter() = default;

protected:
    // The kind of slot this slotter holds; made by Populate and PopulateSlot.
    virtual std::unique_ptr<SlotterSlot> CreateSlot() const { return std::make_unique<SlotterSlot>(); }

private:
    std::vector<std::unique_ptr<SlotterSlot>> slots_;
    std::vector<std::pair<int, SlotsUnlockedHandler>> unlocked_;
    int lastID_ = 0;
};

class JobHouseSlotter;

// A slot of the city: its item is the unique id of the job house standing in it.
class JobHouseSlot : public SlotterSlot {
public:
    JobHouseSlotter* slotter = nullptr;
    // None for an empty slot or one whose house the list does not hold (yet).
    JobHouse* GetJobHouse() const;
};

// A job house standing in a slot: the slots its upgrades unlock come with their results.
class SlottedJobHouse : public JobHouse {
public:
    JobHouseSlotter* slotter = nullptr;
    std::optional<std::string> GetSlotID() const;
    // The slot it stands in; none without a slotter or a slot.
    const SlotterSlot* GetSlot() const;
    // The base's handling, then the slots (and the job houses standing in them) the upgrade unlocked.
    void ProcessUpgradeResults(const Engine::Json::Object& results) override;
};

class SlottedJobHouseList : public JobHouseList {
public:
    JobHouseSlotter* slotter = nullptr;
    std::unique_ptr<JobHouse> CreateJobHouse() override;
};

// The city's slot map with its job houses: a slot's item is the unique id of the job house in it.
// Its server operations, slot and job-house requests alike, are the city's one server controller
// (CityServerController); the slotted table's two queries sit on IJobHouseDataManager.
class JobHouseSlotter : public Slotter {
public:
    JobHouseSlotter() { jobHouses.slotter = this; }
    JobHouseSlotter(const JobHouseSlotter&) = delete;
    JobHouseSlotter& operator=(const JobHouseSlotter&) = delete;

    SlottedJobHouseList jobHouses;
    Orv::Jobs::LatentJobEventManager& jobEventManager() { return jobHouses.jobEventManager(); }
    JobHouseResultEventManager& jobHouseResultEventManager() { return jobHouses.jobHouseResultEventManager(); }
    // The job house standing in the slot; none for a free slot or one whose house is not loaded.
    JobHouse* GetJobHouse(std::string_view slotID) const;
    std::optional<std::string> GetSlotIDFromJobHouse(const JobHouse& jobHouse) const {
        return GetSlotIDFromItem(jobHouse.UniqueID);
    }
    // The slot rows the job house's level unlocks, group by group.
    std::vector<SlotterData*> GetUnlockedSlotsData(std::string_view jobHouseID, int level) const;
    // The nearest slot group not yet unlocked: one level past every owned building first, then two.
    std::optional<std::string> GetNextSlotGroupToUnlock(
        const std::optional<std::vector<std::string>>& validGroups = std::nullopt) const;
    // The slots whose job houses are building or upgrading, in slot order.
    std::vector<std::string> GetSlotIDsForBuildJobs() const;
    // The first slot in map order of that type; none when no slot has it.
    std::optional<std::string> GetSlotIDFromSlotType(std::string_view slotType) const;
    std::optional<JobHouseData*> GetRequirementToUnlockSlot(std::string_view slotID) const;
    // Among the buildings' current jobs of that type, the one with the most time left (the first
    // building in the list on a tie); none when no building runs one.
    Orv::Jobs::LatentJob* GetJobWithLongestRemainingTime(std::string_view type,
                                                         Orv::Jobs::Time now = std::nullopt) const;

    struct SuggestedSlotData {
        SuggestedSlotData() = default;
        // The row's result type names in entry order, repeats dropped: their count, and the
        // asked type's position among them (-1 when the row does not name it).
        SuggestedSlotData(std::string_view resultType, std::string slot, JobHouseData* data,
                          JobHouse* existing);
        std::string slotID;
        JobHouseData* row = nullptr;
        JobHouse* jobHouse = nullptr; // none for a new building
        int resultTypeCount = 0;
        int desiredResultIndex = 0;
        // The earliest-named result first, then a new building, then the lower level.
        int CompareTo(const SuggestedSlotData& other) const;
    };
    // Where more of a result is to be had: an upgrade of an owned building or a new building in
    // a free slot; none when neither gives it.
    std::optional<SuggestedSlotData> GetSuggestionForIncreasedResult(std::string_view resultType,
                                                                     const std::optional<std::string>& resultID,
                                                                     int minimum) const;

protected:
    std::unique_ptr<SlotterSlot> CreateSlot() const override;
};

} // namespace OrvCore

class CityData : public OrvCore::SlotterData {};
inline void FromJson(const Engine::Json::Object& in, CityData& row) {
    FromJson(in, static_cast<OrvCore::SlotterData&>(row));
}
inline void ToJson(Engine::Json::Object& out, const CityData& row) {
    ToJson(out, static_cast<const OrvCore::SlotterData&>(row));
}
class CityDataManager : public OrvCore::SlotterDataManager<CityDataManager, CityData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_CitySlots.json"); }
};

class CitySlotTypeData : public OrvCore::SlotTypeData {};
inline void FromJson(const Engine::Json::Object& in, CitySlotTypeData& row) {
    FromJson(in, static_cast<OrvCore::SlotTypeData&>(row));
}
inline void ToJson(Engine::Json::Object& out, const CitySlotTypeData& row) {
    ToJson(out, static_cast<const OrvCore::SlotTypeData&>(row));
}
class CitySlotTypeDataManager : public OrvCore::SlotTypeDataManager<CitySlotTypeDataManager, CitySlotTypeData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_CitySlotTypes.json"); }
};

extern template class OrvCore::DataManagerCore<CityDataManager, CityData>;
extern template class OrvCore::DataManagerV2<CityDataManager, CityData>;
extern template class OrvCore::DataManagerCore<CitySlotTypeDataManager, CitySlotTypeData>;
extern template class OrvCore::DataManagerV2<CitySlotTypeDataManager, CitySlotTypeData>;
