// The table "db_Quest.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "loot/gacha/GachaWeightDataManager.h"

class QuestData : public OrvCore::LoadableDataV2 {
public:
    std::string QuestID;

    const std::string& ID() const override { return QuestID; }
    void SetID(std::string value) override { QuestID = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, QuestData& row) {
    OrvCore::JsonFields::Read(in, "QuestID", row.QuestID);
}
inline void ToJson(Engine::Json::Object& out, const QuestData& row) {
    OrvCore::JsonFields::Write(out, "QuestID", row.QuestID);
}

class QuestDataManager : public OrvCore::DataManagerV2<QuestDataManager, QuestData> {
public:
    QuestDataManager() {
        AddDependency(QuestLoadoutDataManager::Instance());
        AddDependency(LeagueDataManager::Instance());
        AddDependency(GachaWeightDataManager::Instance());
        AddDependency(BattleBackgroundDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Quest.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestDataManager, QuestData>;
extern template class OrvCore::DataManagerV2<QuestDataManager, QuestData>;
