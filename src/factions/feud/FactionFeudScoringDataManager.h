// The table "db_FactionWarsScoring.json": the feud's scoring rows. Several rows share one id (the
// feud's scoring id); each names a metric ("Parameter"), its unit or threshold ("InValue") and
// the score it is worth ("OutValue").
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class FactionFeudScoringData : public OrvCore::LoadableData {
public:
    std::string Parameter;
    std::string ParameterDescription;
    int InValue = 0;
    int OutValue = 0;

    void Populate(const Engine::Json::Object* row) override;
};

class FactionFeudScoringDataManager
    : public OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData> {
public:
    // Every row of a scoring id, in file order.
    std::vector<const FactionFeudScoringData*> getDataForScoringId(const std::string& scoringId) const {
        std::vector<const FactionFeudScoringData*> rows;
        for (const auto& row : GetDatabase()) {
            if (row && row->ID() == scoringId) {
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
