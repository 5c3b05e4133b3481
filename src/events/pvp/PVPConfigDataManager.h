// The table "db_PVPConfig.json". It keeps no rows, only the settings it parses, which belong to the live
// events.
#pragma once
#include "core/data/DataManager.h"
#include "session/player/PVPTeamMode.h"

class PVPConfigDataManager : public OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData> {
public:
    // "use_formations": PVP teams are formations loadouts instead of lists of characters. The
    // flag is the player teams' own (PVPTeamMode); this is its name here.
    static inline bool& UseFormations = PVPTeamMode::UseFormations;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PVPConfig.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPConfigDataManager, OrvCore::DummyData>;
extern template class OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData>;
