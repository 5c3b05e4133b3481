// The table "db_PopupTips.json". So far its rows read only their ID; the rest belongs to the tutorial.
#pragma once
#include "core/data/DataManager.h"

class PopupTipsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TipID"));
    }
};

class PopupTipsDataManager : public OrvCore::DataManager<PopupTipsDataManager, PopupTipsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PopupTips.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PopupTipsDataManager, PopupTipsData>;
extern template class OrvCore::DataManager<PopupTipsDataManager, PopupTipsData>;
