#include "session/PlayerRankRewardsDataManager.h"

#include <algorithm>

#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;

void PlayerRankRewardsData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "Level"));
    Description_ = OrvCore::DataTables::RowText(row, "Description");
    Unlock_.clear();
    const std::string unlocks = OrvCore::DataTables::RowText(row, "Unlocks");
    std::size_t start = 0;
    while (start <= unlocks.size()) {
        const std::size_t comma = std::min(unlocks.find(',', start), unlocks.size());
        const std::string_view piece = Engine::Trim(std::string_view(unlocks).substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) {
            continue;
        }
        const auto menu = MenuTypes::FromNameIgnoringCase(piece);
        if (!menu) {
            Engine::Debug::LogError("DATA ERROR: invalid player level unlocked feature (MenuType): " +
                                    std::string(piece) + "\nno menu has that name");
            continue;
        }
        if (*menu != MenuType::None && std::find(Unlock_.begin(), Unlock_.end(), *menu) == Unlock_.end()) {
            Unlock_.push_back(*menu);
        }
    }
}

int PlayerRankRewardsDataManager::GetModeUnlockedLevel(MenuType menu) const {
    const auto& rows = GetDatabase();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& unlocks = rows[i]->Unlock();
        if (std::find(unlocks.begin(), unlocks.end(), menu) != unlocks.end()) {
            return int(i) + 1;
        }
    }
    return 1;
}
