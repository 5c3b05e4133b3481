// The table "db_WeaponEffect.json". So far its rows read only their ID; the rest belongs to the gear.
#pragma once
#include "core/data/DataManager.h"
#include "crew/trainers/TrainerBuffDescDataManager.h"

class WeaponEffectData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class WeaponEffectDataManager : public OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData> {
public:
    WeaponEffectDataManager() { AddDependency(TrainerBuffDescDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponEffect.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponEffectDataManager, WeaponEffectData>;
extern template class OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData>;
