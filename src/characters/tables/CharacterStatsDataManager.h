// The table "db_CharacterStats.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class CharacterStatsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class CharacterStatsDataManager : public OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterStats.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterStatsDataManager, CharacterStatsData>;
extern template class OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData>;
