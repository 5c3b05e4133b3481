// The table "db_StatusEffects.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "core/data/DataManager.h"

class StatusEffectData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class StatusEffectDataManager : public OrvCore::DataManager<StatusEffectDataManager, StatusEffectData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_StatusEffects.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<StatusEffectDataManager, StatusEffectData>;
extern template class OrvCore::DataManager<StatusEffectDataManager, StatusEffectData>;
