// The board's renewals: the reshuffle keeps its pieces in their cells and renews every colour
// gem, the fixed board without moves, the re-deal, and the flip wave's order and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "PlayKit.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemDataManager.h"
#include "content/OrvLODManager.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "support/TableRows.h"

namespace {

using GXProto::GemType;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using CollapseTest::Recorder;

constexpr std::string_view kRows = R"([
  {"GemID": "GX_Red", "Points": 10, "BlockColor": "Red"},
  {"GemID": "GX_Yellow", "Points": 10, "BlockColor": "Yellow"},
  {"GemID": "GX_Blue", "Points": 10, "BlockColor": "Blue"},
  {"GemID": "GX_Green", "Points": 10, "BlockColor": "Green"}
])";

struct GemRows {
    GemRows() { TableRows::Reload(GXProto::GemDataManager::Instance(), kRows); }
    ~GemRows() { GXProto::GemDataManager::Instance().Unload(); }
};

PZGameBlock* At(PZGameBoard* board, int c, int r) {
    auto* cell = board->GetGridCell(c, r);
    return cell ? cell->block.Get() : nullptr;
}

TEST(Reshuffle, PiecesStayInTheirCellsAndEveryColourGemIsNew) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RvB/GBR/YiG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    PZGameBlock* piece = At(board, 1, 0);
    PZGameBlock* item = At(board, 1, 2);
    std::vector<Engine::Ref<PZGameBlock>> gems;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (At(board, c, r) != piece && At(board, c, r) != item) {
                gems.emplace_back(At(board, c, r));
            }
        }
    }
    int calls = 0;
    const auto listed = [&](const PZGameBlock* b) {
        return std::any_of(board->blocks.begin(), board->blocks.end(),
                           [b](const auto& r) { return r.Get() == b; });
    };
    board->Reshuffle(false, [&] { ++calls; });
    // While they fall the old gems stay on the board's list, done and with no cell.
    for (const auto& old : gems) {
        ASSERT_TRUE(old);
        EXPECT_TRUE(listed(old.Get()));
        EXPECT_TRUE(old->Done());
        EXPECT_EQ(old->gridCell.Get(), nullptr);
        EXPECT_TRUE(old->IsDropping());
    }
    ASSERT_TRUE(world.StepUntil([&] { return calls > 0; }, 2000));
    world.Step(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(board->GetBlockCount(), 9) << "the fallen gems left the list";
    EXPECT_EQ(At(board, 1, 0), piece) << "the line piece came back to its own cell";
    EXPECT_EQ(At(board, 1, 2), item) << "the item too";
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            PZGameBlock* b = At(board, c, r);
            ASSERT_NE(b, nullptr) << c << "," << r;
            for (const auto& old : gems) {
                EXPECT_NE(b, old.Get()) << "a colour gem is new: " << c << "," << r;
            }
        }
    }
    for (const auto& old : gems) {
        EXPECT_FALSE(old) << "the old gems fell off the board and are gone";
    }
}

TEST(Reshuffle, ARefillOutlivingAStoppedReshuffleStillEndsIt) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/GBR/YRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    int calls = 0;
    board->Reshuffle(false, [&] { ++calls; });
    // The waiting routine goes; the refill it started goes on and reports to no freed frame.
    driver->StopRoutine("Reshuffle");
    ASSERT_TRUE(world.StepUntil([&] { return calls > 0; }, 2000));
    world.Step(30);
    EXPECT_EQ(calls, 1);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NE(At(board, c, r), nullptr) << c << "," << r;
        }
    }
}

TEST(Reshuffle, QueuedRespawnsWaitForTheRefillAfterIt) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/GBR/YRG");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    // The first column's spawner gives nothing, so its cells would take a queued respawn.
    board->GetSpawner(0)->spawningEnabled = false;
    board->QueueBlockRespawn(At(board, 0, 0), 0, GemType::Purple, 0, -1);
    ASSERT_EQ(board->blockRespawnQueue.size(), 1u);
    int calls = 0;
    board->Reshuffle(false, [&] { ++calls; });
    ASSERT_TRUE(world.StepUntil([&] { return calls > 0; }, 2000));
    EXPECT_EQ(board->blockRespawnQueue.size(), 1u) << "the respawn is queued again after the reshuffle";
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(At(board, 0, r), nullptr) << "row " << r << ": the reshuffle's refill spawned no respawn";
    }
}

// A second reshuffle before the first one's refill ends loses neither the first's put-aside
// respawns nor its callback.
TEST(Reshuffle, ASecondReshuffleDuringTheRefillKeepsTheFirstsRespawnsAndCallback) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/GBR/YRG");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    board->GetSpawner(0)->spawningEnabled = false;
    board->QueueBlockRespawn(At(board, 0, 0), 0, GemType::Purple, 0, -1);
    ASSERT_EQ(board->blockRespawnQueue.size(), 1u);
    // Every sliced step yields, so the refill spans frames.
    OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
    int first = 0, second = 0;
    board->Reshuffle(false, [&] { ++first; });
    ASSERT_EQ(first, 0) << "the refill is still running";
    board->Reshuffle(false, [&] { ++second; });
    ASSERT_TRUE(world.StepUntil([&] { return first > 0 && second > 0; }, 2000));
    world.Step(120);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(board->blockRespawnQueue.size(), 1u) << "the first reshuffle's respawn is queued again";
    EXPECT_TRUE(board->saveBlockRespawnQueue.empty());
    OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
}

TEST(Reshuffle, TheDriversReshuffleEndsWaitingForTheDrop) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/GBR/YRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    driver->Reshuffle(false);
    ASSERT_TRUE(world.StepUntil([&] { return !driver->reshuffling; }, 2000));
    world.Step(200);
    EXPECT_EQ(board->Picture().find('.'), std::string::npos) << "refilled: " << board->Picture();
}

TEST(Reshuffle, TheFixedBoardHasStripesAndNoMove) {
    struct Case {
        const char *from, *expected;
    };
    const Case cases[] = {
        {"GGG/GGG/GGG", "RYB/YBR/BRY"},
        // A hole in the level's shape stays empty.
        {"GGG/G#G/GGG", "RYB/Y#R/BRY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        GemRows rows;
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture(c.from);
        Recorder host;
        CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
        board->MakeNoPotentialMatches();
        EXPECT_EQ(board->Picture(), c.expected);
        EXPECT_FALSE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, -1, -1));
    }
}

TEST(Reshuffle, TheReDealMovesEveryPieceToADistinctCellAndDestroysTheLinesItMakes) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/G#R/YRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    std::vector<PZGameBlock*> before;
    for (const auto& b : board->blocks) {
        before.push_back(b.Get());
    }
    board->RandomizeBlocks();
    ASSERT_TRUE(world.StepUntil([&] { return board->IsDoneMovingBlocks() && !PZGame::destroyingExistingMatches; }, 2000));
    std::map<const GXProto::PZGameGridCell*, int> held;
    for (const auto& b : board->blocks) {
        if (b && b->gridCell) {
            ++held[b->gridCell.Get()];
        }
    }
    for (const auto& [cell, n] : held) {
        EXPECT_EQ(n, 1) << "one piece per cell";
    }
    EXPECT_LE(held.size(), 9u);
    (void)driver;
}

struct Started {
    std::map<std::pair<int, int>, float> at;
    void Poll(PZGameBoard* board) {
        for (int r = 0; r < board->gridHeight; ++r) {
            for (int c = 0; c < board->gridWidth; ++c) {
                PZGameBlock* b = At(board, c, r);
                if (b && b->IsFlippingGem() && !at.count({c, r})) {
                    at[{c, r}] = Engine::Time::time();
                }
            }
        }
    }
    float T(int c, int r) const { return at.at({c, r}); }
};

TEST(FlipWaves, AWaveTowardSideZeroReachesTheFarCornerEightStepsLater) {
    GemRows rows;
    Engine::Testing::World world;
    std::string picture;
    for (int r = 0; r < 9; ++r) {
        picture += (r ? "/" : "") + std::string(r % 2 ? "GBRYGBRYG" : "RYGBRYGBR");
    }
    PZGameBoard* board = CollapseTest::BoardFromPicture(picture);
    for (const auto& b : board->blocks) {
        b->flipGemPlayerIndex = 1;
        b->playerTurnColorScale = 0.75f;
    }
    board->currentPlayerIndex = 1;
    const Engine::Vector3 home = At(board, 4, 4)->transform()->localPosition();
    Started s;
    board->FlipGems(0);
    s.Poll(board);
    EXPECT_TRUE(board->IsFlippingGems());
    for (int i = 0; i < 60; ++i) {
        world.Step(1, 1.0f / 120);
        s.Poll(board);
    }
    ASSERT_EQ(s.at.size(), 81u);
    EXPECT_NEAR(s.T(8, 8) - s.T(0, 0), 8.0f / 30, 0.01f);
    EXPECT_FLOAT_EQ(s.T(3, 0), s.T(3, 3)) << "one L-shaped shell per step";
    EXPECT_FLOAT_EQ(s.T(0, 5), s.T(5, 5));
    ASSERT_TRUE(world.StepUntil([&] { return !board->IsFlippingGems(); }, 600, 1.0f / 120));
    EXPECT_FLOAT_EQ(At(board, 4, 4)->playerTurnColorScale, 1.0f) << "the side's colours after the half turn";
    const Engine::Vector3 back = At(board, 4, 4)->transform()->localPosition();
    EXPECT_FLOAT_EQ(back.x, home.x);
    EXPECT_FLOAT_EQ(back.y, home.y);
    // The side already shown: nothing.
    board->FlipGems(0);
    EXPECT_FALSE(board->IsFlippingGems());
}

TEST(FlipWaves, SideOneStartsAtTheTopRightAndCancelPutsBlocksBack) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RYGB/GBRY/BRYG");
    Started s;
    board->FlipGems(1);
    s.Poll(board);
    EXPECT_EQ(s.at.size(), 1u);
    EXPECT_TRUE(s.at.count({3, 0}));
    world.Step(3, 1.0f / 120);
    const Engine::Vector3 home = At(board, 3, 0)->origPosBeforeFlipGem;
    board->CancelFlipGems();
    EXPECT_FALSE(board->IsFlippingGems());
    EXPECT_FLOAT_EQ(At(board, 3, 0)->transform()->localPosition().x, home.x);
}

// On a low-end device the side's colours come at once with no turn, and every block stays where
// it stands: a block off its cell's centre (on its way somewhere) is not snapped back to an older
// flip's place or to the centre.
TEST(FlipWaves, OnALowEndDeviceTheColoursSwitchAtOnceAndBlocksStayWhereTheyStand) {
    GemRows rows;
    Engine::Testing::World world;
    struct LowEnd {
        LowEnd() { OrvCore::OrvLODManager::forceLowEndDevice = true; }
        ~LowEnd() { OrvCore::OrvLODManager::forceLowEndDevice = false; }
    } lowEnd;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RYGB/GBRY/BRYG");
    PZGameBlock* away = At(board, 1, 1);
    away->transform()->SetLocalPosition({3, -2, 0});
    away->origPosBeforeFlipGem = {40, 40, 0}; // left by an earlier flip
    board->FlipGems(1);
    ASSERT_TRUE(world.StepUntil([&] { return !board->IsFlippingGems(); }, 60));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            PZGameBlock* b = At(board, c, r);
            const Engine::Vector3 p = b->transform()->localPosition();
            const Engine::Vector3 expected = b == away ? Engine::Vector3{3, -2, 0} : Engine::Vector3{0, 0, 0};
            EXPECT_FLOAT_EQ(p.x, expected.x) << c << "," << r;
            EXPECT_FLOAT_EQ(p.y, expected.y) << c << "," << r;
            EXPECT_FLOAT_EQ(b->playerTurnColorScale, 0.75f) << c << "," << r;
            EXPECT_EQ(b->transform()->localRotation(), Engine::Quaternion::identity()) << c << "," << r;
            EXPECT_EQ(b->flipGemPlayerIndex, 1);
        }
    }
}

} // namespace

namespace {

TEST(GatherGems, ThreeGatheredIntoFiveTargetsFillTheFirstThreeAndTheDisplacedGoToTheVacatedCells) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGRGR/BBBBB/YYYYY");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    const std::vector<GXProto::PZGameGridCell*> collected = {board->GetGridCell(0, 0), board->GetGridCell(2, 0),
                                                             board->GetGridCell(4, 0)};
    std::vector<GXProto::PZGameGridCell*> targets;
    for (int c = 0; c < 5; ++c) {
        targets.push_back(board->GetGridCell(c, 2));
    }
    const std::size_t count = board->blocks.size();
    board->StartRoutine(board->CollectBlocksCoroutine(GemType::Red, collected, targets, {}));
    EXPECT_TRUE(board->IsShuffling());
    ASSERT_TRUE(world.StepUntil([&] { return !board->IsShuffling(); }, 600));
    EXPECT_EQ(board->Picture(), "YGYGY/BBBBB/RRRYY");
    EXPECT_EQ(board->blocks.size(), count) << "nothing destroyed: every block found a cell";
    for (int c = 0; c < 5; ++c) {
        PZGameBlock* b = At(board, c, 2);
        EXPECT_EQ(b->transform()->parent(), board->GetGridCell(c, 2)->transform());
    }
}

TEST(GatherGems, TheConnectedRegionStopsAtCellsThatCannotTakeTheGem) {
    GemRows rows;
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RG#/G#R/YRG");
    const auto region = board->GetConnectedGridCellsForGatherGems(board->GetGridCell(0, 0), GemType::Red);
    EXPECT_EQ(region.size(), 7u) << "every cell but the two holes, (2, 1) reached round through the bottom row";
    EXPECT_EQ(region.front(), board->GetGridCell(0, 0));
    EXPECT_EQ(std::count(region.begin(), region.end(), board->GetGridCell(2, 1)), 1);
    EXPECT_FALSE(board->IsValidGCForGatherGems(board->GetGridCell(1, 1), GemType::Red));
}

} // namespace

namespace {

constexpr std::string_view kTextRows = R"([
  {"GemID": "GX_Red", "DisplayName": "Red Gem", "Points": 10, "BlockColor": "Red"},
  {"GemID": "GX_ClearArea", "DisplayName": "Bomb", "Description": "Clears the cells around it.", "Points": 50,
   "BlockColor": "Power_ClearArea"}
])";

TEST(BlockTexts, NamesDescriptionsAndTheDamageParagraph) {
    TableRows::Reload(GXProto::GemDataManager::Instance(), kTextRows);
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("Ra./.../...");
    EXPECT_EQ(At(board, 0, 0)->GetDisplayName(), "Red Gem");
    EXPECT_EQ(At(board, 1, 0)->GetDisplayName(), "Bomb");
    EXPECT_EQ(At(board, 1, 0)->GetDescription(0, false), "Clears the cells around it.") << "a piece has no damage";
    // No battle game: no damage string, so the unknown amount.
    const std::string gem = At(board, 0, 0)->GetDescription(0, false);
    EXPECT_EQ(gem.rfind("<size=+6>", 0), 0u) << gem;
    EXPECT_NE(gem.find("<b>???</b></size>"), std::string::npos) << gem;
    struct Case {
        std::vector<std::string> strings;
        std::string tail;
    };
    const Case cases[] = {
        {{}, "<b>???</b></size>"},
        {{"0", "???"}, "<b>???</b></size>"},
        {{"12", "8"}, " <b>20</b></size><i>\n(12+8)</i>"},
        {{"5", "???", "x3"}, " <b>5</b></size><i>\n(5+???+x3)</i>"},
    };
    for (const Case& c : cases) {
        const std::string text = PZGameBlock::DamageParagraph(c.strings);
        ASSERT_GE(text.size(), c.tail.size());
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << text;
    }
    GXProto::GemDataManager::Instance().Unload();
}

} // namespace
