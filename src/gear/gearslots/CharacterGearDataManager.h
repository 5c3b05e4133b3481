// The table "db_CharacterGear.json". So far its rows read only their ID; the rest belongs to the gear.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "crew/boosts/BoostDataManager.h"

class CharacterGearData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, CharacterGearData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const CharacterGearData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
}

class CharacterGearDataManager : public OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData> {
public:
    CharacterGearDataManager() {
        AddDependency(CharacterDataManager::Instance());
        AddDependency(SSGroupDataManager::Instance());
        AddDependency(BoostDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterGear.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterGearDataManager, CharacterGearData>;
extern template class OrvCore::DataManagerV2<CharacterGearDataManager, CharacterGearData>;
