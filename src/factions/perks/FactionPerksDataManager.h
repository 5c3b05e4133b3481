// The table "db_FactionPerks.json": per faction level, the experience figure and the perk text,
// with the cumulative experience table the level is read from.
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class FactionPerkDataItem : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    // The localisation key of the level's perk text.
    std::string Description;
    std::string Unlocks;
    int Exp = 999999;
};

class FactionPerksDataManager : public OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem> {
public:
    // "exp / next", or the max text at the last level.
    static std::string GetFactionExpStrings(int exp, int expToNext);
    static float GetFactionExpPercent(int exp, int expToNext);
    // The level whose cumulative experience range holds exp; 0 without rows.
    int GetFactionLevelFromExp(int exp);
    // The experience at which the last level ends; the largest int without rows.
    int GetFactionExpMax();
    int LevelMax();
    const std::vector<int>& ExpTableToNext();
    const std::vector<int>& ExpTableAccumurate();
    // A row's level: its id as a whole number, 0 for any other id.
    static int LevelOf(const FactionPerkDataItem& row);
    // Reorders the table's rows, highest level first; rows of one level keep their file order.
    void SortByLevelDescending();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionPerks.json");
    }

private:
    // Builds the derived tables on first use after a load; false without rows.
    bool Init();

    std::size_t builtFrom_ = 0;
    int levelMax_ = 0;
    std::vector<int> expToNext_;
    std::vector<int> expAccumulated_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionPerksDataManager, FactionPerkDataItem>;
extern template class OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem>;
