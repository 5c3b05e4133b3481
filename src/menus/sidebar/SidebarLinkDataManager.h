// The table "db_SidebarLinks.json". So far its rows read only their ID; the rest belongs to the front-end
// menus.
#pragma once
#include "core/data/DataManager.h"

class SidebarLinkData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class SidebarLinkDataManager : public OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_SidebarLinks.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SidebarLinkDataManager, SidebarLinkData>;
extern template class OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData>;
