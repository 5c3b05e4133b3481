// The table "db_VictoryAnim.json". So far its rows read only their ID; the rest belongs to the battle model.
#pragma once
#include "core/data/DataManager.h"

class VictoryAnimData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class VictoryAnimDataManager : public OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_VictoryAnim.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<VictoryAnimDataManager, VictoryAnimData>;
extern template class OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData>;
