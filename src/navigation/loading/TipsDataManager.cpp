/*
 * Reads the rows of the tips table and picks the list for one show. Populate turns a JSON row into
 * a TipsData, and GetTipsList later filters those rows by type or falls back to all of them.
 */
#include "navigation/loading/TipsDataManager.h"

#include <utility>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Random.h"

template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
template class OrvCore::DataManager<TipsDataManager, TipsData>;

void TipsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    // The ID is set first because the error for an unknown type names it. A row without "TipsType"
    // counts as Common.
    SetID(OrvCore::DataTables::RowText(row, "TipID"));
    if (!row) {
        return;
    }
    TipNum = RJUtils::LoadInt(row, "TipNum", 0);
    Title = RJUtils::LoadString(row, "Title", "");
    TipImage = RJUtils::LoadString(row, "TipImage", "");
    Description = RJUtils::LoadString(row, "Description", "");
    SuperstarTexturePath = RJUtils::LoadString(row, "SuperstarTexturePath", "");
    const std::string type = RJUtils::LoadString(row, "TipsType", "Common");
    if (type == "Common") {
        Type = TipsType::Common;
    } else if (type == "BeforeFTUE") {
        Type = TipsType::BeforeFTUE;
    } else if (type == "AfterFTUE") {
        Type = TipsType::AfterFTUE;
    } else {
        throw OrvCore::ArgumentException("\"TipsType\" \"" + type + "\" of tip " + ID() +
                                         " is not a TipsType");
    }
}

std::vector<const TipsData*> TipsDataManager::GetTipsList(TipsType type) {
    std::vector<const TipsData*> ofType;
    for (const TipsData* row : DatabaseArray) {
        if (row->Type == type) {
            ofType.push_back(row);
        }
    }
    // Common never returns its own rows alone; like a type without rows, it gets the whole table.
    if (!ofType.empty() && type != TipsType::Common) {
        return ofType;
    }
    // The table's own rows, shuffled where they stand (the new order stays), from the presentation
    // generator: each row swapped with any position.
    const int count = int(DatabaseArray.size());
    for (int i = 0; i < count; ++i) {
        std::swap(DatabaseArray[std::size_t(i)], DatabaseArray[std::size_t(Engine::Random::Range(0, count))]);
    }
    // A copy of the pointers, so a later shuffle does not reorder a list already handed out. The
    // table keeps the rows.
    return {DatabaseArray.begin(), DatabaseArray.end()};
}
