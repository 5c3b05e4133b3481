// The record of one match (or of any cells an effect destroys together): the cells in joining
// order, a snapshot of each cell's gem taken when it joined, the two cells of the swap that made
// it, and the counters the search and the driver set on it. Cells and blocks are weak handles: a
// destroyed block reads as missing.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "classic/board/blocks/PZGameBlock.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Behaviour;
}

class AbilityState;
class GemModifierData;
class PlayerState;
class PZGameBoard;
class PZGameGridCell;

class GemMatch {
public:
    struct GemInfo {
        explicit GemInfo(const PZGameBlock* block);
        // The multiplier as it counts on the current side's turn.
        int GetMultiplier() const;

        int multiplier = 0;
        GemType gemType = GemType::None;
        int ownerPlayerIndex = -1;
        Engine::Ref<PZGameBlock> block;
        int blockInstanceID = 0;
        GemModifier gemModifier = GemModifier::None;
        std::any gemModifierParam1;
        std::any gemModifierParam2;
        AbilityState* gemModifierAbilityState = nullptr;
        const GemModifierData* gemModifierData = nullptr;
    };

    explicit GemMatch(bool iscombo) : isCombo(iscombo) {}

    void Add(PZGameGridCell* gc);
    bool Contains(const PZGameGridCell* gc) const;
    void SetSwappedGridCell(int index, PZGameGridCell* gc);
    const std::array<Engine::Ref<PZGameGridCell>, 2>& SwappedGridCells() const { return swappedGridCells; }
    const std::array<Engine::Ref<PZGameBlock>, 2>& SwappedGems() const { return swappedGems; }

    // ---- by match index (defaults outside 0..count-1) ---------------------------------------------
    GemType GetGemType(int matchIndex) const;
    int GetMultiplier(int matchIndex) const;
    GemModifier GetGemModifier(int matchIndex, int targetPlayerIndex) const;
    std::any GetGemModifierParam1(int matchIndex, int targetPlayerIndex) const;
    std::any GetGemModifierParam2(int matchIndex, int targetPlayerIndex) const;
    AbilityState* GetGemModifierAbilityState(int matchIndex, int targetPlayerIndex) const;
    int GetBlockInstanceID(int matchIndex) const;
    // Nothing in the game asks this, nor MatchesGemType, CalcTotalAbilityFillAmount or
    // CalcPinMeterNotchMovementCount; they stay as the record's queries.
    bool MatchesLoot(int index) const;
    int GetMatchIndex(const PZGameBlock* block) const;

    // ---- aggregates -------------------------------------------------------------------------------
    int GetGemCount(GemType gemType, GemModifier gemModifier, int ownerPlayerIndex) const;
    int GetTotalGemCount() const { return GetGemCount(GemType::None, GemModifier::None, -1); }
    bool MatchesGemType(GemType gemType) const;
    bool ContainsGemType(GemType gemType) const;
    bool ContainsGemModifier(GemModifier gemModifier, int ownerPlayerIndex) const;
    std::vector<GemType> GetUniqueGemTypes() const;
    std::vector<int> GetGemIndices(GemType gemType) const;
    int GetDestroyedGemCount() const { return int(matches.size()); }
    // The damage the record's gems deal for the player: the first matchCount cells holding a gem,
    // every one for a negative count.
    int CalculateDamage(const PlayerState* player, int matchCount) const;
    // The meter fill of one gem, of one colour, and of a fighter's abilities.
    int CalcAbilityFillAmount(int matchIndex, GemType matchGemType) const;
    int CalcAbilityFillAmount(GemType matchGemType) const;
    static float CalculateEnergyBonusChance(GemType) { return 0; }
    float CalcTotalAbilityFillAmount(const PlayerState& playerState) const;
    int CalcPinMeterNotchMovementCount(int opponentPlayerIndex) const;
    // Whether the last priority scoring of the record took the gem in (destroyedGems).
    bool IsInGemMatch(const PZGameGridCell* gc) const;
    bool IsInGemMatch(const PZGameBlock* block) const;
    bool IsInGemMatch(const GemInfo* info) const;
    bool IsInGemMatch(const std::vector<GemInfo>& infos) const;
    static bool IsInGemMatch(const PZGameGridCell* gc, const std::vector<GemMatch*>& records);
    static bool IsInGemMatch(const PZGameGridCell* gc, const std::vector<std::vector<GemMatch*>>& lists);
    // Where the record's routines run: the battle scene's registry (none outside a battle).
    static Engine::Behaviour* CoroutineRunner();

    // ---- the computer's priority ---------------------------------------------------------------------
    using BlockList = std::vector<Engine::Ref<PZGameBlock>>;
    // Scores the match for the computer into CachedAIPriority: the damage, meter fill and modifiers
    // of what it would destroy, a row or column of four, a five's bonus, and the matches that fall
    // into place over lookaheadLevel cycles. One go: final when it returns; in routine mode the
    // caller waits for CacheAIPriorityCoroutine instead. The board is as it was afterwards, also
    // when a routine is stopped from outside.
    int CacheAIPriority(bool runAsCoroutine, int lookaheadLevel, bool pinned, bool inSubmission, BlockList* ignored,
                        BlockList* destroyed, const PlayerState* player);
    Engine::Routine CacheAIPriorityCoroutine(bool runAsCoroutine, int lookaheadLevel, const PlayerState* player,
                                             BlockList* ignored, BlockList* destroyed, bool pinned, bool inSubmission);
    using CellList = std::vector<const PZGameGridCell*>;
    // How many arrangements of pending destruction this thread's scorings have worked out so far
    // (each is worked out once per scoring and then replayed): the work a scoring takes.
    static std::uint64_t PendingArrangementsWorkedOut();
    struct PendingRecord;
    // While one lives, the scorings on that board share the arrangements of pending destruction
    // they work out, and one budget for them; meanwhile nothing but the scorings may move the
    // board's blocks. Nested scopes use the outermost one.
    class PendingWorkScope {
    public:
        explicit PendingWorkScope(const PZGameBoard* board);
        ~PendingWorkScope();
        PendingWorkScope(const PendingWorkScope&) = delete;
        PendingWorkScope& operator=(const PendingWorkScope&) = delete;

    private:
        const PZGameBoard* board_ = nullptr;
        std::unique_ptr<PendingRecord> own_;
    };
    int CalcGemPriority(const PlayerState* player, PZGameBlock* block, CellList* processed, BlockList* destroyed, bool pinned,
                        bool inSubmission);
    int CalcGemModifierPriority(const PlayerState* player, PZGameBlock* block, CellList* processed, BlockList* destroyed,
                                bool pinned, bool inSubmission);
    int CalcGemModifierPriority(const PlayerState* player, PZGameBlock* block, const GemModifierData* g, CellList* processed,
                                BlockList* destroyed, bool pinned, bool inSubmission);
    int CalcRowPriority(const PlayerState* player, int row, CellList* processed, BlockList* destroyed, bool pinned,
                        bool inSubmission);
    int CalcColumnPriority(const PlayerState* player, int column, CellList* processed, BlockList* destroyed, bool pinned,
                           bool inSubmission);
    int CalcDiagonalPriority(const PlayerState* player, int col, int row, int col_inc, int row_inc, CellList* processed,
                             BlockList* destroyed, bool pinned, bool inSubmission);
    int CalcAbilityFillPriority(const PlayerState* playerState, const PZGameBlock* block) const;
    static int CalcDistSqr(const PZGameBlock* gem, const PZGameGridCell* gc);
    static bool DoesGemColorMatchSubmissionGem(GemType gemType, const PZGameBlock* submissionGem);
    static bool DoesGemColorMatchSubmissionGems(GemType gemType, const std::vector<PZGameBlock*>& submissionGems);

    // Lets every block of the board fall as far as the empty cells straight below allow, moving
    // only the links between cells and blocks (nothing is animated or spawned).
    static Engine::Routine DropBlocks(bool runAsCoroutine);
    // The same drop made at once, outside any routine.
    static void DropBlocksNow();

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
};
