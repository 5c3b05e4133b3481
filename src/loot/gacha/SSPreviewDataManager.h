// The table "db_SSPreview.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "core/data/DataManager.h"

class SSPreviewData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class SSPreviewDataManager : public OrvCore::DataManager<SSPreviewDataManager, SSPreviewData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SSPreview.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SSPreviewDataManager, SSPreviewData>;
extern template class OrvCore::DataManager<SSPreviewDataManager, SSPreviewData>;
