// The table "db_BattleBackgrounds.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class BattleBackgroundData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, BattleBackgroundData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const BattleBackgroundData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
}

class BattleBackgroundDataManager
    : public OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_BattleBackgrounds.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
extern template class OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData>;
