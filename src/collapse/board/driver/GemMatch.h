// One match on the collapse board: its cells in the order they joined, a snapshot of each cell's
// block as it joined (type, modifier, multiplier, owner), the cells of the swap or tap that made
// it, and its counts. Later questions answer for the match as it was made.
#pragma once
#include <any>
#include <array>
#include <cstdint>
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

    explicit GemMatch(bool iscombo) : isCombo(iscombo), key_(NextKey()) {}

    // Names this match for as long as the game runs: a later match made at a freed match's
    // address has another key. A copy keeps the key of the match it copies.
    std::uint64_t Key() const { return key_; }

    void Add(PZGameGridCell* cell);
    bool Contains(const PZGameGridCell* cell) const;
    int GetMatchIndex(const PZGameGridCell* cell) const;
    int GetMatchIndex(const PZGameBlock* block) const;
    // The present type of the first block that is no rainbow; None without one.
    GemType GetGemType() const;
    GemType GetGemType(int matchIndex) const;
    int GetMultiplier(int matchIndex) const;
    GemModifier GetGemModifier(int matchIndex, int targetPlayerIndex) const;
    // The snapshot's parameters where its modifier applies to the target side; none otherwise.
    std::any GetGemModifierParam1(int matchIndex, int targetPlayerIndex) const;
    std::any GetGemModifierParam2(int matchIndex, int targetPlayerIndex) const;
    int GetBlockInstanceID(int matchIndex) const;
    int GetGemCount(GemType gemType, GemModifier gemModifier, int ownerPlayerIndex) const;
    int GetTotalGemCount() const { return GetGemCount(GemType::None, GemModifier::None, -1); }
    // Some snapshot is exactly gemType (and matches it with MatchAny).
    bool MatchesGemType(GemType gemType) const;
    bool ContainsGemType(GemType gemType) const;
    // Some snapshot has the modifier (and, for an owner of 0 or more, that owner).
    bool ContainsGemModifier(GemModifier gemModifier, int ownerPlayerIndex) const;
    std::vector<GemType> GetUniqueGemTypes() const;
    // The positions whose snapshot type matches gemType with MatchAny.
    std::vector<int> GetGemIndices(GemType gemType) const;
    // Loot at index, or a rainbow at index in a match whose other types hold Loot.
    bool MatchesLoot(int index) const;
    // The blocks' damage over the first matchCount cells (all when negative). The player is named
    // by its side (0 the user, 1 the opponent); a negative side stands for the current one.
    int CalculateDamage(int player, int matchCount) const;
    // Squared row plus column distance from the block's anchor to the cell; 0 when one is missing.
    static float CalcDistSqr(const PZGameBlock* block, const PZGameGridCell* cell);
    static bool DoesGemColorMatchSubmissionGem(GemType gemType, const PZGameBlock* block);
    static bool DoesGemColorMatchSubmissionGems(GemType gemType, const std::vector<PZGameBlock*>& blocks);
    void SetSwappedGridCell(int index, PZGameGridCell* cell);
    const std::array<Engine::Ref<PZGameGridCell>, 2>& SwappedGridCells() const { return swappedGridCells; }
    const std::array<Engine::Ref<PZGameBlock>, 2>& SwappedGems() const { return swappedGems; }
    PZGameGridCell* TappedGridCell() const { return swappedGridCells[0].Get(); }
    // Every cell of the match, destroyed or not.
    int GetDestroyedGemCount() const { return int(matches.size()); }
    // Whether destroyedGems holds the block (of the cell, of the snapshot, of any listed snapshot).
    bool IsInGemMatch(const PZGameGridCell* cell) const;
    bool IsInGemMatch(const GemInfo& gem) const { return IsInGemMatch(gem.block.Get()); }
    bool IsInGemMatch(const PZGameBlock* block) const;
    bool IsInGemMatch(const std::vector<GemInfo>& list) const;
    static bool IsInGemMatch(const PZGameGridCell* cell, const std::vector<GemMatch*>& matchList);
    static bool IsInGemMatch(const PZGameGridCell* cell, const std::vector<std::vector<GemMatch*>>& matchLists);
    float CalcAbilityFillAmount(GemType) const { return 0; }
    float CalcAbilityFillAmount(int, GemType) const { return 0; }
    // The collapse board weighs no match for a computer side: every priority is 0.
    int CalcGemPriority(const PZGameBlock*) const { return 0; }
    int CalcGemModifierPriority(const PZGameBlock*) const { return 0; }
    int CalcGemModifierPriority(const PZGameBlock*, const GemModifierData*) const { return 0; }
    int CalcPinMeterNotchMovementCount(int) const { return 0; }
    void CacheAIPriority() {}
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
    float lookaheadValue = 0;
    std::vector<Engine::Ref<PZGameBlock>> destroyedGems;

private:
    static std::uint64_t NextKey() {
        static std::uint64_t next = 0;
        return ++next;
    }
    std::uint64_t key_ = 0;
};

} // namespace GXProto
