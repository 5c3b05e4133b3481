// The table "db_RBEMilestones.json": milestone ladders. Consecutive rows with one "RBEMilestoneID"
// are the rungs of one ladder, in ascending points.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "events/rbe/RBEBoardEntry.h"

class RBEMilestoneEntry : public RBEBoardEntry {
public:
    std::string MilestoneID;
    // 1 for the ladder's first rung.
    int MilestoneIndex = 0;
    int MilestonePoint = 0;
    // The rung's unique number, by which the server names claimable rungs.
    int MilestoneNumID = 0;
};

class RBEMilestoneData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // Reads one rung of this ladder; an "ID" that is not a text of a whole number raises.
    void AddRung(const Engine::Json::Object& row, int index);

    // The first rung above the points; none at the top.
    RBEMilestoneEntry* GetNextMilestoneEntry(int points) const;
    // The last rung below the points.
    RBEMilestoneEntry* GetPreviousMilestoneEntry(int points) const;
    // The last rung at or below the points.
    RBEMilestoneEntry* GetCurrentMilestoneEntry(int points) const;
    // The rung after the next one.
    RBEMilestoneEntry* GetNextNextMilestoneEntry(int points) const;

    std::vector<std::unique_ptr<RBEMilestoneEntry>> MilestoneEntries;
};

class RBEMilestoneDataManager : public OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData> {
public:
    void ParseRows(const Engine::Json::Array& list) override;
    // The first rung with that number over the ladders in table order.
    RBEMilestoneEntry* GetMilestoneEntryOfNumberID(int number) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEMilestones.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEMilestoneDataManager, RBEMilestoneData>;
extern template class OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData>;
