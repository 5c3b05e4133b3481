// The board around a turn: its turn boundaries, the tapped group's destruction, the busy period of
// a power, the end-of-turn countdown, forced moves, turn colours and the swap moves.
#include <algorithm>
#include <cmath>

#include "battle/model/PlayerState.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"

namespace GXProto {

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
// How the pieces of a tapped power group fly together.
constexpr float kMergeSpeed = 0.32f;
constexpr float kMergeEpsilon = 0.24f;
} // namespace

void PZGameBoard::OnBeginTurn() {
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->OnBeginTurn();
        }
    }
    ResetHintDelay();
    // Last, so a block a cell's hook destroys still counts for the turn that ended.
    destroyedColorTallyPrevTurn = std::move(destroyedColorTallyThisTurn);
    destroyedColorTallyThisTurn = {};
    destroyedObstacleTallyPrevTurn = std::move(destroyedObstacleTallyThisTurn);
    destroyedObstacleTallyThisTurn = {};
    powerCombosTallyThisTurn = {};
}

void PZGameBoard::OnEndTurn(bool matched) {
    // Both lists as the turn ends: a block a cell's hook makes, or a cell it replaces, waits for
    // the next turn's end.
    const std::vector<Engine::Ref<PZGameGridCell>> cells = gridCells;
    const std::vector<Engine::Ref<PZGameBlock>> present = blocks;
    for (const auto& cell : cells) {
        if (cell) {
            cell->OnEndTurn(matched);
        }
    }
    for (const auto& b : present) {
        if (b) {
            b->OnEndTurn(matched);
        }
    }
    forcePinGemType = GemType::None;
}

void PZGameBoard::OnMatchMade() {
    destroyedColorTallyThisTurn = {};
    destroyedObstacleTallyThisTurn = {};
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->OnMatchMade();
        }
    }
    for (const auto& b : std::vector<Engine::Ref<PZGameBlock>>(blocks)) {
        if (b) {
            b->OnMatchMade();
        }
    }
}

bool PZGameBoard::BeginUsingAbility(bool shouldChangeGameState) {
    PZGame* driver = Driver();
    if (driver && driver->GetPuzzleState() == PZGame::PuzzleState::Play && shouldChangeGameState) {
        driver->SetPuzzleState(PZGame::PuzzleState::UsingAbility, true);
        return true;
    }
    if (driver) {
        driver->IncrementDestroyBlockCount();
    }
    return false;
}

Engine::Routine PZGameBoard::EndUsingAbility(bool changedState, bool forceDropBlocks) {
    PZGame* driver = Driver();
    if (!changedState) {
        if (driver) {
            driver->DecrementDestroyBlockCount();
        }
        if (!forceDropBlocks) {
            co_return;
        }
    }
    Engine::WaitUntil wait{[] {
        const PZGame* d = Driver();
        return !d || d->IsDoneDestroyingBlocks(0, 0);
    }};
    co_await std::move(wait);
}

void PZGameBoard::DestroyGemMatch(int, int, std::shared_ptr<GemMatch> match, std::function<void()> done,
                                  float delayBetweenGems) {
    StartRoutine(DestroyGemMatchRoutine(std::move(match), std::move(done), delayBetweenGems), "DestroyGemMatch");
}

Engine::Routine PZGameBoard::DestroyGemMatchRoutine(std::shared_ptr<GemMatch> match, std::function<void()> done,
                                                    float delayBetweenGems) {
    // The routine runs on the board: the driver may go while it waits, and then the group ends.
    const Engine::Ref<PZGame> driver(Driver());
    const bool hadDriver = bool(driver);
    const auto driverGone = [&] { return hadDriver && !driver; };
    std::optional<PZGame::FlightToken> token;
    if (driver) {
        token.emplace(driver->HoldDestroyBlockCount());
    }
    const bool changed = BeginUsingAbility(true);
    // The cells to destroy as positions, nearest the tapped cell first; each cell once.
    std::vector<PZGameGridCell*> cells;
    if (match) {
        for (const auto& ref : match->matches) {
            PZGameGridCell* c = ref.Get();
            if (!c || !c->block || c->block->isBeingDestroyed ||
                std::find(cells.begin(), cells.end(), c) != cells.end()) {
                continue;
            }
            cells.push_back(c);
        }
    }
    const PZGameGridCell* tapped = match ? match->swappedGridCells[0].Get() : nullptr;
    if (driver && driver->gameMode == PZGame::GameMode::Tap1ToMatch2) {
        for (PZGameGridCell* c : cells) {
            c->sortValue = tapped ? CalculateGridCellDistSqr(c, tapped) : 0;
        }
        std::stable_sort(cells.begin(), cells.end(),
                         [](const PZGameGridCell* a, const PZGameGridCell* b) { return CompareGridCells(a, b) < 0; });
    }
    std::vector<std::pair<int, int>> positions;
    for (const PZGameGridCell* c : cells) {
        positions.push_back({c->gridColumn, c->gridRow});
    }
    bool announced = false;
    const auto announce = [&] {
        if (!announced && driver) {
            announced = true;
            if (IPZGameEventHandler* handler = driver->EventHandler()) {
                handler->OnCreateGemMatch(match.get(), false);
            }
        }
    };
    // A tapped power piece gathers its group: every piece flies to the tapped cell, the others go
    // as they land, and the dominant one settles in the tapped cell to fire from there.
    PZGameGridCell* tappedCell = match ? match->swappedGridCells[0].Get() : nullptr;
    if (tappedCell && tappedCell->block && GemTypeExtension::IsPowerGem(tappedCell->block->gemType)) {
        const Engine::Ref<PZGameBlock> dominant = DominantPowerPiece(*match);
        const ColorLocks locks = GetColorLockedArray();
        const Engine::Vector3 to = tappedCell->transform()->position();
        std::vector<Engine::Ref<PZGameBlock>> flying;
        for (const auto& [col, row] : positions) {
            const PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (!b || !GemTypeExtension::IsPowerGem(b->gemType) || IsColorLocked(b->gemType, &locks)) {
                continue;
            }
            // A piece already there (the tapped one) has landed.
            const Engine::Vector3 dest = to + b->GetPositionOffset();
            const Engine::Vector3 at = b->transform()->position();
            if (std::abs(at.x - dest.x) > kMergeEpsilon || std::abs(at.y - dest.y) > kMergeEpsilon) {
                b->MoveTo(dest, kMergeSpeed, kMergeEpsilon);
            }
            flying.emplace_back(b);
        }
        while (!flying.empty()) {
            for (std::size_t i = flying.size(); i-- > 0;) {
                const Engine::Ref<PZGameBlock> b = flying[i];
                if (b && b->IsMoving()) {
                    continue;
                }
                flying.erase(flying.begin() + std::ptrdiff_t(i));
                if (b && b != dominant && driver) {
                    announce();
                    driver->DestroyBlock(b.Get(), match, nullptr, PZGameBlock::DestroyType::PowerGem, 0, 0, false, -1,
                                         false);
                }
            }
            if (!flying.empty()) {
                co_await Engine::NextFrame{};
                if (driverGone()) {
                    co_return;
                }
            }
        }
        if (dominant && dominant->gridCell.Get() != tappedCell) {
            dominant->MoveToGridCell(tappedCell, false);
        }
        SpawnPowerCombineFx(dominant.Get(), tappedCell);
    }
    for (const auto& [col, row] : positions) {
        PZGameGridCell* cell = GetGridCell(col, row);
        if (!cell || !cell->block) {
            continue;
        }
        announce();
        // The cell joins again, so index -1 below names this entry: each block is destroyed with
        // its own snapshot, not the last group cell's type.
        if (match) {
            match->Add(cell);
        }
        const bool power = GemTypeExtension::IsPowerGem(cell->block->gemType);
        if (driver) {
            driver->DestroyBlock(cell->block.Get(), match, nullptr,
                                 power ? PZGameBlock::DestroyType::PowerGem : PZGameBlock::DestroyType::ColorMatch, 0, 0,
                                 false, -1, false);
        }
        if (delayBetweenGems > 0) {
            co_await Engine::WaitForSeconds{delayBetweenGems};
            if (driverGone()) {
                co_return;
            }
        }
    }
    // The group's own count goes before the end of ability use waits for every destruction to
    // end: held through that wait, it would wait for itself.
    token.reset();
    co_await EndUsingAbility(changed, false);
    if (done) {
        done();
    }
}

std::vector<PZGameBlock*> PZGameBoard::GetBottomDestroyedBlocks() const {
    // The obstacles in the bottom row that go once they reach it, by column; a wide one once.
    std::vector<PZGameBlock*> found;
    for (int c = 0; c < gridWidth; ++c) {
        const PZGameGridCell* cell = GetGridCell(c, gridHeight - 1);
        auto* obstacle = cell ? dynamic_cast<PZGameBlockObstacle*>(cell->block.Get()) : nullptr;
        if (obstacle && obstacle->destroyWhenAtBottom &&
            std::find(found.begin(), found.end(), obstacle) == found.end()) {
            found.push_back(obstacle);
        }
    }
    return found;
}

namespace {
Engine::Routine CountdownRoutine(std::vector<Engine::Ref<PZGameBlock>> pending, std::function<void()> callback) {
    // Picked at random (from the rule stream); a block answering false stays for a later pick.
    // Blocks that said "not ready" since the last frame: nothing they wait on moves within a frame,
    // so once every block left has said so the countdown waits for the next, budget or not (the
    // game's clock does not run within a frame, so the budget alone would spin here forever).
    std::vector<PZGameBlock*> notReady;
    while (!pending.empty()) {
        PZGameBoard* board = PZGameBoard::Instance();
        const int i = board ? board->RuleStream().Next(0, int(pending.size())) : 0;
        Engine::Ref<PZGameBlock> b = pending[std::size_t(i)];
        const bool done = !b || b->isDestroyed || b->ProcessEndOfTurnEffect();
        if (done) {
            std::erase(notReady, b.Get());
            pending.erase(pending.begin() + i);
        } else if (std::find(notReady.begin(), notReady.end(), b.Get()) == notReady.end()) {
            notReady.push_back(b.Get());
        }
        const bool budgetSpent = PZGameBoard::ShouldYield(true);
        if (budgetSpent || (!done && notReady.size() >= pending.size())) {
            notReady.clear();
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::NextFrame{};
    if (PZGame* driver = Driver()) {
        driver->nextStateAfterDropBlocks = PZGame::PuzzleState::DropBlocksDone;
        driver->DropBlocks(false, false, false, false, false);
        while (driver && driver->GetPuzzleState() != PZGame::PuzzleState::DropBlocksDone) {
            co_await Engine::NextFrame{};
            driver = Driver();
        }
        if (driver) {
            driver->UpdateMatchedGemIcons(false);
        }
    }
    if (callback) {
        callback();
    }
}
} // namespace

bool PZGameBoard::ProcessNextCountdownGem(const std::function<void()>& callback) {
    std::vector<Engine::Ref<PZGameBlock>> pending;
    for (const auto& cell : gridCells) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        if (!b || !b->HasEndOfTurnEffect()) {
            continue;
        }
        if (std::none_of(pending.begin(), pending.end(), [b](const Engine::Ref<PZGameBlock>& p) { return p.Get() == b; })) {
            pending.emplace_back(b);
        }
    }
    if (pending.empty()) {
        return false;
    }
    StartRoutine(CountdownRoutine(std::move(pending), callback));
    return true;
}

// Offered to the powers; no turn step of the collapse level or the match counts submissions down.
void PZGameBoard::ProcessCountdownSubmissionGems() {
    for (const auto& cell : gridCells) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        if (!b || b->gemModifier() != GemModifier::Submission) {
            continue;
        }
        const bool* flag = std::any_cast<bool>(&b->gemModifierParam2);
        if (flag && *flag && b->Counter() > 1) {
            b->_SetCounter(b->Counter() - 1, true);
        }
    }
}

bool PZGameBoard::ForcePlayMove(int col1, int row1, int col2, int row2, bool onlyallowTappingOnFirstGridCell) {
    // A move with a cell off the grid is refused whole: half a forced move would shut out every
    // other cell with nothing left to tap.
    PZGameGridCell* first = GetGridCell(col1, row1);
    PZGameGridCell* second = GetGridCell(col2, row2);
    if (!first || !second) {
        return false;
    }
    forcedPlayGridCell1 = first;
    forcedPlayGridCell2 = second;
    onlyAllowTappingOnFirstGridCell = onlyallowTappingOnFirstGridCell;
    return true;
}

int PZGameBoard::PickRandomGridCellIndex(const std::vector<PZGameGridCell*>& cells) {
    if (forcePickedGridCells.size() >= 2) {
        const int col = forcePickedGridCells[0];
        const int row = forcePickedGridCells[1];
        forcePickedGridCells.erase(forcePickedGridCells.begin(), forcePickedGridCells.begin() + 2);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] && cells[i]->gridColumn == col && cells[i]->gridRow == row) {
                return int(i);
            }
        }
    }
    return cells.empty() ? 0 : RuleStream().Next(0, int(cells.size()));
}

void PZGameBoard::HighlightTutorialGridCells(bool highlight, const std::vector<PZGameGridCell*>& cells) {
    for (const auto& cell : gridCells) {
        if (!cell) {
            continue;
        }
        const bool listed = std::find(cells.begin(), cells.end(), cell.Get()) != cells.end();
        cell->SetHighlighted(highlight && listed);
        cell->SetFaded(highlight && !listed);
    }
}

void PZGameBoard::UpdateUserActiveTurnColor(bool active) {
    if (IsUserActiveTurn == active) {
        return;
    }
    IsUserActiveTurn = active;
    for (const auto& cell : gridCells) {
        if (cell && cell->block) {
            cell->block->SetupSprite();
        }
    }
}

void PZGameBoard::OnSwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2) {
    if (!gc1 || !gc2) {
        return;
    }
    const int side = CurrentSide();
    const PlayerState* player = CurrentSidePlayer();
    const int turn = player ? player->TurnCount : 0;
    const auto at = [](const PZGameGridCell* gc, int col, int row) { return gc->gridColumn == col && gc->gridRow == row; };
    for (auto it = forcedGemsAfterMoveList.begin(); it != forcedGemsAfterMoveList.end(); ++it) {
        if (it->teamIndex != side || it->turnIndex != turn) {
            continue;
        }
        if ((at(gc1, it->col1, it->row1) && at(gc2, it->col2, it->row2)) ||
            (it->reversible && at(gc2, it->col1, it->row1) && at(gc1, it->col2, it->row2))) {
            gemSpawnQueue.insert(gemSpawnQueue.begin(), it->spawnedGems.begin(), it->spawnedGems.end());
            forcedGemsAfterMoveList.erase(it);
            return;
        }
    }
}

void PZGameBoard::MoveBlockTo(PZGameBlock* block, PZGameGridCell* gc, float speed) {
    if (!block || !gc) {
        return;
    }
    PlaceBlockInGridCell(block, gc, true, false);
    block->transform()->SetParent(gc->transform(), true);
    block->MoveTo(gc->transform()->position() + block->GetPositionOffset(), speed, 0.08f);
    movingBlocks.push_back(block);
}

bool PZGameBoard::IsDoneMovingBlocks() const {
    for (std::size_t i = movingBlocks.size(); i-- > 0;) {
        if (!movingBlocks[i] || !movingBlocks[i]->IsMoving()) {
            movingBlocks.erase(movingBlocks.begin() + std::ptrdiff_t(i));
        }
    }
    return movingBlocks.empty();
}

} // namespace GXProto
