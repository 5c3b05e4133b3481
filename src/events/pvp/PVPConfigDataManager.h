// The table "db_PVPConfig.json": key/value rows ({"Key", "Value"}) gathered into one set of PVP
// settings, the first row of a key winning. An empty table leaves every setting at zero (not at
// the defaults a table with rows falls back to).
#pragma once
#include <optional>
#include <string>

#include "core/data/DataManager.h"
#include "session/player/PVPTeamMode.h"

class PVPConfigDataManager : public OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData> {
public:
    // "use_formations": PVP teams are formations loadouts instead of lists of characters. The
    // flag is the player teams' own (PVPTeamMode); this is its name here.
    static inline bool& UseFormations = PVPTeamMode::UseFormations;
    // Until the table is read the settings hold their defaults.
    static inline int fameBonus = 5;
    static inline int maxWinStreak = 5;
    // The computer priorities of the three ability slots in a PVP match.
    static inline int MoveTrayPos1 = 100;
    static inline int MoveTrayPos2 = 200;
    static inline int MoveTrayPos3 = 300;
    // The track of a PVP race while no tournament is in force.
    static inline std::optional<std::string> DefaultTrackPrefab;

    void ParseRows(const Engine::Json::Array& list) override;
    void Unload() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PVPConfig.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPConfigDataManager, OrvCore::DummyData>;
extern template class OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData>;
