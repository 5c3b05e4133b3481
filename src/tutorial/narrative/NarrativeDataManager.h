// The table "db_Narrative.json": per narrative, the calls run when its screen has come up and when
// it has ended (and the display calls, read but run by nothing).
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class NarrativeData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    const std::vector<std::string>& EntryFunctionCalls() const { return entryFunctionCalls; }
    const std::vector<std::string>& DisplayFunctionCalls() const { return displayFunctionCalls; }
    const std::vector<std::string>& ExitFunctionCalls() const { return exitFunctionCalls; }

    // A call field: pieces between ";", each trimmed; a piece empty before trimming is skipped, a
    // blank one stays as an empty call.
    static std::vector<std::string> ReadCalls(const std::string& field);

private:
    std::vector<std::string> entryFunctionCalls;
    std::vector<std::string> displayFunctionCalls;
    std::vector<std::string> exitFunctionCalls;
};

class NarrativeDataManager : public OrvCore::DataManager<NarrativeDataManager, NarrativeData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Narrative.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<NarrativeDataManager, NarrativeData>;
extern template class OrvCore::DataManager<NarrativeDataManager, NarrativeData>;
