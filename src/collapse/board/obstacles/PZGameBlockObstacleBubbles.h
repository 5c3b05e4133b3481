// Obstacles that turn cells into tiles when hit: the fish turns one random cell of the board,
// the soap the cells of the 3 × 3 square around it once the hit has settled; a bubble flies to
// each bubble tile placed. Both stop at the board's tile spawn limits.
#pragma once
#include <string>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "engine/objects/Routine.h"

namespace GXProto {

class PZGameGridCell;

// Shared by the fish and the soap.
class PZGameBlockObstacleTileSpreader : public PZGameBlockObstacle {
public:
    Engine::Ref<PZGameGridCell> spawnedTilePrefab;

    // The tile's name for the spawn limits.
    std::string TileName() const;
    // Whether the board's tile spawn limits now prohibit the tile.
    bool TileProhibited() const;
    // The cell rebuilt from the tile template; its block stays when the tile can hold it.
    PZGameGridCell* PlaceTile(PZGameGridCell* cell, Engine::Vector3 bubbleFrom, bool instant);
    // A cell the tile may take: it holds blocks, is no standing bubble, and is empty or holds a
    // coloured gem.
    static bool IsOpenCell(const PZGameGridCell* gc);
};

class PZGameBlockObstacleFish : public PZGameBlockObstacleTileSpreader {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
    static bool IsCandidate(const PZGameGridCell* gc);
};

class PZGameBlockObstacleSoap : public PZGameBlockObstacleTileSpreader {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    static bool IsCandidate(const PZGameGridCell* gc) { return IsOpenCell(gc); }
};

} // namespace GXProto
