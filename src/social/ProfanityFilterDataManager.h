// The table "db_Profanity.json". So far its rows read only their ID; the rest belongs to the chat.
#pragma once
#include "core/data/DataManager.h"

class ProfanityFilterData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "Index"));
    }
};

class ProfanityFilterDataManager
    : public OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Profanity.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
extern template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;
