#include "classic/board/driver/PZGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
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
#include "ui/input/InputLock.h"
#include "engine/ui/EventSystem.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/util/Log.h"
#include "engine/util/Wildcard.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"

PZGame::PZGame() = default;
PZGame::~PZGame() = default;

void PZGame::Awake() {
    OrvCore::Singleton<PZGame>::Awake();
    if (BattleSceneRegistry::HasInstance()) {
        BattleSceneRegistry::Instance()->Register(static_cast<IPuzzleGame*>(this));
    }
    for (std::size_t i = 0; i < totalGemDamage.size(); ++i) {
        totalGemDamage[i] = std::make_unique<CalculatedNumberComposite>("AllGemsTotal");
        totalGemHealing[i] = std::make_unique<CalculatedNumberComposite>("AllGemsTotal");
    }
    GUIScale();
    if (PZGameCamera* camera = PZGameCamera::Instance()) {
        gameCamera = camera;
        camera->SetEnabled(false);
    }
    board = PZGameBoard::Instance();
    inputMode = InputMode::SwapBlocks;
}

PZGameBoard* PZGame::Board() {
    if (!board) {
        board = PZGameBoard::Instance();
    }
    return board.Get();
}

void PZGame::Reset() {
    turnEnded = false;
    turnCount = 0;
    needToDropBlocks = false;
    if (PZGameBoard* b = Board()) {
        b->Reset();
    }
    reshuffling = false;
    cascadeCount = 0;
    rainbowGemCount = 0;
    nextStateAfterShuffle = PuzzleState::None;
}

void PZGame::Update() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    guiDelta = hasFrameStamp ? float(now - lastFrameStamp) : 0.0f;
    lastFrameStamp = now;
    hasFrameStamp = true;
    if (Engine::Time::timeScale() <= 0) {
        return;
    }
    const IBattleGame* game = Game();
    PZGameBoard* b = Board();
    const bool replay = (!game || game->OKToAcceptInputForMoveSimple()) && puzzleState == PuzzleState::Play &&
                        inputMode == InputMode::SwapBlocks && queuedTouchedGridCell && queuedTouchID != INVALID_TOUCH_ID &&
                        b && !b->IsForcingMove() && !InputLock::IsLocked() && !TutorialController::GetActiveState();
    if (replay) {
        PZGameGridCell* cell = queuedTouchedGridCell.Get();
        if (cell->block && cell->block.Get() == queuedTouchedBlock.Get()) {
            if (Engine::EventSystem* events = Engine::EventSystem::current()) {
                events->SetSelectedGameObject(cell->gameObject());
            }
            OnGridCellPress(cell, true, queuedTouchID);
            ProcessCellDragOver();
        }
        queuedTouchedGridCell = nullptr;
    } else if (dragging) {
        ProcessCellDragOver();
    }
    UpdatePuzzleState();
}

const IBattleGame* PZGame::Game() const {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// ---- input -----------------------------------------------------------------------------------------

bool PZGame::ShouldIgnoreGridCellInput(const PZGameGridCell* gc) const {
    const PZGameBoard* b = board.Get();
    if (b && b->forcedPlayGridCell1 && gc != b->forcedPlayGridCell1.Get() &&
        (b->onlyAllowTappingOnFirstGridCell || gc != b->forcedPlayGridCell2.Get())) {
        return true;
    }
    return false;
}

bool PZGame::IsBlockSelected(const PZGameBlock* block) const {
    for (const Engine::Ref<PZGameBlock>& b : connectedBlocks) {
        if (b.Get() == block) {
            return true;
        }
    }
    return false;
}

bool PZGame::AreGridCellsConnected(const PZGameGridCell* cell1, const PZGameGridCell* cell2) {
    if (!cell1 || !cell2 || cell1 == cell2 || !cell1->block || !cell2->block ||
        !PZGameBlock::DoBlockColorsMatch(cell1->block->gemType, cell2->block->gemType,
                                         PZGameBlock::BlockColorMatchType::MatchAny)) {
        return false;
    }
    const int dc = std::abs(cell1->gridColumn - cell2->gridColumn);
    const int dr = std::abs(cell1->gridRow - cell2->gridRow);
    return dc + dr == 1;
}

void PZGame::OnGridCellPress(PZGameGridCell* cell, bool pressed, int touchID) {
    if (!cell || ShouldIgnoreGridCellInput(cell)) {
        return;
    }
    const IBattleGame* game = Game();
    if (game && !game->OKToAcceptInputForMove()) {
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
    if (inputMode != InputMode::SwapBlocks) {
        return;
    }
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
        CancelDrag(false);
    } else if (!draggedBlock && cell->CanBeSwapped(-1)) {
        BeginDrag(cell, touchID);
        dragging = false;
    }
}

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
    const bool human =
        PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side) : side == 0;
    if (!human) {
        return;
    }
    if (PZGameGridCell* previous = selectedGridCell.Get()) {
        previous->SetHeld(false);
    }
    selectedGridCell = cell;
    if (cell) {
        cell->SetHeld(true);
    }
}

void PZGame::CancelDrag(bool resetSprings) {
    if (PZGameGridCell* cell = draggedGridCell.Get()) {
        cell->ResetPosition();
        cell->CancelDrag();
    }
    SetSelectedGridCell(nullptr);
    dragging = false;
    for (const Engine::Ref<PZGameBlock>& ref : std::vector<Engine::Ref<PZGameBlock>>(connectedBlocks)) {
        if (PZGameBlock* block = ref.Get()) {
            block->CancelDrag(resetSprings);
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
    if (puzzleState != PuzzleState::Play || dragging) {
        return;
    }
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
    if (!dragged || ShouldIgnoreGridCellInput(dragged) || (game && !game->OKToAcceptInputForMoveSimple())) {
        return;
    }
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
    if (!target->block) {
        SetSelectedGridCell(nullptr);
        return;
    }
    const int dc = std::abs(dragged->gridColumn - target->gridColumn);
    const int dr = std::abs(dragged->gridRow - target->gridRow);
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
    b->SwapBlocks(dragged->gridColumn, dragged->gridRow, target->gridColumn, target->gridRow);
    const bool match = b->AreThereAnyMatches(nullptr, true);
    b->SwapBlocks(dragged->gridColumn, dragged->gridRow, target->gridColumn, target->gridRow);
    CancelDrag(true);
    if (match) {
        const bool forcing = b->IsForcingMove();
        if (forcing && !((dragged == b->forcedPlayGridCell1.Get() && target == b->forcedPlayGridCell2.Get()) ||
                         (dragged == b->forcedPlayGridCell2.Get() && target == b->forcedPlayGridCell1.Get()))) {
            return;
        }
        SwapBlocks(dragged, target, PuzzleState::SwapBlocks);
        if (forcing) {
            b->CancelForcedMove();
        }
    } else {
        SwapBlocks(dragged, target, PuzzleState::InvalidMove_SwapBlocks);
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
    cell->transform()->SetPosition({world.x, world.y, cell->transform()->position().z});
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
    if (world.x < left->transform()->position().x - hw || world.x > right->transform()->position().x + hw ||
        world.y < bottom->transform()->position().y - hh || world.y > top->transform()->position().y + hh) {
        CancelDrag(false);
    }
}

void PZGame::ProcessCellDragOver() {
    PZGameGridCell* dragged = queuedTouchedGridCell ? queuedTouchedGridCell.Get() : draggedGridCell.Get();
    Engine::Vector2 point{0, 0};
    const int id = queuedTouchID;
    const int touches = Engine::Input::touchCount();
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
    PZGameGridCell* target = nullptr;
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (gameCamera && events) {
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
    if (target) {
        OnGridCellDragOver(dragged, target, queuedTouchID);
    } else {
        OnGridCellDrag(dragged, queuedTouchID);
    }
}

void PZGame::FixedUpdate() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    fixedGuiDelta = hasFixedStamp ? float(now - lastFixedStamp) : 0.0f;
    lastFixedStamp = now;
    hasFixedStamp = true;
}

void PZGame::PauseGame(bool paused) { Engine::Time::SetTimeScale(paused ? 0.0f : 1.0f); }

bool PZGame::IsPuzzleStateInvalidMove() const {
    return puzzleState == PuzzleState::InvalidMove_SwapBlocks || puzzleState == PuzzleState::InvalidMove_Swapped ||
           puzzleState == PuzzleState::InvalidMove_UndoSwap;
}

void PZGame::StopPuzzleGameplay() {
    if (puzzleState == PuzzleState::Ready) {
        return;
    }
    if (puzzleState == PuzzleState::Play) {
        SetPuzzleState(PuzzleState::Ready, false);
        return;
    }
    Engine::Debug::LogError("cannot go back to ready state, since current state is: " + Engine::EnumToString(puzzleState));
}

void PZGame::OnBeginTurn() {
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
    return teammateInd >= 0 && teammateInd < 5 ? totalGemDamage[std::size_t(teammateInd)].get() : nullptr;
}

CalculatedNumberComposite* PZGame::GetTotalGemHealing(int teammateInd) const {
    return teammateInd >= 0 && teammateInd < 5 ? totalGemHealing[std::size_t(teammateInd)].get() : nullptr;
}

void PZGame::ResetCalculations(int teammateInd) {
    for (int i = 0; i < 5; ++i) {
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
    if (!b || int(puzzleState) < int(PuzzleState::Play)) {
        return {};
    }
    return b->FindMatches();
}

IPZGameEventHandler* PZGame::EventHandler() const {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? dynamic_cast<IPZGameEventHandler*>(registry->BattleGame()) : nullptr;
}

// ---- the state machine -----------------------------------------------------------------------------

void PZGame::SetPuzzleState(PuzzleState s, bool allowShuffle) {
    if (s == puzzleState) {
        return;
    }
    puzzleState = s;
    allowShuffle_ = allowShuffle;
    switch (s) {
    case PuzzleState::StartGame: SetPuzzleState(PuzzleState::FillBoard, true); break;
    case PuzzleState::Play:
        turnEnded = false;
        cascadeCount = 0;
        rainbowGemCount = 0;
        if (allowShuffle && CheckForShuffle()) {
            break;
        }
        if (lastTouchedGridCell && lastTouchID != INVALID_TOUCH_ID) {
            lastTouchedGridCell = nullptr;
        }
        break;
    case PuzzleState::InvalidMove_Swapped:
        ShowNoMatchPopup();
        UndoSwap();
        break;
    case PuzzleState::NextTurn:
        if (needToDropBlocks) {
            DropBlocks(false, false, false, false);
        } else {
            NextTurn();
        }
        break;
    default: break;
    }
}

void PZGame::UpdatePuzzleState() {
    PZGameBoard* b = Board();
    switch (puzzleState) {
    case PuzzleState::Init:
        Reset();
        SetPuzzleState(PuzzleState::SetupBoard, false);
        break;
    case PuzzleState::SetupBoard: {
        if (IPZGameEventHandler* handler = EventHandler()) {
            handler->OnSetupBoard();
        }
        if (b) {
            b->Setup();
        }
        if (PZGameCamera* camera = gameCamera.Get()) {
            camera->SetEnabled(true);
            camera->Setup();
        }
        TutorialModuleController::CheckTrigger("battle");
        // FillBoard has no entry action.
        puzzleState = PuzzleState::FillBoard;
        break;
    }
    case PuzzleState::FillBoard:
        if (!b) {
            SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
            break;
        }
        if (IPZGameEventHandler* handler = EventHandler()) {
            handler->UpdateDropRate(true);
        }
        SetPuzzleState(PuzzleState::FillingBoard, false);
        b->FillBoard(turnCount == 0, true, [this] { FillBoardDoneCallback(); });
        break;
    case PuzzleState::SwapBlocks:
        if (!b || b->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
        }
        break;
    case PuzzleState::InvalidMove_SwapBlocks:
        if (!b || b->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::InvalidMove_Swapped, false);
        }
        break;
    case PuzzleState::InvalidMove_UndoSwap:
        if (!b || b->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::Play, true);
        }
        break;
    case PuzzleState::DestroyExistingMatches: DestroyExistingMatches(false, false, false); break;
    case PuzzleState::DestroyBlocks:
        if (IsDoneDestroyingBlocks()) {
            DropBlocks(false, false, false, false);
        }
        break;
    case PuzzleState::WaitForBlocksToDrop:
        if (!b || !b->IsDoneDroppingBlocks()) {
            break;
        }
        if (needToDropBlocks) {
            b->DropBlocks(false, false, false, false);
            if (!b->IsDoneDroppingBlocks()) {
                break;
            }
        }
        if (b->NeedsToBeFilled()) {
            b->FillBoard(false, false, nullptr);
            break;
        }
        if (b->AreThereAnyMatches(nullptr, true)) {
            ++cascadeCount;
            SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
            break;
        }
        if (reshuffling) {
            reshuffling = false;
            break;
        }
        SetPuzzleState(PuzzleState::FindPotentialMatches, false);
        StartRoutine(b->AreThereAnyPotentialMatchesCoroutine(false, false, true, [this] { FindPotentialMatchesCallback(); },
                                                             std::nullopt, false, false, 3, nullptr, nullptr));
        break;
    case PuzzleState::ReloadLevel:
        if (!b || b->IsDoneDroppingBlocks()) {
            if (b) {
                b->FillBoard(false, false, nullptr);
            }
            SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
        }
        break;
    default: break;
    }
}

void PZGame::FillBoardDoneCallback() {
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->UpdateDropRate(false);
    }
}

void PZGame::FindPotentialMatchesCallback() {
    if (nextStateAfterShuffle != PuzzleState::None) {
        const PuzzleState next = nextStateAfterShuffle;
        nextStateAfterShuffle = PuzzleState::None;
        SetPuzzleState(next, true);
        return;
    }
    EndTurn();
}

void PZGame::EndTurn() {
    if (!needToDropBlocks) {
        DoEndTurn(PuzzleState::NextTurn);
    } else {
        NextTurn();
        needToDropBlocks = false;
    }
}

void PZGame::DoEndTurn(PuzzleState nextState) {
    if (!turnEnded) {
        if (IPZGameEventHandler* handler = EventHandler()) {
            handler->OnFinishGemCascade(cascadeCount);
        }
        turnEnded = true;
        cascadeCount = 0;
        rainbowGemCount = 0;
        SetPuzzleState(PuzzleState::EndTurn, false);
        if (PZGameBoard* b = Board()) {
            b->OnEndTurn(true);
        }
        if (puzzleState != PuzzleState::EndTurn) {
            return;
        }
    }
    SetPuzzleState(nextState, false);
}

void PZGame::NextTurn() {
    ++turnCount;
    DoEndTurn(PuzzleState::Ready);
}

// ---- destruction -----------------------------------------------------------------------------------

void PZGame::DestroyExistingMatches(bool silent, bool runAsCoroutine, bool spawnAboveBoard) {
    StartRoutine(DestroyExistingMatchesCoroutine(silent, runAsCoroutine, spawnAboveBoard));
}

Engine::Routine PZGame::DestroyExistingMatchesCoroutine(bool silent, bool runAsCoroutine, bool spawnAboveBoard) {
    destroyingExistingMatches = true;
    // Cleared on every way out, also when the routine is stopped.
    struct Clear {
        ~Clear() { destroyingExistingMatches = false; }
    } clear;
    PZGameBoard* b = Board();
    const std::vector<std::shared_ptr<GemMatch>> matches = b ? b->FindMatches() : std::vector<std::shared_ptr<GemMatch>>{};
    if (matches.empty()) {
        DropBlocks(silent, false, runAsCoroutine, spawnAboveBoard);
        while (runAsCoroutine && Board() && !Board()->IsDoneDroppingBlocks()) {
            co_await Engine::NextFrame{};
        }
        co_return;
    }
    if (!silent && (destroyBlockCount != 0 || directionalGemCount != 0)) {
        // Routines of an earlier effect still run: their counts are kept, not reset.
        Engine::Debug::LogWarning("a wave of matches starts while " + std::to_string(destroyBlockCount) +
                                  " destructions are under way");
    }
    std::vector<const PZGameGridCell*> processed;
    for (const std::shared_ptr<GemMatch>& match : matches) {
        match->origMatchCount = int(match->matches.size());
        auto group = std::make_shared<CalculatedDamageAndHealingGroups>(
            Engine::EnumToString(CalculatedNumberType::GemMatch));
        if (!silent) {
            OnDestroyMatch(match, matches, group);
        }
        TutorialModuleController::CheckTrigger("battle");
        for (std::size_t k = 1; k <= match->matches.size(); ++k) {
            const PZGameGridCell* cell = match->matches[k - 1].Get();
            const GemType type = match->GetGemType(int(k - 1));
            if (!cell) {
                continue;
            }
            const bool seen = std::find(processed.begin(), processed.end(), cell) != processed.end();
            if (type != GemType::Rainbow && seen) {
                continue;
            }
            if (!seen) {
                processed.push_back(cell);
            }
            DestroyBlockArgs args;
            args.block = cell->block.Get();
            args.match = match.get();
            args.damageGroup = group;
            args.destroyType = PZGameBlock::DestroyType::ColorMatch;
            args.silent = silent;
            args.matchIndex = int(k - 1);
            args.delay1 = float(k) * DESTROY_BLOCK_DELAY_INCREMENT;
            args.delay2 = DESTROY_BLOCK_DELAY;
            args.canMatchMultipleColors = type == GemType::Rainbow;
            DestroyBlock(args);
        }
    }
    if (silent) {
        DropBlocks(true, false, runAsCoroutine, spawnAboveBoard);
        while (runAsCoroutine && Board() && !Board()->IsDoneDroppingBlocks()) {
            co_await Engine::NextFrame{};
        }
        co_return;
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->OnFinishDestroyBlocksEvent();
    }
    SetPuzzleState(PuzzleState::DestroyBlocks, false);
}

void PZGame::OnDestroyMatch(const std::shared_ptr<GemMatch>& info, const std::vector<std::shared_ptr<GemMatch>>& allMatches,
                            const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    info->cascadeLevel = cascadeCount;
    for (int i = 0; i < 2; ++i) {
        if (!info->swappedGridCells[std::size_t(i)]) {
            info->SetSwappedGridCell(i, swappedGridCells[std::size_t(i)].Get());
        }
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->OnDestroyMatch(info.get());
    }
    if (info->origMatchCount == 4) {
        OnDestroyMatch_ClearRowOrColumn(info, damageGroup);
    } else if (info->origMatchCount >= 5) {
        OnDestroyMatch_SpawnRainbowGem(info, allMatches);
    }
}

void PZGame::OnDestroyMatch_ClearRowOrColumn(const std::shared_ptr<GemMatch>& info,
                                             const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    PZGameGridCell* first = nullptr;
    PZGameGridCell* previous = nullptr;
    PZGameGridCell* last = nullptr;
    GemType colour = GemType::None;
    enum { Open, Vertical, Horizontal } direction = Open;
    for (const Engine::Ref<PZGameGridCell>& ref : info->matches) {
        PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        if (!first) {
            first = previous = last = cell;
            continue;
        }
        if (cell == previous) {
            continue;
        }
        if (colour == GemType::None && cell->block && cell->block->gemType != GemType::Rainbow) {
            colour = cell->block->gemType;
        }
        if (direction == Open) {
            if (cell->gridColumn == previous->gridColumn) {
                direction = Vertical;
            } else if (cell->gridRow == previous->gridRow) {
                direction = Horizontal;
            }
        } else if ((direction == Vertical && cell->gridColumn != previous->gridColumn) ||
                   (direction == Horizontal && cell->gridRow != previous->gridRow)) {
            return;
        }
        previous = last = cell;
    }
    // The row-clear sound and line effect are presentation the headless board leaves out.
    if (direction == Open || !first || !last || !first->block || !last->block) {
        return;
    }
    const bool horizontal = direction == Horizontal;
    const bool firstIsLow = horizontal ? first->gridColumn <= last->gridColumn : first->gridRow <= last->gridRow;
    PZGameGridCell* low = firstIsLow ? first : last;
    PZGameGridCell* high = firstIsLow ? last : first;
    const float d = DESTROY_BLOCK_DELAY_INCREMENT;
    const int n = info->origMatchCount;
    ClearGems(PZGameBlock::DestroyType::Match4, low->block.Get(), horizontal ? -1 : 0, horizontal ? 0 : -1, false, info, d,
              damageGroup);
    ClearGems(PZGameBlock::DestroyType::Match4, high->block.Get(), horizontal ? 1 : 0, horizontal ? 0 : 1, false, info,
              float(n + 1) * d, damageGroup);
    (void)colour;
}

void PZGame::ClearGems(PZGameBlock::DestroyType destroyType, PZGameBlock* gem, int xdir, int ydir, bool silent,
                       const std::shared_ptr<GemMatch>& match, float delay,
                       const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    if (gem) {
        StartRoutine(ClearGemsCoroutine(destroyType, gem, xdir, ydir, silent, match, delay, damageGroup));
    }
}

Engine::Routine PZGame::ClearGemsCoroutine(PZGameBlock::DestroyType destroyType, Engine::Ref<PZGameBlock> gem, int xdir,
                                           int ydir, bool silent, std::shared_ptr<GemMatch> match, float delay,
                                           std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup) {
    PZGameBoard* b = Board();
    if (!gem || !gem->gridCell || !b) {
        co_return;
    }
    ++directionalGemCount;
    const int c = gem->gridCell->gridColumn;
    const int r = gem->gridCell->gridRow;
    int count = 0;
    if (c >= 0 && r >= 0) {
        if (xdir > 0) {
            count = b->gridWidth - c;
        } else if (xdir < 0) {
            count = c;
        } else if (ydir > 0) {
            count = b->topRow + b->gridHeight - b->hiddenRowCount - r;
        } else if (ydir < 0) {
            count = r - b->topRow;
        }
    }
    count = std::max(count, 0);
    co_await Engine::WaitForSeconds{delay};
    for (int j = 0; j < count; ++j) {
        AddToGemMatch(c + xdir * (j + 1), r + ydir * (j + 1), match.get());
    }
    for (int i = 0; i < count; ++i) {
        const bool destroyed =
            DestroyBlockDirectional(destroyType, c + xdir * (i + 1), r + ydir * (i + 1), silent, match, damageGroup, 0, 0);
        if (destroyed && i < count - 1) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    --directionalGemCount;
}

void PZGame::AddToGemMatch(int col, int row, GemMatch* match) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    if (!cell || !cell->block || cell->block->isBeingDestroyed || !match || match->Contains(cell)) {
        return;
    }
    match->Add(cell);
}

bool PZGame::DestroyBlockDirectional(PZGameBlock::DestroyType destroyType, int col, int row, bool silent,
                                     const std::shared_ptr<GemMatch>& match,
                                     const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup, float delay1,
                                     float delay2) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    if (!block || block->isBeingDestroyed) {
        return false;
    }
    if (match && !match->Contains(cell)) {
        match->Add(cell);
    }
    DestroyBlockArgs args;
    args.block = block;
    args.match = match.get();
    args.damageGroup = damageGroup;
    args.destroyType = destroyType;
    args.silent = silent;
    args.matchIndex = match ? match->GetMatchIndex(block) : -1;
    args.delay1 = delay1;
    args.delay2 = delay2;
    DestroyBlock(args);
    return true;
}

void PZGame::ProcessGemModifierOnDestroyedGem(PZGameBlock* gem, bool silent, const std::shared_ptr<GemMatch>& match,
                                              const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    if (!gem) {
        return;
    }
    switch (gem->GetGemModifier()) {
    case GemModifier::Directional_Horizontal:
    case GemModifier::Directional_Vertical:
    case GemModifier::Directional_Cross:
    case GemModifier::Directional_X:
    case GemModifier::Blast:
    case GemModifier::WildBlast:
        StartRoutine(TriggerDirectionalGemCoroutine(gem, silent, match, damageGroup), "TriggerDirectionalGemCoroutine");
        break;
    default: break;
    }
}

Engine::Routine PZGame::TriggerDirectionalGemCoroutine(Engine::Ref<PZGameBlock> gem, bool silent,
                                                       std::shared_ptr<GemMatch> match,
                                                       std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup) {
    PZGameBoard* b = Board();
    if (!gem || !gem->gridCell || gem->directionalGemTriggered || !b) {
        co_return;
    }
    gem->directionalGemTriggered = true;
    ++directionalGemCount;
    const int c = gem->gridCell->gridColumn;
    const int r = gem->gridCell->gridRow;
    const int v = r - b->topRow;
    int left = 0, right = 0, above = 0, below = 0, diagonal = 0;
    PZGameBlock::DestroyType type = PZGameBlock::DestroyType::Directional;
    const int visible = b->gridHeight - b->hiddenRowCount;
    switch (gem->GetGemModifier()) {
    case GemModifier::Directional_Horizontal: left = c + 1, right = b->gridWidth - c; break;
    case GemModifier::Directional_Vertical: above = v + 1, below = b->gridHeight - v - b->hiddenRowCount; break;
    case GemModifier::Directional_Cross:
        left = c + 1, right = b->gridWidth - c, above = v + 1, below = b->gridHeight - v - b->hiddenRowCount;
        break;
    case GemModifier::Directional_X: diagonal = std::max({v + 1, visible + 1, c + 1, b->gridWidth + 1}); break;
    case GemModifier::Blast: left = right = above = below = diagonal = 2, type = PZGameBlock::DestroyType::Blast; break;
    case GemModifier::WildBlast: left = right = above = below = diagonal = 2, type = PZGameBlock::DestroyType::Match5; break;
    default: break;
    }
    if (c < 0 || r < 0) {
        left = right = above = below = diagonal = 0;
    }
    const int steps = std::max({left, right, above, below, diagonal});
    const auto cellsAt = [&](int i) {
        std::vector<std::pair<int, int>> cells;
        if (i == 0) {
            cells.emplace_back(c, r);
            return cells;
        }
        if (i < left) cells.emplace_back(c - i, r);
        if (i < right) cells.emplace_back(c + i, r);
        if (i < above) cells.emplace_back(c, r - i);
        if (i < below) cells.emplace_back(c, r + i);
        if (i < diagonal) {
            cells.emplace_back(c - i, r - i);
            cells.emplace_back(c + i, r - i);
            cells.emplace_back(c - i, r + i);
            cells.emplace_back(c + i, r + i);
        }
        return cells;
    };
    for (int i = 0; i < steps; ++i) {
        for (const auto& [x, y] : cellsAt(i)) {
            AddToGemMatch(x, y, match.get());
        }
    }
    for (int i = 0; i < steps; ++i) {
        bool any = false;
        for (const auto& [x, y] : cellsAt(i)) {
            any = DestroyBlockDirectional(type, x, y, silent, match, damageGroup, 0, 0) || any;
        }
        if (any) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    --directionalGemCount;
}

void PZGame::OnDestroyMatch_SpawnRainbowGem(const std::shared_ptr<GemMatch>& info,
                                            const std::vector<std::shared_ptr<GemMatch>>& allMatches) {
    PZGameGridCell* candidate = nullptr;
    if (cascadeCount == 0 && rainbowGemCount == 0) {
        PZGameGridCell* first = swappedGridCells[0].Get();
        const PZGameBlock* block = first ? first->block.Get() : nullptr;
        const bool pending = block && block->respawnGemType != GemType::None;
        const bool strayRainbow = block && block->gemType == GemType::Rainbow &&
                                  !PZGameBoard::MatchListContainsGridCell(allMatches, first);
        if (first && !pending && !strayRainbow) {
            candidate = first;
        }
    }
    if (!candidate) {
        std::vector<PZGameGridCell*> cells;
        for (const Engine::Ref<PZGameGridCell>& ref : info->matches) {
            cells.push_back(ref.Get());
        }
        candidate = ChooseRandomGridCellForRainbowGem(cells);
    }
    if (!candidate) {
        return;
    }
    PZGameBlock* block = candidate->block.Get();
    if (!block || (!block->isBeingDestroyed && !PZGameBoard::MatchListContainsGridCell(allMatches, candidate))) {
        SpawnRainbowGem(candidate->gridColumn, candidate->gridRow);
        return;
    }
    block->respawnGemType = GemType::Rainbow;
    ++rainbowGemCount;
}

PZGameGridCell* PZGame::ChooseRandomGridCellForRainbowGem(std::vector<PZGameGridCell*> matches) {
    while (!matches.empty()) {
        const std::size_t index = std::size_t(PZGameBoard::RuleStream().Next(0, int(matches.size())));
        PZGameGridCell* cell = matches[index];
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        const bool free = !block || (block->gemType != GemType::Rainbow && block->respawnGemType == GemType::None);
        if (cell && free && cell != swappedGridCells[0].Get() && cell != swappedGridCells[1].Get()) {
            return cell;
        }
        matches.erase(matches.begin() + std::ptrdiff_t(index));
    }
    return nullptr;
}

namespace {
std::any ToAny(const AbilityValue& value) {
    return std::visit([](const auto& v) { return std::any(v); }, value);
}

// The modifier a new Rainbow gem carries, WildBlast unless the parameter table names another.
void GiveWildModifier(PZGameBlock* block) {
    const GemModifier modifier =
        MiscParams::WildMatchGemModifier() == GemModifier::None ? GemModifier::WildBlast : MiscParams::WildMatchGemModifier();
    block->SetGemModifier(modifier, ToAny(MiscParams::WildMatchGemModifierParam1()),
                          ToAny(MiscParams::WildMatchGemModifierParam2()), nullptr, -1, true, false);
}
} // namespace

void PZGame::SpawnRainbowGem(int col, int row) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    if (!cell) {
        return;
    }
    if (PZGameBlock* block = cell->block.Get()) {
        block->DestroyBlock(nullptr, -1, nullptr, PZGameBlock::DestroyType::None, true);
    }
    if (!cell->block) {
        const Engine::Vector3 origin = b->transform()->position();
        if (PZGameBlock* rainbow = b->SpawnBlock(col, row, origin.x + b->GetBlockX(col), origin.y + b->GetBlockY(row),
                                                 std::nullopt, GemType::Rainbow, false)) {
            GiveWildModifier(rainbow);
        }
        SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
        ++rainbowGemCount;
    }
}

void PZGame::DestroyBlock(const DestroyBlockArgs& args) {
    // The routine keeps its own copy of the record, as the wave that made it may end first.
    std::shared_ptr<GemMatch> kept = args.match ? std::make_shared<GemMatch>(*args.match) : nullptr;
    StartRoutine(DestroyBlockCoroutine(args, args.block, std::move(kept)), "DestroyBlockCoroutine");
}

Engine::Routine PZGame::DestroyBlockCoroutine(DestroyBlockArgs args, Engine::Ref<PZGameBlock> block,
                                              std::shared_ptr<GemMatch> match) {
    int matchIndex = args.matchIndex;
    if (PZGameBlock* b = block.Get()) {
        b->isBeingDestroyed = true;
        b->DoUpdateSpriteColor();
        if (matchIndex < 0 && match) {
            matchIndex = int(match->matches.size()) - 1;
        }
    }
    ++destroyBlockCount;
    if (!args.silent) {
        co_await Engine::WaitForSeconds{args.delay1};
    }
    Engine::Ref<PZGameGridCell> cell;
    GemType respawn = GemType::None;
    if (PZGameBlock* b = block.Get(); b || args.canMatchMultipleColors) {
        if (b) {
            ProcessGemModifierOnDestroyedGem(b, args.silent, match, args.damageGroup);
        }
        const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
        const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
        const std::vector<PlayerState*> team = game ? game->GetTeamPlayers(game->CurrentTeam().Index())
                                                    : std::vector<PlayerState*>{};
        const std::string name = Engine::EnumToString(CalculatedNumberType::GemGroup) + "_" +
                                 Engine::EnumToString(args.destroyType);
        for (int i = 0; i < int(team.size()) && i < 5 && match; ++i) {
            PlayerState* fighter = team[std::size_t(i)];
            if (!fighter || fighter->Eliminated()) {
                continue;
            }
            auto damage = std::make_shared<CalculatedNumberComposite>(name);
            PZGameBlock::CalculateDamage(fighter, *match, matchIndex, nullptr, damage.get());
            auto healing = std::make_shared<CalculatedNumberComposite>(name);
            PZGameBlock::CalculateHealing(fighter, *match, matchIndex, nullptr, healing.get());
            if (args.damageGroup) {
                totalGemDamage[std::size_t(i)]->Apply(args.damageGroup->damage.Apply(i, damage));
                totalGemHealing[std::size_t(i)]->Apply(args.damageGroup->healing.Apply(i, healing));
            } else {
                totalGemDamage[std::size_t(i)]->Apply(damage);
                totalGemHealing[std::size_t(i)]->Apply(healing);
            }
        }
        if (b) {
            cell = b->gridCell;
            respawn = b->respawnGemType;
            b->respawnGemType = GemType::None;
            b->DestroyBlock(match.get(), matchIndex, args.callback, args.destroyType, args.silent);
        }
    }
    if (!args.silent) {
        co_await Engine::WaitForSeconds{args.delay2};
    }
    if (PZGameBoard* b = Board(); b && respawn != GemType::None && cell && !cell->block) {
        const Engine::Vector3 origin = b->transform()->position();
        if (PZGameBlock* spawned = b->SpawnBlock(cell->gridColumn, cell->gridRow, origin.x + b->GetBlockX(cell->gridColumn),
                                                 origin.y + b->GetBlockY(cell->gridRow), std::nullopt, respawn, false)) {
            if (respawn == GemType::Rainbow) {
                GiveWildModifier(spawned);
            }
        }
    }
    --destroyBlockCount;
}

// ---- moves -----------------------------------------------------------------------------------------

void PZGame::SwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2, PuzzleState nextState) {
    PZGameBoard* b = Board();
    if (!b || !gc1 || !gc2 || !gc1->block || !gc2->block) {
        return;
    }
    b->OnSwapBlocks(gc1, gc2);
    if (nextState != PuzzleState::InvalidMove_UndoSwap && onMoveSwap) {
        onMoveSwap(gc1, gc2, nextState == PuzzleState::SwapBlocks);
    }
    swappedGridCells = {Engine::Ref<PZGameGridCell>(gc1), Engine::Ref<PZGameGridCell>(gc2)};
    PZGameBlock* first = gc1->block.Get();
    PZGameBlock* second = gc2->block.Get();
    b->MoveBlockTo(first, gc2, SWAP_GEM_SPEED);
    b->MoveBlockTo(second, gc1, SWAP_GEM_SPEED);
    SetPuzzleState(nextState, false);
}

void PZGame::UndoSwap() {
    SwapBlocks(swappedGridCells[0].Get(), swappedGridCells[1].Get(), PuzzleState::InvalidMove_UndoSwap);
}

void PZGame::PlayMove(std::shared_ptr<GemMatch> gemMatch) {
    if (gemMatch) {
        StartRoutine(SwapBlocksWithAISelectedTween(std::move(gemMatch)));
        return;
    }
    // No move: the board is shuffled and the turn ends.
    Shuffle(PuzzleState::None, -1, -1, -1, -1, true, true);
}

// ---- shuffles and feedback -------------------------------------------------------------------------

bool PZGame::CheckForShuffle() {
    PZGameBoard* b = Board();
    if (!b) {
        return false;
    }
    // "All tutorials complete" is answered by the first-run tutorial's end.
    const bool tutorial = TutorialController::HasInstance() && !TutorialController::IsFTUEComplete();
    if (b->AreThereAnyPotentialMatches(tutorial, true, 0, false, false, 3)) {
        return false;
    }
    Shuffle(puzzleState, -1, -1, -1, -1, true, true);
    return true;
}

void PZGame::StopDestroyRoutines() {
    StopRoutine("DestroyBlockCoroutine");
    StopRoutine("TriggerDirectionalGemCoroutine");
    destroyBlockCount = 0;
    directionalGemCount = 0;
}

void PZGame::Shuffle(PuzzleState nextState, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                     bool dontCreateMatches, bool ensurePotentialMatch) {
    StopDestroyRoutines();
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling, false);
    nextStateAfterShuffle = nextState;
    if (onShuffle) {
        onShuffle(false);
    }
    if (PZGameBoard* b = Board()) {
        b->Shuffle([this] { ShuffleDoneCallback(); }, areaStartColumn, areaStartRow, areaWidth, areaHeight,
                   dontCreateMatches, ensurePotentialMatch);
    }
}

void PZGame::Reshuffle() {
    StopDestroyRoutines();
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling, false);
    if (onShuffle) {
        onShuffle(true);
    }
    if (PZGameBoard* b = Board()) {
        b->Reshuffle(true, [this] { ShuffleDoneCallback(); });
    }
}

void PZGame::ShuffleDoneCallback() {
    reshuffling = false;
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
}

void PZGame::ShowNoMatchPopup() {
    PZGameBoard* b = Board();
    PZGameGridCell* first = swappedGridCells[0].Get();
    PZGameGridCell* second = swappedGridCells[1].Get();
    if (!noMatchPopup && noMatchPopupPrefab && b) {
        noMatchPopup = Engine::Instantiate(noMatchPopupPrefab.Get(), b->transform(), false);
    }
    if (Engine::GameObject* popup = noMatchPopup.Get(); popup && first && second) {
        const Engine::Vector3 a = first->transform()->position();
        const Engine::Vector3 c = second->transform()->position();
        Engine::Vector3 at = a + (c - a) * 0.5f;
        at.x = std::clamp(at.x, -110.0f, 110.0f);
        popup->transform()->SetPosition(at);
    }
    if (second) {
        second->Shake();
    }
}

Engine::Routine PZGame::SwapBlocksWithAISelectedTween(std::shared_ptr<GemMatch> gemMatch) {
    for (const Engine::Ref<PZGameGridCell>& cell : gemMatch->matches) {
        if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
            block->PlayAISelectedTween(true);
            co_await Engine::WaitForSeconds{0.2f};
        }
    }
    co_await Engine::WaitForSeconds{0.3f};
    for (const Engine::Ref<PZGameGridCell>& cell : gemMatch->matches) {
        if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
            block->PlayAISelectedTween(false);
        }
    }
    SwapBlocks(gemMatch->swappedGridCells[0].Get(), gemMatch->swappedGridCells[1].Get(), PuzzleState::SwapBlocks);
}

void PZGame::DropBlocks(bool silent, bool dontSwitchTurns, bool runAsCoroutine, bool spawnAboveBoard) {
    if (PZGameBoard* b = Board()) {
        b->DropBlocks(silent, runAsCoroutine, spawnAboveBoard, spawnAboveBoard);
    }
    if (!silent) {
        if (dontSwitchTurns) {
            reshuffling = true;
        }
        SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
    }
}

void PZGame::OnBlockDestroyed(PZGameBlock* block, PZGameBlock::DestroyType destroyType, bool silent) {
    if (PZGameBoard* b = Board()) {
        b->OnBlockDestroyed(block, destroyType, silent);
    }
}

GemType PZGame::GetRandomGemType(const std::vector<GemType>& gemTypesToExclude) {
    std::vector<GemType> exclusions;
    for (GemType t : gemTypesToExclude) {
        if (t != GemType::None) {
            exclusions.push_back(t);
        }
    }
    const GemData* row = PZGameBoard::ChooseRandomGemData(false, false, false, exclusions);
    return row ? row->BlockColor : GemType::None;
}

// ---- static helpers --------------------------------------------------------------------------------

float PZGame::GUIScale() {
    if (guiScale >= 0) {
        return guiScale;
    }
    const float h = float(Engine::Screen::height());
    if (h <= 480) {
        guiScale = h / 480.0f * 0.5f;
    } else if (h < 1800) {
        guiScale = h / 1024.0f;
    } else {
        guiScale = h / 1920.0f * 2.0f;
    }
    Engine::Debug::Log("screen dimensions: " + std::to_string(Engine::Screen::width()) + "x" +
                       std::to_string(Engine::Screen::height()) + " guiScale=" + std::to_string(guiScale));
    return guiScale;
}

bool PZGame::WildcardMatch(std::string_view text, std::string_view pattern) { return Engine::WildcardMatch(text, pattern); }

Engine::Bounds PZGame::GetRendererBoundsRecursive(Engine::Transform* root, bool includeInactive) {
    Engine::Bounds bounds(root ? root->position() : Engine::Vector3{0, 0, 0}, {0, 0, 0});
    if (!root) {
        return bounds;
    }
    bool first = true;
    for (const Engine::Renderer* renderer : root->gameObject()->GetComponentsInChildren<Engine::Renderer>(includeInactive)) {
        if (first) {
            bounds = renderer->bounds();
            first = false;
        } else {
            bounds.Encapsulate(renderer->bounds());
        }
    }
    return bounds;
}
