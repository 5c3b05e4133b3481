// The table "db_QuestLoadouts_1.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/ai/AILevelDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "gear/parts/WeaponDataManager.h"

class QuestLoadoutDataManager_1 : public OrvCore::DataManagerV2<QuestLoadoutDataManager_1, QuestLoadoutData> {
public:
    QuestLoadoutDataManager_1() {
        AddDependency(AILevelDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
        AddDependency(CharacterDataManager::Instance());
        AddDependency(SkinVisualDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts_1.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager_1, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager_1, QuestLoadoutData>;
