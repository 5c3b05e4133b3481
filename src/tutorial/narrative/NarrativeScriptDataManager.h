// The table "db_NarrativeScripts.json": per narrative, its compiled story under "content" (a
// required key), kept as the JSON text the story runtime reads.
#pragma once
#include <string>

#include "core/data/DataManager.h"

class NarrativeScriptData : public OrvCore::LoadableData {
public:
    static constexpr const char* BLUEPRINT_FILENAME = "db_NarrativeScripts.json";

    void Populate(const Engine::Json::Object* row) override;

    // A null "content" gives "{}".
    const std::string& NarrativeJSON() const { return narrativeJSON; }

private:
    std::string narrativeJSON;
};

class NarrativeScriptDataManager
    : public OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath(NarrativeScriptData::BLUEPRINT_FILENAME);
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<NarrativeScriptDataManager, NarrativeScriptData>;
extern template class OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData>;
