// The table "db_GemGX.json". So far its rows read only their ID; the rest belongs to the collapse board.
#pragma once
#include "core/data/DataManager.h"

namespace GXProto {

class GemData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "GemID"));
    }
};

class GemDataManager : public OrvCore::DataManager<GemDataManager, GemData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GemGX.json"); }
};

} // namespace GXProto

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GXProto::GemDataManager, GXProto::GemData>;
extern template class OrvCore::DataManager<GXProto::GemDataManager, GXProto::GemData>;
