// A move on the classic board from swap to rest, through the driver: the matched gems go one by
// one, the gems above fall and new ones drop in, cascades follow, a match of five leaves a
// Rainbow gem with the wild modifier in the first swapped cell, and a swap without a match goes
// back.
#include <gtest/gtest.h>

#include <string>

#include "ClassicKit.h"
#include "classic/ClassicBattleGame.h"
#include "classic/board/driver/GemMatch.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicDestruction : public ClassicBoard {
protected:
    // A board and its driver, filled from the map's rows and refill and at rest.
    PZGame* Start(const std::string& picture, const std::string& refill) {
        const std::vector<std::string> rows = Rows(picture);
        board = MakeBoard(int(rows[0].size()), int(rows.size()));
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            for (char letter : *row) {
                board->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
            }
        }
        for (char letter : refill) {
            board->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
        }
        PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        driver->StartGame();
        EXPECT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 600));
        EXPECT_EQ(driver->GetTurnCount(), 1);
        return driver;
    }
    // Plays the swap and steps until the board rests again, checking it after every frame.
    void Play(PZGame& driver, int c1, int r1, int c2, int r2, PZGame::PuzzleState how) {
        driver.OnBeginTurn();
        driver.BeginPuzzleGameplay(true);
        ASSERT_TRUE(driver.IsInPuzzleGameplay());
        driver.SwapBlocks(board->GetGridCell(c1, r1), board->GetGridCell(c2, r2), how);
        const PZGame::PuzzleState rest =
            how == PZGame::PuzzleState::SwapBlocks ? PZGame::PuzzleState::Ready : PZGame::PuzzleState::Play;
        for (int frame = 0; frame < 1200 && driver.GetPuzzleState() != rest; ++frame) {
            world.Step();
            if (PZGameBoard::isDroppingBlocks || driver.destroyBlockCount > 0) {
                continue;
            }
            CheckBoardConsistent(*board);
        }
        ASSERT_EQ(driver.GetPuzzleState(), rest);
    }
    PZGameBoard* board = nullptr;
};

TEST_F(ClassicDestruction, TheDuelsFirstMoveClearsYellowThenAGreenCascade) {
    PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                           "GRKRYPGYKRKBYGKRB");
    std::vector<std::string> swaps;
    driver->onMoveSwap = [&](PZGameGridCell* a, PZGameGridCell* b, bool valid) {
        swaps.push_back(std::to_string(a->gridColumn) + "," + std::to_string(a->gridRow) + " " +
                        std::to_string(b->gridColumn) + "," + std::to_string(b->gridRow) + (valid ? " valid" : " invalid"));
    };
    const std::string opening = board->Picture();
    Play(*driver, 0, 0, 0, 1, PZGame::PuzzleState::InvalidMove_SwapBlocks);
    EXPECT_EQ(board->Picture(), opening) << "the gems went back";
    EXPECT_EQ(driver->GetTurnCount(), 1) << "no move was counted";

    Play(*driver, 1, 3, 1, 4, PZGame::PuzzleState::SwapBlocks);
    EXPECT_EQ(board->Picture(), "KPRKYPKR/BYBGKRBG/YRYPBGYP/KPKRRPKR/BGBGKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");
    EXPECT_EQ(driver->GetTurnCount(), 2);
    EXPECT_EQ(swaps, (std::vector<std::string>{"0,0 0,1 invalid", "1,3 1,4 valid"}));
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_EQ(driver->directionalGemCount, 0);
}

TEST_F(ClassicDestruction, AMatchOfFiveLeavesAWildRainbowInTheFirstSwappedCell) {
    PZGame* driver = Start("KRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/PPYPPRBG/YPPRBGYP/KRBGYPKR/BGYPKRBG", "KBYG");
    Play(*driver, 2, 4, 2, 5, PZGame::PuzzleState::SwapBlocks);
    EXPECT_EQ(board->Picture(), "KBBYGPKR/KRYGYRBG/BGKPKGYP/YPBRBPKR/KRWGYRBG/YPYRBGYP/KRBGYPKR/BGYPKRBG");
    EXPECT_EQ(ClassicBattleGame::ModifierList(*board), "2,4=WildBlast:1:0");
}

TEST_F(ClassicDestruction, ARowOfFourClearsTheRestOfItsRowOutwardsOneCellAtATime) {
    // Columns 2-5 of row 3 line up four reds once (4,2) and (4,3) swap.
    PZGame* driver = Start("YKYGBYBB/KYKPYBGB/KGYBRKBY/YPRRGRKY/KGKBBGYB/PBBYBBGP/BBPYPPYP/BGYGKKPY", "");
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    driver->SwapBlocks(board->GetGridCell(4, 2), board->GetGridCell(4, 3), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::DestroyBlocks; }, 300));
    // Columns 1, 0 start after 0.05 s and 6, 7 after 0.25 s, one cell every 0.1 s.
    EXPECT_TRUE(board->GetGridCell(0, 3)->block);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(board->GetGridCell(1, 3)->block) << "column 1 has gone";
    EXPECT_TRUE(board->GetGridCell(7, 3)->block) << "column 7 still waits";
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 1200));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_EQ(driver->directionalGemCount, 0);
    CheckBoardConsistent(*board);
}

} // namespace
