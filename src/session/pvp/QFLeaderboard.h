// A PVP board as the server sends it: its rows in order and the player's rank on it.
#pragma once
#include <optional>
#include <string>
#include <vector>

class QFLeaderboardEntry {
public:
    std::string playername;
    std::optional<std::string> alliancename;
    int rankpoint = 0;
    // The change of rank since the name was first seen this run (positive: moved down).
    int rankpointdelta = 0;
    int rank = 0;
    std::string currentleague;
    std::string playerId;
    std::string allianceId;
};

class QFLeaderboard {
public:
    std::vector<QFLeaderboardEntry> leaderboard;
    // Below 1: the player has no rank on this board.
    int myrank = 0;

    // The player's own row: the row whose rank is myrank (and, when a user ID is given and the row
    // carries one, whose user ID matches); none without a rank or such a row.
    const QFLeaderboardEntry* MyRow(const std::string& userId = {}) const {
        if (myrank < 1) {
            return nullptr;
        }
        for (const QFLeaderboardEntry& row : leaderboard) {
            if (row.rank == myrank && (userId.empty() || row.playerId.empty() || row.playerId == userId)) {
                return &row;
            }
        }
        return nullptr;
    }
};

// The boards the server keeps.
enum class LeaderboardType { Global = 0, User = 1, Faction = 2, FeudFaction = 3, FeudMember = 4 };
