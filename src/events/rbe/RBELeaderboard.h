// A snapshot of one event's leaderboard as the server sent it: the rows in rank order, each rank
// its position. A debug switch pads the board with made-up rows and random scores.
#pragma once
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "events/rbe/RBEEntry.h"

class RBELeaderboard {
public:
    static constexpr std::string_view glyphs = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int min = 3;
    static constexpr int max = 10;
    // The padded board's length.
    static constexpr int DebugRows = 20;

    RBELeaderboard() = default;
    // From the object of the leaderboard message: "eventID" and the rows of "lb" (no rows when
    // it is missing or no list). `random` is used only with the debug switch on.
    RBELeaderboard(const Engine::Json::Object& data, bool useDebugLeaderboard,
                   std::mt19937* random = nullptr);

    // The row of that user id; none for an empty id or a user not on the board.
    const RBEEntry* FindUser(const std::string& userId) const;

    std::string EventID;
    std::vector<RBEEntry> LeaderboardEntries;

private:
    void PadWithDebugRows(std::mt19937& random);
};
