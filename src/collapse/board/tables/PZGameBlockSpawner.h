// A column's spawner on the collapse board: which block template the refill puts into a cell of
// its column, from the level's spawn list (in order, or drawn by weight) or from five built-in
// colours, under the level's spawn limits, with the sequence goal's pieces and the raised rates.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/tables/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Enum.h"
#include "engine/util/JsonFwd.h"

namespace GXProto {

struct LevelFile;

// A limit on one gem or obstacle kind: required while fewer than minBoardCount are on the board,
// prohibited at maxBoardCount or after maxSpawnsPerLevel spawns (-1: no limit).
struct PZGameBoardSpawnLimit {
    GemType gemType = GemType::None;
    ObstacleType obstacleType = ObstacleType::None;
    int minBoardCount = 0;
    int maxBoardCount = -1;
    int maxSpawnsPerLevel = -1;
};
struct PZGameBoardTileSpawnLimit {
    std::optional<std::string> tileName;
    int maxBoardCount = -1;
    int maxSpawnsPerLevel = -1;
};

class PZGameBlockSpawner : public Engine::Behaviour {
public:
    enum class SpawnOrderType { Random = 0, Sequential = 1 };

    struct SpawnInfo {
        Engine::Ref<PZGameBlock> blockPrefab;
        // The resource path the level named the template by (empty for entries made in code).
        std::string blockPrefabPath;
        int weight = 1;
        std::string spawnParams;
        bool disableSpawnDuringInitialFill = false;
        int minSpawnRow = -1;
        int maxSpawnRow = -1;
        GemType GetGemType() const;
        // The template's obstacle kind (None for any other template).
        ObstacleType GetObstacleType() const;
    };

    std::vector<GemType> defaultSpawnGemIDs = {GemType::Purple, GemType::Yellow, GemType::Red, GemType::Blue,
                                               GemType::Green};
    // Built on first use (a spawn, or a question about the templates the spawner drops).
    mutable std::optional<std::vector<SpawnInfo>> defaultSpawns;
    void BuildDefaultSpawns() const;
    bool spawningEnabled = true;
    SpawnOrderType spawnOrder = SpawnOrderType::Random;
    std::optional<std::vector<SpawnInfo>> spawnList;
    bool disableItemDrops = false;
    int column = 0;
    int currIndex = -1;

    void Init(int col) { column = col; }
    // The entry for the cell, or none.
    std::optional<SpawnInfo> GetNextSpawn(int column, int row, bool checkPreinstantiatedBlock);
    // The landing test: the template reaches the cell falling from above the first shown row.
    bool ValidateSpawnInfo(int column, int row, const SpawnInfo& info, bool checkPreinstantiatedBlock) const;
    // The entry a draw r in [0, total weight) reaches: walking the list and adding each entry's
    // weight (above 0), the first whose running sum is above r; -1 for none.
    static int PickByWeight(const std::vector<SpawnInfo>& list, int r);
    // The block of the template "Prefabs_GX/Battle/Blocks/Block_<name of gt>", or none.
    static PZGameBlock* FindBlockPrefabByGemType(GemType gt);
    // Drops, from the last entry to the first, every entry that fails the landing test.
    void ValidateNewSpawnList(int column, int row, std::vector<SpawnInfo>& list,
                              bool checkPreinstantiatedBlock) const;
    // The spawner's read: takes the level's keys for this column (templates loaded by their
    // resource paths). The level file is read whole first, so this applies what it read.
    void ApplyLevel(const LevelFile& level);
    void Deserialize(const LevelFile& level) { ApplyLevel(level); }
    // A spawner writes nothing of its own to a level file.
    void Serialize(Engine::Json::Object&) const {}

    // ---- limits, goal pieces and raised rates (PZGameBlockSpawnerLimits.cpp) --------------------------
    // The board's spawn limits are asked through any spawner: these read PZGameBoard::Instance()'s
    // limits and tallies, so every spawner answers alike.
    using SpawnLimitInfo = PZGameBoardSpawnLimit;
    // The entries, then the first unfinished sequence goal's pieces (its current piece with its
    // raised weight where its columns hold this column), with the raised rates applied.
    std::vector<SpawnInfo> AddCurrentGoalSpawns(const std::vector<SpawnInfo>& entries) const;
    // Timed effects raise a gem type's share of the list; one at 100 % takes the list over.
    static void SetupIncreasedSpawnRates(std::vector<SpawnInfo>& list);
    // The limits whose minimum the board does not meet (once per entry of their type).
    std::vector<SpawnLimitInfo> GetRequiredSpawns(const std::vector<SpawnInfo>& list) const;
    // The limits whose maximum is reached, and a limit for each prevent-spawn effect.
    std::vector<SpawnLimitInfo> GetProhibitedSpawns(const std::vector<SpawnInfo>& list) const;
    static bool SpawnLimitListContainsGemType(const std::vector<SpawnLimitInfo>& list, GemType gemType,
                                              ObstacleType obstacleType);
    // The tile limits reached among the names.
    std::vector<PZGameBoardTileSpawnLimit> GetProhibitedTileSpawns(const std::vector<std::string>& tileNameList) const;
    // Whether a limit of the list is for the tile of that name.
    static bool TileSpawnLimitListContainsTile(const std::vector<PZGameBoardTileSpawnLimit>& list,
                                               const std::string& tileName);
    // The choice among the entries of a random spawner under the limits (own: the level's list,
    // whose weights below 1 are left out; else the built-in colours).
    std::vector<SpawnInfo> LimitedList(const std::vector<SpawnInfo>& entries, bool own) const;

    // Whether the level's list has a template of gemType (for Obstacle, of obstacleType too).
    bool Contains(GemType gemType, ObstacleType obstacleType) const;
    // The first such template of the level's list, or of the built-in list while the level's is
    // empty; none without one.
    PZGameBlock* GetBlockPrefab(GemType gemType, ObstacleType obstacleType) const;
    // The colours of the level's entries that can be drawn (repeats kept) while its weights add
    // up to more than 0; else the built-in colours, each once.
    std::vector<GemType> GetUsedColoredGemTypes() const;

    // The six colours by name, "GemType.White" for White (a bare "White" is not read), None for
    // any other text.
    static GemType StringToGemType(std::string_view str);

private:
    // A colour entry may turn into an item drop when the level game says so.
    std::optional<SpawnInfo> CheckForItemDrop(std::optional<SpawnInfo> spawnInfo) const;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBlockSpawner::SpawnOrderType> {
    using T = GXProto::PZGameBlockSpawner::SpawnOrderType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"Random", T::Random}, {"Sequential", T::Sequential}};
};
