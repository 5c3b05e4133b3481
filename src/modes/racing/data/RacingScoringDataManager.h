// The table "db_RacingScoring.json". So far its rows read only their ID; the rest belongs to the kart racing.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class RacingScoringData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, RacingScoringData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const RacingScoringData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
}

class RacingScoringDataManager : public OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RacingScoring.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RacingScoringDataManager, RacingScoringData>;
extern template class OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData>;
