// The table "db_SSGroup.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/DataManager.h"

class SSGroupData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class SSGroupDataManager : public OrvCore::DataManager<SSGroupDataManager, SSGroupData> {
public:
    SSGroupDataManager() { AddDependency(SkinVisualDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SSGroup.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
extern template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;
