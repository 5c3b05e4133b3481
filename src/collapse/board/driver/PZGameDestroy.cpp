// The driver's destruction: the existing-match and bottom passes, one block's destruction with its
// delays and respawn, the directional clear, and the counts of what is in flight.
#include <algorithm>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {
// Takes blocks off the board in routines that spread the work over frames. Two passes, one for
// matches already on the board and one for blocks that reached the bottom, start one destruction
// routine per block; a directional clear reaches the same routine by way of the cell, which may
// absorb the hit first. Each block routine and directional clear in flight holds a token that
// raises a counter on the driver, and IsDoneDestroyingBlocks reads those counters. A non-silent
// match pass ends by changing the puzzle state, while the other endings drop the blocks
// themselves.
constexpr const char* kDestroyRoutine = "DestroyBlock";
constexpr const char* kClearRoutine = "ClearGems";
constexpr const char* kPassRoutine = "DestroyMatches";
} // namespace

// ---- counts in flight ---------------------------------------------------------------------------

PZGame::FlightToken::FlightToken(PZGame* driver, bool directional) : driver_(driver), directional_(directional) {
    // A token built without a driver holds nothing, so its release changes no counter.
    if (driver) {
        ++(directional ? driver->directionalGemCount : driver->destroyBlockCount);
        held_ = true;
    }
}

// The moved-from token stops holding, so one count is given back once, however often the token
// changes hands.
PZGame::FlightToken::FlightToken(FlightToken&& other) noexcept
    : driver_(other.driver_), directional_(other.directional_), held_(other.held_) {
    other.held_ = false;
}

PZGame::FlightToken& PZGame::FlightToken::operator=(FlightToken&& other) noexcept {
    // Without this test a self-move would release the count and then clear held_, ending the
    // flight early.
    if (this != &other) {
        // The count this token already holds goes back first; overwriting the fields would leave
        // that counter raised for good.
        Release();
        driver_ = other.driver_;
        directional_ = other.directional_;
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

// Safe to repeat: held_ is cleared on the first call, so a routine can release early and a later
// release does nothing.
void PZGame::FlightToken::Release() {
    if (held_ && driver_) {
        if (directional_) {
            driver_->DecrementDirectionalGemCount();
        } else {
            driver_->DecrementDestroyBlockCount();
        }
    }
    held_ = false;
}

void PZGame::DecrementDestroyBlockCount() {
    // The counter stops at zero. A negative value would hide later flights: from -1, one new
    // destruction would bring it to 0 and the board would look idle.
    if (destroyBlockCount <= 0) {
        Engine::Debug::LogError("destroyBlockCount would go below 0");
        destroyBlockCount = 0;
        return;
    }
    --destroyBlockCount;
}

void PZGame::DecrementDirectionalGemCount() {
    if (directionalGemCount <= 0) {
        Engine::Debug::LogError("directionalGemCount would go below 0");
        directionalGemCount = 0;
        return;
    }
    --directionalGemCount;
}

// Each argument is the number of flights the caller tolerates, and a negative one leaves that
// counter out. With (0, 0) both counters must be at zero, (-1, 0) looks at directional clears
// alone, and (1, -1) accepts one block destruction still running, such as the caller's own.
bool PZGame::IsDoneDestroyingBlocks(int minDestroyBlockCount, int minDirectionalGemCount) const {
    if (minDestroyBlockCount >= 0 && destroyBlockCount > minDestroyBlockCount) {
        return false;
    }
    if (minDirectionalGemCount < 0) {
        return true;
    }
    return directionalGemCount <= minDirectionalGemCount;
}

Engine::GameObject* PZGame::SpawnBoardVfx(Engine::Vector3 position, Engine::GameObject* effectTemplate,
                                          PZGameBlock* block) {
    // The host's gate must be set and must agree; a gate that was never set counts as a refusal.
    // Callers therefore have to expect null.
    if (!effectTemplate || !board || !gemEffectsAllowed || !gemEffectsAllowed()) {
        return nullptr;
    }
    Engine::GameObject* effect = ScenicExtensions::InstantiateAsChild(board->transform(), effectTemplate);
    if (!effect) {
        return nullptr;
    }
    // Every part of the effect, so the board's camera draws all of it.
    ScenicExtensions::ChangeLayer(effect, board->gameObject()->layer);
    if (block && block->fxColorOverride) {
        // A gem's effect takes its gem colour; any other piece's the colour its picture carries.
        // The effect is not started again: it plays from its spawn.
        if (block->blockType == PZGameBlock::BlockType::Gem) {
            BattleVFXController::ColorizeVFXToGem(effect, block->gemType);
        } else {
            BattleVFXController::ColorizeVFX(effect, block->overrideColor, false);
        }
    }
    // The position is converted only when both cameras exist; with either one absent it is used as
    // given.
    Engine::Camera* boardCamera = gameCamera ? gameCamera->theCamera() : nullptr;
    if (fxCamera && boardCamera) {
        position =
            RectTransformExtensions::ConvertFromCameraCoordinates(fxCamera.Get(), boardCamera, position);
    }
    effect->transform()->SetPosition(position);
    return effect;
}

void PZGame::RemoveBlockingFallingBlock(PZGameBlock* block) {
    blockingFallingBlocks.erase(std::remove_if(blockingFallingBlocks.begin(), blockingFallingBlocks.end(),
                                               [block](const auto& b) { return b.Get() == block; }),
                                blockingFallingBlocks.end());
}

int PZGame::GetBlockingFallingBlockCount() {
    // Walking from the back keeps the erase simple: removing index 2 of 4 moves index 3 down to 2,
    // and that entry has already been looked at. Entries whose block has gone are dropped here, so
    // asking for the count also tidies the list.
    for (std::size_t i = blockingFallingBlocks.size(); i-- > 0;) {
        if (!blockingFallingBlocks[i]) {
            blockingFallingBlocks.erase(blockingFallingBlocks.begin() + std::ptrdiff_t(i));
        }
    }
    return int(blockingFallingBlocks.size());
}

// A missing list, null cells and empty cells all count as not falling.
bool PZGame::AreAnyBlocksFalling(const std::vector<PZGameGridCell*>* cells) {
    if (!cells) {
        return false;
    }
    return std::any_of(cells->begin(), cells->end(),
                       [](const PZGameGridCell* c) { return c && c->block && c->block->IsDropping(); });
}

// Stops block destructions and clears by routine name. The two passes run under kPassRoutine,
// which is not among these names, so they carry on.
void PZGame::StopDestructionRoutines() {
    StopRoutine(kDestroyRoutine);
    StopRoutine(kClearRoutine);
    StopRoutine("PowerClear");
}

void PZGame::OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent) {
    // Listeners hear of the destruction before the board does, so they run while the board has not
    // yet reacted to it.
    onBlockDestroyed.Invoke(block, destroyType, silent);
    if (board) {
        board->OnBlockDestroyed(block, destroyType, silent);
    }
}

// ---- the passes -----------------------------------------------------------------------------------

namespace {
Engine::Routine WaitForDrop(PZGame* driver) {
    // A board that has gone also ends the wait; otherwise the routine would hang on a board that
    // can no longer finish dropping.
    Engine::WaitUntil wait{[driver] { return !driver->board || driver->board->IsDoneDroppingBlocks(true, false); }};
    co_await std::move(wait);
}

Engine::Routine ExistingMatchesRoutine(PZGame* driver, bool silent, bool sliced, bool spawnAboveBoard) {
    // The flag is static, so it is shared by every driver, and it stays set across the waits
    // below. Each way out of the routine has to clear it.
    PZGame::destroyingExistingMatches = true;
    PZGameBoard* board = driver->board.Get();
    // With nothing to destroy the pass still drops the blocks, so gaps already on the board get
    // filled.
    if (!board || !board->AreThereAnyMatches(nullptr, true)) {
        driver->DropBlocks(silent, false, sliced, spawnAboveBoard, false);
        if (sliced) {
            co_await WaitForDrop(driver);
        }
        PZGame::destroyingExistingMatches = false;
        co_return;
    }
    // The counts are not zeroed here: every destruction in flight holds its own.
    PZGameBoard::MatchList matches = board->FindMatches();
    // Cells already handed to a destruction, kept across matches so that a cell where two matches
    // cross is not destroyed twice.
    std::vector<PZGameGridCell*> processed;
    auto* levelBoard = dynamic_cast<GXGameBoard*>(board);
    for (const auto& match : matches) {
        if (!match) {
            continue;
        }
        // Recorded before any block is destroyed, so the size of the match as found stays known if
        // its cell list changes later.
        match->origMatchCount = int(match->matches.size());
        if (!silent) {
            // The level board reports the match itself; a plain board has no such step, and the
            // host still hears every match a pass destroys.
            if (levelBoard) {
                levelBoard->OnDestroyMatch(match, matches);
            } else if (IPZGameEventHandler* handler = driver->EventHandler()) {
                handler->OnDestroyMatch(match.get());
            }
        }
        for (std::size_t k = 0; k < match->matches.size(); ++k) {
            PZGameGridCell* cell = match->matches[k].Get();
            const GemType t = match->GetGemType(int(k));
            // A cell seen in an earlier match is skipped unless its type in this match is Rainbow;
            // a Rainbow cell is passed on once for each match that holds it.
            if (!cell || (t != GemType::Rainbow && std::find(processed.begin(), processed.end(), cell) != processed.end())) {
                continue;
            }
            if (std::find(processed.begin(), processed.end(), cell) == processed.end()) {
                processed.push_back(cell);
            }
            // The first delay grows with the position in the match: k = 0 waits one increment and
            // k = 2 waits three, so blocks go one after another. A skipped cell keeps its slot,
            // which leaves a gap in the rhythm but keeps k equal to the index in the match.
            driver->DestroyBlock(cell->block.Get(), match, &PZGame::BlockDestroyedCallback2,
                                 PZGameBlock::DestroyType::ColorMatch,
                                 float(k + 1) * PZGame::DESTROY_BLOCK_DELAY_INCREMENT,
                                 driver->DESTROY_BLOCK_DELAY, silent, int(k), t == GemType::Rainbow);
        }
    }
    // A silent pass drops the blocks itself. Otherwise the host is told that the destructions have
    // been issued and the drop is left to the DestroyBlocks state.
    if (silent) {
        driver->DropBlocks(true, false, sliced, spawnAboveBoard, false);
        if (sliced) {
            co_await WaitForDrop(driver);
        }
    } else {
        if (IPZGameEventHandler* handler = driver->EventHandler()) {
            handler->OnFinishDestroyBlocksEvent();
        }
        driver->SetPuzzleState(PZGame::PuzzleState::DestroyBlocks);
    }
    PZGame::destroyingExistingMatches = false;
}

Engine::Routine BottomRoutine(PZGame* driver, bool silent, bool sliced, bool spawnAboveBoard) {
    PZGame::destroyingExistingMatches = true;
    PZGameBoard* board = driver->board.Get();
    if (!board || !board->CheckForBottomDestroyedBlocks()) {
        driver->DropBlocks(silent, false, sliced, spawnAboveBoard, false);
        if (sliced) {
            co_await WaitForDrop(driver);
        }
        PZGame::destroyingExistingMatches = false;
        co_return;
    }
    {
        // Blocks must land first, since the list of bottom blocks is taken from where they stand
        // after the wait.
        Engine::WaitUntil landed{[driver] { return !driver->board || driver->board->IsDoneDroppingBlocks(false, false); }};
        co_await std::move(landed);
    }
    // The wait also ends when the board has gone: the board is read again after every wait.
    board = driver->board.Get();
    if (!board) {
        PZGame::destroyingExistingMatches = false;
        co_return;
    }
    // Held as references because the loop below spans frames, and a block may be gone by the time
    // its turn comes round again.
    std::vector<Engine::Ref<PZGameBlock>> list;
    for (PZGameBlock* b : board->GetBottomDestroyedBlocks()) {
        list.push_back(b);
    }
    driver->SetPuzzleState(PZGame::PuzzleState::BottomDestroy);
    // Each round destroys the blocks that have come to rest and asks for another round when one
    // was still dropping. Blocks already destroyed or being destroyed are passed over, so a repeat
    // does not hit them again.
    for (bool again = true; again;) {
        again = false;
        auto* levelBoard = dynamic_cast<GXGameBoard*>(driver->board.Get());
        for (const auto& ref : list) {
            PZGameBlock* b = ref.Get();
            if (!b || b->isDestroyed || b->isBeingDestroyed) {
                continue;
            }
            if (b->IsDropping()) {
                // A silent pass does not wait out the fall: it finishes it at once, and the next
                // round picks the block up.
                if (silent) {
                    b->FinishFalling();
                }
                again = true;
                continue;
            }
            // A bottom block has no match of its own, so it gets one holding just its cell. That
            // lets the host, the level board and the destruction routine treat it like any other
            // match.
            auto match = std::make_shared<GemMatch>(true);
            if (b->gridCell) {
                match->Add(b->gridCell.Get());
            }
            match->origMatchCount = 1;
            // As in the existing-match pass: a plain board reports the match to the host itself.
            if (!silent) {
                if (levelBoard) {
                    levelBoard->OnDestroyMatch(match, {match});
                } else if (IPZGameEventHandler* handler = driver->EventHandler()) {
                    handler->OnDestroyMatch(match.get());
                }
            }
            driver->DestroyBlock(b, match, &PZGame::BlockDestroyedCallback2,
                                 PZGameBlock::DestroyType::ReachedBottom, 0, 0, silent, 0,
                                 b->gemType == GemType::Rainbow);
        }
        // Gives the frame back between rounds; without it a block in mid-fall would keep this loop
        // spinning and could never land.
        co_await Engine::NextFrame{};
    }
    driver->DropBlocks(silent, false, sliced, spawnAboveBoard, false);
    if (sliced) {
        co_await WaitForDrop(driver);
    }
    PZGame::destroyingExistingMatches = false;
}

Engine::Routine DestroyBlockRoutine(PZGame* driver, Engine::Ref<PZGameBlock> block, std::shared_ptr<GemMatch> match,
                                    PZGame::BlockCallback callback, PZGameBlock::DestroyType destroyType, float delay1,
                                    float delay2, bool silent, int matchIndex) {
    // Marked before the first delay, so that AddToGemMatch and DestroyBlockDirectional leave the
    // block alone while it waits for its turn.
    if (block) {
        block->isBeingDestroyed = true;
    }
    // A negative index stands for the last cell of the match: with four cells it becomes 3.
    if (matchIndex < 0 && match) {
        matchIndex = int(match->matches.size()) - 1;
    }
    // Held from before the first delay until after the respawn, so the board does not count as
    // done while a block is only waiting.
    PZGame::FlightToken token = driver->HoldDestroyBlockCount();
    if (!silent && delay1 > 0) {
        co_await Engine::WaitForSeconds{delay1};
    }
    Engine::Ref<PZGameGridCell> cell;
    GemType respawn = GemType::None;
    // Checked again because the block may have gone during the delay.
    if (block) {
        bool now = true;
        if (auto* levelBoard = dynamic_cast<GXGameBoard*>(driver->board.Get())) {
            now = levelBoard->AboutToDestroyBlock(block.Get(), silent, match, matchIndex, callback, destroyType);
        }
        // The cell and the respawn type are read now, since after its destruction the block may no
        // longer be there to ask. The type is cleared on the block at the same time, so one
        // request yields at most one respawn.
        cell = block->gridCell;
        respawn = block->respawnGemType;
        block->respawnGemType = GemType::None;
        // Either the level board or the block itself can refuse. The mark is then taken off, so
        // that a later hit can try again.
        if (!now || !block->DestroyBlock(match.get(), matchIndex, callback, destroyType, silent)) {
            if (block) {
                block->isBeingDestroyed = false;
            }
        }
    }
    if (!silent && delay2 > 0) {
        co_await Engine::WaitForSeconds{delay2};
    }
    // The second delay gives other code time to fill the cell, so the respawn happens only if it
    // is still empty. A refused destruction leaves its block in place and fails this test too.
    if (respawn != GemType::None && cell && cell->IsEmpty() && !cell->block && driver->board) {
        const Engine::Vector2 at = driver->board->GetWorldBlockPosition(cell->gridColumn, cell->gridRow);
        if (driver->board->SpawnBlock(cell->gridColumn, cell->gridRow, at.x, at.y, "", respawn, false, nullptr, "", true,
                                      false) &&
            GemTypeExtension::IsPowerGem(respawn)) {
            Engine::Journey::Log("board level piece " + Engine::EnumToString(respawn) + " " +
                                 std::to_string(cell->gridColumn) + " " + std::to_string(cell->gridRow));
        }
    }
    token.Release();
}
} // namespace

void PZGame::DestroyExistingMatches(bool silent, bool sliced, bool spawnAboveBoard) {
    StartRoutine(ExistingMatchesRoutine(this, silent, sliced, spawnAboveBoard), kPassRoutine);
}

void PZGame::DestroyBottomDestroyedBlocksMatches(bool silent, bool sliced, bool spawnAboveBoard) {
    StartRoutine(BottomRoutine(this, silent, sliced, spawnAboveBoard), kPassRoutine);
}

// The routine keeps the block as a reference and not as the raw pointer, which lets it notice
// after a delay that the block has gone.
void PZGame::DestroyBlock(PZGameBlock* block, std::shared_ptr<GemMatch> match, BlockCallback callback,
                          DestroyType destroyType, float delay1, float delay2, bool silent, int matchIndex, bool) {
    StartRoutine(DestroyBlockRoutine(this, block, std::move(match), std::move(callback), destroyType, delay1, delay2,
                                     silent, matchIndex),
                 kDestroyRoutine);
}

void PZGame::DestroyGridCell(PZGameGridCell* cell, std::shared_ptr<GemMatch> match, BlockCallback callback,
                             DestroyType destroyType, float delay1, float delay2, bool silent, int matchIndex,
                             bool canMatchMultipleColors) {
    if (!cell) {
        return;
    }
    // The cell takes the hit first. When it reports the hit as used up, the block on it is left
    // untouched.
    if (cell->DestroyGridCell(match.get(), matchIndex, destroyType, silent)) {
        return;
    }
    if (cell->block) {
        DestroyBlock(cell->block.Get(), std::move(match), std::move(callback), destroyType, delay1, delay2, silent,
                     matchIndex, canMatchMultipleColors);
    }
}

void PZGame::AddToGemMatch(int col, int row, GemMatch* match) {
    PZGameGridCell* cell = board ? board->GetGridCell(col, row) : nullptr;
    if (!cell || !cell->block || !match || cell->block->isBeingDestroyed || match->Contains(cell)) {
        return;
    }
    // Blocks in the group the player is dragging are kept out of the match.
    for (const auto& b : connectedBlocks) {
        if (b.Get() == cell->block.Get()) {
            return;
        }
    }
    match->Add(cell);
}

// Returns true only when a hit was sent to the cell, and ClearGemsRoutine paces itself by that
// answer. An empty cell still counts, because the cell itself can take the hit.
bool PZGame::DestroyBlockDirectional(std::vector<PZGameGridCell*>* used, DestroyType destroyType, int col, int row,
                                     bool silent, std::shared_ptr<GemMatch> match, float delay1, float delay2) {
    PZGameGridCell* cell = board ? board->GetGridCell(col, row) : nullptr;
    if (!cell) {
        return false;
    }
    if (cell->block) {
        for (const auto& b : connectedBlocks) {
            if (b.Get() == cell->block.Get()) {
                return false;
            }
        }
        if (cell->block->isBeingDestroyed) {
            return false;
        }
    }
    if (used) {
        const PZGameBlock* b = cell->block.Get();
        // Tested before the cell is recorded below; the other way round, a once-per-clear block
        // would be refused on its first hit.
        if (b && b->oneHitPerPowerGem && std::find(used->begin(), used->end(), cell) != used->end()) {
            return false;
        }
        if (std::find(used->begin(), used->end(), cell) == used->end()) {
            used->push_back(cell);
        }
        // A once-per-clear block marks every cell it covers.
        if (b && b->oneHitPerPowerGem && b->gridCell) {
            // Example: a block 2 wide and 2 high, anchored at column 3, row 4, marks columns 3 and
            // 4 in rows 4 and 5. A sweep along row 4 hits it at column 3 and is refused at column
            // 4. Sizes below 1 count as 1.
            for (int r = 0; r < std::max(1, b->gridHeight); ++r) {
                for (int c = 0; c < std::max(1, b->gridWidth); ++c) {
                    PZGameGridCell* covered = board->GetGridCell(b->gridCell->gridColumn + c, b->gridCell->gridRow + r);
                    if (covered && std::find(used->begin(), used->end(), covered) == used->end()) {
                        used->push_back(covered);
                    }
                }
            }
        }
    }
    // A once-per-clear block takes its hit in its anchor cell, whichever of its cells was swept.
    if (cell->block && cell->block->oneHitPerPowerGem && cell->block->gridCell) {
        cell = cell->block->gridCell.Get();
    }
    if (!match) {
        return false;
    }
    // Added before GetMatchIndex is asked below, so the index refers to a cell the match really
    // holds.
    if (!match->Contains(cell)) {
        match->Add(cell);
    }
    DestroyGridCell(cell, match, nullptr, destroyType, delay1, delay2, silent, match->GetMatchIndex(cell), false);
    return true;
}

namespace {
Engine::Routine ClearGemsRoutine(PZGame* driver, PZGameBlock::DestroyType destroyType, Engine::Ref<PZGameBlock> block,
                                 int xdir, int ydir, bool silent, std::shared_ptr<GemMatch> match, float delay) {
    if (!block || !block->gridCell || !driver->board) {
        co_return;
    }
    PZGame::FlightToken token(driver, true);
    // Used only to work out the reach, before the first wait. Later steps go through the driver,
    // which looks the board up again.
    const PZGameBoard* board = driver->board.Get();
    // The start is copied as numbers, so the line swept stays the same even if the block moves or
    // disappears during the delay.
    const int col = block->gridCell->gridColumn, row = block->gridCell->gridRow;
    // The number of cells between the block and the edge. On a board 7 wide, column 2 has 4 to the
    // right and 2 to the left. With topRow 3 and 5 visible rows, row 4 has 3 + 5 - 1 - 4 = 3 one
    // way and 4 - 3 = 1 the other. A diagonal or zero direction keeps 0 and clears nothing.
    int reach = 0;
    if (col >= 0 && row >= 0) {
        if (xdir == 1 && ydir == 0) {
            reach = board->gridWidth - 1 - col;
        } else if (xdir == -1 && ydir == 0) {
            reach = col;
        } else if (xdir == 0 && ydir == 1) {
            reach = board->topRow + board->VisibleGridHeight() - 1 - row;
        } else if (xdir == 0 && ydir == -1) {
            reach = row - board->topRow;
        }
    }
    if (delay > 0) {
        co_await Engine::WaitForSeconds{delay};
    }
    // The whole line joins the match before the first hit, so the early destructions already see
    // its full extent.
    for (int j = 1; j <= reach; ++j) {
        driver->AddToGemMatch(col + xdir * j, row + ydir * j, match.get());
    }
    std::vector<PZGameGridCell*> used;
    for (int j = 1; j <= reach; ++j) {
        const bool hit =
            driver->DestroyBlockDirectional(&used, destroyType, col + xdir * j, row + ydir * j, silent, match, 0, 0);
        // Only a real hit is followed by a pause, and the last cell has none. With a reach of 4
        // and the second cell refused, the pauses come after cells 1 and 3, about 0.2 seconds in
        // all.
        if (hit && j < reach) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    token.Release();
}
} // namespace

void PZGame::ClearGems(DestroyType destroyType, PZGameBlock* block, int xdir, int ydir, bool silent,
                       std::shared_ptr<GemMatch> match, float delay) {
    if (!block) {
        return;
    }
    StartRoutine(ClearGemsRoutine(this, destroyType, block, xdir, ydir, silent, std::move(match), delay), kClearRoutine);
}

void PZGame::SpawnQueuedBlocks() {
    PZGameBoard* b = board.Get();
    // A queued block is spawned if its cell is free and handed to the board's respawn queue if the
    // cell is taken. An entry whose cell does not exist is dropped when the queue is cleared.
    for (const SpawnBlockQueueItem& item : spawnBlockQueue) {
        PZGameGridCell* cell = b ? b->GetGridCell(item.col, item.row) : nullptr;
        if (!cell) {
            continue;
        }
        if (!cell->block) {
            b->SpawnBlock(item.col, item.row, item.x, item.y, item.gemID, item.blockColors, false, nullptr, "", true,
                          false);
        } else {
            b->QueueBlockRespawn(item.gemID, 0, item.blockColors, item.col, item.row);
        }
    }
    spawnBlockQueue.clear();
}

} // namespace GXProto
