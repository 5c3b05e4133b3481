// The table "db_ODLMisc.json": ids of loose artwork and where each texture lies under "UI/".
#pragma once
#include <string>

#include "core/data/DataManager.h"

class ODLMiscData : public OrvCore::LoadableData {
public:
    // "UI/" and the row's texture path; empty without a row value.
    std::string TexturePath;

    void Populate(const Engine::Json::Object* row) override;
};

class ODLMiscDataManager : public OrvCore::DataManager<ODLMiscDataManager, ODLMiscData> {
public:
    // The texture path of the row with that id; empty when there is none.
    static std::string GetODLPath(const std::string& id);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_ODLMisc.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ODLMiscDataManager, ODLMiscData>;
extern template class OrvCore::DataManager<ODLMiscDataManager, ODLMiscData>;
