// The table "db_GemModifierGX.json". So far its rows read only their ID; the rest belongs to the collapse
// board.
#pragma once
#include "collapse/board/tables/GemDataManager.h"
#include "core/data/DataManager.h"

namespace GXProto {

class GemModifierData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "GemModifierID"));
    }
};

class GemModifierDataManager : public OrvCore::DataManager<GemModifierDataManager, GemModifierData> {
public:
    GemModifierDataManager() { AddDependency(GXProto::GemDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GemModifierGX.json");
    }
};

} // namespace GXProto

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
extern template class OrvCore::DataManager<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
