// The table "db_RacingScoring.json": the points a scoring event gives (negative takes points
// away, 0 scores nothing) and the key of the name popped up for it (empty: no popup).
#pragma once
#include <optional>
#include <string>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class RacingScoringData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    int p = 0;
    std::string n;
    // The localised text of "n"; none while "n" is empty.
    std::optional<std::string> LocalizedName;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    int Points() const { return p; }

    void LocalizeName();
};

void FromJson(const Engine::Json::Object& in, RacingScoringData& row);
void ToJson(Engine::Json::Object& out, const RacingScoringData& row);

class RacingScoringDataManager : public OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData> {
public:
    // Localises every row's name.
    void LocalizeNames();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RacingScoring.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RacingScoringDataManager, RacingScoringData>;
extern template class OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData>;
