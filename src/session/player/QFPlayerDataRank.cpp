// The rank ups of the player section: the rank the rank XP reaches and the notices of ranks gained.
#include <cstdint>
#include <string>

#include "characters/tables/XPTableDataManager.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeNode.h"

namespace {

// Turns rank XP into a rank through the "PlayerRank" table and creates a notice for ranks newly
// gained. The XP check compares the rank at PreMatchRankXP with the present one and hands both to
// CheckForLevelUp, which walks the ranks between. Without the table both sides fall back to the
// same cached level, so no gain is found.
const XPTableData* RankTable() {
    return XPTableDataManager::HasInstance() ? XPTableDataManager::Instance().GetData("PlayerRank", true)
                                             : nullptr;
}

int RankAt(const XPTableData& table, long long xp) {
    if (xp < 0) {
        return 1;
    }
    return table.GetCurrentLevel(xp > INT32_MAX ? INT32_MAX : static_cast<int>(xp), -1);
}

} // namespace

int QFPlayerData::GetPlayerRank() const {
    const XPTableData* table = RankTable();
    return table ? RankAt(*table, RankXP) : RankXpLevelData.mCurrentLevel;
}

bool QFPlayerData::CheckForLevelUpFromXp(int xpAdded, bool immediate) {
    if (xpAdded < 1) {
        return false;
    }
    const XPTableData* table = RankTable();
    const int previous = table ? RankAt(*table, PreMatchRankXP) : RankXpLevelData.mCurrentLevel;
    return CheckForLevelUp(previous, GetPlayerRank(), immediate);
}

bool QFPlayerData::CheckForLevelUp(int previous, int current, bool) {
    if (previous >= current || (previous == 0 && current == 1)) {
        return false;
    }
    for (int rank = previous + 1; rank <= current; ++rank) {
        // With previous 3, current 5 and HighestRankUpShown 4, rank 4 is skipped (3 < 4) and rank
        // 5 gets its notice.
        if (rank - 1 >= HighestRankUpShown) {
            SetTimeForLevelUp();
            RankupRewardNoticeNode::CreateRankupRewardNotice(rank);
        }
    }
    return true;
}
