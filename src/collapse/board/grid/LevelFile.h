// A collapse level as its file gives it, read whole into a record before anything of it reaches a
// board: a level that fails to read changes nothing, and the reason names the key.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "engine/util/Json.h"

namespace GXProto {

struct LevelFile {
    // A level names at most this many goals: an unbounded count from the file would allocate
    // without limit.
    static constexpr int kMaxGoalCount = 32;

    struct SpawnEntry {
        std::optional<std::string> spawnBlockPrefab; // resource path
        int spawnWeight = 1;
        std::string spawnParams;
        bool disableSpawnDuringInitialFill = false;
        int minSpawnRow = -1;
        int maxSpawnRow = -1;
    };
    struct Spawner {
        bool spawningEnabled = true;
        PZGameBlockSpawner::SpawnOrderType spawnOrder = PZGameBlockSpawner::SpawnOrderType::Random;
        bool disableItemDrops = false;
        // None for a spawn list of JSON null (the spawner keeps its built-in colours).
        std::optional<std::vector<SpawnEntry>> spawnList;
    };

    int gridWidth = 9;
    int gridHeight = 9;
    int hiddenRowCount = 0;
    PZGameBoard::InitialBoardFillType initialBoardFillType = PZGameBoard::InitialBoardFillType::FillFromTop;
    std::vector<PZGameBoard::SpawnLimitInfo> spawnLimits;
    std::vector<PZGameBoard::TileSpawnLimitInfo> tileSpawnLimits;
    // One per column of the clamped width.
    std::vector<Spawner> spawners;
    // The whole level: cells and the blocks placed in them read their own keys from it.
    Engine::Json::Object keys;

    // The level board's keys (read when the board is a level board).
    bool useGoals = false;
    // None: the level names no goals and plays the level game's default ones.
    std::optional<std::vector<GXGameGoal::GoalInfo>> goals;
    int maxMoves = -1;
    bool useOverrideStarScores = false;
    std::array<int, 3> overrideStarScores{};
    int maxJellySpawnsPerTurn = 1;

    // The grid size as the board builds it.
    int ClampedWidth() const;
    int ClampedHeight() const;

    // Reads a level text; false with the reason (naming the key) when the text is no JSON object
    // or a key is missing or of the wrong form. out is only written on success.
    static bool Read(std::string_view text, bool levelBoard, LevelFile& out, std::string& error);
};

} // namespace GXProto
