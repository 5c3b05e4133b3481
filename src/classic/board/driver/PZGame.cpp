#include "classic/board/driver/PZGame.h"

#include <algorithm>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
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
    UpdatePuzzleState();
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
    if (!silent) {
        destroyBlockCount = 0;
        directionalGemCount = 0;
    }
    std::vector<const PZGameGridCell*> processed;
    for (const std::shared_ptr<GemMatch>& match : matches) {
        match->origMatchCount = int(match->matches.size());
        if (!silent) {
            match->cascadeLevel = cascadeCount;
            for (int i = 0; i < 2; ++i) {
                if (!match->swappedGridCells[std::size_t(i)]) {
                    match->SetSwappedGridCell(i, swappedGridCells[std::size_t(i)].Get());
                }
            }
            if (IPZGameEventHandler* handler = EventHandler()) {
                handler->OnDestroyMatch(match.get());
            }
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
            DestroyBlock(cell->block.Get(), match.get(), nullptr, PZGameBlock::DestroyType::ColorMatch, silent,
                         int(k - 1), float(k) * DESTROY_BLOCK_DELAY_INCREMENT, DESTROY_BLOCK_DELAY,
                         type == GemType::Rainbow);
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

void PZGame::DestroyBlock(PZGameBlock* block, GemMatch* match, const PZGameBlock::BlockDestroyedCallback& callback,
                          PZGameBlock::DestroyType destroyType, bool silent, int matchIndex, float delay1, float delay2,
                          bool canMatchMultipleColors) {
    // The match is kept by the records that hold it; the routine keeps its own copy of the cells.
    std::shared_ptr<GemMatch> kept;
    if (match) {
        kept = std::make_shared<GemMatch>(*match);
    }
    StartRoutine(DestroyBlockCoroutine(block, std::move(kept), callback, destroyType, silent, matchIndex, delay1, delay2,
                                       canMatchMultipleColors));
}

Engine::Routine PZGame::DestroyBlockCoroutine(Engine::Ref<PZGameBlock> block, std::shared_ptr<GemMatch> match,
                                              PZGameBlock::BlockDestroyedCallback callback,
                                              PZGameBlock::DestroyType destroyType, bool silent, int matchIndex,
                                              float delay1, float delay2, bool canMatchMultipleColors) {
    if (PZGameBlock* b = block.Get()) {
        b->isBeingDestroyed = true;
        b->DoUpdateSpriteColor();
        if (matchIndex < 0 && match) {
            matchIndex = int(match->matches.size()) - 1;
        }
    }
    ++destroyBlockCount;
    if (!silent) {
        co_await Engine::WaitForSeconds{delay1};
    }
    Engine::Ref<PZGameGridCell> cell;
    GemType respawn = GemType::None;
    if (PZGameBlock* b = block.Get(); b || canMatchMultipleColors) {
        // The damage and healing a gem earns are accounted with the gems' damage rules; the
        // silent opening fill earns none that a turn keeps (the turn's start resets them).
        if (b) {
            cell = b->gridCell;
            respawn = b->respawnGemType;
            b->respawnGemType = GemType::None;
            b->DestroyBlock(match.get(), matchIndex, callback, destroyType, silent);
        }
    }
    if (!silent) {
        co_await Engine::WaitForSeconds{delay2};
    }
    if (PZGameBoard* b = Board(); b && respawn != GemType::None && cell && !cell->block) {
        const Engine::Vector3 origin = b->transform()->position();
        b->SpawnBlock(cell->gridColumn, cell->gridRow, origin.x + b->GetBlockX(cell->gridColumn),
                      origin.y + b->GetBlockY(cell->gridRow), std::nullopt, respawn, false);
    }
    --destroyBlockCount;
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
