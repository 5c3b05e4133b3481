// The table "db_SkinVisual.json". So far its rows read only their ID; the rest belongs to the character
// visuals.
#pragma once
#include "core/data/DataManager.h"

class SkinVisualData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "a0"));
    }
};

class SkinVisualDataManager : public OrvCore::DataManager<SkinVisualDataManager, SkinVisualData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SkinVisual.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
extern template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;
