// One match on the collapse board: its cells in the order they joined, a snapshot of each cell's
// block as it joined (type, modifier, multiplier, owner), the cells of the swap or tap that made
// it, and its counts. Later questions answer for the match as it was made.
#pragma once
#include <any>
#include <array>
#include <vector>

#include "collapse/board/tables/GemType.h"
#include "core/data/GemModifier.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace GXProto {

class PZGameBlock;
class PZGameGridCell;
class GemModifierData;

class GemMatch {
public:
    struct GemInfo {
        explicit GemInfo(const PZGameBlock* block);
        int multiplier = 0;
        GemType gemType = GemType::None;
        int ownerPlayerIndex = -1;
        Engine::Ref<PZGameBlock> block;
        int blockInstanceID = 0;
        GemModifier gemModifier = GemModifier::None;
        std::any gemModifierParam1;
        std::any gemModifierParam2;
        GemModifierData* gemModifierData = nullptr;
        // Whether the snapshot's modifier applies to side s (0 or 1).
        bool AppliesTo(int s) const;
        int GetMultiplier() const;
    };

    explicit GemMatch(bool iscombo) : isCombo(iscombo) {}

    void Add(PZGameGridCell* cell);
    bool Contains(const PZGameGridCell* cell) const;
    int GetMatchIndex(const PZGameGridCell* cell) const;
    int GetMatchIndex(const PZGameBlock* block) const;
    // The present type of the first block that is no rainbow; None without one.
    GemType GetGemType() const;
    GemType GetGemType(int matchIndex) const;
    int GetMultiplier(int matchIndex) const;
    GemModifier GetGemModifier(int matchIndex, int targetPlayerIndex) const;
    int GetGemCount(GemType gemType, GemModifier gemModifier, int ownerPlayerIndex) const;
    int GetTotalGemCount() const { return GetGemCount(GemType::None, GemModifier::None, -1); }
    bool ContainsGemType(GemType gemType) const;
    std::vector<GemType> GetUniqueGemTypes() const;
    void SetSwappedGridCell(int index, PZGameGridCell* cell);
    // Settles the board's blocks downwards in the data only (no motion), columns from the left,
    // rows from the bottom; sliced, it waits for the next frame whenever the frame's slice is used.
    static Engine::Routine DropBlocks(bool sliced);

    std::vector<Engine::Ref<PZGameGridCell>> matches;
    std::vector<GemInfo> gems;
    std::array<Engine::Ref<PZGameGridCell>, 2> swappedGridCells;
    std::array<Engine::Ref<PZGameBlock>, 2> swappedGems;
    int cascadeLevel = 0;
    int origMatchCount = 0;
    bool isCombo = false;
    int CachedAIPriority = 0;
};

} // namespace GXProto
