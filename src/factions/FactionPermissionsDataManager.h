// The table "db_FactionPermission.json": the faction roles. So far its rows read their role id and
// rank number and display name; the permission flags belong to the faction screens.
#pragma once
#include "core/RJUtils.h"
#include "core/data/DataManager.h"

class FactionPermissionData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "RoleID"));
        FactionRank = OrvCore::RJUtils::LoadInt(OrvCore::DataTables::RowOrEmpty(row), "FactionRank", 999999);
        Name = OrvCore::DataTables::RowText(row, "Name");
    }

    // A smaller number is a higher role.
    int FactionRank = 999999;
    // The localisation key of the role's display name.
    std::string Name;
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
