// The hard-difficulty loadout table "db_QuestLoadouts_1.json" (difficulty 1).
#pragma once
#include "campaign/tables/QuestLoadoutDataManager.h"

class QuestLoadoutDataManager_1 : public QuestLoadoutDataManagerBase<QuestLoadoutDataManager_1> {
public:
    QuestLoadoutDataManager_1() { DifficultyType = 1; }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts_1.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager_1, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager_1, QuestLoadoutData>;
