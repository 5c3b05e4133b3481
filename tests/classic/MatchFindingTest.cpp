// The classic board's match rules and the search for moves: which shapes join into one match,
// the search that tries swaps on the data only and always leaves the board as it found it, the
// queued picks and the gems forced after a move, and the board's counts.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ClassicKit.h"
#include "classic/board/driver/GemMatch.h"
#include "engine/objects/Time.h"

namespace {

using ClassicTest::ClassicBoard;
class ClassicMatchFinding : public ClassicBoard {};

TEST_F(ClassicMatchFinding, ShapesJoinThroughSharedCellsOnly) {
    struct Case {
        const char* picture;
        std::vector<int> sizes; // the cells of each match found, in scan order
    };
    const Case cases[] = {
        {"GRG/RRR/GRG", {5}},                 // a cross of five is one match
        {"RRRG/GRRR/BGBG", {3, 3}},           // two runs side by side share no cell
        {"LLLG/BGBY/GBGB", {3}},              // loot matches loot
        {"LLWG/BGBY/GBGB", {3}},              // and a rainbow
        {"RLRG/BGBY/GBGB", {}},               // but not a colour
        {"WWW/BGB/GBG", {3}},                 // three rainbows
        {"WWWG/BGBY/GBGB", {4}},              // and any colour after them
        {"RWRG/BGBY/GBGB", {3}},              // a rainbow takes the colour around it
        {"RWBG/BGBY/GBGB", {}},
    };
    for (const Case& c : cases) {
        PZGameBoard* board = BoardFromPicture(c.picture);
        const PZGameBoard::MatchList matches = board->FindMatches();
        std::vector<int> sizes;
        for (const auto& match : matches) {
            sizes.push_back(int(match->matches.size()));
        }
        EXPECT_EQ(sizes, c.sizes) << c.picture;
        EXPECT_EQ(board->AreThereAnyMatches(nullptr, true), !c.sizes.empty()) << c.picture;
        Engine::Object::DestroyImmediate(board->gameObject());
    }
}

TEST_F(ClassicMatchFinding, ALineInAHiddenRowIsNotListed) {
    PZGameBoard* board = Engine::GameObject::Create("PZGameBoard")->AddComponent<PZGameBoard>();
    board->gridWidth = 3;
    board->gridHeight = 4;
    board->hiddenRowCount = 1;
    board->gridCellSpacing = {1, 1};
    board->gemPrefab = Engine::Resources::Load(ClassicTest::kGemTemplate)->GetComponent<PZGameBlock>();
    board->Setup();
    const char* rows[] = {"RGB", "GBR", "BRG", "YYY"};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            board->SpawnBlock(c, r, 0, 0, std::nullopt, GXProto::BoardPicture::ClassicLetterGem(rows[r][c]), false);
        }
    }
    EXPECT_TRUE(board->FindMatches().empty());
}

TEST_F(ClassicMatchFinding, TheSearchStopsAtTheFirstMoveAndLeavesTheBoardAsItWas) {
    const std::string picture = "RGRB/BRBG/GBYY/YGBR";
    PZGameBoard* board = BoardFromPicture(picture, true);
    board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(false, true, false, nullptr, 0, false, false, 3,
                                                                    nullptr, nullptr));
    EXPECT_TRUE(PZGameBoard::areThereAnyPotentialMatchesResult);
    ASSERT_EQ(board->GetPossibleMatchList().size(), 1u);
    const auto& move = board->GetPossibleMatchList().front();
    ASSERT_EQ(move.size(), 1u);
    // (1,0) and (1,1) swapped line up the reds of row 0; the record names the cells where those
    // gems stand now, the moved one included.
    EXPECT_EQ(move[0]->swappedGridCells[0].Get(), board->GetGridCell(1, 0));
    EXPECT_EQ(move[0]->swappedGridCells[1].Get(), board->GetGridCell(1, 1));
    EXPECT_TRUE(move[0]->Contains(board->GetGridCell(1, 1)));
    EXPECT_FALSE(move[0]->Contains(board->GetGridCell(1, 0)));
    EXPECT_EQ(board->Picture(), picture);
    CheckBoardConsistent(*board);

    board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, false, nullptr, 0, false, false, 3,
                                                                    nullptr, nullptr));
    EXPECT_GT(board->GetPossibleMatchList().size(), 1u) << "every move is listed, from both of its cells";
    EXPECT_EQ(board->Picture(), picture);

    PZGameBoard* none = BoardFromPicture("RGB/GBR/YPK");
    EXPECT_FALSE(none->AreThereAnyPotentialMatches(false, false, 0, false, false, 3));
}

TEST_F(ClassicMatchFinding, ASearchStoppedFromOutsideStillRestoresTheBoard) {
    const std::string picture = "RGRB/BRBG/GBYY/YGBR";
    PZGameBoard* board = BoardFromPicture(picture, true);
    // A cascade simulation lifts these gems off the board; the search is then stopped between
    // slices.
    std::vector<Engine::Ref<PZGameBlock>> destroyed = {board->GetGridCell(0, 3)->block, board->GetGridCell(1, 2)->block};
    OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
    Engine::RoutineHandle handle = board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
        true, true, true, nullptr, 0, false, false, 3, nullptr, &destroyed));
    world.Step();
    world.Step();
    ASSERT_TRUE(handle.IsRunning());
    EXPECT_EQ(board->GetGridCell(0, 3)->block.Get(), nullptr) << "the simulation has lifted the gem";
    board->StopRoutine(handle);
    OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
    EXPECT_EQ(board->Picture(), picture);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicMatchFinding, QueuedPicksComeFirstAndForcedGemsFollowTheirMove) {
    PZGameBoard* board = BoardFromPicture("RGBY/GBYR/BYRG/YRGB/RGBY/GBYR");
    std::vector<PZGameGridCell*> cells;
    for (const auto& cell : board->GetGridCells()) {
        cells.push_back(cell.Get());
    }
    board->QueueForcePickGridCell(2, 3);
    board->QueueForcePickGridCell(4, 5);
    EXPECT_EQ(board->PickRandomGridCellIndex(cells), board->GetGridCellIndex(2, 3));
    // (4, 5) is not on this 4-wide board: the pair is used up and the pick is drawn.
    const int drawn = board->PickRandomGridCellIndex(cells);
    EXPECT_GE(drawn, 0);
    EXPECT_TRUE(board->forcePickedGridCells.empty());

    board->QueueSpawnedGemType(GemType::Purple);
    board->QueueForcedGemsAfterMove({0, 0, 2, 3, 3, 3, false, {GemType::Red, GemType::Blue}});
    board->OnSwapBlocks(board->GetGridCell(3, 3), board->GetGridCell(2, 3));
    EXPECT_EQ(board->gemSpawnQueue.size(), 1u) << "the other way round is another move";
    board->forcedGemsAfterMoveList.front().reversible = true;
    board->OnSwapBlocks(board->GetGridCell(3, 3), board->GetGridCell(2, 3));
    EXPECT_EQ(board->gemSpawnQueue, (std::vector<GemType>{GemType::Red, GemType::Blue, GemType::Purple}));
    EXPECT_TRUE(board->forcedGemsAfterMoveList.empty());
    EXPECT_TRUE(board->ForcePlayMove(0, 0, 1, 0, true));
    EXPECT_TRUE(board->IsForcingMove());
    board->CancelForcedMove();
    EXPECT_FALSE(board->IsForcingMove());
    EXPECT_FALSE(board->ForcePlayMove(0, 0, 9, 0, false));
}

TEST_F(ClassicMatchFinding, CountsByColourModifierAndName) {
    PZGameBoard* board = BoardFromPicture("RWB/GRY/BGP");
    using M = PZGameBlock::BlockColorMatchType;
    EXPECT_EQ(board->GetBlockCount(GemType::Red, M::MatchAll, false, -1), 3) << "two reds and the rainbow";
    EXPECT_EQ(board->GetBlockCount(GemType::Red, M::ExactMatch, false, -1), 2);
    EXPECT_EQ(board->GetBlockCount("Gem"), 9);
    EXPECT_EQ(board->GetBlockCount("G?m"), 9);
    EXPECT_EQ(board->GetBlockCount("G?"), 0);
    EXPECT_EQ(board->GetBlockCount("Ge"), 0);
    board->GetGridCell(0, 0)->block->SetGemModifier(GemModifier::Multiplier, std::any(3), {}, nullptr, 1, false, true);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::None, -1), 1);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 0), 0);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 1), 1);
    EXPECT_TRUE(board->HasGemColorOnBoard(GemType::Rainbow));
    EXPECT_FALSE(board->HasGemColorOnBoard(GemType::Loot));
    // The rainbow holds every bit of purple and comes first.
    EXPECT_EQ(board->FindBlock(GemType::Purple), board->GetGridCell(1, 0)->block.Get());

    // The other side's modifier reads as none: side 0 sees a plain gem where side 1 owns one.
    EXPECT_EQ(board->GetModifiedGems(GemModifier::Multiplier, 1),
              (std::vector<PZGameBlock*>{board->GetGridCell(0, 0)->block.Get()}));
    EXPECT_TRUE(board->GetModifiedGems(GemModifier::Multiplier, 0).empty());
    EXPECT_TRUE(board->HasGemModifierOnBoard(GemModifier::Multiplier, 1));
    EXPECT_FALSE(board->HasGemModifierOnBoard(GemModifier::Multiplier, 0));
    EXPECT_TRUE(board->HasGemModifierOnBoard(GemModifier::None, 0));
    board->GetGridCell(2, 1)->block->SetGemModifier(GemModifier::Submission, std::any(2), {}, nullptr, 1, false, true);
    board->GetGridCell(0, 1)->block->SetGemModifier(GemModifier::Submission, std::any(2), {}, nullptr, 1, false, false);
    board->GetGridCell(1, 1)->block->SetGemModifier(GemModifier::Submission, std::any(2), {}, nullptr, 1, false, true);
    std::vector<GemType> submission = board->GetSubmissionGemTypes();
    std::sort(submission.begin(), submission.end());
    EXPECT_EQ(submission, (std::vector<GemType>{GemType::Red, GemType::Green}))
        << "each colour once: the yellow gem refused it, the green one was given it unchecked";

    // Only gems of shown cells count as visible.
    board->GetGridCell(2, 2)->gameObject()->SetActive(false);
    EXPECT_EQ(board->FindVisibleBlocks("Gem").size(), 8u);
    EXPECT_EQ(board->FindVisibleBlocks("G*").front(), board->GetGridCell(0, 0)->block.Get());
    EXPECT_TRUE(board->FindVisibleBlocks("Block").empty());
}

// The hint comes a whole interval after a reset, or 0.2 s after it for the longest-chain hint and
// while a running tutorial's first run is not over; a scene without a tutorial waits the interval.
TEST_F(ClassicMatchFinding, TheHintWaitsItsIntervalUnlessTheLongestChainOrARunningFirstTutorialHurriesIt) {
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG");
    struct Case {
        const char* name;
        bool longestChain;
        bool tutorial;
        bool ftueComplete;
        float wait;
    };
    for (const Case& c : {Case{"no tutorial in the scene", false, false, false, PZGameBoard::HINT_INTERVAL},
                          Case{"a first run", false, true, false, 0.2f},
                          Case{"a tutorial that is over", false, true, true, PZGameBoard::HINT_INTERVAL},
                          Case{"the longest chain", true, false, true, 0.2f}}) {
        Engine::GameObject* tutorial = nullptr;
        if (c.tutorial) {
            tutorial = Engine::GameObject::Create("Tutorial");
            tutorial->AddComponent<TutorialController>();
        }
        TutorialController::sFTUEComplete = c.ftueComplete;
        PZGameBoard::showLongestChain = c.longestChain;
        board->ResetHintDelay();
        EXPECT_NEAR(board->hintStartTime + PZGameBoard::HINT_INTERVAL - Engine::Time::time(), c.wait, 1e-4f) << c.name;
        PZGameBoard::showLongestChain = false;
        if (tutorial) {
            Engine::Object::DestroyImmediate(tutorial);
        }
    }
}

} // namespace
