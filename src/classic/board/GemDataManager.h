// The table "db_Gem.json". So far its rows read only their ID; the rest belongs to the classic board.
#pragma once
#include "core/data/DataManager.h"

class GemData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "GemID"));
    }
};

class GemDataManager : public OrvCore::DataManager<GemDataManager, GemData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Gem.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GemDataManager, GemData>;
extern template class OrvCore::DataManager<GemDataManager, GemData>;
