// A move on the board from its input to the next turn: taps and swaps, the tapped group's
// destruction nearest first, the line destruction with its delays, the end of the turn, and the
// counts of what is in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GemType;
using GXProto::PZGame;
using GXProto::PZGameBoard;
using State = PZGame::PuzzleState;
using CollapseTest::Recorder;

TEST(BoardInput, ALoneGemFlashesAtEveryTapAndSoundsOncePerCell) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYP/BPY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    GXProto::PZGameGridCell* lone = board->GetGridCell(2, 0);
    driver->OnGridCellClick(lone, 0);
    driver->OnGridCellClick(lone, 0);
    EXPECT_EQ(lone->block->invalidClicks, 2) << "the flash comes every time";
    EXPECT_EQ(host.Count("board level nomatch 2 0"), 1) << "the refusal sounds once per cell";
    driver->OnGridCellClick(board->GetGridCell(2, 1), 0);
    driver->OnGridCellClick(lone, 0);
    EXPECT_EQ(host.Count("board level nomatch "), 3) << "another cell rearms it";
    EXPECT_EQ(driver->GetPuzzleState(), State::Play);
    EXPECT_EQ(driver->GetTurnCount(), 0);
    // Drags are no move in tap mode.
    driver->OnGridCellPress(board->GetGridCell(0, 0), true, 0);
    driver->OnGridCellDragOver(board->GetGridCell(0, 0), board->GetGridCell(0, 1), 0);
    EXPECT_EQ(driver->GetPuzzleState(), State::Play);
    EXPECT_EQ(board->Picture(), "RRB/GYP/BPY");
}

TEST(BoardInput, SwapsGoOnlyToASideNeighbourAndAnInvalidOneIsPlayedAndUndone) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBR/GRB/BYG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    auto cell = [&](int c, int r) { return board->GetGridCell(c, r); };
    for (auto [c, r] : {std::pair{1, 1}, std::pair{2, 0}}) { // diagonal, two away
        driver->OnGridCellPress(cell(0, 0), true, 0);
        driver->OnGridCellDragOver(cell(0, 0), cell(c, r), 0);
        EXPECT_EQ(driver->GetPuzzleState(), State::Play) << c << " " << r;
        EXPECT_TRUE(driver->draggedGridCell) << "the drag stays";
        driver->OnGridCellPress(cell(0, 0), false, 0);
    }
    // Blue and yellow of the bottom row exchange into no line: played, then undone.
    driver->OnGridCellPress(cell(2, 2), true, 0);
    driver->OnGridCellDragOver(cell(2, 2), cell(1, 2), 0);
    EXPECT_EQ(driver->GetPuzzleState(), State::InvalidMove_SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::InvalidMove_Swapped; }));
    EXPECT_EQ(board->Picture(), "RBR/GRB/BGY");
    driver->UndoSwap();
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Play; }));
    EXPECT_EQ(board->Picture(), "RBR/GRB/BYG");
    EXPECT_EQ(driver->GetTurnCount(), 0);
    EXPECT_TRUE(host.cascades.empty()) << "an undone swap ends no turn";
    // The blue above the middle red comes down into a line of reds: destroyed, dropped, one turn.
    driver->OnGridCellPress(cell(1, 0), true, 0);
    driver->OnGridCellDragOver(cell(1, 0), cell(1, 1), 0);
    EXPECT_EQ(driver->GetPuzzleState(), State::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
    EXPECT_EQ(host.destroyedMatches, 1);
    EXPECT_EQ(host.destroyedBlocks, 3);
    EXPECT_EQ(host.finishDestroyEvents, 1);
    EXPECT_EQ(host.cascades, std::vector<int>{0});
    EXPECT_EQ(driver->GetTurnCount(), 1);
    // The column tops refill from the spawners; below, each column fell one row.
    EXPECT_EQ(board->Picture().substr(4), "GBB/BYG");
}

TEST(BoardTurns, ATappedGroupIsOneMoveThatRestsInReadyOneTurnLater) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("BYP/RRG/GBY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
    EXPECT_NE(driver->GetPuzzleState(), State::Play);
    EXPECT_EQ(host.destroyedBlocks, 2) << "the driver's tap destroys the group at once";
    EXPECT_EQ(host.createdMatches, std::vector<bool>{false}) << "the group announces itself, keeping the host's list";
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
    EXPECT_EQ(host.cascades, std::vector<int>{0}) << "reported once, carrying 0 in tap mode";
    EXPECT_EQ(driver->GetTurnCount(), 1);
    EXPECT_EQ(board->Picture().substr(2), "P/BYG/GBY") << "columns A and B fell one row";
    EXPECT_EQ(driver->destroyBlockCount, 0);
    // The next turn: the possible moves were searched again.
    driver->BeginPuzzleGameplay(false);
    EXPECT_EQ(driver->GetPuzzleState(), State::Play);
}

TEST(TappedGroups, TheGroupGoesNearestTheTappedCellFirstEachWithItsOwnEntry) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRRRR/BGYPB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::vector<std::pair<int, float>> order;
    driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, PZGame::DestroyType, bool) {
        order.push_back({b->gridCell->gridColumn, Engine::Time::time()});
    });
    const auto matches = board->FindMatches();
    ASSERT_EQ(matches.size(), 1u);
    auto match = matches[0];
    match->SetSwappedGridCell(0, board->GetGridCell(2, 0));
    const float start = Engine::Time::time();
    board->DestroyGemMatch(0, 0, match, nullptr, 0.1f);
    world.StepSeconds(0.7f, 0.01f);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0].first, 2);
    EXPECT_EQ(std::min(order[1].first, order[2].first), 1);
    EXPECT_EQ(std::max(order[1].first, order[2].first), 3);
    EXPECT_EQ(std::min(order[3].first, order[4].first), 0);
    EXPECT_EQ(std::max(order[3].first, order[4].first), 4);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each wait ends on a frame of 0.01 s.
        EXPECT_NEAR(order[i].second - start, 0.1f * float(i), 0.011f * float(i + 1)) << i;
    }
    // Each cell joins the match again as it goes, and its block is destroyed with that entry: its
    // own snapshot, not the last group cell's.
    EXPECT_EQ(match->matches.size(), 10u);
    EXPECT_EQ(match->GetTotalGemCount(), 10);
    EXPECT_EQ(host.ownEntries, std::vector<bool>(5, true));
    EXPECT_EQ(driver->destroyBlockCount, 0);
}

// The group runs on the board: when the driver goes between two of its blocks, the group ends
// there and leaves the rest of its blocks alone.
TEST(TappedGroups, AGroupWhoseDriverGoesMidwayEndsAtItsNextWait) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRRRR/BGYPB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    int destroyed = 0;
    driver->onBlockDestroyed.Subscribe(
        [&](GXProto::PZGameBlock*, PZGame::DestroyType, bool) { ++destroyed; });
    auto match = board->FindMatches().at(0);
    match->SetSwappedGridCell(0, board->GetGridCell(2, 0));
    bool done = false;
    board->DestroyGemMatch(
        0, 0, match, [&] { done = true; }, 0.1f);
    world.StepSeconds(0.05f, 0.01f);
    ASSERT_EQ(destroyed, 1);
    Engine::Object::DestroyImmediate(driver->gameObject());
    world.StepSeconds(0.7f, 0.01f);
    EXPECT_FALSE(done) << "the group ended with its driver";
    for (int c : {0, 1, 3, 4}) {
        ASSERT_TRUE(board->GetGridCell(c, 0)->block) << c;
        EXPECT_FALSE(board->GetGridCell(c, 0)->block->isBeingDestroyed) << c;
    }
}

TEST(MatchDestruction, ALineOfThreeGoesBlockByBlockAndDropsAfterTheLastAndThePause) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("BGY/RRR/GBY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    std::vector<float> at;
    driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock*, PZGame::DestroyType, bool) { at.push_back(Engine::Time::time()); });
    const float start = Engine::Time::time();
    driver->SetPuzzleState(State::DestroyExistingMatches);
    float dropAt = -1;
    for (int i = 0; i < 200 && dropAt < 0; ++i) {
        world.Step(1, 0.005f);
        if (driver->GetPuzzleState() == State::WaitForBlocksToDrop || driver->GetPuzzleState() == State::FindPotentialMatches ||
            driver->GetPuzzleState() == State::Ready) {
            dropAt = Engine::Time::time();
        }
    }
    ASSERT_EQ(at.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(at[std::size_t(k)] - start, 0.05f * float(k + 1), 0.011f) << k;
    }
    // Within a few frames of 0.005 s: the waits end on frames.
    EXPECT_NEAR(dropAt - start, 0.15f + 0.4f + 0.3f, 0.03f);
    EXPECT_EQ(host.destroyedMatches, 1);
    EXPECT_EQ(host.finishDestroyEvents, 1);
}

TEST(MatchDestruction, CrossingLinesAndASharedRainbowAreEachDestroyedOnce) {
    struct Case {
        const char* picture;
        int destroyed;
        const char* after;
    };
    // "?": a refilled cell.
    const Case cases[] = {{"RRR/RGB/RBG", 5, "???/?GB/?BG"}, {"RR*BB/GYPGY/YGYPG", 5, "?????/GYPGY/YGYPG"}};
    for (const Case& c : cases) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
        int destroyed = 0;
        driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock*, PZGame::DestroyType, bool) { ++destroyed; });
        driver->SetPuzzleState(State::DestroyExistingMatches);
        // Only the first pass: the refill may line up more (a cascade).
        ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::WaitForBlocksToDrop; }, 2000))
            << c.picture;
        EXPECT_EQ(destroyed, c.destroyed) << c.picture;
        std::string picture = board->Picture();
        ASSERT_EQ(picture.size(), std::string(c.after).size());
        for (std::size_t i = 0; i < picture.size(); ++i) {
            if (c.after[i] == '?') {
                picture[i] = '?';
            }
        }
        EXPECT_EQ(picture, c.after) << c.picture;
    }
}

TEST(MatchDestruction, TheCountsInFlightGoWithTheirRoutinesAndNeverGoBelowZero) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("BGY/RRR/GBY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    Engine::LogCapture log;
    driver->SetPuzzleState(State::DestroyExistingMatches);
    world.Step(1, 0.07f); // the first block has gone, the others wait
    EXPECT_EQ(driver->destroyBlockCount, 3);
    EXPECT_FALSE(driver->IsDoneDestroyingBlocks(0, 0));
    // A shuffle takes the board: the destructions stop and give their counts back.
    driver->StopDestructionRoutines();
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_TRUE(driver->IsDoneDestroyingBlocks(0, 0));
    world.StepSeconds(1.0f);
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_FALSE(log.Contains("below 0"));
    // An unmatched give-back is refused and told.
    driver->DecrementDestroyBlockCount();
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_TRUE(log.Contains("destroyBlockCount would go below 0"));
    // (-1, 0) ignores block destructions; (0, n) lets n clears run.
    driver->IncrementDestroyBlockCount();
    driver->directionalGemCount = 1;
    EXPECT_TRUE(driver->IsDoneDestroyingBlocks(-1, 1));
    EXPECT_FALSE(driver->IsDoneDestroyingBlocks(-1, 0));
    EXPECT_FALSE(driver->IsDoneDestroyingBlocks(0, 1));
}

// A block that acts at a turn's end, answering false (not ready) a set number of times first.
class Ticker : public GXProto::PZGameBlock {
public:
    bool HasEndOfTurnEffect() const override { return true; }
    bool ProcessEndOfTurnEffect() override {
        ++calls;
        return calls > refusals;
    }
    int calls = 0;
    int refusals = 0;
};

// The countdown runs its picks on until the frame's budget is spent, or until every block left
// has said it is not ready, and goes on in the next frame; the callback comes once after the drop.
struct CountdownCase {
        const char* what;
        int yieldEvery;
        int refusals;
        int settledAtOnce; // blocks done before any frame runs
    };

// Each case in a process of its own: a second board in one process met the first's leftovers.
void RunCountdownCase(const CountdownCase& c) {
    Engine::Testing::World world;
    // The forced budget is put back however the case ends.
    struct Unforce {
        ~Unforce() { OrvCore::OrvCoroutineManager::ForceYieldEvery(0); }
    } unforce;
    // The set-up runs unsliced; the budget under test starts with the countdown.
    OrvCore::OrvCoroutineManager::ForceYieldEvery(1000);
    PZGameBoard* board = CollapseTest::BoardFromPicture("..././...");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 6; ++i) {
        tickers.push_back(CollapseTest::PlaceObstacle<Ticker>(board, i % 3, i / 3, 1));
        ASSERT_NE(tickers.back(), nullptr) << c.what;
        tickers.back()->refusals = i == 0 ? c.refusals : 0;
    }
    int callbacks = 0;
    // Counted from the countdown's first pick, not from the board's set-up.
    OrvCore::OrvCoroutineManager::ForceYieldEvery(c.yieldEvery);
    ASSERT_TRUE(board->ProcessNextCountdownGem([&] { ++callbacks; })) << c.what;
    const auto settled = [&] {
        return int(std::count_if(tickers.begin(), tickers.end(),
                                 [](const Ticker* t) { return t->calls > t->refusals; }));
    };
    EXPECT_EQ(settled(), c.settledAtOnce) << c.what;
    EXPECT_EQ(tickers[0]->calls, c.settledAtOnce == 6 ? c.refusals + 1 : tickers[0]->calls) << c.what;
    EXPECT_TRUE(world.StepUntil([&] { return callbacks > 0; }, 600)) << c.what;
    EXPECT_EQ(settled(), 6) << c.what;
    world.Step(5);
    EXPECT_EQ(callbacks, 1) << c.what;
}

TEST(BoardPowerOperations, TheCountdownSpendsABudgetThatLastsOnAllItsPicks) {
    RunCountdownCase({"a budget that lasts", 1000, 0, 6});
}

// A block not yet ready costs no frame while others are left to pick; once it is the only one
// left it is asked again each frame until it is ready.
TEST(BoardPowerOperations, ABlockNotYetReadyDoesNotHoldTheOthersPicks) {
    RunCountdownCase({"a block refusing three times", 1000, 3, 5});
}

TEST(BoardPowerOperations, TheCountdownWaitsAFrameWhenItsBudgetIsSpent) {
    RunCountdownCase({"a yield every second pick", 2, 0, 2});
}

TEST(BoardPowerOperations, AbilityUseForcedMovesAndTheCountdown) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYP/BPY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    EXPECT_TRUE(board->BeginUsingAbility(true));
    EXPECT_EQ(driver->GetPuzzleState(), State::UsingAbility);
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_FALSE(board->BeginUsingAbility(true)) << "outside Play the ability counts as a destruction";
    EXPECT_EQ(driver->destroyBlockCount, 1);
    board->StartRoutine(board->EndUsingAbility(false, false));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    // A forced move admits its cells only (with the first-cell switch, only the first).
    board->ForcePlayMove(0, 0, 1, 0, false);
    EXPECT_TRUE(board->IsForcingMove());
    EXPECT_FALSE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(0, 0), PZGame::DestroyType::ColorMatch));
    EXPECT_FALSE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(1, 0), PZGame::DestroyType::ColorMatch));
    EXPECT_TRUE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(2, 2), PZGame::DestroyType::ColorMatch));
    board->ForcePlayMove(0, 0, 1, 0, true);
    EXPECT_TRUE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(1, 0), PZGame::DestroyType::ColorMatch));
    board->CancelForcedMove();
    EXPECT_FALSE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(2, 2), PZGame::DestroyType::ColorMatch));
    EXPECT_FALSE(board->ForcePlayMove(0, 0, 3, 0, false)) << "a cell off the grid";
    EXPECT_FALSE(board->IsForcingMove()) << "a refused move forces nothing";
    EXPECT_FALSE(driver->ShouldIgnoreGridCellInput(board->GetGridCell(2, 2), PZGame::DestroyType::ColorMatch));
    // A queued pick names its cell by column and row; without a listed cell there it is random.
    std::vector<GXProto::PZGameGridCell*> picks;
    for (auto [c, r] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 3}}) {
        auto* cell = Engine::GameObject::Create("Pick")->AddComponent<GXProto::PZGameGridCell>();
        cell->gridColumn = c;
        cell->gridRow = r;
        picks.push_back(cell);
    }
    board->QueueForcePickGridCell(2, 3);
    EXPECT_EQ(board->PickRandomGridCellIndex(picks), 2);
    EXPECT_TRUE(board->forcePickedGridCells.empty());
    board->QueueForcePickGridCell(5, 5);
    const int random = board->PickRandomGridCellIndex(picks);
    EXPECT_TRUE(random >= 0 && random < 3);
    EXPECT_TRUE(board->forcePickedGridCells.empty());
    // A scripted swap queues its gems for the refill, only for its own turn and way round.
    board->QueueForcedGemsAfterMove({0, 0, 0, 0, 1, 0, false, {GemType::White, GemType::Black}});
    board->QueueForcedGemsAfterMove({0, 3, 0, 1, 1, 1, true, {GemType::Green}});
    board->OnSwapBlocks(board->GetGridCell(1, 0), board->GetGridCell(0, 0));
    board->OnSwapBlocks(board->GetGridCell(0, 1), board->GetGridCell(1, 1));
    EXPECT_TRUE(board->gemSpawnQueue.empty()) << "the wrong way round, and another turn";
    board->OnSwapBlocks(board->GetGridCell(0, 0), board->GetGridCell(1, 0));
    EXPECT_EQ(board->gemSpawnQueue, (std::vector<GemType>{GemType::White, GemType::Black}));
    EXPECT_EQ(board->forcedGemsAfterMoveList.size(), 1u);
    board->ClearForcedGemsAfterMoveList();
    board->ClearGemSpawnQueue();
    // No block of this board counts down at a turn's end.
    EXPECT_FALSE(board->ProcessNextCountdownGem(nullptr));
    EXPECT_EQ(board->GetNextCountdownGem(), nullptr);
    // The side whose turn it is colours the blocks; a tutorial fades the cells it does not mark.
    Engine::Image* a = board->GetGridCell(0, 0)->block->gameObject()->AddComponent<Engine::Image>();
    Engine::Image* b = board->GetGridCell(1, 0)->block->gameObject()->AddComponent<Engine::Image>();
    board->UpdateUserActiveTurnColor(false);
    EXPECT_FLOAT_EQ(a->color().r, 0.3f);
    EXPECT_FLOAT_EQ(a->color().g, 1.0f);
    board->UpdateUserActiveTurnColor(true);
    EXPECT_FLOAT_EQ(a->color().r, 1.0f);
    board->HighlightTutorialGridCells(true, {board->GetGridCell(0, 0)});
    EXPECT_FLOAT_EQ(a->color().r, 1.0f);
    EXPECT_FLOAT_EQ(b->color().r, 0.4f);
    EXPECT_FLOAT_EQ(b->color().b, 0.4f);
    board->HighlightTutorialGridCells(false, {});
    EXPECT_FLOAT_EQ(b->color().r, 1.0f);
    // The invalid-tap flash: the green channel is gone half-way and back at 0.3 s.
    board->GetGridCell(0, 0)->ShowInvalidClick();
    world.StepSeconds(0.15f, 0.005f);
    EXPECT_LT(a->color().g, 0.1f);
    world.StepSeconds(0.2f, 0.005f);
    EXPECT_FLOAT_EQ(a->color().g, 1.0f);
}

} // namespace

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerType.h"

namespace {

// A battle game whose move gate a test opens and closes.
struct GatedGame final : IBattleGame {
    bool open = false;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {}; }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return open; }
    bool OKToAcceptInputForMove() const override { return open; }
    bool OKToAcceptInputForAbility() const override { return open; }
};

TEST(BoardInput, APressWhileMovesAreRefusedIsQueuedAndReplayedWhenTheGateOpens) {
    Engine::Testing::World world;
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    GatedGame game;
    registry->Register(&game);
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBR/GRB/BYG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    GXProto::PZGameGridCell* cell = board->GetGridCell(1, 0);
    driver->OnGridCellPress(cell, true, 3);
    EXPECT_EQ(driver->queuedTouchedGridCell.Get(), cell);
    EXPECT_FALSE(driver->draggedGridCell) << "a refused press begins no drag";
    driver->OnGridCellPress(board->GetGridCell(0, 0), true, 4);
    EXPECT_EQ(driver->queuedTouchedGridCell.Get(), cell) << "one press is queued at a time";
    world.Step();
    EXPECT_EQ(driver->queuedTouchedGridCell.Get(), cell) << "kept while the gate is shut";
    game.open = true;
    world.Step();
    EXPECT_EQ(driver->draggedGridCell.Get(), cell) << "the replayed press begins the drag";
    EXPECT_FALSE(driver->queuedTouchedGridCell);
    EXPECT_EQ(driver->queuedTouchID, PZGame::INVALID_TOUCH_ID);
    // A release of the queued touch clears the queue while the gate is shut.
    game.open = false;
    driver->CancelDrag(false);
    driver->OnGridCellPress(cell, true, 5);
    driver->OnGridCellPress(cell, false, 5);
    EXPECT_FALSE(driver->queuedTouchedGridCell);
    registry->Register(static_cast<IBattleGame*>(nullptr));
}

} // namespace

namespace {

TEST(BoardInput, TapsOnFallingGroupsAndSwapsWithAnEmptyCellDoNothing) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYP/BPY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    GXProto::PZGameBlock* falling = board->GetGridCell(1, 0)->block.Get();
    falling->fallWaypoints = {{{0, 10}, {0, 0}}};
    falling->initialFallDelay = 100;
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    EXPECT_EQ(driver->GetPuzzleState(), State::Play);
    EXPECT_EQ(host.destroyedBlocks, 0);
    EXPECT_EQ(host.Count("board level nomatch"), 0) << "a falling group is no invalid tap either";
    falling->fallWaypoints.clear();

    PZGameBoard* swapBoard = CollapseTest::BoardFromPicture("RB./GRB/BYG");
    PZGame* swapDriver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, swapBoard, &host);
    swapDriver->OnGridCellPress(swapBoard->GetGridCell(1, 0), true, 0);
    swapDriver->OnGridCellDragOver(swapBoard->GetGridCell(1, 0), swapBoard->GetGridCell(2, 0), 0);
    EXPECT_EQ(swapDriver->GetPuzzleState(), State::Play);
    EXPECT_EQ(swapBoard->Picture(), "RB./GRB/BYG") << "the trial put the board back";
}

// A taken group sounds one of the player's impact sounds as it is destroyed.
TEST(BoardInput, ATakenGroupSoundsAnImpact) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RRB/GYP/BPY", ", \"maxMoves\": -1");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    OrvCore::OrvSoundPlayer::ResetCounts();
    auto* player = Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    player->ImpactSoundsForRandom = {std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Impact", 1.0f})};
    driver->OnGridCellClick(board->GetGridCell(0, 2), 0);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty()) << "a lone gem is no group";
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"Impact"}) << "as the group goes";
}

TEST(BoardInput, APowerPieceWhoseTargetsStillFallSoundsAndWaits) {
    Engine::Testing::World world;
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("vRB/GYP/BPY", ", \"maxMoves\": -1");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    driver->matchSound = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Match", 1.0f});
    // The bottom of the piece's column is still on its way down.
    GXProto::PZGameBlock* falling = board->GetGridCell(0, 2)->block.Get();
    falling->fallWaypoints = {{{0, 10}, {0, 0}}};
    falling->initialFallDelay = 100;
    OrvCore::OrvSoundPlayer::ResetCounts();
    Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"Match"}) << "the tap sounds";
    EXPECT_EQ(driver->GetPuzzleState(), State::Play) << "and is taken no further";
    EXPECT_EQ(host.destroyedMatches, 0);
    EXPECT_EQ(board->Picture(), "vRB/GYP/BPY");
    falling->fallWaypoints.clear();
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    EXPECT_NE(driver->GetPuzzleState(), State::Play) << "once it has landed the piece goes";
    EXPECT_EQ(host.destroyedMatches, 1);
}

} // namespace

namespace {

// A refused tap on a block shows the block's help where the hosting game has a tooltip for it
// (its name, its description, its picture, its modifier's name and its place); without one the
// flash alone tells.
TEST(BoardInput, ARefusedTapShowsTheBlocksHelpWhereTheGameHasATooltip) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RR./GYP/BPY");
    auto* obstacle = CollapseTest::PlaceObstacle(board, 2, 0, 1);
    ASSERT_NE(obstacle, nullptr);
    auto picture = Engine::Sprite::Create("GX_Obstacle_Icon", {64, 64});
    Engine::Image* image = obstacle->gameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    image->SetSprite(picture);
    GXProto::GemModifierData spikes;
    spikes.DisplayName = "Spikes";
    obstacle->gemModifierData = &spikes;
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::vector<PZGame::GemHelp> shown;
    PZGame::showGemHelpTooltip = nullptr;
    driver->OnGridCellClick(board->GetGridCell(2, 0), 0);
    PZGame::showGemHelpTooltip = [&shown](const PZGame::GemHelp& help) { shown.push_back(help); };
    driver->OnGridCellClick(board->GetGridCell(2, 0), 0);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    PZGame::showGemHelpTooltip = nullptr;
    ASSERT_EQ(shown.size(), 1u) << "only the refused tap, and only with a tooltip to show";
    EXPECT_EQ(shown[0].title, obstacle->GetDisplayName());
    EXPECT_EQ(shown[0].description, obstacle->GetDescription(0, false));
    EXPECT_EQ(shown[0].modifierName, "Spikes");
    EXPECT_EQ(shown[0].sprite, picture) << "the block's own picture";
    const Engine::Vector3 at = obstacle->transform()->position();
    EXPECT_EQ(shown[0].position.x, at.x);
    EXPECT_EQ(shown[0].position.y, at.y);
}

} // namespace
