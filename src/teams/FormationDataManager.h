// The formation table. So far its rows read their ID and name; the rest belongs to the teams. The
// sample data set has no formation file yet, so the table is not in the start-up load list and
// stays empty until the teams register it.
#pragma once
#include "core/data/DataManager.h"

class FormationData : public OrvCore::LoadableData {
public:
    std::string Name;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        Name = OrvCore::DataTables::RowText(row, "Name");
    }
};

class FormationDataManager : public OrvCore::DataManager<FormationDataManager, FormationData> {
public:
    // Makes formation ids reward items (the session's reward kinds).
    static void RegisterRewardKind();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Formations.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FormationDataManager, FormationData>;
extern template class OrvCore::DataManager<FormationDataManager, FormationData>;
