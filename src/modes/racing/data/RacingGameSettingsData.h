// The table "db_RacingGameSettings.json". It keeps no rows, only the settings it parses, which belong to the
// kart racing.
#pragma once
#include "core/data/DataManager.h"

class RacingGameSettingsData : public OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RacingGameSettings.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RacingGameSettingsData, OrvCore::DummyData>;
extern template class OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData>;
