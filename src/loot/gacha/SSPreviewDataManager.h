// The table "db_SSPreview.json": superstar preview rows. The home screen's background race reads
// their groups, sets, windows and car parts; the rest belongs to the loot boxes.
#pragma once
#include <string>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"

class SSPreviewData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string WrestlerGroupID;
    std::string WeaponID;
    std::string SalesText1, SalesText2, SalesText3;
    // The rarity whose character row the preview's panel shows; 0, the group's first row.
    int Stars = 0;
    int SetPriority = 0;
    std::string SetID = "DefaultSet";
    std::string Engine;
    std::string Wheels;
    std::string Exhaust;
    // The window of a dated set, UTC; a missing date is the minimum date, so a row without an
    // end never counts as running.
    ::Engine::DateTime StartTime;
    ::Engine::DateTime EndTime;
    std::string ButtonText;
    // The deep link of the preview's jump button, without its scheme.
    std::string DeeplinkUri;
};

class SSPreviewDataManager : public OrvCore::DataManager<SSPreviewDataManager, SSPreviewData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SSPreview.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SSPreviewDataManager, SSPreviewData>;
extern template class OrvCore::DataManager<SSPreviewDataManager, SSPreviewData>;
