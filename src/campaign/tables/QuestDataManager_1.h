// The hard-difficulty quest table "db_Quest_1.json" (difficulty 1).
#pragma once
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager_1.h"

class QuestDataManager_1 : public QuestDataManagerBase<QuestDataManager_1> {
public:
    QuestDataManager_1() {
        DifficultyType = 1;
        AddDependency(QuestLoadoutDataManager_1::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Quest_1.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestDataManager_1, QuestData>;
extern template class OrvCore::DataManagerV2<QuestDataManager_1, QuestData>;
