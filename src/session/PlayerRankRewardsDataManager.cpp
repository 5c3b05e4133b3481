/*
 * Turns rank table rows into reward lists and menu unlocks, and answers which level brings a given
 * menu or item. Populate splits the unlocks at once but only joins the reward cells into one
 * comma-separated text; GetRewards parses that text on its first call and keeps the result. The
 * two level searches walk the rows in table order and report a position, while GetRewardData looks
 * a row up by its ID.
 */
#include "session/PlayerRankRewardsDataManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;

void PlayerRankRewardsData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "Level"));
    rewardsCSV_.clear();
    // Drops the parsed rewards of an earlier fill; otherwise GetRewards would go on returning
    // them.
    rewardsDict_.reset();
    // Order is Reward1, Token1, Reward2 and so on. Empty cells add no comma: "a" in Reward1 and
    // "b" in Token2 give "a,b".
    for (int i = 1; i <= 4; ++i) {
        for (const char* key : {"Reward", "Token"}) {
            const std::string cell = OrvCore::DataTables::RowText(row, key + std::to_string(i));
            if (!cell.empty()) {
                rewardsCSV_ += (rewardsCSV_.empty() ? "" : ",") + cell;
            }
        }
    }
    Description_ = OrvCore::DataTables::RowText(row, "Description");
    Unlock_.clear();
    const std::string unlocks = OrvCore::DataTables::RowText(row, "Unlocks");
    std::size_t start = 0;
    while (start <= unlocks.size()) {
        // Without a further comma, find gives npos and min cuts it to the size, so the last piece
        // ends there and start moves past the size, ending the loop.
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
        // None unlocks nothing, and a menu named twice is kept once.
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
            // The level is the row's position plus one, not its ID, so the rows must stand in
            // level order from 1.
            return int(i) + 1;
        }
    }
    // A menu that no row lists counts as unlocked from level 1.
    return 1;
}

CurrencyAmountMap PlayerRankRewardsData::GetRewards() const {
    if (!rewardsDict_) {
        CurrencyAmountMap parsed;
        std::size_t start = 0;
        while (start <= rewardsCSV_.size()) {
            const std::size_t comma = std::min(rewardsCSV_.find(',', start), rewardsCSV_.size());
            const std::string_view piece = std::string_view(rewardsCSV_).substr(start, comma - start);
            start = comma + 1;
            if (Engine::Trim(piece).empty()) {
                continue;
            }
            try {
                const CurrencyAmount one = CurrencyAmountParser::ParseSingle(piece, std::nullopt, 1);
                auto it = std::find_if(parsed.begin(), parsed.end(),
                                       [&](const auto& e) { return e.first == one.itemID; });
                if (it == parsed.end()) {
                    parsed.emplace_back(one.itemID, one.amount);
                } else {
                    // Repeated items merge into the first entry: amounts 5 and 2 become 7.
                    it->second += one.amount;
                }
            } catch (const std::exception& e) {
                // A bad piece is logged and skipped; the others still count. As the result is
                // kept, the error is not logged again until the row is refilled.
                Engine::Debug::LogError("DATA ERROR: db_PlayerRankRewards row " + ID() + ": bad reward \"" +
                                        std::string(piece) + "\": " + e.what());
            }
        }
        rewardsDict_ = std::move(parsed);
    }
    return *rewardsDict_;
}

int PlayerRankRewardsDataManager::GetLevelWithReward(const std::string& itemId) const {
    const auto& rows = GetDatabase();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CurrencyAmountMap rewards = rows[i]->GetRewards();
        if (std::any_of(rewards.begin(), rewards.end(), [&](const auto& e) { return e.first == itemId; })) {
            return int(i) + 1;
        }
    }
    // Unlike the menu search, no match gives -1, so callers must check before using it as a level.
    return -1;
}

PlayerRankRewardsData* PlayerRankRewardsDataManager::GetRewardData(int rank) {
    if (!IsLoaded()) {
        return nullptr;
    }
    // The key is the rank in plain decimal, 12 as "12", matching IDs taken from the "Level" cell.
    return GetData(std::to_string(rank), true);
}
