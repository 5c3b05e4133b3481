// The driver's input: the cells' presses, drags and taps become swaps, taken groups and cell
// selections, under the host's gates and the board's forced move.
#include <algorithm>

#include "battle/model/IBattleGame.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/AbilityHelp.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "server/bus/KQMultiplayer.h"

namespace GXProto {

namespace {
// Turns pointer events on cells into moves. A press starts a drag, dragging onto a neighbour tries
// a swap, and a tap takes the match around the cell or, in selection mode, hands the cell to a
// waiting callback. Swaps and taken matches end in a puzzle state change, and most handlers act
// only in the Play state. The dragged cell, connected blocks and last touch are shared by the
// handlers and reset together by CancelDrag. A press that comes while the host refuses moves is
// stored, and ReplayQueuedPress feeds it back through the same handlers.
bool Contains(const std::vector<PZGameGridCell*>& list, const PZGameGridCell* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Where the pointer of that id is now, when it is still down.
bool PointerPosition(int touchID, Engine::Vector2& at) {
    // Negative ids are mouse buttons. The mouse has a position whether or not a button is down, so
    // this branch succeeds in either case.
    if (touchID < 0) {
        const Engine::Vector3 m = Engine::Input::mousePosition();
        at = {m.x, m.y};
        return true;
    }
    for (const Engine::Touch& t : Engine::Input::touches()) {
        if (t.fingerId == touchID && (t.phase == Engine::TouchPhase::Began || t.phase == Engine::TouchPhase::Moved ||
                                      t.phase == Engine::TouchPhase::Stationary)) {
            at = t.position;
            return true;
        }
    }
    return false;
}

bool PointerStillDown(int touchID) {
    if (touchID < 0) {
        // Maps the id to a button number: -1 becomes 0, -2 becomes 1 and -3 becomes 2.
        return Engine::Input::GetMouseButton(-(touchID + 1));
    }
    Engine::Vector2 at;
    return PointerPosition(touchID, at);
}

// Gives an empty list when there is no current event system, so callers see a pointer over
// nothing.
std::vector<Engine::RaycastResult> HitsAt(Engine::Vector2 at) {
    std::vector<Engine::RaycastResult> hits;
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        Engine::PointerEventData data(events);
        data.position = at;
        events->RaycastAll(data, hits);
    }
    return hits;
}

// Climbs from the hit object through its parents, so a hit on a child counts as a hit on the root.
// The root itself counts too, and a null hit does not.
bool Inside(const Engine::GameObject* hit, const Engine::GameObject* root) {
    for (const Engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == root) {
            return true;
        }
    }
    return false;
}
} // namespace

bool PZGame::ShouldIgnoreGridCellInput(const PZGameGridCell* cell, DestroyType destroyType) const {
    // During a forced move only the first forced cell gets through, plus the second one unless the
    // board limits the player to the first.
    if (board && board->forcedPlayGridCell1) {
        if (cell != board->forcedPlayGridCell1.Get() &&
            (board->onlyAllowTappingOnFirstGridCell || cell != board->forcedPlayGridCell2.Get())) {
            return true;
        }
    }
    // A cell without a block is not ignored here; the handlers deal with empty cells themselves.
    if (!cell || !cell->block) {
        return false;
    }
    return !cell->AllowDestroyBlock(cell->block.Get(), destroyType, cell->block->gemType);
}

void PZGame::OnGridCellPress(PZGameGridCell* cell, bool pressed, int touchID) {
    // Selection mode skips this gate, so a cell whose block could not be destroyed by a colour
    // match can still be picked.
    if ((inputMode == InputMode::SwapBlocks || inputMode == InputMode::None) &&
        ShouldIgnoreGridCellInput(cell, DestroyType::ColorMatch)) {
        return;
    }
    if (!BattleGame()->OKToAcceptInputForMove()) {
        // The first press is kept and later ones do not replace it. Only the release of that same
        // pointer drops it, so lifting a second finger leaves it waiting.
        if (pressed && !queuedTouchedGridCell) {
            queuedTouchedGridCell = cell;
            // The block is remembered beside the cell so that the replay can tell whether another
            // block has moved in meanwhile.
            queuedTouchedBlock = cell ? cell->block : Engine::Ref<PZGameBlock>();
            queuedTouchID = touchID;
        } else if (!pressed && touchID == queuedTouchID) {
            queuedTouchedGridCell = nullptr;
            queuedTouchID = INVALID_TOUCH_ID;
        }
        return;
    }
    // The host accepts moves again, but the stored press ended with this release and must not be
    // replayed.
    if (!pressed && touchID == queuedTouchID) {
        queuedTouchedGridCell = nullptr;
        queuedTouchID = INVALID_TOUCH_ID;
    }
    // Pressing only previews the selection and releasing clears it. The choice itself is made in
    // OnGridCellClick.
    if (inputMode == InputMode::SelectGridCell) {
        if (pressed) {
            std::vector<PZGameGridCell*> list = GetSelectedGCs(cell);
            if (selectGridCellUpdateSelectionCallback) {
                selectGridCellUpdateSelectionCallback(cell, list);
            }
            SetSelectedGridCell(cell, &list);
        } else {
            SetSelectedGridCell(nullptr, nullptr);
        }
        return;
    }
    if (inputMode != InputMode::SwapBlocks) {
        return;
    }
    if (pressed) {
        lastTouchedGridCell = cell;
        lastTouchID = touchID;
        // A new drag does not start while another block is held, so a second finger cannot take
        // over the first one's drag.
        if (puzzleState == PuzzleState::Play && !draggedBlock && cell && cell->CanBeSwapped(-1)) {
            BeginDrag(cell, touchID);
            // The press only prepares the drag; OnGridCellDrag sets the flag once the pointer
            // really moves.
            dragging = false;
        }
        return;
    }
    if (lastTouchedGridCell.Get() == cell) {
        lastTouchedGridCell = nullptr;
        lastTouchID = INVALID_TOUCH_ID;
    }
    // A release counts as a tap only where the pointer is on the cell but not on its block: a
    // release on the block is left to the cell's own click.
    bool tap = false;
    Engine::Vector2 at;
    if (cell && gameCamera && PointerPosition(touchID, at)) {
        bool inBlock = false, inCell = false;
        for (const Engine::RaycastResult& hit : HitsAt(at)) {
            const Engine::GameObject* object = hit.gameObject.Get();
            if (!inBlock && cell->block && Inside(object, cell->block->gameObject())) {
                inBlock = true;
            }
            if (!inCell && Inside(object, cell->gameObject())) {
                inCell = true;
            }
            // Nothing further can change the answer once both have been found.
            if (inBlock && inCell) {
                break;
            }
        }
        tap = !inBlock && inCell;
    }
    if (puzzleState == PuzzleState::Play) {
        // The drag is cleared before the click, so the click handler does not run with this block
        // still held as dragged.
        CancelDrag(false);
        if (tap) {
            OnGridCellClick(cell, touchID);
        }
    }
}

void PZGame::BeginDrag(PZGameGridCell* cell, int) {
    if (!cell) {
        return;
    }
    draggedBlock = cell->block;
    draggedGridCell = cell;
    // The group starts afresh with the dragged block alone. While a block is in this list,
    // AddToGemMatch and DestroyBlockDirectional leave it out.
    connectedBlocks.clear();
    if (cell->block) {
        connectedBlocks.push_back(cell->block);
    }
    cell->Select(1);
    const std::vector<PZGameGridCell*> list = GetSelectedGCs(cell);
    SetSelectedGridCell(cell, &list);
}

void PZGame::CancelDrag(bool resetSprings) {
    SetSelectedGridCell(nullptr, nullptr);
    dragging = false;
    // The blocks are released while the list still names them; clearing it first would leave them
    // selected. A block without a cell is unselected directly.
    for (const auto& b : connectedBlocks) {
        if (!b) {
            continue;
        }
        b->CancelDrag(resetSprings);
        if (b->gridCell) {
            b->gridCell->Unselect(0);
        } else {
            b->Unselect(0);
        }
    }
    lastTouchedGridCell = nullptr;
    lastTouchID = INVALID_TOUCH_ID;
    connectedBlocks.clear();
    draggedBlock = nullptr;
    draggedGridCell = nullptr;
    if (board) {
        board->EndDrag(false);
    }
}

// Replaces the highlight as a whole. A null list leaves it empty, and calling with two nulls
// removes the selection.
void PZGame::SetSelectedGridCell(PZGameGridCell* cell, const std::vector<PZGameGridCell*>* list) {
    highlightedGCs.clear();
    selectedGridCell = cell;
    if (list) {
        for (PZGameGridCell* c : *list) {
            highlightedGCs.push_back(c);
        }
    }
}

// Builds a list without duplicates, with the cell itself first. If A lies in the possible matches
// A B C and A D E, the result is A, B, C, D, E. A missing board leaves just the cell.
std::vector<PZGameGridCell*> PZGame::GetSelectedGCs(PZGameGridCell* cell) {
    std::vector<PZGameGridCell*> out;
    // While the power help panel is up, its picks are the selection.
    if (AbilityHelp::HasInstance() && AbilityHelp::Instance()->IsShown()) {
        for (PZGameGridCell* picked : AbilityHelp::Instance()->SelectedGridCells()) {
            if (picked && !Contains(out, picked)) {
                out.push_back(picked);
            }
        }
        return out;
    }
    if (cell) {
        out.push_back(cell);
    }
    if (!board) {
        return out;
    }
    for (const auto& possible : board->GetPossibleMatchList()) {
        for (const auto& match : possible) {
            if (!match || !match->Contains(cell)) {
                continue;
            }
            for (const auto& c : match->matches) {
                if (c && !Contains(out, c.Get())) {
                    out.push_back(c.Get());
                }
            }
        }
    }
    return out;
}

// Covers two starts: the press has already begun the drag and only the flag is missing, or no drag
// exists and one begins here. Once the flag is set, further calls update just the last touch.
void PZGame::OnGridCellDrag(PZGameGridCell* cell, int touchID) {
    if (gameMode != GameMode::Swap2ToMatch3 || ShouldIgnoreGridCellInput(cell, DestroyType::ColorMatch)) {
        return;
    }
    lastTouchedGridCell = cell;
    lastTouchID = touchID;
    if (puzzleState != PuzzleState::Play || dragging) {
        return;
    }
    if (cell && cell == draggedGridCell.Get()) {
        dragging = true;
    } else if (!draggedGridCell && !draggedBlock && cell) {
        if (!cell->CanBeSwapped(-1)) {
            cell->ShowInvalidClick();
            return;
        }
        BeginDrag(cell, touchID);
        dragging = true;
    }
}

void PZGame::OnGridCellDragOver(PZGameGridCell* dragged, PZGameGridCell* target, int touchID) {
    if (gameMode != GameMode::Swap2ToMatch3 || ShouldIgnoreGridCellInput(dragged, DestroyType::ColorMatch)) {
        return;
    }
    // Kept before it is overwritten, so that resting on the same unswappable target does not
    // repeat its invalid-click feedback on every call.
    const PZGameGridCell* previous = lastTouchedGridCell.Get();
    lastTouchedGridCell = target;
    lastTouchID = touchID;
    // Only the cell whose drag is in progress may swap; an event from another pointer stops here.
    if (puzzleState != PuzzleState::Play || !dragged || !target || dragged != draggedGridCell.Get()) {
        return;
    }
    if (!dragged->CanBeSwapped(-1)) {
        dragged->ShowInvalidClick();
    }
    if (!target->CanBeSwapped(-1) && previous != target) {
        target->ShowInvalidClick();
    }
    if (!target->block) {
        SetSelectedGridCell(nullptr, nullptr);
    }
    const int dc = std::abs(dragged->gridColumn - target->gridColumn), dr = std::abs(dragged->gridRow - target->gridRow);
    // Only direct neighbours swap. From column 2, row 3, the cell at column 3, row 3 passes with
    // distances 1 and 0, while column 3, row 4 is a diagonal with 1 and 1 and is refused.
    if (!((dc == 1 && dr == 0) || (dc == 0 && dr == 1)) || !board) {
        return;
    }
    // The trial: the two blocks exchanged in the data, the board asked for a line, then put back.
    Engine::Ref<PZGameBlock> a = dragged->block, b = target->block;
    // Both blocks were read into a and b beforehand, because this placement already changes what
    // the dragged cell holds. The two placements after the test must mirror these two, or the
    // board data would stay swapped before the real move begins.
    board->PlaceBlockInGridCell(b.Get(), dragged, true, false);
    board->PlaceBlockInGridCell(a.Get(), target, true, false);
    const bool matched = board->AreThereAnyMatches(nullptr, true);
    board->PlaceBlockInGridCell(a.Get(), dragged, true, false);
    board->PlaceBlockInGridCell(b.Get(), target, true, false);
    // This clears draggedGridCell, so later drag-over events of the same gesture fail the test
    // above and cannot start a second swap.
    CancelDrag(true);
    // A swap without a match is still played, under a state of its own, so the player sees it
    // before UndoSwap takes it back.
    SwapBlocks(dragged, target, matched ? PuzzleState::SwapBlocks : PuzzleState::InvalidMove_SwapBlocks);
    // Only a swap that makes a match ends the forced move; a failed try leaves it in force.
    if (matched && board->IsForcingMove()) {
        board->CancelForcedMove();
    }
}

void PZGame::OnGridCellDragEnd(PZGameGridCell* cell, int) {
    if (gameMode != GameMode::Swap2ToMatch3 || ShouldIgnoreGridCellInput(cell, DestroyType::ColorMatch)) {
        return;
    }
    if (lastTouchedGridCell.Get() == cell) {
        lastTouchedGridCell = nullptr;
        lastTouchID = INVALID_TOUCH_ID;
    }
    // Cancels only in the Play state, so the end of a gesture that has already started a swap does
    // not disturb it.
    if (puzzleState == PuzzleState::Play && cell) {
        CancelDrag(false);
    }
}

// Both cells need a block; otherwise nothing moves and the puzzle state stays as it was.
void PZGame::SwapBlocks(PZGameGridCell* cell1, PZGameGridCell* cell2, PuzzleState nextState) {
    if (!cell1 || !cell2 || !cell1->block || !cell2->block) {
        return;
    }
    // Both blocks are read before either moves, since moving the first may change what the second
    // cell holds.
    PZGameBlock* a = cell1->block.Get();
    PZGameBlock* b = cell2->block.Get();
    if (board) {
        board->OnSwapBlocks(cell1, cell2);
        board->MoveBlockTo(a, cell2, SWAP_GEM_SPEED);
        board->MoveBlockTo(b, cell1, SWAP_GEM_SPEED);
    }
    // Remembered so that UndoSwap can find the pair again.
    swappedGridCells = {cell1, cell2};
    SetPuzzleState(nextState);
}

void PZGame::UndoSwap() {
    // The same two cells are passed again. They now hold each other's blocks, so a second swap
    // brings both back.
    SwapBlocks(swappedGridCells[0].Get(), swappedGridCells[1].Get(), PuzzleState::InvalidMove_UndoSwap);
}

// Plays a move given as a match, using the pair of cells stored in it. A null match means there is
// no move to play and shuffles the board instead.
void PZGame::PlayMove(GemMatch* match) {
    if (match) {
        SwapBlocks(match->swappedGridCells[0].Get(), match->swappedGridCells[1].Get(), PuzzleState::SwapBlocks);
        return;
    }
    Shuffle(PuzzleState::None, -1, -1, -1, -1, gameMode == GameMode::Swap2ToMatch3, true, false, false,
            ShuffleType::Board, 1);
}

// Calls showGemHelpTooltip without testing it, so the caller must check that it is set, as
// OnGridCellClick does.
void PZGame::ShowGemHelp(const PZGameBlock& block) {
    GemHelp help;
    help.position = block.transform()->position();
    // With a particle canvas the block's world position is projected to the UI through the camera
    // that draws the block's layer; without one the world position is passed on.
    if (ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr) {
        help.position = ParticleCanvasControllerExtensions::GetProjectedUIPos(
            canvas, help.position, OrvCore::OrvUtils::FindCameraForLayer(block.gameObject()->layer), nullptr);
    }
    help.title = block.GetDisplayName();
    const IBattleGame* game = BattleGame();
    // Without a battle the description is the one for team 0.
    help.description = block.GetDescription(game ? game->CurrentTeam().Index() : 0, false);
    help.colour = SharedSpritesHolderGX::HasInstance()
                      ? SharedSpritesHolderGX::Instance()->GetGemColor(block.gemType)
                      : Engine::Color::white();
    help.modifierName = block.GetModDisplayName();
    if (const Engine::Image* image = block.gameObject()->GetComponent<Engine::Image>()) {
        help.sprite = image->sprite();
    }
    showGemHelpTooltip(help);
}

void PZGame::OnGridCellClick(PZGameGridCell* cell, int) {
    // In tap mode a running directional clear blocks taps. The -1 leaves ordinary block
    // destructions out, so the player can go on tapping while those finish.
    if (gameMode == GameMode::Tap1ToMatch2 && !IsDoneDestroyingBlocks(-1, 0)) {
        return;
    }
    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    // A colour-locked block is let through although it cannot be destroyed, so that the code below
    // can point out the obstacles that lock it.
    if (ShouldIgnoreGridCellInput(cell, DestroyType::ColorMatch) && inputMode != InputMode::SelectGridCell &&
        !IsColorLocked(block)) {
        if (cell) {
            cell->ShowInvalidClick();
        }
        if (block && showGemHelpTooltip) {
            ShowGemHelp(*block);
        }
        return;
    }
    // This applies to selection mode as well: a cell can be picked only in the Play state and with
    // no forced move pending.
    if ((board && board->IsForcingMove()) || puzzleState != PuzzleState::Play) {
        return;
    }
    IBattleGame* game = BattleGame();
    if (game->OKToAcceptInputForAbility() && gameMode == GameMode::Tap1ToMatch2 && inputMode == InputMode::SwapBlocks &&
        board && cell) {
        PZGameBoard::MatchList matches = board->FindMatches();
        // The tap takes nothing here; each obstacle holding this colour shows the invalid-click
        // feedback, to tell the player what has to go first.
        if (IsColorLocked(block)) {
            for (PZGameBlock* obstacle :
                 board->FindBlocks([](const PZGameBlock* b, const std::any& t) { return IsColorBlockerObstacle(b, t); },
                                   std::any(block->gemType))) {
                obstacle->ShowInvalidClick();
            }
            return;
        }
        std::shared_ptr<GemMatch> taken;
        // The first match that holds the cell is taken.
        for (const auto& m : matches) {
            if (m && m->Contains(cell)) {
                taken = m;
                break;
            }
        }
        GXGameBoard* levelBoard_ = dynamic_cast<GXGameBoard*>(board.Get());
        if (taken) {
            for (const auto& c : taken->matches) {
                // One falling block in the match drops the whole tap, without a sound, since the
                // match may still change as it lands.
                if (c && c->block && c->block->IsDropping()) {
                    return;
                }
            }
            // A power piece waits while a block it would hit is still falling; the tap still sounds.
            bool targetsFalling = false;
            if (levelBoard_ && GemTypeExtension::IsPowerGem(taken->GetGemType()) && cell->block) {
                const std::vector<PZGameGridCell*> targets = levelBoard_->GetPowerGemTargets(cell->block.Get(), taken.get());
                targetsFalling = AreAnyBlocksFalling(&targets);
            }
            if (matchSound) {
                OrvCore::OrvSoundPlayer::PlaySound(gameObject(), matchSound, true, false, false, 1.0f, 20, 1.0f);
            }
            if (targetsFalling) {
                return;
            }
            // Set before the match is reported and destroyed, so listeners get its size at the
            // moment of the tap.
            taken->origMatchCount = int(taken->matches.size());
            GXGameBoard* levelBoard = levelBoard_;
            if (levelBoard) {
                levelBoard->OnMatchMade(*taken);
            }
            board->OnMatchMade();
            // A tap has no second cell, so the tapped one fills both places. Code that asks which
            // cells made the match then gets an answer in tap mode too.
            swappedGridCells = {cell, cell};
            taken->SetSwappedGridCell(0, cell);
            taken->SetSwappedGridCell(1, cell);
            if (levelBoard) {
                levelBoard->OnDestroyMatch(taken, matches);
            } else if (IPZGameEventHandler* handler = EventHandler()) {
                handler->OnDestroyMatch(taken.get());
            }
            SetPuzzleState(PuzzleState::DestroyMatch);
            // The match has been reported and the state changed before destruction starts. The
            // drop follows through the callback handed over here, not in this method.
            board->DestroyGemMatch(0, 0, taken, [this] { WaitAndDropBlocks(); }, 0);
            matchedOrInvalidGridCell = cell;
        } else {
            // Sound, log and analytics happen once for repeated taps on the same cell; a tap on
            // another cell arms them again. The cell's own feedback below plays each time.
            if (matchedOrInvalidGridCell.Get() != cell) {
                if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                    analytics->TrackBattleAction("attempt invalid match");
                }
                Engine::Journey::Log("board level nomatch " + std::to_string(cell->gridColumn) + " " +
                                     std::to_string(cell->gridRow));
                if (noMatchSound) {
                    OrvCore::OrvSoundPlayer::PlayOneShot(noMatchSound, false, 0.0f);
                }
                matchedOrInvalidGridCell = cell;
            }
            cell->ShowInvalidClick();
        }
    }
    if (inputMode == InputMode::SelectGridCell && cell && game->OKToAcceptInputForMove()) {
        selectGridCellUpdateCallback = nullptr;
        selectGridCellUpdateSelectionCallback = nullptr;
        if (selectGridCellCallback) {
            // The callback is moved out and the member cleared before the call. The callback may
            // start a new selection, and clearing afterwards would wipe out what it had just set.
            CellCallback callback = std::move(selectGridCellCallback);
            selectGridCellCallback = nullptr;
            callback(cell);
        }
    }
}

void PZGame::SelectGridCell(CellCallback callback, std::function<void()> updateCallback,
                            SelectionCallback updateSelectionCallback) {
    // Once the match is over no selection starts, and the callback passed in is not called.
    if (BattleGame()->isMatchOver()) {
        return;
    }
    inputMode = InputMode::SelectGridCell;
    selectGridCellCallback = std::move(callback);
    selectGridCellUpdateCallback = std::move(updateCallback);
    selectGridCellUpdateSelectionCallback = std::move(updateSelectionCallback);
}

// Returns input to swapping. A null cell tells the callback that the selection was cancelled, so
// callbacks given to SelectGridCell have to accept null.
void PZGame::CancelSelectGridCell(bool callCallback) {
    selectGridCellUpdateCallback = nullptr;
    selectGridCellUpdateSelectionCallback = nullptr;
    inputMode = InputMode::SwapBlocks;
    CellCallback callback = std::move(selectGridCellCallback);
    // Cleared explicitly because a std::function that was moved from may still hold something.
    selectGridCellCallback = nullptr;
    if (callCallback && callback) {
        callback(nullptr);
    }
}

bool PZGame::UseConsumableCallback(int messageType) {
    const OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    const OrvCore::KQMessageResponse* reply =
        bus ? bus->GetMessageResponse(OrvCore::MessageTypeText(OrvCore::KQMPMessageType(messageType))) : nullptr;
    // Only a reply with a negative error code counts as a failure and cancels the selection. No
    // bus or no reply is treated as success, and the return value is true in both cases.
    if (reply && reply->errorCode < 0) {
        CancelSelectGridCell(true);
        return true;
    }
    if (consumableCallback) {
        consumableCallback(currentClickedGridCell.Get());
    }
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->UpdateBoosts();
    }
    // Dropped without a call: the consumable has been used, so the selection is neither answered
    // nor cancelled.
    selectGridCellCallback = nullptr;
    return true;
}

bool PZGame::IsColorLocked(GemType gemType) const {
    if (!board) {
        return false;
    }
    return board->FindBlock([gemType](const PZGameBlock* b, const std::any&) {
        // Colours are compared as bit masks, so one obstacle can lock several. A lock of 6 covers
        // type 4, as 6 & 4 is 4, but not type 1, as 6 & 1 is 0. Finding one such obstacle is
        // enough.
        return b->IsObstacleBlock() && (int(b->GetDamageLockedColor()) & int(gemType)) != 0;
    }, {}) != nullptr;
}

bool PZGame::IsColorLocked(const PZGameBlock* block) const { return block && IsColorLocked(block->gemType); }

bool PZGame::IsColorBlockerObstacle(const PZGameBlock* block, const std::any& type) {
    // The colour arrives inside a std::any, as the board's block search passes it. If it holds
    // another type, the cast gives null and the block does not match.
    const GemType* t = std::any_cast<GemType>(&type);
    return block && t && block->IsObstacleBlock() &&
           PZGameBlock::DoGemTypesMatch(block->GetDamageLockedColor(), *t, PZGameBlock::BlockColorMatchType::MatchAny);
}

// The same test as IsColorBlockerObstacle, but against the colour whose abilities the obstacle
// locks.
bool PZGame::IsAbilityLockGem(const PZGameBlock* block, const std::any& type) {
    const GemType* t = std::any_cast<GemType>(&type);
    return block && t && block->IsObstacleBlock() &&
           PZGameBlock::DoGemTypesMatch(block->GetAbilityLockedColor(), *t, PZGameBlock::BlockColorMatchType::MatchAny);
}

bool PZGame::AreGridCellsConnected(const PZGameGridCell* cell1, const PZGameGridCell* cell2) const {
    if (!cell1 || !cell2 || cell1 == cell2 || !cell1->block || !cell2->block ||
        !PZGameBlock::DoBlockColorsMatch(cell1->block->gemType, cell2->block->gemType,
                                         PZGameBlock::BlockColorMatchType::MatchAny)) {
        return false;
    }
    const int dc = std::abs(cell1->gridColumn - cell2->gridColumn), dr = std::abs(cell1->gridRow - cell2->gridRow);
    // The distances must add up to 1, which leaves the four direct neighbours; a diagonal gives 2.
    // A cell is not connected to itself.
    return dc + dr == 1;
}

void PZGame::ReplayQueuedPress() {
    PZGameGridCell* cell = queuedTouchedGridCell.Get();
    const int id = queuedTouchID;
    // The press is replayed only if the cell still holds the block the player touched. If another
    // block has dropped in meanwhile, the press is discarded.
    if (cell && cell->block.Get() == queuedTouchedBlock.Get()) {
        if (Engine::EventSystem* events = Engine::EventSystem::current()) {
            events->SetSelectedGameObject(cell->gameObject());
        }
        // The press goes first because it sets up the drag that the calls below continue.
        OnGridCellPress(cell, true, id);
        Engine::Vector2 at;
        // If the pointer is still down, its movement during the wait is caught up with: over a
        // cell it counts as a drag onto that cell, elsewhere as a drag that has just begun.
        if (PointerStillDown(id) && gameCamera && PointerPosition(id, at)) {
            PZGameGridCell* target = nullptr;
            for (const Engine::RaycastResult& hit : HitsAt(at)) {
                Engine::GameObject* object = hit.gameObject.Get();
                if (!object) {
                    continue;
                }
                // Hits are tried in the order of the raycast. A hit can lead to a cell through its
                // own parents or through a block that knows its cell, and the first that does so
                // wins.
                if (PZGameGridCell* c = object->GetComponentInParent<PZGameGridCell>()) {
                    target = c;
                    break;
                }
                if (PZGameBlock* b = object->GetComponentInParent<PZGameBlock>(); b && b->gridCell) {
                    target = b->gridCell.Get();
                    break;
                }
            }
            if (target) {
                OnGridCellDragOver(cell, target, id);
            } else {
                OnGridCellDrag(cell, id);
            }
        }
    }
    // Cleared whether or not the press was replayed, so that it cannot be played a second time.
    queuedTouchedGridCell = nullptr;
    queuedTouchedBlock = nullptr;
    queuedTouchID = INVALID_TOUCH_ID;
}

} // namespace GXProto
