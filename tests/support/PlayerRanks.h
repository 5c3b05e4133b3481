// Puts a test's player at a rank the way the game does: through the rank thresholds and the rank
// XP. Rank n begins at (n - 1) x 100 XP, up to rank 200.
#pragma once
#include "gear/levels/XPTableDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace PlayerRanks {

inline const XPTableData& Thresholds() {
    static const XPTableData table = [] {
        XPTableData made("PlayerRank");
        for (int rank = 1; rank <= 200; ++rank) {
            made.AddLevel((rank - 1) * 100);
        }
        return made;
    }();
    return table;
}

inline void Set(QFPlayerData& player, int rank) {
    player.RankXPTable = &Thresholds();
    player.RankXP = (rank - 1) * 100LL;
    player.RefreshRankXpData();
}

// The same for the live player, when there is one.
inline void SetLive(int rank) {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        Set(*PlayerInfoScript::Instance()->SaveData.PlayerData, rank);
    }
}

} // namespace PlayerRanks
