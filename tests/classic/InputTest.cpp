// The board's touch input and turn flow through the driver: a drag onto a neighbour swaps when it
// makes a match and goes back when it does not, a drag two cells away is cancelled, presses while
// the battle refuses moves are queued and replayed, and the move's end reports its cascades once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "engine/objects/Time.h"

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
    bool OKToPause() const override { return true; }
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

TEST_F(ClassicInput, ADragThatMakesAMatchPlaysTheMoveAndItsCascade) {
    Drag(1, 3, 1, 4);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(Rest(PZGame::PuzzleState::Ready));
    EXPECT_EQ(board->Picture(), "KPRKYPKR/BYBGKRBG/YRYPBGYP/KPKRRPKR/BGBGKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");
    EXPECT_EQ(battle.cascades, (std::vector<int>{0, 1}));
    EXPECT_EQ(battle.matches, 2);
    EXPECT_EQ(driver->GetTurnCount(), 2);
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

TEST_F(ClassicInput, NoStateStepRunsAtTimeScaleZero) {
    Drag(1, 3, 1, 4);
    Engine::Time::SetTimeScale(0);
    world.Step(30);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::SwapBlocks);
    Engine::Time::SetTimeScale(1);
    EXPECT_TRUE(Rest(PZGame::PuzzleState::Ready));
}

} // namespace
