// The table "db_QuestLoadouts_2.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "classic/ai/AILevelDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "gear/parts/WeaponDataManager.h"

class QuestLoadoutDataManager_2 : public OrvCore::DataManagerV2<QuestLoadoutDataManager_2, QuestLoadoutData> {
public:
    QuestLoadoutDataManager_2() {
        AddDependency(AILevelDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
        AddDependency(CharacterDataManager::Instance());
        AddDependency(SkinVisualDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts_2.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager_2, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager_2, QuestLoadoutData>;
