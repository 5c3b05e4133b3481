/*
 * Steps the classic board through its states: SetPuzzleState runs a state's one-time entry action,
 * and UpdatePuzzleState, called from Update, polls the board and moves on once the gems have come
 * to rest. After matches are destroyed and gems drop, WaitForBlocksToDrop fills gaps, starts
 * another wave of matches or searches for possible moves. That search ends in a callback that
 * leads through EndTurn, DoEndTurn and NextTurn, which report the cascade, count the turn and rest
 * in Ready. Update also replays a queued press and measures the real frame time that
 * RunParticleSystems plays effects by.
 */
#include "classic/board/driver/PZGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>

#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "core/data/AbilityValue.h"
#include "core/data/MiscParams.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "core/OrvUtils.h"
#include "engine/components/Physics.h"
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
#include "session/tutorial/TutorialHooks.h"

PZGame::PZGame() = default;
PZGame::~PZGame() = default;

void PZGame::Awake() {
    OrvCore::Singleton<PZGame>::Awake();
    if (BattleSceneRegistry::HasInstance()) {
        BattleSceneRegistry::Instance()->Register(static_cast<IPuzzleGame*>(this));
    }
    // One index fills both arrays, so totalGemDamage and totalGemHealing must keep the same
    // length, now 5.
    for (std::size_t i = 0; i < totalGemDamage.size(); ++i) {
        totalGemDamage[i] = std::make_unique<CalculatedNumberComposite>("AllGemsTotal");
        totalGemHealing[i] = std::make_unique<CalculatedNumberComposite>("AllGemsTotal");
    }
    // Called only to compute and cache the scale early; the result is not needed here.
    GUIScale();
    if (PZGameCamera* camera = PZGameCamera::Instance()) {
        gameCamera = camera;
        // Stays off until the SetupBoard step has set up the board and enables it again.
        camera->SetEnabled(false);
    }
    board = PZGameBoard::Instance();
    inputMode = InputMode::SwapBlocks;
}

void PZGame::Start() {
    // The scene hands the driver its templates after adding it, so they are fixed up here rather
    // than when the driver is made.
    FixTemplates();
    Reset();
}

void PZGame::FixTemplates() {
    // The loops go by reference so that the fixed templates replace the scene's own in the lists.
    // A block template that fails leaves a null entry instead of shortening the list, so readers
    // such as GetBlockPrefab must skip nulls.
    for (Engine::Ref<PZGameBlock>& block : blockPrefabs) {
        Engine::GameObject* fixed = block ? OrvCore::OrvPrefabManager::FixPrefab(block->gameObject(), false) : nullptr;
        block.Reset(fixed ? fixed->GetComponent<PZGameBlock>() : nullptr);
        OrvCore::OrvResourceManager::ApplyFastUIShaderToChildren(fixed);
    }
    noMatchPopupPrefab.Reset(OrvCore::OrvPrefabManager::FixPrefab(noMatchPopupPrefab.Get(), false));
    for (auto* list : {&horizontalLineClearPrefabs, &verticalLineClearPrefabs}) {
        for (Engine::Ref<Engine::GameObject>& effect : *list) {
            effect.Reset(OrvCore::OrvPrefabManager::FixPrefab(effect.Get(), false));
        }
    }
}

// Can still return null, so callers test the result; a failed lookup is simply tried again on the
// next call.
PZGameBoard* PZGame::Board() {
    if (!board) {
        board = PZGameBoard::Instance();
    }
    return board.Get();
}

// Runs at Start and again in the Init step, so a driver used for a second match starts counting
// from zero. The puzzle state itself is left to the caller.
void PZGame::Reset() {
    turnEnded = false;
    turnCount = 0;
    // This flag is static and outlives the driver, so a value left by an earlier battle has to be
    // cleared here.
    needToDropBlocks = false;
    if (PZGameBoard* b = Board()) {
        b->Reset();
    }
    reshuffling = false;
    shufflesWithoutMove = 0;
    cascadeCount = 0;
    rainbowGemCount = 0;
    nextStateAfterShuffle = PuzzleState::None;
}

void PZGame::Update() {
    // Measured before the time scale test below, so guiDelta keeps following real time while the
    // game is paused. The first frame has no earlier stamp and gives 0.
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    guiDelta = hasFrameStamp ? float(now - lastFrameStamp) : 0.0f;
    lastFrameStamp = now;
    hasFrameStamp = true;
    if (Engine::Time::timeScale() <= 0) {
        return;
    }
    const IBattleGame* game = Game();
    PZGameBoard* b = Board();
    // A queued press waits until the board can take it: in Play, in swap mode, with no forced
    // move, input lock, active tutorial state or flipping gems. Without a battle game, that game's
    // own condition counts as met.
    const bool replay = (!game || game->OKToAcceptInputForMoveSimple()) && puzzleState == PuzzleState::Play &&
                        inputMode == InputMode::SwapBlocks && queuedTouchedGridCell && queuedTouchID != INVALID_TOUCH_ID &&
                        b && !b->IsForcingMove() && !InputLock::IsLocked() && !TutorialHooks::HasActiveState() &&
                        !b->IsFlippingGems();
    if (replay) {
        PZGameGridCell* cell = queuedTouchedGridCell.Get();
        // The press was meant for a certain gem. If the cell is now empty or holds another gem,
        // the press is dropped, and the queue is cleared either way.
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
    // Comes after the input, so a state change made by a press or drag is already stepped in this
    // frame.
    UpdatePuzzleState();
    if (inputMode == InputMode::SelectGridCell && selectGridCellCallback && selectGridCellUpdateCallback) {
        // A copy: the callback may close the selection it belongs to.
        const std::function<void()> update = selectGridCellUpdateCallback;
        update();
    }
}

const IBattleGame* PZGame::Game() const {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// ---- the state machine -----------------------------------------------------------------------------

void PZGame::SetPuzzleState(PuzzleState s, bool allowShuffle) {
    if (s == puzzleState) {
        return;
    }
    // Stored before the entry action because some actions call SetPuzzleState again: StartGame
    // moves to FillBoard, and NextTurn can run on to Ready. Nothing after the switch writes the
    // state, so the innermost change stands.
    puzzleState = s;
    allowShuffle_ = allowShuffle;
    switch (s) {
    case PuzzleState::StartGame: SetPuzzleState(PuzzleState::FillBoard, true); break;
    case PuzzleState::Play:
        turnEnded = false;
        cascadeCount = 0;
        rainbowGemCount = 0;
        // When a shuffle starts, the rest of the entry is skipped; Play is entered again once the
        // shuffle is over.
        if (allowShuffle && CheckForShuffle()) {
            break;
        }
        if (lastTouchedGridCell && lastTouchID != INVALID_TOUCH_ID) {
            lastTouchedGridCell = nullptr;
        }
        if (TutorialRuns()) {
            CheckForPotentialMatchForUserTeamAbilityCharge();
        }
        break;
    case PuzzleState::DestroyExistingMatches:
        if (TutorialRuns()) {
            CheckPotentialMatchForUserTeamAbilityChargeIgnored();
        }
        break;
    case PuzzleState::EndTurn: ProcessTurnCountPotentialMatchForUserTeamAbilityChargeIgnored(); break;
    case PuzzleState::InvalidMove_Swapped:
        ShowNoMatchPopup();
        UndoSwap();
        break;
    case PuzzleState::NextTurn:
        // With a drop pending, the turn is not counted yet; the gems fall first.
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
        TutorialHooks::CheckTrigger("battle");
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
        // Set before the fill starts: if the fill finished at once, its callback would enter
        // WaitForBlocksToDrop, and setting FillingBoard afterwards would overwrite that and leave
        // the board stuck, as no step here leaves FillingBoard.
        SetPuzzleState(PuzzleState::FillingBoard, false);
        b->FillBoard(turnCount == 0, true, [this] { FillBoardDoneCallback(); });
        break;
    case PuzzleState::SwapBlocks:
        if (!b || b->IsDoneMovingBlocks()) {
            SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
            if (matchSound) {
                OrvCore::OrvSoundPlayer::PlaySound(matchSound, true, false, true, 1.0f, 20, 1.0f);
            }
        }
        break;
    // A refused swap is first shown in full. Only then does InvalidMove_Swapped show the popup and
    // undo it, and InvalidMove_UndoSwap waits for the gems again before returning to Play.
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
        // Waits for both the gem destructions and the directional gems, so nothing drops into a
        // column that is still being cleared.
        if (IsDoneDestroyingBlocks()) {
            DropBlocks(false, false, false, false);
            Engine::AudioSource* audio = GetComponent<Engine::AudioSource>();
            if (audio && gemFallSound) {
                audio->PlayOneShot(gemFallSound);
            }
        }
        break;
    case PuzzleState::WaitForBlocksToDrop:
        // Each pass does the first thing still due, in this order: landing, pending drops, gaps,
        // matches, then the search for moves. A branch that sets gems moving leaves the state
        // alone, so the next frame checks again from the top.
        if (!b || !b->IsDoneDroppingBlocks()) {
            break;
        }
        if (needToDropBlocks) {
            b->DropBlocks(false, false, false, false);
            // If the drop moved nothing, the pass goes on at once instead of waiting a frame.
            if (!b->IsDoneDroppingBlocks()) {
                break;
            }
        }
        if (b->NeedsToBeFilled()) {
            b->FillBoard(false, false, nullptr);
            break;
        }
        if (b->AreThereAnyMatches(nullptr, true)) {
            // Only waves after a drop are counted here, since a swap's own match reaches
            // DestroyExistingMatches from SwapBlocks. A move followed by two further waves
            // therefore reports 2.
            ++cascadeCount;
            SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
            if (matchCascadeSound) {
                OrvCore::OrvSoundPlayer::PlaySound(matchCascadeSound, true, false, true, 1.0f, 20, 1.0f);
            }
            break;
        }
        // The first settled pass after a reshuffle only clears the flag; the search for moves
        // starts on the next one.
        if (reshuffling) {
            reshuffling = false;
            break;
        }
        // Changed before the search starts, so that the next frame does not start a second search
        // and a callback that comes at once finds the right state.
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
    // The state moves on first; UpdateDropRate(false) below then closes the UpdateDropRate(true)
    // sent when the fill began.
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
    if (GemsDropSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(GemsDropSound, false, 0.0f);
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->UpdateDropRate(false);
    }
}

void PZGame::FindPotentialMatchesCallback() {
    if (nextStateAfterShuffle != PuzzleState::None) {
        // Copied and cleared before the state is entered, because entering Play may start another
        // shuffle that stores a new state here; clearing it afterwards would lose that one.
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
        // Skips the NextTurn state, whose entry action would see the flag still set and start
        // another drop instead of counting the turn.
        NextTurn();
        needToDropBlocks = false;
    }
}

void PZGame::DoEndTurn(PuzzleState nextState) {
    // The end of a turn is reported once, however often this runs, until Play or Reset clears
    // turnEnded. In a plain turn the first call reports and enters NextTurn, whose entry calls
    // back here with Ready; that second call skips the report and only changes the state.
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
        // The board's end-of-turn work may have moved the game to another state, for example by
        // stopping it, and nextState must not overwrite that.
        if (puzzleState != PuzzleState::EndTurn) {
            return;
        }
    }
    SetPuzzleState(nextState, false);
}

void PZGame::NextTurn() {
    // Counted before Ready is entered, so the end of the opening fill takes the count from 0 to 1.
    ++turnCount;
    DoEndTurn(PuzzleState::Ready);
}

// ---- static helpers --------------------------------------------------------------------------------

float PZGame::GUIScale() {
    // A negative value means not computed yet. The result is kept from then on, so a later change
    // of screen height has no effect.
    if (guiScale >= 0) {
        return guiScale;
    }
    const float h = float(Engine::Screen::height());
    // The scale jumps between the ranges: a height of 480 gives 0.5, 1024 gives 1, 1799 about 1.76
    // and 1920 gives 2.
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

Engine::Bounds PZGame::GetBoundsRecursive(Engine::Transform* root, bool includeInactiveChildren) {
    Engine::Bounds bounds(root ? root->position() : Engine::Vector3{0, 0, 0}, {0, 0, 0});
    if (!root) {
        return bounds;
    }
    // The first usable collider replaces the zero-size starting box instead of growing it. With
    // the root at 0 and one collider from 5 to 6, the result is 5 to 6, not 0 to 6.
    bool first = true;
    for (const Engine::Collider* collider : root->gameObject()->GetComponentsInChildren<Engine::Collider>(includeInactiveChildren)) {
        const Engine::Bounds b = collider->bounds();
        // A collider that is flat along even one axis is left out, as is a disabled one.
        if (!collider->enabled() || b.size().x <= 0 || b.size().y <= 0 || b.size().z <= 0) {
            continue;
        }
        if (first) {
            bounds = b;
            first = false;
        } else {
            bounds.Encapsulate(b);
        }
    }
    return bounds;
}

// The collapse board reads its resources by the same rule.
std::string PZGame::GetResourcePath(std::string_view path) { return GXProto::PZGame::GetResourcePath(path); }

void PZGame::SetLayerRecursive(Engine::GameObject* obj, int l) { OrvCore::OrvUtils::SetLayerRecursive(obj, l); }

Engine::Bounds PZGame::GetRendererBoundsRecursive(Engine::Transform* root, const std::set<std::type_index>* skipTypes,
                                                  const std::set<const Engine::GameObject*>* skipObjects,
                                                  bool includeInactive) {
    Engine::Bounds bounds(root ? root->position() : Engine::Vector3{0, 0, 0}, {0, 0, 0});
    if (!root) {
        return bounds;
    }
    bool first = true;
    for (const Engine::Renderer* renderer : root->gameObject()->GetComponentsInChildren<Engine::Renderer>(includeInactive)) {
        // The type test takes the renderer's exact runtime type, so a class derived from a listed
        // one still counts. A listed object hides only its own renderers, not those of its
        // children. Unlike the collider version, disabled and flat renderers are not filtered out
        // here.
        if ((skipTypes && skipTypes->count(std::type_index(typeid(*renderer)))) ||
            (skipObjects && skipObjects->count(renderer->gameObject()))) {
            continue;
        }
        if (first) {
            bounds = renderer->bounds();
            first = false;
        } else {
            bounds.Encapsulate(renderer->bounds());
        }
    }
    return bounds;
}

// ---- block templates and real-time particles -------------------------------------------------------

PZGameBlock* PZGame::GetBlockPrefab(const std::string& name) const {
    // Walks a copy of the list, but the block returned is the shared template itself, so changing
    // it affects later uses of it.
    for (const Engine::Ref<PZGameBlock>& prefab : GetBlockPrefabs()) {
        if (PZGameBlock* block = prefab.Get(); block && block->gameObject()->name == name) {
            return block;
        }
    }
    return nullptr;
}

void PZGame::RunParticleSystems(std::vector<Engine::Ref<Engine::ParticleEffect>> particleSystems) {
    if (particleSystems.empty()) {
        return;
    }
    StartRoutine([systems = std::move(particleSystems)]() -> Engine::Routine {
        while (true) {
            // An effect counts as left for as long as its reference resolves, whether or not it
            // still plays; the routine ends on the first frame in which none does.
            bool any = false;
            for (const Engine::Ref<Engine::ParticleEffect>& system : systems) {
                if (Engine::ParticleEffect* effect = system.Get()) {
                    any = true;
                    effect->Simulate(guiDelta, true, false);
                }
            }
            if (!any) {
                co_return;
            }
            co_await Engine::NextFrame{};
        }
    });
}
