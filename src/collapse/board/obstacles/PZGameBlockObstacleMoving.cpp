/*
 * Lets obstacles change the cells around them, by swapping places or by spawning a template block.
 * A moving obstacle turns its next move into a shuffled list of single directions and keeps it
 * between calls until a swap is made or no direction is left. Spawners ask the board's limits,
 * then draw a target cell and fly the new block there from their own. An end-of-turn step that
 * returns false has to be called again; true means it is finished.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleMoving.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"

namespace GXProto {

namespace {
using Flag = PZGameBlockMovingObstacle::MovementDirectionFlag;
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
bool Silent() {
    const PZGame* d = Driver();
    return d && d->ForceSilent;
}
// Walks from the end, swapping each entry with one at or before it: 3 entries take RuleIndex(3),
// then RuleIndex(2). Lists of 0 or 1 entries draw nothing.
template <class T> void ShuffleInPlace(std::vector<T>& list) {
    for (int i = int(list.size()) - 1; i > 0; --i) {
        std::swap(list[std::size_t(i)], list[std::size_t(PZGameBlockObstacle::RuleIndex(i + 1))]);
    }
}
} // namespace

// ---- moving ---------------------------------------------------------------------------------------

void PZGameBlockMovingObstacle::FallTo(Engine::Vector3 point, bool silent, float initialDelay) {
    PZGameBlock::FallTo(point, silent, initialDelay);
    droppedThisTurn = true;
}

// Up with Left is 1 + 4 = 5 and gives Up, then Left; None gives an empty list, so no move is
// tried.
std::vector<Flag> PZGameBlockMovingObstacle::GetMovementFlags(Flag flags) {
    std::vector<Flag> out;
    for (Flag f : {Flag::Up, Flag::Down, Flag::Left, Flag::Right}) {
        if (int(flags) & int(f)) {
            out.push_back(f);
        }
    }
    return out;
}

bool PZGameBlockMovingObstacle::CanSwapWith(const PZGameBlock* block) {
    return block && GemTypeExtension::IsColoredGem(block->gemType);
}

Flag PZGameBlockMovingObstacle::GetNextMovement() {
    // Tested before currIndex moves on, so a turn spent falling does not use up a step of the
    // sequence.
    if (dontMoveIfDropped && droppedThisTurn) {
        return Flag::None;
    }
    if (movementType == MovementType::Random) {
        return moveList.empty() ? Flag::None : moveList[std::size_t(RuleIndex(int(moveList.size())))];
    }
    // Starts at -1, so the first call takes entry 0; with 3 entries the calls give 0, 1, 2, 0.
    ++currIndex;
    if (moveList.empty()) {
        return Flag::None;
    }
    if (currIndex < 0 || currIndex >= int(moveList.size())) {
        currIndex = 0;
    }
    return moveList[std::size_t(currIndex)];
}

bool PZGameBlockMovingObstacle::ProcessEndOfTurnEffect() {
    if (!gameObject()->activeSelf() || !enabled() || !IsInPlay()) {
        // Clears any half-tried move, so that it is not resumed in a later turn.
        movements.reset();
        return true;
    }
    const PZGame* driver = Driver();
    // A newcomer with a turnCount of 0 or 1 waits, unless the driver itself is at turn 1.
    if (skipFirstTurn && turnCount <= 1 && !(driver && driver->turnCount == 1)) {
        movements.reset();
        return true;
    }
    PZGameBoard* board = PZGameBoard::Instance();
    // Chosen once per move. A repeat call after false finds the list still set, so it neither
    // draws again nor steps the sequence twice.
    if (!movements) {
        movements = GetMovementFlags(GetNextMovement());
        ShuffleInPlace(*movements);
    }
    while (board && gridCell && !movements->empty()) {
        const Flag f = movements->front();
        // Rows count downward: from row 3, Up is row 2 and Down is row 4.
        int c = gridCell->gridColumn, r = gridCell->gridRow;
        switch (f) {
        case Flag::Up: --r; break;
        case Flag::Down: ++r; break;
        case Flag::Left: --c; break;
        case Flag::Right: ++c; break;
        default: break;
        }
        PZGameGridCell* target = board->GetGridCell(c, r);
        PZGameBlock* other = target && target->gameObject()->activeSelf() ? target->block.Get() : nullptr;
        if (other && CanSwapWith(other)) {
            if (other->IsInMotion()) {
                return false;
            }
            // The board's animated swap: a silent driver lands both moves in one fixed step.
            board->SwapBlocks(gridCell.Get(), target, false, false);
            // One swap ends the move; directions still in the list are dropped.
            break;
        }
        movements->erase(movements->begin());
    }
    movements.reset();
    return true;
}

// ---- spawning -------------------------------------------------------------------------------------

std::vector<PZGameGridCell*> PZGameBlockSpawningObstacle::GetCandidates() const {
    std::vector<PZGameGridCell*> out;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || !gridCell) {
        return out;
    }
    const int c = gridCell->gridColumn, r = gridCell->gridRow;
    for (auto [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        PZGameGridCell* cell = board->GetGridCell(c + dc, r + dr);
        if (cell && cell->block && GemTypeExtension::IsColoredGem(cell->block->gemType)) {
            out.push_back(cell);
        }
    }
    return out;
}

bool PZGameBlockSpawningObstacle::Prohibited() const {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || !blockToSpawn) {
        return true;
    }
    PZGameBlockSpawner::SpawnInfo info;
    info.blockPrefab = blockToSpawn;
    info.weight = 1;
    // The first spawner that exists answers for the whole board; with none, nothing is prohibited.
    for (const auto& spawner : board->spawners) {
        if (spawner) {
            const auto prohibited = spawner->GetProhibitedSpawns({info});
            return PZGameBlockSpawner::SpawnLimitListContainsGemType(prohibited, blockToSpawn->gemType,
                                                                     PZGameBoard::ObstacleTypeOf(blockToSpawn.Get()));
        }
    }
    return false;
}

PZGameBlock* PZGameBlockSpawningObstacle::SpawnInto(PZGameGridCell* cell, float speed) {
    PZGameBlock* spawned = cell->SpawnBlock(blockToSpawn.Get(), false);
    if (spawned && gridCell) {
        // Flies out of this obstacle's cell into its own.
        const Engine::Vector3 home = cell->transform()->position() + spawned->GetPositionOffset();
        // Moved back only after its home is known, so the flight starts here and ends in the
        // target cell.
        spawned->transform()->SetPosition(gridCell->transform()->position());
        spawned->SavePosition();
        spawned->MoveTo(home, speed, 0.2f);
    }
    return spawned;
}

bool PZGameBlockSpawningObstacle::DoSpawnBlock() {
    if (blockToSpawn && !Prohibited()) {
        const std::vector<PZGameGridCell*> candidates = GetCandidates();
        if (!candidates.empty()) {
            PZGameGridCell* target = candidates[std::size_t(RuleIndex(int(candidates.size())))];
            targets = {Engine::Ref<PZGameGridCell>(target)};
            // A silent driver lands the flight in one step.
            if (SpawnInto(target, 0.3f) && gridCell) {
                // Reached only for a block that really appeared, which keeps the jelly's count
                // true.
                OnBlockSpawned(target);
            }
        }
    }
    targets.clear();
    return true;
}

// ---- jelly ------------------------------------------------------------------------------------------

int PZGameBlockSpawningObstacleJelly::jellyCount = 0;

void PZGameBlockSpawningObstacleJelly::OnBeginTurn() {
    // Shared by all jellies, so each resets it again; spawns come at the turn's end, after these
    // resets.
    jellyCount = 0;
    PZGameBlockSpawningObstacle::OnBeginTurn();
}

bool PZGameBlockSpawningObstacleJelly::HasEndOfTurnEffect() const {
    const PZGameBoard* board = PZGameBoard::Instance();
    // The count is the board's, by kind: one jelly lost stops every jelly of that kind from
    // spreading this turn.
    return blockToSpawn && board && board->GetDestroyedBlockCountThisTurn(gemType, obstacleType) < 1;
}

bool PZGameBlockSpawningObstacleJelly::ProcessEndOfTurnEffect() {
    return gridCell && blockToSpawn ? DoSpawnBlock() : true;
}

bool PZGameBlockSpawningObstacleJelly::DoSpawnBlock() {
    const GXGameBoard* board = GXGameBoard::Instance();
    // A negative limit means no limit, 0 stops all spawns; at 2, a third jelly finds jellyCount at
    // 2 and is done without spawning.
    const int limit = board ? board->maxJellySpawnsPerTurn : 1;
    if (limit >= 0 && jellyCount >= limit) {
        return true;
    }
    return PZGameBlockSpawningObstacle::DoSpawnBlock();
}

// ---- pump -------------------------------------------------------------------------------------------

bool PZGameBlockObstaclePump::IsCandidate(const PZGameGridCell* gc) {
    return gc && gc->CanContainBlock(nullptr) && (!gc->block || GemTypeExtension::IsColoredGem(gc->block->gemType));
}

bool PZGameBlockObstaclePump::OnObstacleDamage(DestroyType, GemType, bool) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (blockToSpawn && board && !Prohibited()) {
        std::vector<PZGameGridCell*> candidates;
        for (const auto& cell : board->gridCells) {
            if (IsCandidate(cell.Get())) {
                candidates.push_back(cell.Get());
            }
        }
        if (!candidates.empty()) {
            // The shuffle and the pick both draw: 4 candidates take 3 draws and then 1 more, so
            // dropping either changes how many random numbers are used.
            ShuffleInPlace(candidates);
            PZGameGridCell* target = candidates[std::size_t(RuleIndex(int(candidates.size())))];
            if (SpawnInto(target, Silent() ? -1.0f : 0.3f) && gridCell) {
                OnBlockSpawned(target);
            }
        }
    }
    return true;
}

} // namespace GXProto
