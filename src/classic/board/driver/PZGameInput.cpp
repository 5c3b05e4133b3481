// The driver's touch input: presses, drags and drag-overs turned into swaps.
#include "classic/board/driver/PZGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>

#include "battle/BattleSceneRegistry.h"
#include "navigation/loading/LoadingScreenController.h"
#include "teams/BattlePauseController.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/AbilityValue.h"
#include "core/data/MiscParams.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Render.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"
#include "engine/ui/EventSystem.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Wildcard.h"
#include "session/tutorial/TutorialHooks.h"

// ---- input -----------------------------------------------------------------------------------------

bool PZGame::ShouldIgnoreGridCellInput(const PZGameGridCell* gc) const {
    // While the board has a first forced cell, the only cells let through are that one and, unless
    // onlyAllowTappingOnFirstGridCell is set, the second. Flipping gems then block whatever is
    // left. Without a board nothing is ignored.
    const PZGameBoard* b = board.Get();
    if (b && b->forcedPlayGridCell1 && gc != b->forcedPlayGridCell1.Get() &&
        (b->onlyAllowTappingOnFirstGridCell || gc != b->forcedPlayGridCell2.Get())) {
        return true;
    }
    return b && b->IsFlippingGems();
}

bool PZGame::IsBlockSelected(const PZGameBlock* block) const {
    // Matches by identity, not by colour. BeginDrag fills connectedBlocks with the one held block
    // and CancelDrag empties it.
    for (const Engine::Ref<PZGameBlock>& b : connectedBlocks) {
        if (b.Get() == block) {
            return true;
        }
    }
    return false;
}

bool PZGame::AreGridCellsConnected(const PZGameGridCell* cell1, const PZGameGridCell* cell2) {
    // Both cells need a block and the two gem types must match before distance is looked at, so an
    // empty cell is never connected, and neither is a cell with itself.
    if (!cell1 || !cell2 || cell1 == cell2 || !cell1->block || !cell2->block ||
        !PZGameBlock::DoBlockColorsMatch(cell1->block->gemType, cell2->block->gemType,
                                         PZGameBlock::BlockColorMatchType::MatchAny)) {
        return false;
    }
    const int dc = std::abs(cell1->gridColumn - cell2->gridColumn);
    const int dr = std::abs(cell1->gridRow - cell2->gridRow);
    // Exactly one step along a row or a column counts: (2,3) and (3,3) give 1 + 0 = 1, while the
    // diagonal (2,3) and (3,4) gives 1 + 1 = 2 and fails.
    return dc + dr == 1;
}

void PZGame::OnGridCellPress(PZGameGridCell* cell, bool pressed, int touchID) {
    if (!cell || ShouldIgnoreGridCellInput(cell)) {
        return;
    }
    const IBattleGame* game = Game();
    if (game && !game->OKToAcceptInputForMove()) {
        // While the game refuses moves, the first finger down is remembered and later ones are
        // dropped until its id is cleared, since the slot must hold INVALID_TOUCH_ID to be filled.
        // ProcessCellDragOver reads this queued cell and id.
        if (pressed && queuedTouchID == INVALID_TOUCH_ID) {
            queuedTouchedGridCell = cell;
            queuedTouchedBlock = cell->block;
            queuedTouchID = touchID;
        } else if (!pressed && touchID == queuedTouchID) {
            queuedTouchID = INVALID_TOUCH_ID;
        }
        return;
    }
    if (!pressed && touchID == queuedTouchID) {
        queuedTouchID = INVALID_TOUCH_ID;
    }
    if (inputMode == InputMode::SelectGridCell) {
        // A pick answers the press, in whatever state the puzzle is; the release does nothing.
        if (pressed && selectGridCellCallback) {
            // The callback is moved to a local and both members are emptied before the call, so a
            // callback that starts another pick through SelectGridCell does not have its new
            // callbacks wiped on return.
            CellCallback callback = std::move(selectGridCellCallback);
            selectGridCellCallback = nullptr;
            selectGridCellUpdateCallback = nullptr;
            callback(cell);
        }
        return;
    }
    if (inputMode != InputMode::SwapBlocks) {
        return;
    }
    // The last touch is recorded before the puzzle state is checked, so it stays current even
    // while the board is not in Play. A release clears it only when it comes from the same cell.
    if (pressed) {
        lastTouchedGridCell = cell;
        lastTouchID = touchID;
    } else if (lastTouchedGridCell.Get() == cell) {
        lastTouchedGridCell = nullptr;
        lastTouchID = INVALID_TOUCH_ID;
    }
    if (puzzleState != PuzzleState::Play) {
        return;
    }
    if (!pressed) {
        // In Play, a release on a cell that passed the checks above ends the hold. A press only
        // takes hold when no block is held yet, so a second finger cannot replace the first one's
        // block.
        CancelDrag(false);
    } else if (!draggedBlock && cell->CanBeSwapped(-1)) {
        BeginDrag(cell, touchID);
        // A press holds the cell but is not yet a drag; OnGridCellDrag sets the flag once the
        // finger moves.
        dragging = false;
    }
}

void PZGame::SelectGridCell(CellCallback callback, std::function<void()> updateCallback) {
    const IBattleGame* game = Game();
    // Once the match is over the request is dropped and the callback is not called, so a caller
    // must not count on an answer.
    if (game && game->isMatchOver()) {
        return;
    }
    // Any held block is let go first, because in SelectGridCell mode OnGridCellPress returns
    // before the code that would release it. A pick already waiting is replaced without being
    // told.
    CancelDrag(false);
    inputMode = InputMode::SelectGridCell;
    selectGridCellCallback = std::move(callback);
    selectGridCellUpdateCallback = std::move(updateCallback);
}

void PZGame::CancelSelectGridCell(bool callCallback) {
    selectGridCellUpdateCallback = nullptr;
    // Same order as in OnGridCellPress: members are cleared first, then the local copy is called.
    // A null cell tells the waiting caller that nothing was picked. inputMode is left as it is.
    CellCallback callback = std::move(selectGridCellCallback);
    selectGridCellCallback = nullptr;
    if (callCallback && callback) {
        callback(nullptr);
    }
}

// Expects a non-null cell that has passed CanBeSwapped, which both callers check. It sets the
// dragged block, the dragged cell and the one-entry connectedBlocks together; CancelDrag undoes
// all three.
void PZGame::BeginDrag(PZGameGridCell* cell, int) {
    draggedBlock = cell->block;
    draggedGridCell = cell;
    connectedBlocks = {cell->block};
    cell->Select(1);
    SetSelectedGridCell(cell);
}

void PZGame::SetSelectedGridCell(PZGameGridCell* cell) {
    const IBattleGame* game = Game();
    const int side = game ? game->CurrentTeam().Index() : 0;
    // Without a game the side is taken as 0, and without a control manager side 0 counts as the
    // human one. On any other side's turn the function returns before touching the selection, so
    // no cell is shown as held.
    const bool human =
        PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side) : side == 0;
    if (!human) {
        return;
    }
    // The old cell is released before the new one is held, so selecting the same cell twice still
    // ends with it held. Passing null just clears the selection.
    if (PZGameGridCell* previous = selectedGridCell.Get()) {
        previous->SetHeld(false);
    }
    selectedGridCell = cell;
    if (cell) {
        cell->SetHeld(true);
    }
}

// Ends a hold from whatever stage it has reached, and also runs when nothing is held: the last
// touch is still cleared and the board still gets EndDrag. The dragged cell and connected blocks
// are used first and cleared last, as the steps between need them.
void PZGame::CancelDrag(bool resetSprings) {
    if (PZGameGridCell* cell = draggedGridCell.Get()) {
        if (IgnoreButtonInput* lock = cell->GetComponent<IgnoreButtonInput>()) {
            lock->CancelDrag();
        }
        cell->ResetPosition();
        cell->CancelDrag();
    }
    SetSelectedGridCell(nullptr);
    dragging = false;
    // Walks a copy of the list, so a change to connectedBlocks made during these calls cannot
    // invalidate the loop.
    for (const Engine::Ref<PZGameBlock>& ref : std::vector<Engine::Ref<PZGameBlock>>(connectedBlocks)) {
        if (PZGameBlock* block = ref.Get()) {
            block->CancelDrag(resetSprings);
            // A block that still has a cell is unselected through that cell; one without a cell is
            // unselected directly.
            if (PZGameGridCell* cell = block->gridCell.Get()) {
                cell->Unselect(0);
            } else {
                block->Unselect(0);
            }
        }
    }
    lastTouchedGridCell = nullptr;
    lastTouchID = INVALID_TOUCH_ID;
    connectedBlocks.clear();
    draggedBlock = nullptr;
    draggedGridCell = nullptr;
    if (PZGameBoard* b = Board()) {
        b->EndDrag(false);
    }
}

void PZGame::OnGridCellDrag(PZGameGridCell* cell, int touchID) {
    const IBattleGame* game = Game();
    if (!cell || ShouldIgnoreGridCellInput(cell) || (game && !game->OKToAcceptInputForMoveSimple())) {
        return;
    }
    lastTouchedGridCell = cell;
    lastTouchID = touchID;
    // The touch is noted even when no drag can start. Once dragging is set, further moves of the
    // finger end here.
    if (puzzleState != PuzzleState::Play || dragging) {
        return;
    }
    // Normally the press has already made this the dragged cell and only the flag is left to set.
    // If the press did not take hold, for instance because the board was not in Play, the hold
    // begins here. A different cell is ignored while a block is held.
    if (cell != draggedGridCell.Get()) {
        if (draggedBlock) {
            return;
        }
        if (!cell->CanBeSwapped(-1)) {
            cell->Shake();
            return;
        }
        BeginDrag(cell, touchID);
    }
    dragging = true;
}

void PZGame::OnGridCellDragOver(PZGameGridCell* dragged, PZGameGridCell* target, int touchID) {
    const IBattleGame* game = Game();
    if (dragged && target && dragged != target && ShouldIgnoreGridCellInput(dragged)) {
        // A swap other than the tutorial's forced one: told once per pair, and nothing moves.
        const PZGameBoard* b = board.Get();
        // ShouldIgnoreGridCellInput is also true while gems flip, so the forced move is checked
        // separately before the refusal is logged.
        if (b && b->IsForcingMove() && (lastRefusedGridCell1.Get() != dragged || lastRefusedGridCell2.Get() != target)) {
            lastRefusedGridCell1 = dragged;
            lastRefusedGridCell2 = target;
            Engine::Journey::Log("classic tutorial refused " + std::to_string(dragged->gridColumn) + "," +
                                 std::to_string(dragged->gridRow) + " " + std::to_string(target->gridColumn) + "," +
                                 std::to_string(target->gridRow));
        }
        return;
    }
    if (!dragged || ShouldIgnoreGridCellInput(dragged) || (game && !game->OKToAcceptInputForMoveSimple())) {
        return;
    }
    // Read before it is overwritten: the old value tells a finger that has just entered the target
    // from one resting on it, so an unswappable target shakes once per entry rather than on every
    // call.
    const PZGameGridCell* previous = lastTouchedGridCell.Get();
    lastTouchedGridCell = target;
    lastTouchID = touchID;
    if (puzzleState != PuzzleState::Play || !target || dragged != draggedGridCell.Get()) {
        return;
    }
    if (!dragged->CanBeSwapped(-1)) {
        dragged->Shake();
        return;
    }
    if (target->block && !target->CanBeSwapped(-1)) {
        if (target != previous) {
            target->Shake();
        }
        return;
    }
    if (TutorialHooks::IsFullScreenColliderActive()) {
        return;
    }
    // Over an empty cell the held look is dropped, but the drag itself stays alive and can go on
    // to another cell.
    if (!target->block) {
        SetSelectedGridCell(nullptr);
        return;
    }
    const int dc = std::abs(dragged->gridColumn - target->gridColumn);
    const int dr = std::abs(dragged->gridRow - target->gridRow);
    // Only direct neighbours can be swapped. A diagonal step, such as (2,3) to (3,4), gives 1 + 1
    // = 2 and cancels the whole drag, as does a finger that skips a cell. Zero means the finger is
    // still over its own cell.
    if (dc + dr >= 2) {
        CancelDrag(true);
        return;
    }
    if (dc + dr == 0) {
        return;
    }
    PZGameBoard* b = Board();
    if (!b) {
        return;
    }
    // A trial on the board's data: swap, look for matches, then swap back with the same arguments.
    // The second swap must run whatever the result, since the real move below starts from the
    // untouched board.
    b->SwapBlocks(dragged->gridColumn, dragged->gridRow, target->gridColumn, target->gridRow);
    const bool match = b->AreThereAnyMatches(nullptr, true);
    b->SwapBlocks(dragged->gridColumn, dragged->gridRow, target->gridColumn, target->gridRow);
    // The hold ends before the real swap starts. This clears draggedGridCell, so later drag-overs
    // from the same gesture fail the check above and cannot swap again; the local pointers still
    // name the two cells.
    CancelDrag(true);
    if (match) {
        const bool forcing = b->IsForcingMove();
        // A forced pair may be swapped in either direction. A matching swap of one forced cell
        // with some other neighbour stops here, with the trial already undone.
        if (forcing && !((dragged == b->forcedPlayGridCell1.Get() && target == b->forcedPlayGridCell2.Get()) ||
                         (dragged == b->forcedPlayGridCell2.Get() && target == b->forcedPlayGridCell1.Get()))) {
            return;
        }
        SwapBlocks(dragged, target, PuzzleState::SwapBlocks);
        // The lesson moves on with the swap itself, not once the board has settled.
        if (forcing) {
            b->CancelForcedMove();
            // The move is told before its state gives way; the board steps' own tick stays once a
            // frame, so their frame counts are not run down twice.
            TutorialHooks::TellForcedMove();
            TutorialHooks::AdvanceTutorialState();
        }
        TutorialHooks::SetHandVisible(false);
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackBattleAction("make match");
        }
    } else {
        // A swap without a match is still played, but in the InvalidMove_SwapBlocks state, one of
        // those IsPuzzleStateInvalidMove reports.
        SwapBlocks(dragged, target, PuzzleState::InvalidMove_SwapBlocks);
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackBattleAction("attempt invalid match");
        }
    }
}

void PZGame::OnGridCellDragEnd(PZGameGridCell* cell, int) {
    const IBattleGame* game = Game();
    if (!cell || ShouldIgnoreGridCellInput(cell) || (game && !game->OKToAcceptInputForMoveSimple())) {
        return;
    }
    if (lastTouchedGridCell.Get() == cell) {
        lastTouchedGridCell = nullptr;
        lastTouchID = INVALID_TOUCH_ID;
    }
    // After a swap, CancelDrag has already cleared draggedGridCell, so the finger lifting
    // afterwards does not cancel a second time.
    if (puzzleState == PuzzleState::Play && cell == draggedGridCell.Get()) {
        CancelDrag(false);
    }
}

void PZGame::UpdateDraggedCellPosition(PZGameGridCell* cell, Engine::Vector2, Engine::Vector2 pos) {
    PZGameCamera* camera = gameCamera.Get();
    PZGameBoard* b = Board();
    if (!dragging || !cell || !camera || !camera->theCamera() || !b) {
        return;
    }
    const float depth = cell->block ? cell->block->origPos.z : cell->transform()->position().z;
    Engine::Vector3 world = camera->theCamera()->ScreenToWorldPoint({pos.x, pos.y, depth});
    // The cell follows the finger in x and y only and keeps its own z.
    cell->transform()->SetPosition({world.x, world.y, cell->transform()->position().z});
    // The edges are read from corner cells, but a dragged corner has moved with the finger and no
    // longer marks its edge. Its neighbour along the same edge stands in: with (0,0) dragged, the
    // left edge comes from (0,1) and the top edge from (1,0).
    const auto reference = [&](int c, int r, int c2, int r2) {
        PZGameGridCell* ref = b->GetGridCell(c, r);
        return ref == cell ? b->GetGridCell(c2, r2) : ref;
    };
    const PZGameGridCell* left = reference(0, 0, 0, 1);
    const PZGameGridCell* right = reference(b->gridWidth - 1, 0, b->gridWidth - 1, 1);
    const PZGameGridCell* top = reference(0, 0, 1, 0);
    const PZGameGridCell* bottom = reference(0, b->gridHeight - 1, 1, b->gridHeight - 1);
    if (!left || !right || !top || !bottom) {
        return;
    }
    const float hw = b->GridCellWidth() / 2;
    const float hh = b->GridCellHeight() / 2;
    // The limit lies half a cell beyond the centres of the outer cells. With a cell width of 2 and
    // a left column centred at -6, the drag is cancelled once x drops below -7.
    if (world.x < left->transform()->position().x - hw || world.x > right->transform()->position().x + hw ||
        world.y < bottom->transform()->position().y - hh || world.y > top->transform()->position().y + hh) {
        CancelDrag(false);
    }
}

// The found flag says that the point could be measured against the grid, not that a cell was hit.
// True with a null result means the point is off the cells; false sends ProcessCellDragOver to its
// raycast.
PZGameGridCell* PZGame::GridCellUnderPoint(PZGameGridCell* dragged, Engine::Vector2 pos, bool& found) const {
    found = false;
    PZGameCamera* camera = gameCamera.Get();
    const PZGameBoard* b = board.Get();
    if (!dragged || !camera || !camera->theCamera() || !b) {
        return nullptr;
    }
    const float w = b->GridCellWidth();
    const float h = b->GridCellHeight();
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    found = true;
    const float depth = dragged->block ? dragged->block->origPos.z : dragged->transform()->position().z;
    const Engine::Vector3 world = camera->theCamera()->ScreenToWorldPoint({pos.x, pos.y, depth});
    for (int row = 0; row < b->gridHeight; ++row) {
        for (int col = 0; col < b->gridWidth; ++col) {
            PZGameGridCell* cell = b->GetGridCell(col, row);
            if (!cell) {
                continue;
            }
            // The slot's place is worked out from its column and row rather than from the cell's
            // transform, so a cell being dragged is still found at its home slot and not under the
            // finger.
            const Engine::Vector3 home = cell->positionOrigin + Engine::Vector3{b->GetBlockX(col), b->GetBlockY(row), 0};
            // Borders are inclusive, so neighbours share them and the first in scan order wins.
            // With a width of 2 and homes at 0 and 2, a point at 1 fits both, and the lower column
            // is returned.
            if (std::abs(world.x - home.x) <= w / 2 && std::abs(world.y - home.y) <= h / 2) {
                return cell;
            }
        }
    }
    return nullptr;
}

void PZGame::ProcessCellDragOver() {
    // A cell queued while moves were refused takes precedence over the one being dragged.
    PZGameGridCell* dragged = queuedTouchedGridCell ? queuedTouchedGridCell.Get() : draggedGridCell.Get();
    Engine::Vector2 point{0, 0};
    const int id = queuedTouchID;
    const int touches = Engine::Input::touchCount();
    // Negative ids other than INVALID_TOUCH_ID stand for the mouse, so the pointer position is
    // used instead of a touch.
    if (id < 0 && id != INVALID_TOUCH_ID) {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        point = {mouse.x, mouse.y};
    } else if (id >= 0 && id < touches) {
        // Only a real touch index is read: the "no touch" id is negative.
        const Engine::Touch touch = Engine::Input::GetTouch(id);
        if (touch.phase == Engine::TouchPhase::Began || touch.phase == Engine::TouchPhase::Moved ||
            touch.phase == Engine::TouchPhase::Stationary) {
            point = touch.position;
        }
    } else if (PZGameGridCell* cell = draggedGridCell.Get()) {
        if (PZGameCamera* camera = gameCamera.Get(); camera && camera->theCamera()) {
            const Engine::Vector3 screen = camera->theCamera()->WorldToScreenPoint(cell->transform()->position());
            point = {screen.x, screen.y};
        }
        dragged = cell;
    }
    if (!dragged) {
        return;
    }
    bool measured = false;
    PZGameGridCell* target = GridCellUnderPoint(dragged, point, measured);
    Engine::EventSystem* events = Engine::EventSystem::current();
    // The raycast is used only when the grid could not be measured. The dragged cell may itself be
    // among the hits, so the first other cell is preferred and the dragged one is taken only if no
    // other was hit.
    if (!measured && gameCamera && events) {
        Engine::PointerEventData data(events);
        data.position = point;
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(data, hits);
        bool draggedHit = false;
        for (const Engine::RaycastResult& hit : hits) {
            PZGameGridCell* cell = FindInParents<PZGameGridCell>(hit.gameObject.Get());
            if (cell && cell != dragged) {
                target = cell;
                break;
            }
            draggedHit = draggedHit || cell == dragged;
        }
        if (!target && draggedHit) {
            target = dragged;
        }
    }
    // A target equal to the dragged cell is passed on too; its distance is zero, so no swap
    // follows. No target at all is treated as a plain drag, which may start the hold.
    if (target) {
        OnGridCellDragOver(dragged, target, queuedTouchID);
    } else {
        OnGridCellDrag(dragged, queuedTouchID);
    }
}

void PZGame::FixedUpdate() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // The first call has no earlier stamp and yields 0 instead of the whole time since startup.
    // The subtraction is done in double and narrowed afterwards, so small steps stay exact even
    // when the clock has grown large.
    fixedGuiDelta = hasFixedStamp ? float(now - lastFixedStamp) : 0.0f;
    lastFixedStamp = now;
    hasFixedStamp = true;
}

// Resuming sets the scale to 1 rather than restoring whatever it was before the pause.
void PZGame::PauseGame(bool paused) { Engine::Time::SetTimeScale(paused ? 0.0f : 1.0f); }

void PZGame::OnApplicationFocus(bool hasFocus) {
    Engine::Debug::LogWarning(hasFocus ? "BACK BUTTON : GAIN FOCUS" : "BACK BUTTON : LOST FOCUS");
    const IBattleGame* game = Game();
    // Focus changes leave the time scale alone during the first-time tutorial, while a loading
    // screen exists, or when no game is there to allow a pause.
    if (!TutorialHooks::IsFTUEComplete() || LoadingScreenController::HasInstance() || !game || !game->OKToPause()) {
        return;
    }
    // Losing focus freezes time. Regaining it restores the scale first and then opens the pause
    // menu, so whatever the menu does to time comes after this line.
    Engine::Time::SetTimeScale(hasFocus ? 1.0f : 0.0f);
    if (hasFocus && BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->ShowPauseMenu();
    }
}

bool PZGame::IsPuzzleStateInvalidMove() const {
    return puzzleState == PuzzleState::InvalidMove_SwapBlocks || puzzleState == PuzzleState::InvalidMove_Swapped ||
           puzzleState == PuzzleState::InvalidMove_UndoSwap;
}

void PZGame::StopPuzzleGameplay() {
    if (puzzleState == PuzzleState::Ready) {
        return;
    }
    // Only Play can go back to Ready. In any other state, such as halfway through a swap, the
    // state is kept and an error is logged; already being Ready is silently accepted.
    if (puzzleState == PuzzleState::Play) {
        SetPuzzleState(PuzzleState::Ready, false);
        return;
    }
    Engine::Debug::LogError("cannot go back to ready state, since current state is: " + Engine::EnumToString(puzzleState));
}

void PZGame::OnBeginTurn() {
    // A negative index resets the totals of all five teammates, so no damage or healing carries
    // over into the new turn.
    ResetCalculations(-1);
    if (PZGameBoard* b = Board()) {
        b->OnBeginTurn();
    }
}

void PZGame::UpdateUserActiveTurnColor(bool active) {
    if (PZGameBoard* b = Board()) {
        b->UpdateUserActiveTurnColor(active);
    }
}

CalculatedNumberComposite* PZGame::GetTotalGemDamage(int teammateInd) const {
    // Slots run from 0 to 4. Any other index, or a slot not yet filled, gives null, so callers
    // must check. The slot keeps ownership of the returned object; the healing getter follows the
    // same rules.
    return teammateInd >= 0 && teammateInd < 5 ? totalGemDamage[std::size_t(teammateInd)].get() : nullptr;
}

CalculatedNumberComposite* PZGame::GetTotalGemHealing(int teammateInd) const {
    return teammateInd >= 0 && teammateInd < 5 ? totalGemHealing[std::size_t(teammateInd)].get() : nullptr;
}

void PZGame::ResetCalculations(int teammateInd) {
    for (int i = 0; i < 5; ++i) {
        // A negative index selects every slot, 0 to 4 selects just that one, and 5 or more resets
        // nothing.
        if (teammateInd < 0 || teammateInd == i) {
            if (totalGemDamage[std::size_t(i)]) {
                totalGemDamage[std::size_t(i)]->Reset();
            }
            if (totalGemHealing[std::size_t(i)]) {
                totalGemHealing[std::size_t(i)]->Reset();
            }
        }
    }
}

std::vector<std::shared_ptr<GemMatch>> PZGame::FindMatches() {
    PZGameBoard* b = Board();
    // Compares enum values as numbers, so states declared before Play give an empty list. The
    // order of PuzzleState therefore matters here, and moving an entry across Play changes the
    // result.
    if (!b || int(puzzleState) < int(PuzzleState::Play)) {
        return {};
    }
    return b->FindMatches();
}

IPZGameEventHandler* PZGame::EventHandler() const {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    // Gives null when there is no registry, no battle game, or a game that does not implement the
    // handler interface; a dynamic_cast of a null pointer is itself null.
    return registry ? dynamic_cast<IPZGameEventHandler*>(registry->BattleGame()) : nullptr;
}
