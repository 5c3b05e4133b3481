// The table "db_CharacterGems.json". So far its rows read only their ID; the rest belongs to the characters.
// It shares the obstacle table's one instance (whichever of the two is asked for first creates it;
// the table loading asks for this one first), so obstacle lookups answer from these rows.
#pragma once
#include "collapse/board/obstacles/ObstacleDataManager.h"

class CharacterGemData : public ObstacleData {};

class CharacterGemDataManager : public ObstacleDataManager {
public:
    CharacterGemDataManager() { SetTypeToInstantiate<CharacterGemData>(); }
    static ObstacleDataManager& Instance();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterGems.json");
    }
};
