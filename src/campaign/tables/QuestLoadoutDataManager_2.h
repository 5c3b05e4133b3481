// The hell-difficulty loadout table "db_QuestLoadouts_2.json" (difficulty 2).
#pragma once
#include "campaign/tables/QuestLoadoutDataManager.h"

class QuestLoadoutDataManager_2 : public QuestLoadoutDataManagerBase<QuestLoadoutDataManager_2> {
public:
    QuestLoadoutDataManager_2() { DifficultyType = 2; }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts_2.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager_2, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager_2, QuestLoadoutData>;
