// The table "db_FactionFeudMultiplier.json": talent bands and the multiplier each gives a lineup's
// war score. Consecutive rows with one "TableID" form a group; only the file's first group is
// read.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

struct FactionFeudMultiplier {
    int MinTalent = 0;
    int MaxTalent = INT_MAX;
    float Multiplier = 1.0f;
};

class FactionFeudMultiplierData : public OrvCore::LoadableData {
public:
    // Rows are read by the table's grouping, not one by one.
    void Populate(const Engine::Json::Object*) override {}

    const std::vector<FactionFeudMultiplier>& Multipliers() const { return multipliers; }
    void Add(const FactionFeudMultiplier& row) { multipliers.push_back(row); }

    // The first band holding the talent; 1.0 when none does.
    float GetMultiplier(int talent) const;
    // The band starting nearest above the talent (the first on ties): its multiplier and start;
    // 1.0 and 0 when none starts above.
    float GetNextMultiplier(int talent, int& minTalent) const;
    // The last band starting strictly below the talent (else 1.0 from 0), and the next band as
    // above (else -1.0 at -1).
    void GetMultipliers(int talent, float& currMultiplierValue, float& nextMultiplierValue, int& minTalent,
                        int& maxTalent) const;

private:
    std::vector<FactionFeudMultiplier> multipliers;
    const FactionFeudMultiplier* Next(int talent) const;
};

class FactionFeudMultiplierDataManager
    : public OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData> {
public:
    float GetMultiplier(int talent) const;
    float GetNextMultiplier(int talent, int& minTalent) const;
    // Without rows: 1.0, -1.0, 0 and 0.
    void GetMultipliers(int talent, float& currMultiplierValue, float& nextMultiplierValue, int& minTalent,
                        int& maxTalent) const;

protected:
    void ParseRows(const Engine::Json::Array& list) override;
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionFeudMultiplier.json");
    }

private:
    const FactionFeudMultiplierData* First() const;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
extern template class OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
