// The table "db_Quest_1.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager_1.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "loot/gacha/GachaWeightDataManager.h"

class QuestDataManager_1 : public OrvCore::DataManagerV2<QuestDataManager_1, QuestData> {
public:
    QuestDataManager_1() {
        AddDependency(QuestLoadoutDataManager_1::Instance());
        AddDependency(LeagueDataManager::Instance());
        AddDependency(GachaWeightDataManager::Instance());
        AddDependency(BattleBackgroundDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Quest_1.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestDataManager_1, QuestData>;
extern template class OrvCore::DataManagerV2<QuestDataManager_1, QuestData>;
