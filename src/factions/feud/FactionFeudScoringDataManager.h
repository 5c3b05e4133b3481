// The table "db_FactionWarsScoring.json": the feud's scoring rows, each a metric ("Parameter") with
// its threshold or weight ("InValue"), grouped by the feud's scoring id.
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class FactionFeudScoringData : public OrvCore::LoadableData {
public:
    std::string ScoringID;
    std::string Parameter;
    int InValue = 0;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "FactionFeudScoringID"));
        ScoringID = OrvCore::DataTables::RowText(row, "ScoringID");
        Parameter = OrvCore::DataTables::RowText(row, "Parameter");
        InValue = OrvCore::DataTables::RowInt(row, "InValue", 0);
    }
};

class FactionFeudScoringDataManager
    : public OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData> {
public:
    // The rows of a scoring id, in table order.
    std::vector<const FactionFeudScoringData*> getDataForScoringId(const std::string& scoringId) const {
        std::vector<const FactionFeudScoringData*> rows;
        for (const auto& row : GetDatabase()) {
            if (row && row->ScoringID == scoringId) {
                rows.push_back(row);
            }
        }
        return rows;
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionWarsScoring.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudScoringDataManager, FactionFeudScoringData>;
extern template class OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData>;
