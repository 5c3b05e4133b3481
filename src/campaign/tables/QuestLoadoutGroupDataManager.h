// The table "db_QuestLoadoutGroups.json". So far its rows read only their ID; the rest belongs to the
// campaign.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class QuestLoadoutGroupData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, QuestLoadoutGroupData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const QuestLoadoutGroupData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
}

class QuestLoadoutGroupDataManager
    : public OrvCore::DataManagerV2<QuestLoadoutGroupDataManager, QuestLoadoutGroupData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadoutGroups.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
