// The table "db_XPTables.json": named XP tables, each the XP total needed to reach every level.
// The file is column-wise: one object per level, one key per table. The first table's length is
// the global level ceiling of the level caps.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gear/levels/XPLevelData.h"
#include "core/data/DataManager.h"

class XPTableData : public OrvCore::LoadableData {
public:
    XPTableData() = default;
    explicit XPTableData(std::string tableId) { SetID(std::move(tableId)); }

    // Tables are filled column by column by their table, not row by row.
    void Populate(const Engine::Json::Object*) override {}
    void AddLevel(int xpToReach) { _XPToReachLevel.push_back(xpToReach); }

    // The total to reach level; -1 for a level of 0 or less or beyond the table.
    int GetXpToReachLevel(int level) const;
    // The total of min(level, length); 0 for a level of 0 or less (or an empty table).
    int GetXpForCurrentLevel(int level) const;
    int GetMaxLevel() const { return static_cast<int>(_XPToReachLevel.size()); }
    // The leading levels whose total is not above the XP, at most the cap (a negative cap is the
    // table's length); 1 for a negative XP.
    int GetCurrentLevel(int currentXP, int levelCap) const;
    // The highest level, at most max_level, whose total is within soft_currency of the XP.
    int GetMaxLevelWithCurrentInventory(int currentXP, int soft_currency, int max_level) const;
    // The snapshot of the XP; a cap above the table's length is cut to it, with a warning.
    XPLevelData GetLevelData(int currentXP, int levelCap) const;

    const std::vector<int>& XPToReachLevel() const { return _XPToReachLevel; }

private:
    std::vector<int> _XPToReachLevel;
};

class XPTableDataManager : public OrvCore::DataManager<XPTableDataManager, XPTableData> {
public:
    // The length of the first table, or 150 without one: the ceiling of every level cap.
    static int GetLevelCeiling();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_XPTables.json"); }
    // One table per key of the first object, filled level by level from every object; the tables
    // are added once the last object is read.
    void BeginRows() override { readTables_.clear(); }
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
    void EndRows() override;
    void DropReadRows() override;

private:
    std::vector<std::unique_ptr<XPTableData>> readTables_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<XPTableDataManager, XPTableData>;
extern template class OrvCore::DataManager<XPTableDataManager, XPTableData>;
