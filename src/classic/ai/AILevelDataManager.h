// The table "db_AILevels.json". So far its rows read only their ID; the rest belongs to the classic board.
#pragma once
#include "core/data/DataManager.h"

class AILevelData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "AILevel"));
    }
};

class AILevelDataManager : public OrvCore::DataManager<AILevelDataManager, AILevelData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AILevels.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AILevelDataManager, AILevelData>;
extern template class OrvCore::DataManager<AILevelDataManager, AILevelData>;
