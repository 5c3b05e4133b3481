// The table "db_CharacterProp.json". So far its rows read only their ID; the rest belongs to the character
// visuals.
#pragma once
#include "core/data/DataManager.h"

class CharacterPropData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class CharacterPropDataManager : public OrvCore::DataManager<CharacterPropDataManager, CharacterPropData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterProp.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterPropDataManager, CharacterPropData>;
extern template class OrvCore::DataManager<CharacterPropDataManager, CharacterPropData>;
