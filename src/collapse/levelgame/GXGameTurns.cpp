// The level game's turn loop: it opens each turn, watches the move the board plays (undoing an
// invalid swap), tells the journey what the move did, and ends the level.
#include <algorithm>
#include <string>

#include "battle/model/PlayerState.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/PowerState.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

namespace GXProto {

namespace {
// Runs the level as a state machine on top of the board driver. SetGameState does the work of
// entering a state and may pass straight on to another, while Update polls the current state
// through UpdateGameState. A plain turn runs from TurnStart through Turn, PlayingMove, Cooldown,
// CountdownGems and TurnBanner back to TurnStart, where CheckForEndGame decides whether another
// turn opens. Steps that must wait for a frame or for the driver run as routines, with the state
// parked in Idle. The block and match hooks fill the match list and the counts logged after the
// move.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
} // namespace

void GXGame::SetGameState(GameState state) {
    const double previousStart = gameStateStartTime;
    // GameOver needs the state being left, to tell a level out of moves from a board that cannot
    // go on.
    const GameState previous = gameState;
    gameState = state;
    gameStateStartTime = Engine::Time::time();
    LogState();
    PZGame* driver = Driver();
    switch (state) {
    case GameState::StartGame:
        inBattle = true;
        break;
    // Cooldown takes no time here: it passes to CountdownGems within the same call, which returns
    // so that nothing more runs for the outer state.
    case GameState::Cooldown: SetGameState(GameState::CountdownGems); return;
    case GameState::TurnStart: OnStartTurn(CurrentPlayer.get()); break;
    case GameState::Turn: {
        OnStartTurn(CurrentPlayer.get());
        // Restarts the count that PlayingMove logs as cleared. TurnContinue does not come through
        // here, so an undone swap leaves it alone.
        destroyedThisMove = 0;
        const PZGameBoard* board = PZGameBoard::Instance();
        Engine::Journey::Log("board level play turn=" + std::to_string(driver ? driver->GetTurnCount() : 0) +
                             " moves=" + std::to_string(board ? board->PossibleMoveCount() : 0));
        break;
    }
    case GameState::Reshuffling:
        Engine::Journey::Log("board level shuffle turn=" + std::to_string(driver ? driver->GetTurnCount() : 0));
        break;
    case GameState::RandomColorGems:
        // With no board or nothing to process there is nothing to wait for, and the turn opens at
        // once. Otherwise UpdateGameState waits in this state until the driver is ready.
        if (PZGameBoard* board = PZGameBoard::Instance(); !board || !board->ProcessRandomColorGems()) {
            SetTurn();
        }
        break;
    case GameState::CountdownGems: {
        PZGameBoard* board = PZGameBoard::Instance();
        const bool started = board && board->ProcessNextCountdownGem([this] { CountdownGemDone(); });
        // A countdown that has already ended within the call has moved the level on: waiting for
        // it now would wait for ever.
        if (!started) {
            // Nothing was started, so no callback will come and the level has to move itself on.
            SetGameState(GameState::TurnBanner);
        } else if (gameState == GameState::CountdownGems) {
            SetGameState(GameState::CountdownGems_Wait);
        }
        return;
    }
    case GameState::TurnContinue:
        // Back to the turn without a new one: the move's matches and the turn's start time stay.
        gameState = GameState::Turn;
        gameStateStartTime = previousStart;
        LogState();
        return;
    case GameState::PrePuzzleUI: LogStart(); break;
    case GameState::Won:
        if (driver) {
            driver->ForceSilent = false;
        }
        SpawnWinFX();
        LogEnd(true);
        Engine::Journey::Log("level detail " + GetPlayDetailDictJson());
        LaunchEndLevelAfterWinPresentation();
        // With moves left the bonus stage plays first; its end offers the level's end.
        if (GetMovesLeft() <= 0) {
            // Reached with 0 moves left, and also with -1, which GetMovesLeft returns when there
            // is no move limit, board or driver.
            LaunchEndLevelAfterWin({}, {});
            ShowEndOfLevelPopup(true);
        }
        break;
    case GameState::Lost: LogEnd(false); break;
    case GameState::BonusStage_Init:
        // The player may tap anywhere to skip the stage.
        if (BattleTopPanel::HasInstance()) {
            BattleTopPanel* top = BattleTopPanel::Instance();
            top->EnableFullScreenClickDetector(true, [this] { BackgroundClicked(); }, 0.0f);
            top->ShowTapToSkipPrompt(true);
        }
        break;
    case GameState::GameOver:
        if (!won) {
            // A won level told its detail when it was won.
            Engine::Journey::Log("level detail " + GetPlayDetailDictJson());
            // Out of moves: the player may continue; a board without a move ends the level.
            if (previous == GameState::Lost) {
                // Update enters GameOver directly when the board cannot go on, so the previous
                // state is not Lost then. No popup opens, and the leave that Update arms takes the
                // player out.
                LaunchEndLevelAfterLoss();
                ShowEndOfLevelPopup(false);
            }
        } else if (bonusStageStarted) {
            // Only a win whose bonus stage started comes here. A win without moves left had its
            // end offered on entering Won, and must not have it offered twice.
            LaunchEndLevelAfterWin({}, {});
            // The bonus stage is over: the level's end is offered now.
            ShowEndOfLevelPopup(true);
        }
        break;
    default: break;
    }
}

void GXGame::LogState() {
    // Entering the same state twice in a row logs one line.
    if (gameState == loggedState_) {
        return;
    }
    loggedState_ = gameState;
    Engine::Journey::Log("level state " + Engine::EnumToString(gameState));
}

void GXGame::LogStart() {
    const GXGameBoard* board = GXGameBoard::Instance();
    std::string stars;
    for (int threshold : GetStarScores(levelIndex)) {
        // The comma goes before every threshold but the first: 1000 and 2000 give "1000,2000".
        stars += (stars.empty() ? "" : ",") + std::to_string(threshold);
    }
    Engine::Journey::Log("level start " + std::to_string(levelIndex) + " moves=" + std::to_string(board ? board->maxMoves : -1) +
                         " goals=" + std::to_string(board ? board->goals.size() : 0) + " stars=" + stars);
}

void GXGame::LogEnd(bool win) {
    // The first result stands: a later call, whatever its argument, neither logs nor changes
    // anything.
    if (endLogged_) {
        return;
    }
    endLogged_ = true;
    isMatchOver = true;
    const GXGameBoard* board = GXGameBoard::Instance();
    const int score = board ? board->score : 0;
    Engine::Journey::Log(std::string("board level end ") + (win ? "win" : "lose") + " score=" + std::to_string(score) +
                         " stars=" + std::to_string(GetStarsToReward(levelIndex, score)));
}

// Counts the thresholds reached and stops at the first one missed, so GetStarScores must list them
// in rising order. With 100, 200 and 300, a score of 250 earns 2 stars, and exactly 200 earns 2 as
// well.
int GXGame::GetStarsToReward(int level, int score) {
    int stars = 0;
    for (int threshold : GetStarScores(level)) {
        if (score < threshold) {
            break;
        }
        ++stars;
    }
    return stars;
}

void GXGame::UpdateDropRate(bool dropping) {
    if (dropping) {
        return;
    }
    PZGame* driver = Driver();
    // Only a drop that ends while the turn count is still below zero logs the picture; drops in
    // later turns do not.
    if (driver && driver->turnCount < 0) {
        if (PZGameBoard* board = PZGameBoard::Instance()) {
            Engine::Journey::Log("board level filled " + board->Picture());
        }
    }
}

void GXGame::OnFinishGemCascade(int cascadeCount) {
    Engine::Journey::Log("board level cascades " + std::to_string(cascadeCount));
}

namespace {
// The match as the host keeps it: the board hands out the record it destroys with.
std::shared_ptr<GemMatch> Kept(GemMatch* match) {
    // A copy, so the list keeps its values whatever becomes of the board's record.
    return match ? std::make_shared<GemMatch>(*match) : nullptr;
}
} // namespace

void GXGame::OnCreateGemMatch(GemMatch* match, bool clearList) {
    if (clearList) {
        matchList.clear();
    }
    if (match) {
        matchList.push_back(Kept(match));
    }
}

void GXGame::OnConvertBlock(PZGameBlock* block) {
    // Conversions count only while a power is current; OnDestroyBlock keeps powerHitCount by the
    // same rule.
    if (block && currentPowerState) {
        ++powerConvertCount;
    }
}

void GXGame::OnDestroyBlock(PZGameBlock* block, GemMatch*, int) {
    // Counted before the null check, so a call without a block still adds to the move's total.
    ++destroyedThisMove;
    if (currentPowerState) {
        ++powerHitCount;
    }
    if (block && levelPowerState) {
        levelPowerState->OnBlockDestroyed(block, PZGameBlock::DestroyType::None);
    }
    if (block) {
        AddBlastedBlockInfo(block);
        // Only item blocks carry a spawn index. Each one destroyed adds an entry, so the same
        // index can appear more than once.
        if (const auto* item = dynamic_cast<const GXGameBlockItem*>(block)) {
            collectedSpawnItemIndices.push_back(item->spawnItemIndex());
        }
    }
}

void GXGame::OnDestroyMatch(GemMatch* match) {
    if (!match) {
        return;
    }
    AddBlastedCountInfo(match);
    matchList.push_back(Kept(match));
}

// Called from TurnStart or Reshuffling just before SetTurn. The end of a power-up calls SetTurn
// without it, so using one does not run the expiry of effects.
void GXGame::OnBeginTurn() {
    if (PZGame* driver = Driver()) {
        driver->OnBeginTurn();
    }
    RemoveExpiredBattleEffects();
    // The powers' effects end by their turns too.
    GXBattleEffectManager::Instance().RemoveExpiredBattleEffects();
}

void GXGame::OnStartTurn(PlayerState*) { matchList.clear(); }

void GXGame::CountdownGemDone() {
    if (PZGame* driver = Driver()) {
        // The driver is made Ready first, because the TurnStart that follows TurnBanner does
        // nothing until the driver is ready.
        driver->SetPuzzleState(PZGame::PuzzleState::Ready, true);
    }
    SetGameState(GameState::TurnBanner);
}

void GXGame::AnimationDone_CountdownGems() {
    const PZGameBoard* board = PZGameBoard::Instance();
    // Goes back to CountdownGems for as long as the board has another countdown gem, and opens the
    // turn once there is none.
    if (!board || !board->GetNextCountdownGem()) {
        SetTurn();
    } else {
        SetGameState(GameState::CountdownGems);
    }
}

void GXGame::AnimationDone_PlayingMove() {
    StartRoutine(AnimationDone_PlayingMoveCoroutine());
}

void GXGame::SetTurn() {
    if (PZGame* driver = Driver()) {
        // Gameplay is begun before the routine starts, since the routine waits for the driver to
        // reach Play.
        driver->BeginPuzzleGameplay(true);
    }
    StartRoutine(FinishSetTurn());
}

Engine::Routine GXGame::FinishSetTurn() {
    // UpdateGameState has no case for Idle, so polling does nothing while the routine waits.
    SetGameState(GameState::Idle);
    Engine::WaitUntil wait{[] {
        const PZGame* d = Driver();
        return d && d->GetPuzzleState() == PZGame::PuzzleState::Play;
    }};
    co_await std::move(wait);
    // Must come after the wait: in Turn, a driver that is not in Play is taken for a move under
    // way, and the level would jump to PlayingMove.
    SetGameState(GameState::Turn);
}

Engine::Routine GXGame::AnimationDone_PlayingMoveCoroutine() {
    // The next state is entered a frame after the move has settled, not within the poll that
    // noticed it.
    co_await Engine::NextFrame{};
    SetGameState(GameState::Cooldown);
}

bool GXGame::CheckForEndGame() {
    const GXGameBoard* board = GXGameBoard::Instance();
    // Goals are checked before moves, so completing them with the last move wins the level.
    if (!won && board && board->AreAllGoalsCompleted()) {
        WinGame();
        return true;
    }
    const PZGame* driver = Driver();
    const int m = board ? board->maxMoves : -1;
    const int t = driver ? driver->GetTurnCount() : -1;
    // A negative limit or turn count means no loss by moves. With maxMoves 20 and ExtraMoves 5,
    // turn 24 goes on and turn 25 loses.
    if (m < 0 || t < 0 || t < m + ExtraMoves) {
        return false;
    }
    LoseGame();
    return true;
}

// Returns -1 when there is no move limit, board or driver, and never less than 0 otherwise. With
// 20 moves and 5 extra, turn 22 leaves 3 and turn 26 leaves 0.
int GXGame::GetMovesLeft() const {
    const GXGameBoard* board = GXGameBoard::Instance();
    const PZGame* driver = Driver();
    const int t = driver ? driver->GetTurnCount() : -1;
    const int maxMoves = board ? board->maxMoves : -1;
    const int m = maxMoves + ExtraMoves;
    if (t < 0 || maxMoves < 0 || m < 0) {
        return -1;
    }
    return t < m ? m - t : 0;
}

namespace {
// The effects that count for the level: the manager's (the powers add theirs there), then the
// level game's own that the manager does not hold too.
template <class F> void ForEachLevelEffect(const BattleEffectList& own, F&& f) {
    const BattleEffectList* manager =
        GXBattleEffectManager::HasInstance() ? &GXBattleEffectManager::Instance().battleEffects : nullptr;
    if (manager) {
        for (const auto& effect : *manager) {
            if (effect) {
                f(*effect);
            }
        }
    }
    for (const auto& effect : own) {
        // An effect held by both lists counts once: a doubling of the score would otherwise be
        // applied twice and give 4 instead of 2. Without a manager, every effect in the level's
        // own list counts.
        if (effect && (!manager || std::find(manager->begin(), manager->end(), effect) == manager->end())) {
            f(*effect);
        }
    }
}
} // namespace

float GXGame::GetScoreMultiplier() const {
    // Multipliers compound, so the start is 1 and a level without effects keeps its score as it
    // is. Effects of 2 and 1.5 give 3.
    float multiplier = 1.0f;
    ForEachLevelEffect(battleEffects, [&](const GXBattleEffect& e) { multiplier *= e.GetScoreMultiplier(); });
    return multiplier;
}

float GXGame::GetPowerBoostAmount(int powerCost) const {
    // Boosts add up, unlike the score multipliers, so the start is 0.
    float boost = 0.0f;
    ForEachLevelEffect(battleEffects, [&](const GXBattleEffect& e) { boost += e.GetPowerBoostAmount(powerCost); });
    return boost;
}

void GXGame::Update() {
    if (!isAwakeDone) {
        return;
    }
    // Runs before the check for a dead board, so that check sees the state this update has just
    // set.
    UpdateGameState();
    PZGame* driver = Driver();
    // A board that cannot go on (a shuffle found no move, or its spawners never settle) ends the
    // level as a loss, and the player, with nothing left to play, goes back to the front end; a
    // won level stays won (its bonus stage may leave the board without a move).
    if (driver && driver->GetPuzzleState() == PZGame::PuzzleState::GameOver && gameState != GameState::GameOver &&
        !won) {
        driver->StopGame();
        UpdateServerWithEndLevelLoss(GameEndType::Lose);
        LogEnd(false);
        RequestHealthPacks(false);
        // Entering GameOver also keeps this block from running again on the next update.
        SetGameState(GameState::GameOver);
        leaveWhenFadeEnds_ = true;
    }
    // A leave asked while a screen fade plays would be dropped, leaving the player on a dead
    // board: it waits for the fade to end.
    if (leaveWhenFadeEnds_ &&
        !(ScreenFadeController::HasInstance() && ScreenFadeController::Instance()->IsAnimationActive())) {
        // Cleared before the call, so the exit is asked for once.
        leaveWhenFadeEnds_ = false;
        OnExitCallback();
    }
}

void GXGame::UpdateGameState() {
    PZGame* driver = Driver();
    PZGameBoard* board = PZGameBoard::Instance();
    switch (gameState) {
    case GameState::Init:
        // Loading waits until both the session and the player info are ready; until then each
        // update asks again.
        if (SessionReady() && PlayerInfoReady()) {
            if (levelToLoad >= 0) {
                RequestHealthPacks(true);
            } else {
                healthPackCheck = HealthPackCheck::Start;
            }
            SetGameState(GameState::LoadingLevel);
        }
        break;
    case GameState::LoadingLevel:
        if (levelToLoad >= 0) {
            // A level index takes precedence over a resource path. The path is cleared after its
            // load, so it is used once.
            LoadLevel(levelToLoad, false, nullptr);
        } else if (!levelResourcePathToLoad.empty()) {
            LoadLevel(levelResourcePathToLoad, false, nullptr);
            levelResourcePathToLoad.clear();
        }
        // This switch has no case for WaitForLevelLoad, so polling rests until a call from
        // elsewhere changes the state.
        SetGameState(GameState::WaitForLevelLoad);
        break;
    case GameState::StartGame:
        if (driver) {
            driver->StartGame(levelIndex, driver->InLevelEditor(), levelJson, levelFileLoaded);
        }
        // Let go only after StartGame has been given it.
        levelJson.reset();
        SetGameState(GameState::Waiting);
        break;
    case GameState::Waiting:
        if (driver && driver->IsReady()) {
            Engine::Debug::Log("Loading BATTLE_PREPUZZLE");
            SetGameState(GameState::PrePuzzleUI);
        }
        break;
    case GameState::PrePuzzleUI:
        if (driver) {
            driver->UpdateMatchedGemIcons(false);
        }
        SetGameState(GameState::TurnStart);
        break;
    case GameState::TurnBanner:
        SetGameState(GameState::Idle);
        OnStartTurn(CurrentPlayer.get());
        SetGameState(GameState::TurnStart);
        break;
    case GameState::TurnStart:
        // The end is judged only once the driver is ready. When CheckForEndGame returns true it
        // has already started the win or loss, so no turn may open over it.
        if (driver && driver->IsReady() && !CheckForEndGame()) {
            driver->BeginPuzzleGameplay(true);
            // A shuffle ends within the call here, so a shuffled board is already settling (not
            // in Play) by the time the host looks.
            if (driver->GetPuzzleState() != PZGame::PuzzleState::Play) {
                SetGameState(GameState::Reshuffling);
            } else {
                // The order matters: expired effects are removed before the turn opens, so the
                // move is played without them.
                OnBeginTurn();
                SetTurn();
            }
        }
        break;
    case GameState::Reshuffling:
        // OnBeginTurn was put off when the shuffle was found, so it runs here, once play is
        // possible again.
        if (driver && driver->IsInPuzzleGameplay()) {
            OnBeginTurn();
            SetTurn();
        }
        break;
    case GameState::RandomColorGems:
        if (driver && driver->IsReady()) {
            SetGameState(GameState::Idle);
            AnimationDone_RandomColorGems();
        }
        break;
    case GameState::Turn:
        // A move is noticed by the driver leaving Play, whatever set it off.
        if (driver && driver->GetPuzzleState() != PZGame::PuzzleState::Play) {
            SetGameState(GameState::PlayingMove);
        }
        break;
    case GameState::TurnLose: SetGameState(GameState::TurnStart); break;
    case GameState::PlayingMove:
        if (driver && driver->IsReady()) {
            // Parked in Idle because the next state comes a frame later. Left in PlayingMove,
            // another poll before then could log the move and start the routine a second time.
            SetGameState(GameState::Idle);
            if (const GXGameBoard* levelBoard = GXGameBoard::Instance()) {
                const std::string turn = std::to_string(driver->GetTurnCount());
                Engine::Journey::Log("board level move " + turn + " cleared=" + std::to_string(destroyedThisMove) +
                                     " score=" + std::to_string(levelBoard->score) +
                                     " moves_left=" + std::to_string(GetMovesLeft()));
                Engine::Journey::Log("board level grid turn=" + turn + " " + levelBoard->Picture());
            }
            AnimationDone_PlayingMove();
        } else if (driver && driver->GetPuzzleState() == PZGame::PuzzleState::InvalidMove_Swapped) {
            UndoSwap();
            // InvalidMove holds until the driver is back in Play. TurnContinue then resumes the
            // same turn, with its match list intact.
            SetGameState(GameState::InvalidMove);
        }
        break;
    case GameState::InvalidMove_Wait:
        // The delay is measured from the moment this state was entered.
        if (Engine::Time::time() - gameStateStartTime >= INVALID_MOVE_SWAP_BACK_DELAY) {
            UndoSwap();
            SetGameState(GameState::InvalidMove);
        }
        break;
    case GameState::InvalidMove:
        if (driver && driver->GetPuzzleState() == PZGame::PuzzleState::Play) {
            SetGameState(GameState::TurnContinue);
        }
        break;
    case GameState::Won:
    case GameState::BonusStage_Init: UpdateBonusStage(); break;
    case GameState::Lost:
        // The loss waits for the last blocks to be destroyed and to land. A missing board counts
        // as settled, but a missing driver keeps the level in Lost.
        if (driver && driver->IsDoneDestroyingBlocks(0, 0) && (!board || board->IsDoneDroppingBlocks(false, false))) {
            SetGameState(GameState::GameOver);
        }
        break;
    default: break;
    }
}

void GXGame::UndoSwap() {
    PZGame* driver = Driver();
    if (!driver) {
        return;
    }
    const auto& cells = driver->swappedGridCells;
    // The two cells are needed only for the log line; the driver is told to undo either way.
    if (cells[0] && cells[1]) {
        Engine::Journey::Log("board level undo " + std::to_string(cells[0]->gridColumn) + " " +
                             std::to_string(cells[0]->gridRow) + " " + std::to_string(cells[1]->gridColumn) + " " +
                             std::to_string(cells[1]->gridRow));
    }
    driver->UndoSwap();
}

} // namespace GXProto
