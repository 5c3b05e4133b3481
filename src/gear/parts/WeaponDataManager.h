// The table "db_Weapon.json". So far its rows read their ID and display texts; the rest belongs to the
// gear.
#pragma once
#include "core/data/DataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "modes/racing/data/RacingSkillsDataManager.h"
#include "session/CurrencyDataManager.h"

class WeaponData : public OrvCore::LoadableData {
public:
    std::string Name;
    std::string Description;
    std::string IconPath;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        Name = OrvCore::DataTables::RowText(row, "Name");
        Description = OrvCore::DataTables::RowText(row, "Description");
        IconPath = OrvCore::DataTables::RowText(row, "IconPath");
    }
};

class WeaponDataManager : public OrvCore::DataManager<WeaponDataManager, WeaponData> {
public:
    WeaponDataManager() {
        AddDependency(WeaponEffectDataManager::Instance());
        AddDependency(RacingSkillsDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Weapon.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponDataManager, WeaponData>;
extern template class OrvCore::DataManager<WeaponDataManager, WeaponData>;
