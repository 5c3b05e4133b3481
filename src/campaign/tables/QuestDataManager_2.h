// The hell-difficulty quest table "db_Quest_2.json" (difficulty 2).
#pragma once
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager_2.h"

class QuestDataManager_2 : public QuestDataManagerBase<QuestDataManager_2> {
public:
    QuestDataManager_2() {
        DifficultyType = 2;
        AddDependency(QuestLoadoutDataManager_2::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Quest_2.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestDataManager_2, QuestData>;
extern template class OrvCore::DataManagerV2<QuestDataManager_2, QuestData>;
