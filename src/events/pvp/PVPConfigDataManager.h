// The table "db_PVPConfig.json". It keeps no rows, only the settings it parses, which belong to the live
// events.
#pragma once
#include "core/data/DataManager.h"

class PVPConfigDataManager : public OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData> {
public:
    // "use_formations": PVP teams are formations loadouts instead of lists of characters.
    static inline bool UseFormations = false;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PVPConfig.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPConfigDataManager, OrvCore::DummyData>;
extern template class OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData>;
