// The table "db_Character.json". So far its rows read their ID, name, superstar group, rarity and
// shard unlock; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class CharacterData : public OrvCore::LoadableData {
public:
    std::string Name;
    std::string SSGroupID;
    int Rarity = 0;
    // The id of the character's shard currency (empty for none) and the shards that unlock it.
    std::string ShardType;
    int UnlockShardCost = 0;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        Name = OrvCore::DataTables::RowText(row, "Name");
        SSGroupID = OrvCore::DataTables::RowText(row, "SSGroupID");
        Rarity = OrvCore::DataTables::RowInt(row, "Rarity", 0);
        ShardType = OrvCore::DataTables::RowText(row, "ShardType");
        UnlockShardCost = OrvCore::DataTables::RowInt(row, "UnlockShardCost", 0);
    }
};

class CharacterDataManager : public OrvCore::DataManager<CharacterDataManager, CharacterData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Character.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
extern template class OrvCore::DataManager<CharacterDataManager, CharacterData>;
