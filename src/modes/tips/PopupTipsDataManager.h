// The table "db_PopupTips.json": each tip's text key and optional picture; the rest belongs to the
// tutorial.
#pragma once
#include "core/data/DataManager.h"

class PopupTipsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TipID"));
        TipCode = OrvCore::DataTables::RowText(row, "TipCode");
        TipValue = OrvCore::DataTables::RowInt(row, "TipValue", -1);
        Title = OrvCore::DataTables::RowText(row, "Title");
        TipImage = OrvCore::DataTables::RowText(row, "TipImage");
        if (!TipImage.empty()) {
            TipImage = "UI/PopUpTips/" + TipImage;
        }
        Description = OrvCore::DataTables::RowText(row, "Description");
    }
    std::string TipCode; // the event code that shows the tip
    int TipValue = -1;   // the event value that shows the tip
    std::string Title;
    std::string Description;
    std::string TipImage; // on-demand texture path; empty for none
};

class PopupTipsDataManager : public OrvCore::DataManager<PopupTipsDataManager, PopupTipsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PopupTips.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PopupTipsDataManager, PopupTipsData>;
extern template class OrvCore::DataManager<PopupTipsDataManager, PopupTipsData>;
