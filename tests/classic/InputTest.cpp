// The board's touch input and turn flow through the driver: a drag onto a neighbour swaps when it
// makes a match and goes back when it does not, a drag two cells away is cancelled, presses while
// the battle refuses moves are queued and replayed, and the move's end reports its cascades once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Camera.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/util/Journey.h"
#include "session/tutorial/TutorialHooks.h"
#include "tutorial/TutorialController.h"
#include "ui/input/IgnoreButtonInput.h"

namespace {

using ClassicTest::ClassicBoard;

// A battle that only says whether a person may move and hears the board's reports.
class ListeningBattle : public IBattleGame, public IPZGameEventHandler {
public:
    bool accept = true;
    std::vector<int> cascades;
    int matches = 0;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {}; }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return -1; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return okToPause; }
    bool okToPause = true;
    bool OKToAcceptInputForMoveSimple() const override { return accept; }
    bool OKToAcceptInputForMove() const override { return accept; }
    bool OKToAcceptInputForAbility() const override { return accept; }
    void OnSetupBoard() override {}
    void UpdateDropRate(bool) override {}
    void OnFinishGemCascade(int count) override { cascades.push_back(count); }
    void OnCreateGemMatch(GemMatch*, bool) override {}
    void OnBreakReinforcedModifierEvent(PZGameBlock*) override {}
    void OnDestroyBlock(PZGameBlock*, GemMatch*, int) override {}
    void OnDestroyMatch(GemMatch*) override { ++matches; }
    void OnFinishDestroyBlocksEvent() override {}
    std::vector<FlyFXTargetData> GetGemBreakTargets(GemType) override { return {}; }
    void ProcessGemBreakExtraEffects(GemMatch*) override {}
};

class ClassicInput : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(
            static_cast<IBattleGame*>(&battle));
        const std::string picture = "KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB";
        const std::vector<std::string> rows = Rows(picture);
        board = MakeBoard(8, 8);
        if (withColliders) {
            // The driver's start lays the cells out again, each with a collider of this size.
            board->gridCellColliderSize = {1, 1, 1};
        }
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            for (char letter : *row) {
                board->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
            }
        }
        for (char letter : std::string("GRKRYPGYKRKBYGKRB")) {
            board->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
        }
        driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        driver->StartGame();
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 600));
        ASSERT_EQ(battle.cascades, std::vector<int>{0}) << "the opening fill ends once, without cascades";
        opening = board->Picture();
        driver->OnBeginTurn();
        driver->BeginPuzzleGameplay(true);
    }
    // A finger presses the first cell and drags over the second.
    void Drag(int c1, int r1, int c2, int r2) {
        PZGameGridCell* from = board->GetGridCell(c1, r1);
        driver->OnGridCellPress(from, true, 0);
        driver->OnGridCellDrag(from, 0);
        driver->OnGridCellDragOver(from, board->GetGridCell(c2, r2), 0);
    }
    bool Rest(PZGame::PuzzleState state) {
        return world.StepUntil([&] { return driver->GetPuzzleState() == state; }, 1200);
    }
    bool withColliders = false;
    ListeningBattle battle;
    PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    std::string opening;
};

TEST_F(ClassicInput, ADragTwoAwayIsCancelledAndOneWithoutAMatchGoesBack) {
    Drag(0, 0, 2, 0);
    EXPECT_FALSE(driver->IsPlayerDrawing()) << "the drag was cancelled";
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play);

    Drag(0, 0, 0, 1);
    EXPECT_TRUE(driver->IsPuzzleStateInvalidMove());
    ASSERT_TRUE(Rest(PZGame::PuzzleState::Play));
    EXPECT_EQ(board->Picture(), opening);
    EXPECT_EQ(driver->GetTurnCount(), 1);
    CheckBoardConsistent(*board);
}

// While the tutorial's full-screen input catcher is up, a drag onto a neighbour swaps nothing and
// the drag goes on; a cancelled drag also ends the drag of the cell's input lock.
TEST_F(ClassicInput, ADragWaitsOutTheTutorialsCatcherAndACancelEndsTheLocksDrag) {
    TutorialHooks::EnsureInstalled();
    struct Restore {
        std::function<bool()> kept = TutorialHooks::isFullScreenColliderActive;
        ~Restore() { TutorialHooks::isFullScreenColliderActive = kept; }
    } restore;
    bool catcher = true;
    TutorialHooks::isFullScreenColliderActive = [&] { return catcher; };
    Drag(1, 3, 1, 4);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "a move was made under the catcher";
    EXPECT_TRUE(driver->IsPlayerDrawing()) << "the drag goes on";

    catcher = false;
    PZGameGridCell* from = board->GetGridCell(1, 3);
    IgnoreButtonInput* lock = from->gameObject()->AddComponent<IgnoreButtonInput>();
    lock->Dragging = true;
    driver->OnGridCellDragOver(from, board->GetGridCell(1, 5), 0);
    EXPECT_FALSE(driver->IsPlayerDrawing()) << "two away cancels the drag";
    EXPECT_FALSE(lock->Dragging);

    driver->OnGridCellDragEnd(from, 0);
    Drag(1, 3, 1, 4);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SwapBlocks) << "without the catcher the move is made";
    ASSERT_TRUE(Rest(PZGame::PuzzleState::Ready));
}

TEST_F(ClassicInput, ADragThatMakesAMatchPlaysTheMoveAndItsCascade) {
    Drag(1, 3, 1, 4);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(Rest(PZGame::PuzzleState::Ready));
    EXPECT_EQ(board->Picture(), "KPRKYPKR/BYBGKRBG/YRYPBGYP/KPKRRPKR/BGBGKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");
    EXPECT_EQ(battle.cascades, (std::vector<int>{0, 1}));
    EXPECT_EQ(battle.matches, 2);
    EXPECT_EQ(driver->GetTurnCount(), 2);
}

// A forced swap tells its move at once, but the tutorial's board steps still count their frames
// once a frame: a pending give-back of the input waits for its second frame.
TEST_F(ClassicInput, AForcedSwapIsToldAtOnceAndTheTutorialsFramesStillCountOnce) {
    TutorialController::RunActions({"ForcePlayMove(1,3,1,4)"});
    TutorialController::TickBoardSteps();
    ASSERT_TRUE(board->IsForcingMove());
    TutorialController::IsBattleUserInputDisabled = true;
    TutorialController::EnableAbilityPopup(true);
    std::vector<std::string> lines;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    Drag(1, 3, 1, 4);
    TutorialController::TickBoardSteps(); // the frame's own tick
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_FALSE(board->IsForcingMove());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "classic tutorial forced 1,3 1,4"), 1);
    EXPECT_TRUE(TutorialController::IsBattleUserInputDisabled) << "one frame has passed, not two";
    TutorialController::TickBoardSteps();
    EXPECT_FALSE(TutorialController::IsBattleUserInputDisabled);
    TutorialController::ClearBoardTutorial();
}

// A held gem is the start of a move: no hint may show over the board until it is let go.
TEST_F(ClassicInput, NoHintShowsWhileAGemIsHeldAndOneFollowsItsRelease) {
    ASSERT_FALSE(board->possibleMatchList.empty());
    PZGameGridCell* cell = board->GetGridCell(1, 3);
    driver->OnGridCellPress(cell, true, 0);
    ASSERT_TRUE(driver->IsPlayerDrawing());
    ASSERT_FALSE(driver->Dragging()) << "pressed, not yet dragged";
    const float before = board->hintStartTime;
    world.StepSeconds(PZGameBoard::HINT_INTERVAL + 1);
    EXPECT_EQ(board->hintStartTime, before) << "a hint showed under the finger";
    driver->OnGridCellPress(cell, false, 0);
    ASSERT_FALSE(driver->IsPlayerDrawing());
    world.StepSeconds(PZGameBoard::HINT_INTERVAL + 1);
    EXPECT_GT(board->hintStartTime, before);
}

TEST_F(ClassicInput, APressWhileMovesAreRefusedWaitsAndIsReplayedOnItsGem) {
    battle.accept = false;
    PZGameGridCell* cell = board->GetGridCell(1, 3);
    driver->OnGridCellPress(cell, true, -1);
    EXPECT_EQ(driver->queuedTouchedGridCell.Get(), cell);
    EXPECT_FALSE(driver->IsPlayerDrawing());
    // A release of the same touch forgets it.
    driver->OnGridCellPress(cell, false, -1);
    EXPECT_EQ(driver->queuedTouchID, PZGame::INVALID_TOUCH_ID);
    driver->OnGridCellPress(cell, true, -1);
    battle.accept = true;
    world.Step();
    EXPECT_FALSE(driver->queuedTouchedGridCell) << "the queued press was taken";
    EXPECT_TRUE(driver->IsPlayerDrawing()) << "and replayed: the gem is held";
}

// While an ability waits for a cell, one press answers it, whatever the puzzle's state; a second
// press waits for the next selection, and no gem is taken up for a swap. The selection's update
// runs once a frame while it waits, and no more once it is answered or cancelled.
TEST_F(ClassicInput, InCellSelectionOnePressAnswersTheSelection) {
    driver->SetPuzzleState(PZGame::PuzzleState::UsingAbility, false);
    std::vector<PZGameGridCell*> picked;
    int updates = 0;
    driver->SelectGridCell([&](PZGameGridCell* gc) { picked.push_back(gc); }, [&] { ++updates; });
    EXPECT_EQ(driver->inputMode, PZGame::InputMode::SelectGridCell);
    world.Step(3);
    EXPECT_EQ(updates, 3);
    driver->OnGridCellPress(board->GetGridCell(2, 2), true, -1);
    world.Step(2);
    EXPECT_EQ(updates, 3) << "answered";
    driver->OnGridCellPress(board->GetGridCell(2, 2), false, -1);
    driver->OnGridCellPress(board->GetGridCell(3, 3), true, -1);
    EXPECT_EQ(picked, (std::vector<PZGameGridCell*>{board->GetGridCell(2, 2)}));
    EXPECT_FALSE(driver->IsPlayerDrawing());

    driver->SelectGridCell([&](PZGameGridCell* gc) { picked.push_back(gc); }, [&] { ++updates; });
    world.Step();
    driver->CancelSelectGridCell(false);
    world.Step(2);
    EXPECT_EQ(updates, 4) << "cancelled";
    EXPECT_EQ(driver->inputMode, PZGame::InputMode::SelectGridCell) << "the mode is the caller's to set back";
}

// Losing the focus stops the battle's time and regaining it starts it again, unless the battle
// refuses a pause.
TEST_F(ClassicInput, LosingTheFocusPausesTheBattleUnlessItRefuses) {
    driver->OnApplicationFocus(false);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    driver->OnApplicationPause(false);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << "back from the background";
    battle.okToPause = false;
    driver->OnApplicationFocus(false);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(ClassicInput, NoStateStepRunsAtTimeScaleZero) {
    Drag(1, 3, 1, 4);
    Engine::Time::SetTimeScale(0);
    world.Step(30);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SwapBlocks);
    Engine::Time::SetTimeScale(1);
    EXPECT_TRUE(Rest(PZGame::PuzzleState::Ready));
}

// The same board seen by a camera, its cells touched through the event system as a finger does: the
// dragged cell follows the finger, so it sits over the neighbour it is dragged onto.
class ClassicFingerDrag : public ClassicInput {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1000, 1000);
        Engine::Testing::EnsureEventSystem();
        Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
        cameraObject->transform()->SetPosition({0, 0, -100});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        cameraObject->AddComponent<PZGameCamera>()->SetTheCamera(camera);
        cameraObject->AddComponent<Engine::PhysicsRaycaster>();
        withColliders = true;
        ClassicInput::SetUp();
    }
    void TearDown() override {
        ClassicInput::TearDown();
        Engine::Screen::Reset();
    }
    Engine::Vector2 ScreenPointOfCell(int c, int r) const {
        const Engine::Vector3 home =
            board->GetGridCell(c, r)->positionOrigin + Engine::Vector3{board->GetBlockX(c), board->GetBlockY(r), 0};
        const Engine::Vector3 p = camera->WorldToScreenPoint(home);
        return {p.x, p.y};
    }
    // Presses the first cell's centre, slides to the second's over ten frames and lifts; true when
    // the board took it as a swap (valid or not).
    bool FingerDrag(int c1, int r1, int c2, int r2) {
        const Engine::Vector2 from = ScreenPointOfCell(c1, r1);
        const Engine::Vector2 to = ScreenPointOfCell(c2, r2);
        bool swapped = false;
        const auto watch = [&] {
            const PZGame::PuzzleState state = driver->GetPuzzleState();
            swapped = swapped || state == PZGame::PuzzleState::SwapBlocks ||
                      state == PZGame::PuzzleState::InvalidMove_SwapBlocks;
        };
        Engine::Input::BeginTouch(0, from);
        world.Step(1);
        EXPECT_EQ(driver->draggedGridCell.Get(), board->GetGridCell(c1, r1)) << "the press reached its cell";
        for (int frame = 1; frame <= 10; ++frame) {
            const float t = float(frame) / 10.0f;
            Engine::Input::MoveTouch(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            world.Step(1);
            watch();
        }
        Engine::Input::EndTouch(0);
        world.Step(1);
        watch();
        return swapped;
    }
    Engine::Camera* camera = nullptr;
};

TEST_F(ClassicFingerDrag, ADragOntoANeighbourSwapsInEveryDirection) {
    struct Case {
        const char* direction;
        int c1, r1, c2, r2;
    };
    for (const Case& test : {Case{"right", 3, 3, 4, 3}, Case{"left", 4, 3, 3, 3}, Case{"down", 3, 3, 3, 4},
                             Case{"up", 3, 4, 3, 3}}) {
        SCOPED_TRACE(test.direction);
        ASSERT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play);
        EXPECT_TRUE(FingerDrag(test.c1, test.r1, test.c2, test.r2));
        ASSERT_TRUE(Rest(PZGame::PuzzleState::Play)) << "the swap goes back: nothing lines up";
        EXPECT_EQ(board->Picture(), opening);
    }
}

} // namespace
