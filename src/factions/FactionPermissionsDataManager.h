// The table "db_FactionPermission.json". So far its rows read only their ID; the rest belongs to the
// factions.
#pragma once
#include "core/data/DataManager.h"

class FactionPermissionData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "RoleID"));
    }
};

class FactionPermissionsDataManager
    : public OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionPermission.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionPermissionsDataManager, FactionPermissionData>;
extern template class OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData>;
