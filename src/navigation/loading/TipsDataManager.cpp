#include "navigation/loading/TipsDataManager.h"

#include <utility>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
template class OrvCore::DataManager<TipsDataManager, TipsData>;

void TipsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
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
        // A cosmetic table: the row is left out of every show, the rest still shows.
        Known = false;
        Engine::Debug::LogWarning("db_Tips.json: tip " + ID() + " has the unknown TipsType \"" + type +
                                  "\" and is skipped");
    }
}

std::vector<const TipsData*> TipsDataManager::GetTipsList(TipsType type) const {
    std::vector<const TipsData*> all;
    std::vector<const TipsData*> ofType;
    for (const TipsData* row : GetDatabase()) {
        if (!row->Known) {
            continue;
        }
        all.push_back(row);
        if (row->Type == type) {
            ofType.push_back(row);
        }
    }
    if (!ofType.empty() && type != TipsType::Common) {
        return ofType;
    }
    // An even shuffle (each order equally likely) from the presentation generator.
    for (std::size_t i = all.size(); i > 1; --i) {
        const int j = Engine::Random::Range(0, int(i));
        std::swap(all[i - 1], all[std::size_t(j)]);
    }
    return all;
}
