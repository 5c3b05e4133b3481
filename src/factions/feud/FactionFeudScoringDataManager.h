// The table "db_FactionWarsScoring.json". So far its rows read only their ID; the rest belongs to the faction
// feud.
#pragma once
#include "core/data/DataManager.h"

class FactionFeudScoringData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "FactionFeudScoringID"));
    }
};

class FactionFeudScoringDataManager
    : public OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionWarsScoring.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudScoringDataManager, FactionFeudScoringData>;
extern template class OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData>;
