// A column's spawner on the collapse board: which block template the refill puts into a cell of
// its column, from the level's spawn list (in order, or drawn by weight) or from five built-in
// colours. Spawn limits, goal pieces and raised rates join the choice with the goal rules.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/tables/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Enum.h"

namespace GXProto {

struct LevelFile;

class PZGameBlockSpawner : public Engine::Behaviour {
public:
    enum class SpawnOrderType { Random = 0, Sequential = 1 };

    struct SpawnInfo {
        Engine::Ref<PZGameBlock> blockPrefab;
        int weight = 1;
        std::string spawnParams;
        bool disableSpawnDuringInitialFill = false;
        int minSpawnRow = -1;
        int maxSpawnRow = -1;
        GemType GetGemType() const;
    };

    std::vector<GemType> defaultSpawnGemIDs = {GemType::Purple, GemType::Yellow, GemType::Red, GemType::Blue,
                                               GemType::Green};
    std::optional<std::vector<SpawnInfo>> defaultSpawns;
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
    // Takes the level's keys for this column (templates loaded by their resource paths).
    void ApplyLevel(const LevelFile& level);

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
