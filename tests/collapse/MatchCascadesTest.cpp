// The driver's destruction seen from a move: a refill that lines up again is a cascade of the same
// turn, the match icons follow the size of the group a block is in, the directional clear reaches
// the board's edge step by step, a block hit once per clear takes its hit in its anchor cell, the
// bottom pass outlives its board, and the driver's own sounds play on its own source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

namespace {

using GXProto::GemType;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using State = PZGame::PuzzleState;
using CollapseTest::Recorder;
using Icon = PZGameBlock::IconGemSpriteType;

std::string Spawner(int c, const std::vector<const char*>& gems) {
    std::string list;
    for (std::size_t i = 0; i < gems.size(); ++i) {
        list += std::string(i ? ", " : "") + "\"spawnBlockPrefab" + std::to_string(i) +
                "\": \"Prefabs_GX/Battle/Blocks/Block_" + gems[i] + "\"";
    }
    const std::string n = std::to_string(c);
    return ", \"spawner" + n + "_spawnOrder\": \"Sequential\", \"spawner" + n + "_spawnList\": {" + list +
           "}";
}

TEST(Cascades, ASwapWhoseRefillLinesUpAgainIsOneTurnWithOneCascade) {
    Engine::Testing::World world;
    // The swap lines up the top row's reds; the spawners refill it with three yellows (a second
    // line, destroyed as a cascade) and then with purple, red and purple, which make none.
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBR/GRB/BYG", Spawner(0, {"Yellow", "Purple"}) +
                                                                           Spawner(1, {"Yellow", "Red"}) +
                                                                           Spawner(2, {"Yellow", "Purple"}));
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    driver->OnGridCellPress(board->GetGridCell(1, 0), true, 0);
    driver->OnGridCellDragOver(board->GetGridCell(1, 0), board->GetGridCell(1, 1), 0);
    ASSERT_EQ(driver->GetPuzzleState(), State::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 3000));
    EXPECT_EQ(host.destroyedMatches, 2);
    EXPECT_EQ(host.destroyedBlocks, 6);
    EXPECT_EQ(host.finishDestroyEvents, 2);
    EXPECT_EQ(host.cascades, std::vector<int>{1}) << "the turn is reported once, with its one cascade";
    EXPECT_EQ(driver->cascadeCount, 0);
    EXPECT_EQ(driver->GetTurnCount(), 1);
    EXPECT_EQ(board->Picture(), "PRP/GBB/BYG");
}

// Tap mode: ten reds, seven blues, five greens and four yellows; every other block stands alone.
TEST(MatchIcons, EachBlockShowsTheIconOfItsGroupsSizeAndALoneOneGoesBackToNormal) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRRRRRRRR/RBBBBBBBG/GGGGGYPYP/YYYYBGBGB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    struct Case {
        int col, row;
        Icon before, after;
    };
    const Case cases[] = {
        {8, 0, Icon::Normal, Icon::ColorClear}, // 10
        {0, 1, Icon::Normal, Icon::ColorClear}, // 10, the one below the row
        {1, 1, Icon::Normal, Icon::AreaClear},  // 7
        {4, 2, Icon::Normal, Icon::LineClear},  // 5
        {3, 3, Icon::ColorClear, Icon::Normal}, // 4
        {5, 2, Icon::LineClear, Icon::Normal},  // alone
        {8, 3, Icon::AreaClear, Icon::Normal},  // alone
    };
    for (const Case& c : cases) {
        board->GetGridCell(c.col, c.row)->block->ChangeIconGemSpriteType(c.before);
    }
    driver->UpdateMatchedGemIcons(true);
    for (const Case& c : cases) {
        EXPECT_EQ(board->GetGridCell(c.col, c.row)->block->iconGemSpriteType, c.before)
            << "queued: the next frame";
    }
    world.Step(1, 0.01f);
    EXPECT_FALSE(driver->queueUpdateMatchedGemIcons);
    for (const Case& c : cases) {
        EXPECT_EQ(board->GetGridCell(c.col, c.row)->block->iconGemSpriteType, c.after)
            << c.col << " " << c.row;
    }
}

TEST(DirectionalClears, AClearReachesTheEdgeOfTheVisibleBoardInItsDirectionOnly) {
    struct Case {
        int col, row, xdir, ydir;
        std::vector<std::pair<int, int>> reached;
    };
    const Case cases[] = {
        {1, 1, 1, 0, {{2, 1}, {3, 1}}},
        {1, 1, -1, 0, {{0, 1}}},
        {1, 1, 0, 1, {{1, 2}, {1, 3}}},
        {1, 1, 0, -1, {{1, 0}}},
        {3, 2, 1, 0, {}},
        {2, 3, 0, 1, {}},
        {1, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RGBY/GBYR/BYRG/YRGB");
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
        std::vector<std::pair<std::pair<int, int>, float>> destroyed;
        driver->onBlockDestroyed.Subscribe([&](PZGameBlock* b, PZGame::DestroyType, bool) {
            destroyed.push_back({{b->gridCell->gridColumn, b->gridCell->gridRow}, Engine::Time::time()});
        });
        auto match = std::make_shared<GXProto::GemMatch>(true);
        const float start = Engine::Time::time();
        driver->ClearGems(PZGame::DestroyType::HorizontalClear, board->GetGridCell(c.col, c.row)->block.Get(),
                          c.xdir, c.ydir, false, match, 0.2f);
        const std::string name = std::to_string(c.col) + " " + std::to_string(c.row) + " towards " +
                                 std::to_string(c.xdir) + " " + std::to_string(c.ydir);
        EXPECT_EQ(driver->directionalGemCount, 1) << name;
        world.StepSeconds(0.15f, 0.01f);
        EXPECT_TRUE(destroyed.empty()) << name << ": nothing before the delay";
        EXPECT_EQ(driver->directionalGemCount, 1) << name << ": held through the delay";
        // The delay, then 0.1 s between two steps and none after the last.
        const float ends = 0.2f + 0.1f * float(std::max<std::size_t>(c.reached.size(), 1) - 1);
        world.StepSeconds(ends - 0.15f - 0.02f, 0.01f);
        EXPECT_EQ(driver->directionalGemCount, 1) << name << ": still sweeping";
        world.StepSeconds(0.05f, 0.01f);
        EXPECT_EQ(driver->directionalGemCount, 0) << name << ": no wait after the last step";
        ASSERT_EQ(destroyed.size(), c.reached.size()) << name;
        for (std::size_t i = 0; i < destroyed.size(); ++i) {
            EXPECT_EQ(destroyed[i].first, c.reached[i]) << name << " step " << i;
            EXPECT_NEAR(destroyed[i].second - start, 0.2f + 0.1f * float(i), 0.025f) << name << " step " << i;
        }
        EXPECT_EQ(match->matches.size(), c.reached.size())
            << name << ": each reached cell joins the match once";
        EXPECT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(0, 0); }, 200)) << name;
    }
}

// A two-cell block hit once per clear: a sweep that meets it in its second cell hits it in its
// anchor cell, and that is the cell the match records.
TEST(DirectionalClears, ABlockHitOncePerClearIsHitInItsAnchorCell) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/GBR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    PZGameBlock* big = board->GetGridCell(1, 1)->block.Get();
    big->oneHitPerPowerGem = true;
    big->gridWidth = 2;
    board->GetGridCell(2, 1)->block = big;
    auto match = std::make_shared<GXProto::GemMatch>(true);
    std::vector<GXProto::PZGameGridCell*> used;
    ASSERT_TRUE(driver->DestroyBlockDirectional(&used, PZGame::DestroyType::HorizontalClear, 2, 1, false,
                                                match, 0, 0));
    ASSERT_EQ(match->matches.size(), 1u);
    EXPECT_EQ(match->matches[0].Get(), board->GetGridCell(1, 1)) << "the anchor, not the swept cell";
    world.Step(1, 0.01f);
    EXPECT_EQ(host.destroyedBlocks, 1);
    EXPECT_EQ(host.ownEntries, std::vector<bool>{true}) << "destroyed with the anchor's entry";
}

// The bottom pass waits for the fall to land; a board that goes meanwhile ends the pass.
TEST(BottomPass, ABoardThatGoesWhileThePassWaitsForTheFallEndsThePass) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("GYG/R.R/Y.Y");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    PZGameBlock* yellow = board->GetGridCell(1, 0)->block.Get();
    board->PlaceBlockInGridCell(nullptr, board->GetGridCell(1, 0), false, false);
    board->RemoveBlock(yellow);
    Engine::Object::DestroyImmediate(yellow->gameObject());
    auto* o = CollapseTest::PlaceObstacle(board, 1, 0, 1);
    ASSERT_NE(o, nullptr);
    o->destroyWhenAtBottom = true;
    board->DropBlocks(false, false, false, false, true);
    ASSERT_TRUE(board->CheckForBottomDestroyedBlocks());
    ASSERT_FALSE(board->IsDoneDroppingBlocks(false, false));
    driver->DestroyBottomDestroyedBlocksMatches(false, false, false);
    world.Step(1, 0.001f);
    ASSERT_TRUE(PZGame::destroyingExistingMatches);
    ASSERT_NE(driver->GetPuzzleState(), State::BottomDestroy) << "still waiting for the landing";
    Engine::Object::DestroyImmediate(board->gameObject());
    // Nothing is left to collect or to drop: the pass ends where it stood.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(1, 0.01f);
        EXPECT_EQ(driver->GetPuzzleState(), State::Play) << frame;
    }
    EXPECT_FALSE(PZGame::destroyingExistingMatches);
    EXPECT_EQ(host.destroyedBlocks, 0);
}

// The driver plays on the source of its own object: the fall after a destruction as a one-shot,
// and its sounds with or without a repeat while the clip still plays.
TEST(DriverSounds, TheDriverPlaysOnItsOwnSourceAndIsSilentWithoutOne) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("BYP/RRG/GBY");
    Recorder host;
    Engine::GameObject* object = Engine::GameObject::Create("PZGame");
    auto* source = object->AddComponent<Engine::AudioSource>();
    PZGame* driver = object->AddComponent<PZGame>();
    driver->gameMode = PZGame::GameMode::Tap1ToMatch2;
    driver->board = board;
    driver->SetHostHandler(&host);
    driver->turnCount = 0;
    driver->SetPuzzleState(State::Play, false);
    ASSERT_EQ(driver->audioSource.Get(), source);
    driver->gemFallSound = Engine::AudioClip::Register("GemFall", 0.5f);
    driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
    EXPECT_EQ(source->oneShotCount(), 1) << "the drop after the group sounds once";
    EXPECT_EQ(source->lastOneShot(), driver->gemFallSound);

    const auto loop = Engine::AudioClip::Register("Loopless", 2.0f);
    driver->PlaySound(loop, false, true);
    driver->PlaySound(loop, false, true);
    EXPECT_EQ(source->playCount(), 1) << "not again while it plays";
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    driver->PlaySound(loop, false, false);
    EXPECT_EQ(source->playCount(), 2);
    driver->PlaySound(loop, true, false);
    EXPECT_EQ(source->oneShotCount(), 2);

    // Without a source of its own the driver plays nothing.
    PZGame* quiet = Engine::GameObject::Create("Quiet")->AddComponent<PZGame>();
    EXPECT_FALSE(quiet->audioSource);
    quiet->PlayOneShot(loop);
    quiet->PlaySound(loop, true, false);
    EXPECT_EQ(source->oneShotCount(), 2);
}

} // namespace
