// The table "db_Poster.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "core/data/DataManager.h"

class PosterData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PosterID"));
    }
};

class PosterDataManager : public OrvCore::DataManager<PosterDataManager, PosterData> {
public:
    PosterDataManager() { AddDependency(CharacterDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Poster.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
extern template class OrvCore::DataManager<PosterDataManager, PosterData>;
