// The table "db_CharacterAdvantage.json". So far its rows read only their ID; the rest belongs to the
// characters.
#pragma once
#include "core/data/DataManager.h"

class RPSData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class RPSDataManager : public OrvCore::DataManager<RPSDataManager, RPSData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterAdvantage.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RPSDataManager, RPSData>;
extern template class OrvCore::DataManager<RPSDataManager, RPSData>;
