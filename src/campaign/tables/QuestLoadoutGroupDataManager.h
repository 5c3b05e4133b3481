// The table "db_QuestLoadoutGroups.json": named lists of loadouts from which a quest draws random
// opponents.
#pragma once
#include <string>
#include <vector>

#include "campaign/tables/QuestLoadoutDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class QuestLoadoutGroupData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::vector<std::string> l;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // The loadouts of "l" in the normal-difficulty table, in order; ids it lacks are left out.
    std::vector<QuestLoadoutData*> GetLoadoutList() const;
};

inline void FromJson(const Engine::Json::Object& in, QuestLoadoutGroupData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "l", row.l);
}
inline void ToJson(Engine::Json::Object& out, const QuestLoadoutGroupData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "l", row.l);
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
