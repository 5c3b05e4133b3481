// The board's tallies of what was destroyed and its queries over blocks, tiles and cells.
#include <algorithm>
#include <set>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/util/Journey.h"
#include "engine/util/Wildcard.h"
#include <string>

namespace GXProto {

namespace {
// Counts destroyed blocks, tiles and power combos in maps, and answers queries over the blocks and
// cells now on the board. A destruction hook passes its event to the level tally and, for blocks,
// to the tally of the current turn; OnBeginTurn later moves the latter into the previous-turn
// slot. Silent events count only while the driver's ForceSilent is set. The sorts share a scratch
// field, sortValue, on cells and blocks: each sort overwrites it before comparing, so its value
// means nothing once another sort has run.
bool ForcedQuiet() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    return driver && driver->ForceSilent;
}

// Adds up the keys that contain every bit of the type asked for. With counts of 3 under bits 01
// and 2 under bits 11, asking for 01 gives 5 and asking for 11 gives 2. A type with no bits set
// would match every key.
int SumHolding(const std::map<GemType, int>& tally, GemType gemType) {
    int sum = 0;
    for (const auto& [key, count] : tally) {
        if ((int(gemType) & ~int(key)) == 0) {
            sum += count;
        }
    }
    return sum;
}

int Count(const std::map<GemType, int>& colors, const std::map<ObstacleType, int>& obstacles,
          GemType gemType, ObstacleType obstacleType) {
    // Only a named obstacle type uses the obstacle map. Obstacle with ObstacleType::None falls
    // through to the colour tally, where obstacles of all types are counted under their gem type.
    if (gemType == GemType::Obstacle && obstacleType != ObstacleType::None) {
        const auto it = obstacles.find(obstacleType);
        return it == obstacles.end() ? 0 : it->second;
    }
    return SumHolding(colors, gemType);
}

// The type test of the finds: every bit of the type in the block's, or for Obstacle an obstacle
// block of exactly that obstacle type.
bool PassesType(const PZGameBlock* b, GemType gemtype, ObstacleType obstacleType) {
    if (gemtype == GemType::Obstacle) {
        return b->gemType == GemType::Obstacle && b->IsObstacleBlock() &&
               PZGameBoard::ObstacleTypeOf(b) == obstacleType;
    }
    return PZGameBlock::DoGemTypesMatch(b->gemType, gemtype, PZGameBlock::BlockColorMatchType::MatchAll);
}

std::string TileName(const PZGameGridCell* gc) { return gc && gc->gridCellPrefab ? gc->gridCellPrefab->name : ""; }
} // namespace

PZGameBoard::ObstacleType PZGameBoard::ObstacleTypeOf(const PZGameBlock* block) {
    return block ? block->GetObstacleType() : ObstacleType::None;
}

bool PZGameBlock::IsObstacle() const {
    return gemType == GemType::Obstacle && PZGameBoard::ObstacleTypeOf(this) != ObstacleType::None;
}

void PZGameBoard::OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent) {
    // The hook has to run before isDestroyed is set on the block, or the destruction is not
    // counted; the same flag keeps a block already gone from counting twice.
    if (!block || block->isDestroyed || (silent && !ForcedQuiet())) {
        return;
    }
    AddBlockTally(block, destroyType);
}

void PZGameBoard::AddBlockTally(const PZGameBlock* block, DestroyType) {
    if (!block || block->gemType == GemType::None) {
        return;
    }
    // An obstacle block is entered twice, here under its gem type and below under its obstacle
    // type, so the two maps must not be added together.
    ++destroyedColorTally[block->gemType];
    ++destroyedColorTallyThisTurn[block->gemType];
    if (block->gemType == GemType::Obstacle && block->IsObstacleBlock()) {
        ++destroyedObstacleTally[ObstacleTypeOf(block)];
        ++destroyedObstacleTallyThisTurn[ObstacleTypeOf(block)];
    }
}

void PZGameBoard::OnTileDestroyed(PZGameGridCell* gridCell, DestroyType, bool silent) {
    if (!gridCell || gridCell->isDestroyed || !gridCell->gridCellPrefab || (silent && !ForcedQuiet())) {
        return;
    }
    // The key is the prefab's name, not the cell object's, so all cells made from one prefab share
    // a count.
    ++destroyedTileTally[TileName(gridCell)];
    Engine::Journey::Log("board level tile " + TileName(gridCell) + " destroyed " + std::to_string(gridCell->gridColumn) +
                         " " + std::to_string(gridCell->gridRow));
}

void PZGameBoard::AddPowerCombo(const std::string& name) {
    // A combo scores once per turn however often it is reported: three reports in one turn add 1
    // to powerCombosTally. OnBeginTurn empties the per-turn map, which lets the name count again.
    if (name.empty() || powerCombosTallyThisTurn.count(name)) {
        return;
    }
    powerCombosTallyThisTurn[name] = 1;
    ++powerCombosTally[name];
}

void PZGameBoard::Reset() {
    blockRespawnQueue.clear();
    destroyedColorTally.clear();
    destroyedColorTallyThisTurn.clear();
    // The previous-turn tallies are optionals, so they are reset to absent instead of emptied;
    // GetDestroyedBlockCountPrevTurn answers 0 until a turn start fills them again.
    destroyedColorTallyPrevTurn.reset();
    destroyedObstacleTally.clear();
    destroyedObstacleTallyThisTurn.clear();
    destroyedObstacleTallyPrevTurn.reset();
    destroyedTileTally.clear();
    spawnedBlockTally.clear();
    spawnedColorTally.clear();
    spawnedObstacleTally.clear();
    powerCombosTally.clear();
    powerCombosTallyThisTurn.clear();
}

int PZGameBoard::GetDestroyedBlockCount(GemType gemType, ObstacleType obstacleType) const {
    return Count(destroyedColorTally, destroyedObstacleTally, gemType, obstacleType);
}

int PZGameBoard::GetDestroyedBlockCountThisTurn(GemType gemType, ObstacleType obstacleType) const {
    return Count(destroyedColorTallyThisTurn, destroyedObstacleTallyThisTurn, gemType, obstacleType);
}

int PZGameBoard::GetDestroyedBlockCountPrevTurn(GemType gemType, ObstacleType obstacleType) const {
    if (!destroyedColorTallyPrevTurn || !destroyedObstacleTallyPrevTurn) {
        return 0;
    }
    return Count(*destroyedColorTallyPrevTurn, *destroyedObstacleTallyPrevTurn, gemType, obstacleType);
}

// Takes the exact prefab name; wildcards work in GetTileCount but not here.
int PZGameBoard::GetDestroyedTileCount(const std::string& tileName) const {
    const auto it = destroyedTileTally.find(tileName);
    return it == destroyedTileTally.end() ? 0 : it->second;
}

int PZGameBoard::GetNumDistinctColors() const {
    int n = 0;
    for (const auto& [key, count] : spawnedColorTally) {
        // Counts keys that share at least one bit with Rainbow, not the blocks spawned. A key
        // combining two colours adds 1, separately from the keys of those colours.
        if ((int(key) & int(GemType::Rainbow)) != 0) {
            ++n;
        }
    }
    return n;
}

bool PZGameBoard::NameMatches(const std::string& name, const std::string& pattern) {
    // Without a * or ? the whole name must be equal, so a plain pattern never matches a mere part
    // of a name.
    if (pattern.find_first_of("*?") != std::string::npos) {
        return Engine::WildcardMatch(name, pattern);
    }
    return name == pattern;
}

int PZGameBoard::GetBlockCount(const std::string& blockPrefabName) const { return int(FindBlocks(blockPrefabName).size()); }

int PZGameBoard::GetBlockCount(GemType gemtype, PZGameBlock::BlockColorMatchType matchType, bool useMultipliers,
                               int ownerPlayerIndex, ObstacleType obstacleType, bool ignoreZeroCounterBlocks) const {
    // A block can be reached from several cells, so the set makes it count once. Blocks waiting in
    // blockToBeSpawnedNext are included.
    std::set<const PZGameBlock*> seen;
    int count = 0;
    for (const auto& cell : gridCells) {
        if (!cell) {
            continue;
        }
        for (const PZGameBlock* b : {cell->block.Get(), cell->blockToBeSpawnedNext.Get()}) {
            if (!b || !seen.insert(b).second) {
                continue;
            }
            // For Obstacle this is only the first test and matchType is ignored; the exact
            // obstacle type is checked just before counting.
            const bool typeOk = gemtype == GemType::Obstacle ? b->gemType == GemType::Obstacle
                                                             : PZGameBlock::DoGemTypesMatch(b->gemType, gemtype, matchType);
            const int owner = b->ownerPlayerIndex();
            // A negative index on either side means no particular owner: asking for player 1
            // accepts blocks owned by 1 or by -1, but not by 0.
            if (!typeOk || !(ownerPlayerIndex < 0 || owner < 0 || owner == ownerPlayerIndex) ||
                (ignoreZeroCounterBlocks && b->Counter() <= 0)) {
                continue;
            }
            if (gemtype != GemType::Obstacle || (b->IsObstacleBlock() && ObstacleTypeOf(b) == obstacleType)) {
                // With useMultipliers a block whose multiplier is 3 adds 3, so the result can
                // exceed the number of blocks.
                count += useMultipliers ? b->GetMultiplier() : 1;
            }
        }
    }
    return count;
}

PZGameBlock* PZGameBoard::FindBlock(const std::string& blockPrefabName) const {
    const auto found = FindBlocks(blockPrefabName);
    return found.empty() ? nullptr : found.front();
}

std::vector<PZGameBlock*> PZGameBoard::FindBlocks(const std::string& blockPrefabName) const {
    return FindBlocks([&](const PZGameBlock* b, const std::any&) { return NameMatches(b->gameObject()->name, blockPrefabName); },
                      {});
}

PZGameBlock* PZGameBoard::FindBlock(GemType gemtype, ObstacleType obstacleType) const {
    const auto found = FindBlocks(gemtype, obstacleType);
    return found.empty() ? nullptr : found.front();
}

std::vector<PZGameBlock*> PZGameBoard::FindBlocks(GemType gemtype, ObstacleType obstacleType) const {
    return FindBlocks([&](const PZGameBlock* b, const std::any&) { return PassesType(b, gemtype, obstacleType); }, {});
}

PZGameBlock* PZGameBoard::FindBlock(const BlockPredicate& predicate, const std::any& param) const {
    const auto found = FindBlocks(predicate, param);
    return found.empty() ? nullptr : found.front();
}

// The other FindBlock and FindBlocks overloads end up here, so they all share the order of the
// blocks list, and the single finds return its first hit. The predicate runs while that list is
// being walked and must not add or remove blocks. An empty predicate finds nothing.
std::vector<PZGameBlock*> PZGameBoard::FindBlocks(const BlockPredicate& predicate, const std::any& param) const {
    std::vector<PZGameBlock*> out;
    if (!predicate) {
        return out;
    }
    for (const auto& ref : blocks) {
        if (ref && predicate(ref.Get(), param)) {
            out.push_back(ref.Get());
        }
    }
    return out;
}

int PZGameBoard::GetTileCount(const std::string& tileName) const {
    int n = 0;
    for (const auto& cell : gridCells) {
        if (cell && cell->gridCellPrefab && NameMatches(TileName(cell.Get()), tileName)) {
            ++n;
        }
    }
    return n;
}

PZGameGridCell* PZGameBoard::FindTile(const std::string& tileName) const {
    for (const auto& cell : gridCells) {
        if (cell && cell->gridCellPrefab && NameMatches(TileName(cell.Get()), tileName)) {
            return cell.Get();
        }
    }
    return nullptr;
}

std::vector<GemType> PZGameBoard::GetUsedColorGemTypes() const {
    std::vector<GemType> out;
    for (const auto& spawner : spawners) {
        if (!spawner) {
            continue;
        }
        for (GemType gt : spawner->GetUsedColoredGemTypes()) {
            // The linear search drops repeats between spawners while keeping the order in which
            // colours were first met.
            if (GemTypeExtension::IsColoredGem(gt) && std::find(out.begin(), out.end(), gt) == out.end()) {
                out.push_back(gt);
            }
        }
    }
    return out;
}

std::vector<PZGameBlock*> PZGameBoard::FindVisibleBlocks(const std::string& blockPrefabName) const {
    std::vector<PZGameBlock*> out;
    for (const auto& cell : gridCells) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        // Walks cells instead of the blocks list because visibility is read from the cell's game
        // object; the block must also be in play.
        if (b && cell->gameObject()->activeInHierarchy() && b->IsInPlay() &&
            NameMatches(b->gameObject()->name, blockPrefabName)) {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<PZGameBlock*> PZGameBoard::GetModifiedGems(GemModifier gemModifier, int ownerPlayerIndex) const {
    return FindBlocks(
        [&](const PZGameBlock* b, const std::any&) {
            const GemModifier m = b->gemModifier();
            const int owner = b->ownerPlayerIndex();
            // GemModifier::None asks for any modifier, not for plain blocks. Blocks already being
            // destroyed are left out, and a negative owner on either side matches as in
            // GetBlockCount.
            return !b->isBeingDestroyed && (gemModifier == GemModifier::None ? m != GemModifier::None : m == gemModifier) &&
                   (ownerPlayerIndex < 0 || owner < 0 || owner == ownerPlayerIndex);
        },
        {});
}

int PZGameBoard::GetModifiedGemCount(GemModifier gemModifier, int ownerPlayerIndex) const {
    return int(GetModifiedGems(gemModifier, ownerPlayerIndex).size());
}

bool PZGameBoard::ContainsPowerGem() const {
    for (const auto& cell : gridCells) {
        if (!cell) {
            continue;
        }
        // A power gem still queued to spawn into a cell counts as being on the board.
        for (const PZGameBlock* b : {cell->block.Get(), cell->blockToBeSpawnedNext.Get()}) {
            if (b && GemTypeExtension::IsPowerGem(b->gemType)) {
                return true;
            }
        }
    }
    return false;
}

bool PZGameBoard::HasGemModifierOnBoard(GemModifier modifier, int playerIndex) const {
    for (const auto& cell : gridCells) {
        if (cell && cell->block && cell->block->GetGemModifierForOwner(playerIndex) == modifier) {
            return true;
        }
    }
    return false;
}

bool PZGameBoard::HasGemColorOnBoard(GemType gemType) const {
    for (const auto& cell : gridCells) {
        // Exact equality, unlike the bit tests of the tallies: a block of a combined type does not
        // answer for one of its colours.
        if (cell && cell->block && cell->block->gemType == gemType) {
            return true;
        }
    }
    return false;
}

namespace {
// True if either the cell itself or its block can be destroyed, so a cell without a block can
// still pass. Null cells fail here and in CellHoldsDestroyable.
bool CellTakesHit(const PZGameGridCell* gc, PZGameBlock::DestroyType destroyType) {
    return gc && (gc->AllowDestroyGridCell(destroyType) ||
                  (gc->block && gc->AllowDestroyBlock(gc->block.Get(), destroyType, GemType::None)));
}
bool CellHoldsDestroyable(const PZGameGridCell* gc, PZGameBlock::DestroyType dt) {
    // Looks at the block alone and passes its own gem type, where CellTakesHit passes
    // GemType::None; the two can therefore disagree about the same cell.
    return gc && gc->block && gc->AllowDestroyBlock(gc->block.Get(), dt, gc->block->gemType);
}
} // namespace

namespace {
// Whether some cell of column (or row) `index` passes the test.
template <class Test> bool AnyCellOfLine(const PZGameBoard& board, int index, bool column, const Test& test) {
    // A column is as long as the grid is high, and a row as long as it is wide.
    const int length = column ? board.gridHeight : board.gridWidth;
    for (int k = 0; k < length; ++k) {
        if (test(column ? board.GetGridCell(index, k) : board.GetGridCell(k, index))) {
            return true;
        }
    }
    return false;
}
} // namespace

bool PZGameBoard::CanColumnBeDestroyed(int col, DestroyType destroyType) const {
    return AnyCellOfLine(*this, col, true, [&](const PZGameGridCell* gc) { return CellTakesHit(gc, destroyType); });
}

bool PZGameBoard::CanRowBeDestroyed(int row, DestroyType destroyType) const {
    return AnyCellOfLine(*this, row, false, [&](const PZGameGridCell* gc) { return CellTakesHit(gc, destroyType); });
}

bool PZGameBoard::DoesColumnContainDestroyableGC(int col, DestroyType dt) const {
    return AnyCellOfLine(*this, col, true, [&](const PZGameGridCell* gc) { return CellHoldsDestroyable(gc, dt); });
}

bool PZGameBoard::DoesRowContainDestroyableGC(int row, DestroyType dt) const {
    return AnyCellOfLine(*this, row, false, [&](const PZGameGridCell* gc) { return CellHoldsDestroyable(gc, dt); });
}

void PZGameBoard::AddToGemCounter(int playerIndex, GemModifier mod, int count, bool isAbility) {
    // Either switches the driver to UsingAbility and returns true, or raises its destroy count and
    // returns false. The end of this method has to close whichever was opened.
    const bool changed = BeginUsingAbility(isAbility);
    const int least = mod == GemModifier::Multiplier ? 2 : 1;
    for (const auto& cell : gridCells) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        if (b && b->GetGemModifierForOwner(playerIndex) == mod) {
            // A negative count lowers the counter, but not below the floor: 3 with a count of -5
            // gives -2 and is raised to 1, or to 2 for Multiplier.
            b->_SetCounter(std::max(b->Counter() + count, least), true);
            b->SetupSprite();
        }
    }
    if (!PZGame::HasInstance()) {
        return;
    }
    if (changed) {
        PZGame::Instance()->DropBlocks(false, false, false, false, false);
    } else {
        // Balances the increment made by BeginUsingAbility; without it the driver would go on
        // waiting for a destruction that never ends.
        PZGame::Instance()->DecrementDestroyBlockCount();
    }
}

float PZGameBoard::CalculateGridCellDistSqr(const PZGameGridCell* gc1, const PZGameGridCell* gc2) {
    if (!gc1 || !gc2) {
        return 0;
    }
    const float dc = float(gc2->gridColumn - gc1->gridColumn), dr = float(gc2->gridRow - gc1->gridRow);
    // Left squared, which orders cells the same way without a root: from column 1, row 1 to column
    // 4, row 5 gives 9 + 16 = 25.
    return dc * dc + dr * dr;
}

int PZGameBoard::CompareGridCells(const PZGameGridCell* gc1, const PZGameGridCell* gc2) {
    // A null cell compares as 0, so after a distance sort it stands level with the centre cell.
    const float a = gc1 ? gc1->sortValue : 0, b = gc2 ? gc2->sortValue : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace {
void SortCells(std::vector<PZGameGridCell*>& list) {
    // Stable, so cells at equal distance keep the order they came in and the result is repeatable.
    std::stable_sort(list.begin(), list.end(), [](const PZGameGridCell* a, const PZGameGridCell* b) {
        return PZGameBoard::CompareGridCells(a, b) < 0;
    });
}
} // namespace

void PZGameBoard::SortGridCellsByDistance(std::vector<PZGameGridCell*>& list, const PZGameGridCell* centerCell) const {
    if (!centerCell && !list.empty()) {
        // With no centre given, distances are taken from the first entry. If that is null too,
        // every distance is 0 and the list keeps its order.
        centerCell = list.front();
    }
    for (PZGameGridCell* gc : list) {
        if (gc) {
            gc->sortValue = CalculateGridCellDistSqr(gc, centerCell);
        }
    }
    SortCells(list);
}

void PZGameBoard::SortGridCellsByDistanceFromCenter(std::vector<PZGameGridCell*>& list) const {
    const float cx = float(gridWidth) * 0.5f, cy = float(gridHeight) * 0.5f;
    for (PZGameGridCell* gc : list) {
        if (gc) {
            const float dc = float(gc->gridColumn) - cx, dr = float(gc->gridRow) - cy;
            gc->sortValue = dc * dc + dr * dr;
        }
    }
    SortCells(list);
}

void PZGameBoard::SortGridCellsTopLeftToBottomRight(std::vector<PZGameGridCell*>& list) const {
    for (PZGameGridCell* gc : list) {
        if (gc) {
            // Numbers the cells row by row: on a grid 8 wide, column 3 of row 2 gets 3 + 2 * 8 =
            // 19.
            gc->sortValue = float(gc->gridColumn + gc->gridRow * gridWidth);
        }
    }
    SortCells(list);
}

void PZGameBoard::SortBlocksTopLeftToBottomRight(std::vector<PZGameBlock*>& list) const {
    for (PZGameBlock* b : list) {
        // A block without a cell keeps its old sortValue, which does no harm because CompareBlocks
        // reads such a block as 0.
        if (b && b->gridCell) {
            b->sortValue = float(b->gridCell->gridColumn + b->gridCell->gridRow * gridWidth);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [this](const PZGameBlock* a, const PZGameBlock* b) { return CompareBlocks(a, b) < 0; });
}

int PZGameBoard::CompareBlocks(const PZGameBlock* b1, const PZGameBlock* b2) const {
    // Tests gridCell as well as null, so a value left over from an earlier sort is not used for a
    // block that has no cell. Such blocks tie with one anchored at column 0, row 0.
    const float a = b1 && b1->gridCell ? b1->sortValue : 0, b = b2 && b2->gridCell ? b2->sortValue : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace GXProto
