// The table "db_Character.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class CharacterData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class CharacterDataManager : public OrvCore::DataManager<CharacterDataManager, CharacterData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Character.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
extern template class OrvCore::DataManager<CharacterDataManager, CharacterData>;
