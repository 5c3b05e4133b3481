// The table "db_RequiredWrestlers.json". So far its rows read only their ID; the rest belongs to the content
// delivery.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "core/data/DataManager.h"

class RequiredWrestlerData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "WrestlerIDPrefix"));
    }
};

class RequiredWrestlerDataManager
    : public OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData> {
public:
    RequiredWrestlerDataManager() { AddDependency(CharacterDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RequiredWrestlers.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RequiredWrestlerDataManager, RequiredWrestlerData>;
extern template class OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData>;
