// The table "db_MapNodeTemplates.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "core/data/DataManager.h"

class MapNodeTemplateData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "MapNodeTemplateID"));
    }
};

class MapNodeTemplateDataManager
    : public OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_MapNodeTemplates.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<MapNodeTemplateDataManager, MapNodeTemplateData>;
extern template class OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData>;
