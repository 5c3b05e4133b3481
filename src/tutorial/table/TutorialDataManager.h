// The table "db_Tutorials.json". So far its rows read only their ID; the rest belongs to the tutorial.
#pragma once
#include "core/data/DataManager.h"

class TutorialState : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "State"));
    }
};

class TutorialDataManager : public OrvCore::DataManager<TutorialDataManager, TutorialState> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tutorials.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TutorialDataManager, TutorialState>;
extern template class OrvCore::DataManager<TutorialDataManager, TutorialState>;
