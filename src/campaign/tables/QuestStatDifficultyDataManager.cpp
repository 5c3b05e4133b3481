/*
 * Reads rating rows from JSON and answers which rating a stat threshold falls in, scanning back
 * from the last row.
 */
#include "campaign/tables/QuestStatDifficultyDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
template class OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData>;

void QuestStatDifficultyData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "d"));
    if (!row) {
        return;
    }
    MinStatThreshold = OrvCore::RJUtils::LoadFloat(row, "m", 0.0f);
}

int QuestStatDifficultyDataManager::GetStatDifficultyRating(float statThreshold) const {
    const auto& rows = GetDatabase();
    // With thresholds 0, 50 and 100, a value of 70 fails the third row and matches the second,
    // giving 2.
    for (std::size_t i = rows.size(); i > 0; --i) {
        if (rows[i - 1]->MinStatThreshold <= statThreshold) {
            return int(i);
        }
    }
    return 1;
}
