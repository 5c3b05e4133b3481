// The table "db_CharacterLevels.json". So far its rows read only their ID; the rest belongs to the
// characters.
#pragma once
#include <string>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class CharacterLevelData : public OrvCore::LoadableDataV2 {
public:
    int lvl = 0;
    // The level as text: the table is keyed by it.
    std::string levelText = "0";

    int Level() const { return lvl; }
    const std::string& ID() const override { return levelText; }
    void SetID(std::string value) override { levelText = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, CharacterLevelData& row) {
    OrvCore::JsonFields::Read(in, "lvl", row.lvl);
    row.levelText = std::to_string(row.lvl);
}
inline void ToJson(Engine::Json::Object& out, const CharacterLevelData& row) {
    OrvCore::JsonFields::Write(out, "lvl", row.lvl);
}

class CharacterLevelDataManager
    : public OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterLevels.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterLevelDataManager, CharacterLevelData>;
extern template class OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData>;
