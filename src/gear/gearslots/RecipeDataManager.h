// The table "db_Recipes.json". So far its rows read only their ID; the rest belongs to the gear.
#pragma once
#include "core/data/DataManager.h"
#include "session/CurrencyDataManager.h"

class RecipeData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "id"));
    }
};

class RecipeDataManager : public OrvCore::DataManager<RecipeDataManager, RecipeData> {
public:
    RecipeDataManager() { AddDependency(CurrencyDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Recipes.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RecipeDataManager, RecipeData>;
extern template class OrvCore::DataManager<RecipeDataManager, RecipeData>;
