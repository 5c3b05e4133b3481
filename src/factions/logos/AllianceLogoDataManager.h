// The table "db_AllianceLogos.json". So far its rows read only their ID; the rest belongs to the factions.
#pragma once
#include "core/data/DataManager.h"

class AllianceLogoData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "Id"));
    }
};

class AllianceLogoDataManager : public OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AllianceLogos.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AllianceLogoDataManager, AllianceLogoData>;
extern template class OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData>;
