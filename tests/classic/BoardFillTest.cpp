// The classic board's spawning, opening fill and drops: the weighted choice, the spawn queue
// taken bottom row first, the silent removal of ready-made lines with the refill from above, the
// recolour of new lines of three, holes two deep, and routine mode giving the board one-go mode
// gives, also when forced to slice.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"

namespace {

using ClassicTest::ClassicBoard;
class ClassicBoardFill : public ClassicBoard {
protected:
    void Queue(PZGameBoard& board, const std::string& letters) {
        for (char letter : letters) {
            board.QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
        }
    }
    // Queues a picture's letters in fill order: the bottom row first, each from column 0.
    void QueuePicture(PZGameBoard& board, const std::string& picture) {
        const std::vector<std::string> rows = Rows(picture);
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            Queue(board, *row);
        }
    }
    // Steps frames until the fill is done, checking the board after each.
    void StepUntilDone(const bool& done) {
        for (int frame = 0; frame < 600 && !done; ++frame) {
            world.Step();
        }
        ASSERT_TRUE(done);
    }
};

TEST_F(ClassicBoardFill, TheWeightedChoiceSkipsZeroWeightsExcludedTypesAndLootBeforeTheTutorialEnds) {
    std::set<GemType> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(PZGameBoard::ChooseRandomGemData(false, false, false, {GemType::Black})->BlockColor);
    }
    EXPECT_EQ(seen, (std::set<GemType>{GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple,
                                       GemType::Loot}));
    TutorialController::sFTUEComplete = false;
    seen.clear();
    for (int i = 0; i < 300; ++i) {
        seen.insert(PZGameBoard::ChooseRandomGemData(true, false, true, {})->BlockColor);
    }
    EXPECT_EQ(seen.count(GemType::Loot), 0u);
    EXPECT_EQ(seen.count(GemType::Rainbow), 0u);
    EXPECT_EQ(seen.size(), 6u);
    // Every type excluded, or only zero weights left: no gem.
    EXPECT_EQ(PZGameBoard::ChooseRandomGemData(false, false, false,
                                               {GemType::Black, GemType::Red, GemType::Blue, GemType::Green,
                                                GemType::Yellow, GemType::Purple}),
              nullptr);
    TableRows::Reload(GemDataManager::Instance(), R"([{"GemID": "Z", "BlockColor": "Red", "NormalWeight": 0}])");
    EXPECT_EQ(PZGameBoard::ChooseRandomGemData(false, false, false, {}), nullptr);
}

TEST_F(ClassicBoardFill, TheQueueFillsFromTheBottomRowAndRemovedLinesRefillFromAbove) {
    // The map of the refill journey: PPP at (4..6, 3) goes silently; columns 4-6 drop by one and
    // the queue's R, K, B enter row 0 column by column.
    const std::string opening = "KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGPPPR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB";
    for (const bool routine : {false, true}) {
        SCOPED_TRACE(routine ? "routine" : "one go");
        PZGameBoard* board = MakeBoard(8, 8, true);
        QueuePicture(*board, opening);
        Queue(*board, "RKB");
        bool done = false;
        board->StartRoutine(board->FillBoardCoroutine(true, routine, [&] { done = true; }));
        StepUntilDone(done);
        EXPECT_EQ(board->Picture(), "KGBGRKBR/BGYPYPKG/YPKRKRBP/KYBGBGYR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");
        EXPECT_TRUE(board->gemSpawnQueue.empty());
        EXPECT_TRUE(PZGameBoard::areThereAnyPotentialMatchesResult);
        EXPECT_FALSE(PZGameBoard::isFillingBoard);
        CheckBoardConsistent(*board);
        // Every gem is shown and falls from above the board onto its cell.
        for (const auto& block : board->Blocks()) {
            EXPECT_TRUE(block->gameObject()->activeSelf());
        }
        EXPECT_TRUE(board->GetGridCell(0, 7)->block->IsDropping());
        EXPECT_TRUE(world.StepUntil([&] { return board->IsDoneDroppingBlocks(); }, 600));
        EXPECT_FLOAT_EQ(board->GetGridCell(0, 7)->block->transform()->position().y, -3.5f);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
}

TEST_F(ClassicBoardFill, RoutineModeWithForcedSlicesGivesTheBoardOneGoModeGives) {
    std::string boards[2];
    int frames[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        PZGameBoard::SetRuleSeed(11);
        OrvCore::OrvCoroutineManager::ForceYieldEvery(pass == 0 ? 0 : 3);
        PZGameBoard* board = MakeBoard(8, 8, true);
        bool done = false;
        board->StartRoutine(board->FillBoardCoroutine(true, pass == 1, [&] { done = true; }));
        while (!done && frames[pass] < 2000) {
            world.Step();
            ++frames[pass];
            CheckBoardConsistent(*board);
        }
        ASSERT_TRUE(done);
        boards[pass] = board->Picture();
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
    OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_GT(frames[1], 10) << "the forced slices spread the fill over frames";
    EXPECT_EQ(boards[0].find('.'), std::string::npos);
}

TEST_F(ClassicBoardFill, AFillWithoutTheMatchCheckShowsItsGems) {
    PZGameBoard* board = MakeBoard(4, 4, true);
    bool done = false;
    board->StartRoutine(board->FillBoardCoroutine(false, true, [&] { done = true; }));
    StepUntilDone(done);
    for (const auto& block : board->Blocks()) {
        EXPECT_TRUE(block->gameObject()->activeSelf()) << "a routine-mode fill left a gem hidden";
    }
    EXPECT_TRUE(world.StepUntil([&] { return board->IsDoneDroppingBlocks(); }, 600));
}

TEST_F(ClassicBoardFill, NewGemsInALineOfThreeAreRecolouredButOldNeighboursDoNotCount) {
    // Row 0 is empty: the drop spawns one gem in each column's top cell from the queue.
    PZGameBoard* board = BoardFromPicture("...R/BGYR/GYBP", true);
    Queue(*board, "RRRB");
    board->StartRoutine(board->DropBlocksCoroutine(true, false, false, false, true));
    const std::string picture = board->Picture();
    EXPECT_EQ(picture.substr(0, 2), "RR");
    EXPECT_NE(picture[2], 'R') << picture;
    EXPECT_EQ(picture.substr(3), "R/BGYR/GYBP");
    CheckBoardConsistent(*board);

    // A new red over two old reds stays red: only new gems count as neighbours.
    PZGameBoard* old = BoardFromPicture(".GB/RYP/RBG", true);
    Queue(*old, "R");
    old->StartRoutine(old->DropBlocksCoroutine(true, false, false, false, true));
    EXPECT_EQ(old->Picture(), "RGB/RYP/RBG");
}

TEST_F(ClassicBoardFill, AGemFallingTwoDeepFromTheTopRowLeavesTwoCellsToRefill) {
    PZGameBoard* board = BoardFromPicture("RGB/.YP/.BG", true);
    Queue(*board, "KY");
    board->StartRoutine(board->DropBlocksCoroutine(false, false, false, false, true));
    EXPECT_EQ(board->Picture(), "YGB/KYP/RBG");
    // The first new gem starts at the column's spawn row, the second one row higher.
    const PZGameBlock* first = board->GetGridCell(0, 1)->block.Get();
    const PZGameBlock* second = board->GetGridCell(0, 0)->block.Get();
    EXPECT_LT(first->transform()->position().y, second->transform()->position().y);
    EXPECT_FLOAT_EQ(first->transform()->position().y, board->GetBlockY(-1));
    EXPECT_FLOAT_EQ(second->transform()->position().y, board->GetBlockY(-2));
    EXPECT_TRUE(board->GetGridCell(0, 2)->block->IsDropping());
    CheckBoardConsistent(*board);
    EXPECT_TRUE(world.StepUntil([&] { return board->IsDoneDroppingBlocks(); }, 600));
    EXPECT_FLOAT_EQ(board->GetGridCell(0, 2)->block->transform()->position().y, board->GetBlockY(2));
}

// A new gem of a colour with a multiplier chance is a multiplier gem when the draw falls within
// the chance; it carries 2 plus 0 .. a fifth of the mover's turns (turn 12: 2, 3 or 4).
TEST_F(ClassicBoardFill, AMultiplierGemCarriesTwoPlusUpToAFifthOfTheMoversTurns) {
    TableRows::Reload(GemDataManager::Instance(), R"([
      {"GemID": "Gem_Red", "BlockColor": "Red", "NormalWeight": 10, "MultipliedChance": 100},
      {"GemID": "Gem_Blue", "BlockColor": "Blue", "NormalWeight": 10, "MultipliedChance": 0}])");
    ClassicTest::RecordingBattle battle;
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
    std::unique_ptr<PlayerState> mover = PlayerState::Create(0);
    battle.team = {mover.get()};
    struct Case {
        int turns;
        const char* gem;
        std::set<int> multipliers;
    };
    const Case cases[] = {{12, "Gem_Red", {2, 3, 4}}, {4, "Gem_Red", {2}}, {12, "Gem_Blue", {1}}};
    PZGameBoard* board = MakeBoard(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gem) + " turn " + std::to_string(c.turns));
        mover->TurnCount = c.turns;
        std::set<int> seen;
        for (int r = 0; r < board->gridHeight; ++r) {
            for (int col = 0; col < board->gridWidth; ++col) {
                if (PZGameBlock* old = board->GetGridCell(col, r)->block.Get()) {
                    board->RemoveBlock(old);
                    Engine::Object::DestroyImmediate(old->gameObject());
                }
                PZGameBlock* gem = board->SpawnBlock(col, r, 0, 0, std::string(c.gem), std::nullopt, false);
                ASSERT_NE(gem, nullptr);
                seen.insert(gem->GetMultiplier());
            }
        }
        EXPECT_EQ(seen, c.multipliers);
    }
}

TEST_F(ClassicBoardFill, ASilentDropPlacesEveryGemAtOnce) {
    PZGameBoard* board = BoardFromPicture("RGB/Y.P/BYG", true);
    Queue(*board, "P");
    board->StartRoutine(board->DropBlocksCoroutine(true, false, false, false, true));
    EXPECT_EQ(board->Picture(), "RPB/YGP/BYG");
    EXPECT_FALSE(board->GetGridCell(1, 1)->block->IsDropping());
    EXPECT_FLOAT_EQ(board->GetGridCell(1, 1)->block->transform()->position().y, board->GetBlockY(1));
    EXPECT_TRUE(board->IsDoneMovingBlocks());
}

// A physics step moves every gem the board listed when the step began, once: a gem landing in the
// step may take another gem off the list (it still moves this step) and put a new one on (it moves
// from the next step), and a gem destroyed at once is passed over.
TEST_F(ClassicBoardFill, AStepMovesTheGemsListedWhenItBeganWhateverALandingChanges) {
    PZGameBoard* board = BoardFromPicture("RBG.", true);
    ASSERT_EQ(board->Blocks().size(), 3u);
    PZGameBlock* landing = board->Blocks()[0].Get();
    PZGameBlock* taken = board->Blocks()[1].Get();
    PZGameBlock* destroyed = board->Blocks()[2].Get();
    PZGameBlock* added = nullptr;
    const auto sendUp = [](PZGameBlock* b) {
        const Engine::Vector3 p = b->transform()->position();
        b->MoveTo({p.x, p.y + 4}, 0.5f);
        return p.y;
    };
    const float takenFrom = sendUp(taken);
    destroyed->MoveTo({0, 100}, 0.5f);
    const Engine::Vector3 here = landing->transform()->position();
    landing->FallTo({here.x, here.y});
    landing->destinationReachedCallback = [&](PZGameBlock*) {
        board->RemoveBlock(taken);
        Engine::Object::DestroyImmediate(destroyed->gameObject());
        added = board->SpawnBlock(3, 0, 0, 0, std::nullopt, GemType::Red, false);
        ASSERT_NE(added, nullptr);
        added->FinishFalling();
        sendUp(added);
    };
    board->FixedUpdate();
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(landing->IsDropping());
    EXPECT_FLOAT_EQ(taken->transform()->position().y, takenFrom + 2) << "taken off the list in the step";
    const float addedAt = added->transform()->position().y;
    EXPECT_FLOAT_EQ(addedAt, board->GetGridCell(3, 0)->transform()->position().y) << "listed in the step";
    board->FixedUpdate();
    EXPECT_FLOAT_EQ(added->transform()->position().y, addedAt + 2);
    EXPECT_FLOAT_EQ(taken->transform()->position().y, takenFrom + 2) << "off the list";
    EXPECT_EQ(board->Blocks().size(), 2u);
}

} // namespace
