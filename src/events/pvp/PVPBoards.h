// Reading the PVP boards and the battle log from their messages, the rank-delta cache of board
// names, and the battle-log figures the hub shows.
#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "session/pvp/QFBattleLog.h"
#include "session/pvp/QFLeaderboard.h"

namespace PVPBoards {

// A board payload ({"lb": [...], "my_rank": n}); none without a payload or its "lb". A row that
// cannot be read (a missing key, a text rank, a null) is skipped, the others kept.
std::shared_ptr<QFLeaderboard> ParseLeaderboardPayload(const Engine::Json::Value* payload);

// One battle-log element: a JSON text holding the row record. Raises ReaderErrors for a text that
// is no record or lacks a required key.
std::shared_ptr<QFBattleLogEntry> ParseBattleLogRow(const Engine::Json::Value& element);
// All rows of a reply; raises (keeping nothing) when one cannot be read.
std::shared_ptr<QFBattleLog> ParseBattleLog(const Engine::Json::Array& rows);

// The win and loss shares of the log in whole percent, the win share rounded half to even and the
// loss share making up 100; 0 and 0 without a race.
struct Percents {
    int win = 0;
    int loss = 0;
};
Percents WinLossPercents(int wins, int losses);

// The rows on the battle-log screen's tabs, and the unread defence rows.
struct LogCounts {
    int offence = 0;
    int defence = 0;
    int unread = 0;
};
LogCounts Count(const QFBattleLog* log);

} // namespace PVPBoards

// The rank at which each board name was first seen this run (at most `capacity` names; the
// names held longest go first).
class PVPLeaderboardCache {
public:
    static constexpr std::size_t capacity = 1000;
    // Fills each row's rankpointdelta and remembers the new names.
    static void ApplyRankDelta(std::vector<QFLeaderboardEntry>& rows);
    static std::size_t Size();
    static void Clear();

private:
    struct Names {
        std::list<std::string> order;
        std::unordered_map<std::string, std::pair<int, std::list<std::string>::iterator>> ranks;
    };
    static Names& Map();
};
