// The table "db_XPTables.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class XPTableData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class XPTableDataManager : public OrvCore::DataManager<XPTableDataManager, XPTableData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_XPTables.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<XPTableDataManager, XPTableData>;
extern template class OrvCore::DataManager<XPTableDataManager, XPTableData>;
