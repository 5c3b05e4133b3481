// The table "db_FactionFeudMultiplier.json". So far its rows read only their ID; the rest belongs to the
// faction feud.
#pragma once
#include "core/data/DataManager.h"

class FactionFeudMultiplierData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TableID"));
    }
};

class FactionFeudMultiplierDataManager
    : public OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionFeudMultiplier.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
extern template class OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
