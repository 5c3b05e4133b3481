// The localisation table: one row per language sheet, delivered with the downloaded data. After
// every load the current language is rebuilt, so the table's sheets take over from the built-in
// ones.
#pragma once
#include <string>

#include "core/data/DataManager.h"

// A sheet of one language: ID "<CODE>_<sheet>" (EN_General, PT_BR_General; a sheet name holds no
// "_") and the sheet's XML text.
class LocalizationData : public OrvCore::LoadableData {
public:
    std::string XMLString;

    // "ID" and "XMLString" in their text form; other members are ignored.
    void Populate(const Engine::Json::Object* row) override;
    // The older reader: both members read as texts, default the empty text.
    void PopulateOld(const Engine::Json::Object* row);
};

class LocalizationDataManager : public OrvCore::DataManager<LocalizationDataManager, LocalizationData> {
protected:
    std::string BuildFilePath() override;
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<LocalizationDataManager, LocalizationData>;
extern template class OrvCore::DataManager<LocalizationDataManager, LocalizationData>;
