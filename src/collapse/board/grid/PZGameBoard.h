// The collapse board: the grid of cells, the blocks on it and one spawner per column. So far it
// holds the board's constants, its nested kinds and the spawn-limit records a level gives it.
#pragma once
#include <optional>
#include <string>

#include "battle/board/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "engine/util/Enum.h"

namespace GXProto {

class PZGameBoard {
public:
    static constexpr int MIN_GRID_WIDTH = 3;
    static constexpr int MIN_GRID_HEIGHT = 3;
    static constexpr int MAX_GRID_WIDTH = 9;
    static constexpr int MAX_GRID_HEIGHT = 9;
    static constexpr float GRIDCELL_Z = 10.0f;
    static constexpr float BLOCK_Z = 49.0f;
    static constexpr float FALL_HEIGHT = 10.0f;
    static constexpr float TOP_UI_HEIGHT = 198.0f;
    static constexpr float BOTTOM_UI_HEIGHT = 128.0f;
    static constexpr float HINT_INTERVAL = 5.0f;

    enum class InitialBoardFillType { FillFromTop = 0, PreFilledRandomly = 1 };
    enum class MatchDirection { None = 0, Horizontal = 1, Vertical = 2 };

    // A limit on one gem or obstacle kind: required while fewer than minBoardCount are on the
    // board, prohibited at maxBoardCount or after maxSpawnsPerLevel spawns (-1: no limit).
    struct SpawnLimitInfo {
        GemType gemType = GemType::None;
        PZGameBlockObstacle::ObstacleType obstacleType = PZGameBlockObstacle::ObstacleType::None;
        int minBoardCount = 0;
        int maxBoardCount = -1;
        int maxSpawnsPerLevel = -1;
    };
    struct TileSpawnLimitInfo {
        std::optional<std::string> tileName;
        int maxBoardCount = -1;
        int maxSpawnsPerLevel = -1;
    };
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBoard::InitialBoardFillType> {
    using T = GXProto::PZGameBoard::InitialBoardFillType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"FillFromTop", T::FillFromTop},
                                                        {"PreFilledRandomly", T::PreFilledRandomly}};
};
