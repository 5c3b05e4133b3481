// The table "db_QuestLoadouts.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/ai/AILevelDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "gear/parts/WeaponDataManager.h"

class QuestLoadoutData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, QuestLoadoutData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const QuestLoadoutData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
}

class QuestLoadoutDataManager : public OrvCore::DataManagerV2<QuestLoadoutDataManager, QuestLoadoutData> {
public:
    QuestLoadoutDataManager() {
        AddDependency(AILevelDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
        AddDependency(CharacterDataManager::Instance());
        AddDependency(SkinVisualDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager, QuestLoadoutData>;
