/*
 * Turns the table's rows into ladders of rank brackets and answers which bracket a rank falls in
 * and which one lies above it. Rows of one id end up in one ladder, and both lookups lean on the
 * order in which their brackets were added.
 */
#include "events/rbe/RBELeaderboardDataManager.h"

#include "core/data/TableInstance.h"
#include "events/rbe/RBEGroupedRows.h"

template class OrvCore::DataManagerCore<RBELeaderboardDataManager, RBELeaderboardData>;
template class OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData>;

std::string RBELeaderboardEntry::GetLeaderboardRankRangeString() const {
    if (LeaderboardMin == LeaderboardMax) {
        return std::to_string(LeaderboardMin);
    }
    return std::to_string(LeaderboardMin) + "-" + std::to_string(LeaderboardMax);
}

void RBELeaderboardData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RBEGroupedRows::CellText(cells, "RBELeaderboardID"));
    AddBracket(cells);
}

void RBELeaderboardData::AddBracket(const Engine::Json::Object& row) {
    auto bracket = std::make_unique<RBELeaderboardEntry>();
    bracket->LeaderboardID = RBEGroupedRows::CellText(row, "RBELeaderboardID");
    bracket->LeaderboardMin = RBEGroupedRows::CellInt(row, "LeaderboardMin", 0);
    bracket->LeaderboardMax = RBEGroupedRows::CellInt(row, "LeaderboardMax", 0);
    bracket->RewardEntries = RBEBoardEntry::ParseRewardCell(RBEGroupedRows::CellText(row, "LeaderboardRewards"));
    bracket->BoardType = RBEBoardType::Leaderboard;
    LeaderboardEntries.push_back(std::move(bracket));
}

RBELeaderboardEntry* RBELeaderboardData::GetCurrentLeaderboardEntry(int rank) const {
    // Both ends belong to the bracket. With 1-1, 2-5 and 6-10, rank 5 gives 2-5 and rank 11 gives
    // null.
    for (const auto& bracket : LeaderboardEntries) {
        if (bracket->LeaderboardMin <= rank && rank <= bracket->LeaderboardMax) {
            return bracket.get();
        }
    }
    return nullptr;
}

RBELeaderboardEntry* RBELeaderboardData::GetNextLeaderboardEntry(int rank) const {
    const RBELeaderboardEntry* current = GetCurrentLeaderboardEntry(rank);
    if (!current) {
        return LeaderboardEntries.empty() ? nullptr : LeaderboardEntries.back().get();
    }
    // Walks from the last bracket back, so with the best ranks first the first smaller minimum is
    // the nearest better bracket. With 1-1, 2-5 and 6-10, rank 7 gives 2-5, while rank 1 finds
    // nothing better and gives null.
    for (auto bracket = LeaderboardEntries.rbegin(); bracket != LeaderboardEntries.rend(); ++bracket) {
        if ((*bracket)->LeaderboardMin < current->LeaderboardMin) {
            return bracket->get();
        }
    }
    return nullptr;
}

void RBELeaderboardDataManager::ParseRows(const Engine::Json::Array& list) {
    // The row count is an upper bound, since several rows can share one ladder.
    Reserve(list.size());
    RBEGroupedRows::Parse<RBELeaderboardData>(
        list, "RBELeaderboardID", FilePath(),
        [this](const std::string& key) {
            return AddToDatabase(RBEGroupedRows::NewGroup<RBELeaderboardData>(this, key), nullptr);
        },
        [](RBELeaderboardData& ladder, const Engine::Json::Object& row, int) { ladder.AddBracket(row); });
}
