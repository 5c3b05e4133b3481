// The plain layered obstacles' own rules (a hit that leaves them standing changes a setting; the
// barrel leaves a power piece; the birdhouses clear once their goal is met) and the overlay
// tiles: a cage, ivy and a wall cover their block until they break, a wall's health bar wears
// down with gems of its colour, and a bubble pops only when it rests.
#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <string>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/obstacles/ObstacleLevelKeys.h"
#include "collapse/board/obstacles/PZGameBlockObstacleLayered.h"
#include "collapse/board/tables/GemDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"

namespace {

using GXProto::GemType;
using DestroyType = GXProto::PZGameBlock::DestroyType;
using namespace GXProto;

// Each obstacle is placed once with two layers and once with one. With two, a hit must leave it
// standing and change just the setting its row shows; with one, the same hit removes it, which
// DestroyBlock reports by returning true.
TEST(LayeredObstacles, AHitThatLeavesThemStandingChangesTheirRule) {
    struct Case {
        const char* name;
        std::function<PZGameBlockObstacle*(PZGameBoard*, int layers)> place;
        std::function<std::string(const PZGameBlockObstacle&)> rule;
        const char* before;
        const char* after;
    };
    // Packs three settings into one string, so a row shows what changed and also what did not: the
    // coconut goes from "- falls red" to "adj falls red", with the last two parts untouched.
    const auto flags = [](const PZGameBlockObstacle& o) {
        return std::string(o.destroyedByAdjacentMatch_Orthogonal ? "adj" : "-") + (o.canBeDropped ? " falls" : " stays") +
               (o.adjacentMatchGemType == GemType::None ? " any" : " red");
    };
    const Case cases[] = {
        {"coconut", [](PZGameBoard* b, int n) { return CollapseTest::PlaceObstacle<PZGameBlockObstacleCoconut>(b, 0, 0, n); },
         flags, "- falls red", "adj falls red"},
        {"honey jar", [](PZGameBoard* b, int n) { return CollapseTest::PlaceObstacle<PZGameBlockObstacleHoneyJar>(b, 0, 0, n); },
         flags, "- falls red", "- stays red"},
        {"snow globe", [](PZGameBoard* b, int n) {
             // The hit switches the globe's falling on, so falling has to be off beforehand or no
             // change could be seen.
             auto* o = CollapseTest::PlaceObstacle<PZGameBlockObstacleSnowGlobe>(b, 0, 0, n);
             o->canBeDropped = false;
             return o;
         }, flags, "- stays red", "- falls red"},
        {"vase", [](PZGameBoard* b, int n) { return CollapseTest::PlaceObstacle<PZGameBlockObstacleVase>(b, 0, 0, n); },
         flags, "- falls red", "- falls any"},
    };
    for (const Case& c : cases) {
        for (int layers : {2, 1}) {
            Engine::Testing::World world;
            PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
            PZGameBlockObstacle* o = c.place(board, layers);
            // The colour is set on every obstacle by hand: the vase's hit resets it to None, and
            // the other rows show that theirs survives the hit.
            o->adjacentMatchGemType = GemType::Red;
            EXPECT_EQ(flags(*o), c.before) << c.name;
            const bool removed = o->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
            EXPECT_EQ(removed, layers == 1) << c.name;
            if (layers == 2) {
                EXPECT_EQ(flags(*o), c.after) << c.name;
            }
        }
    }
}

// Plays the changed rules out on a board. The jar and the globe stand in the top row, each is hit
// once and keeps two of its three layers, then the gems in row 1 go. The globe falls from row 0 to
// row 2 and the jar stays, which reads o../.../.o. with the top row first.
TEST(LayeredObstacles, AHoneyJarHitOnceStaysWhileASnowGlobeHitOnceFalls) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../RB./...");
    // New gems would otherwise be able to fill the emptied cells and change the final picture.
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    auto* jar = CollapseTest::PlaceObstacle<PZGameBlockObstacleHoneyJar>(board, 0, 0, 3);
    auto* globe = CollapseTest::PlaceObstacle<PZGameBlockObstacleSnowGlobe>(board, 1, 0, 3);
    globe->canBeDropped = false;
    // Both hits come before the drop, because the hit is what pins the jar and frees the globe.
    jar->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    globe->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    for (int c = 0; c < 2; ++c) {
        PZGameBlock* gem = board->GetGridCell(c, 1)->block.Get();
        gem->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    }
    board->DropBlocks(true);
    EXPECT_EQ(board->Picture(), "o../.../.o.");
}

// Draws 600 pieces for each of two colour lists and checks the shares. Without colours the area
// piece is expected about half the time, 300, and the two lines share the rest. With Red and Blue
// the area piece and the colour pieces are each expected about a third of the time, 200.
TEST(LayeredObstacles, ABarrelsPieceIsALineOrAreaPieceWithoutColoursAndAnyKindWithThem) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    board->SetRuleSeed(7);
    std::map<GemType, int> without, with;
    for (int i = 0; i < 600; ++i) {
        ++without[PZGameBlockObstacleBarrel::ChoosePowerPiece({})];
        ++with[PZGameBlockObstacleBarrel::ChoosePowerPiece({GemType::Red, GemType::Blue})];
    }
    // The size is read before the lookups below, because operator[] adds a zero entry for a
    // missing key and would hide a kind that was never drawn.
    EXPECT_EQ(without.size(), 3u) << "both lines and the area piece";
    // The limits lie 60 draws either side of 300, and 50 either side of 200 further down. Both are
    // more than four standard deviations, so chance alone hardly reaches them.
    EXPECT_GT(without[GemType::Power_ClearArea], 240);
    EXPECT_LT(without[GemType::Power_ClearArea], 360);
    EXPECT_GT(with[GemType::Power_ClearRed] + with[GemType::Power_ClearBlue], 150);
    EXPECT_LT(with[GemType::Power_ClearRed] + with[GemType::Power_ClearBlue], 250);
    EXPECT_GT(with[GemType::Power_ClearArea], 150);
    EXPECT_LT(with[GemType::Power_ClearArea], 250);
}

// With one layer a single hit destroys the barrel, and its piece must be in the cell as soon as
// DestroyBlock returns, with no world step in between. The kind is random, so only its class is
// checked.
TEST(LayeredObstacles, ADestroyedBarrelLeavesAPowerPieceInItsCell) {
    Engine::Testing::World world;
    // The rows cover both lines, the area piece and the red colour piece. Red is also the only
    // default colour given to the spawners below, so the table's one colour piece matches it.
    TableRows::Reload(GemDataManager::Instance(), R"([
      {"GemID": "GX_V", "BlockColor": "Power_ClearVertical"}, {"GemID": "GX_H", "BlockColor": "Power_ClearHorizontal"},
      {"GemID": "GX_A", "BlockColor": "Power_ClearArea"}, {"GemID": "GX_CR", "BlockColor": "Power_ClearRed"}])");
    PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    for (auto& spawner : board->spawners) {
        spawner->defaultSpawnGemIDs = {GemType::Red};
    }
    auto* barrel = CollapseTest::PlaceObstacle<PZGameBlockObstacleBarrel>(board, 1, 0, 1);
    EXPECT_TRUE(barrel->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    PZGameBlock* piece = board->GetGridCell(1, 0)->block.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(GemTypeExtension::IsPowerGem(piece->gemType)) << int(piece->gemType);
    // The manager is a shared instance that outlives the test, so rows left in it would be seen by
    // later tests.
    GemDataManager::Instance().Unload();
}

// The goal asks for one obstacle, so the first house, with its single layer, meets it at the first
// hit. The houses with two and three layers must be gone by the time that same DestroyBlock call
// returns.
TEST(LayeredObstacles, TheBirdhousesLeftAreClearedOnceTheirGoalIsMet) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>(".../.../...", ", \"maxMoves\": 3");
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    GXGameGoal::GoalInfo goal;
    goal.goalType = GXGameGoal::GoalType::ClearPieces;
    goal.gemType = GemType::Obstacle;
    goal.obstacleType = ObstacleType::None;
    goal.gemCount = 1;
    board->goals = {goal};
    board->useGoals = true;
    board->Reset();
    auto* first = CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 0, 0, 1);
    CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 1, 0, 2);
    CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 2, 0, 3);
    // The flag is static and outlives a board, so a true left by an earlier test has to be cleared
    // before the hit.
    PZGameBlockObstacleBirdhouse::birdhousesDestroyed = false;
    EXPECT_TRUE(first->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    // The two others go with it, though their own hit rule refuses the clearing's destroy type.
    EXPECT_EQ(board->Picture(), ".../.../...");
    EXPECT_TRUE(PZGameBlockObstacleBirdhouse::birdhousesDestroyed);
    // Each house is reported and counted once whatever its layers: 1 + 1 + 1, not 1 + 2 + 3.
    EXPECT_EQ(recorder.Count("board level obstacle cleared "), 3);
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Obstacle, ObstacleType::None), 3);
}

// The clearing asks the driver to destroy each house, so a cell that refuses its block's
// destruction (a cage over it) keeps its house.
TEST(LayeredObstacles, TheBirdhouseClearingGoesThroughTheDriverAndACagedHouseStays) {
    // The goal and the houses are the same as in the test above. The cage over the third cell is
    // the difference, so the house left in the picture is its doing.
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>(".../.../...", ", \"maxMoves\": 3");
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    GXGameGoal::GoalInfo goal;
    goal.goalType = GXGameGoal::GoalType::ClearPieces;
    goal.gemType = GemType::Obstacle;
    goal.obstacleType = ObstacleType::None;
    goal.gemCount = 1;
    board->goals = {goal};
    board->useGoals = true;
    board->Reset();
    ASSERT_NE(CollapseTest::MakeTile<PZGameGridCellCageTile>(board, 2, 0, "Cage"), nullptr);
    auto* first = CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 0, 0, 1);
    CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 1, 0, 2);
    auto* caged = CollapseTest::PlaceObstacle<PZGameBlockObstacleBirdhouse>(board, 2, 0, 3);
    ASSERT_NE(caged, nullptr);
    PZGameBlockObstacleBirdhouse::birdhousesDestroyed = false;
    EXPECT_TRUE(first->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(board->Picture(), "..o/.../...");
    // The mark must not stick after a refusal, or the house would count as being on its way out
    // while it still stands in its cell.
    EXPECT_FALSE(caged->isBeingDestroyed) << "the refused request is let go";
    // The drop from 3 to 1 is not undone when the destruction is refused, so the caged house stays
    // but has a single layer left.
    EXPECT_EQ(caged->Counter(), 1) << "set to its last layer for the clearing";
}

// The crate is hit once before the reshuffle so that its count, 1 of 2, differs from that of a new
// one. A crate that was rebuilt or reset on the way would show 2.
TEST(LayeredObstacles, AReshuffleKeepsACrateInItsCellWithItsLayers) {
    TableRows::Reload(GemDataManager::Instance(), R"([{"GemID": "GX_Red", "Points": 10, "BlockColor": "Red"},
        {"GemID": "GX_Blue", "Points": 10, "BlockColor": "Blue"}, {"GemID": "GX_Green", "Points": 10, "BlockColor": "Green"}])");
    {
        // The inner block ends the World before the table is unloaded, so the board goes away
        // while its rows still exist.
        Engine::Testing::World world;
        CollapseTest::Recorder recorder;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/G.R/BRG");
        CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        auto* crate = CollapseTest::PlaceObstacle<PZGameBlockObstacleCrate>(board, 1, 1, 2);
        crate->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
        int calls = 0;
        // The reshuffle reports its end through the callback, so the world is stepped until that
        // has run. The limit makes a reshuffle that never ends fail the test instead of hanging
        // it.
        board->Reshuffle(false, [&] { ++calls; });
        ASSERT_TRUE(world.StepUntil([&] { return calls > 0; }, 2000));
        // Further steps after the callback give a late move the chance to show before the cell is
        // checked.
        world.Step(60);
        EXPECT_EQ(board->GetGridCell(1, 1)->block.Get(), crate);
        EXPECT_EQ(crate->Counter(), 1);
        // A row takes three letters and a slash, so column 1 of row 1 is at 1 * 4 + 1 = 5.
        EXPECT_EQ(board->Picture()[5], 'o');
    }
    GemDataManager::Instance().Unload();
}

// ---- overlay tiles ----------------------------------------------------------------------------

// A tile of the kind's template in the top-left cell of a 3 x 3 board, over a red gem.
template <class T> T* TileOverARedGem(const std::string& kind) {
    CollapseTest::RegisterObstacleTemplates();
    PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    return CollapseTest::MakeTile<T>(board, 0, 0, kind);
}

// Every kind covers the same red gem, before and after one point of damage. While the tile stands,
// the gem can neither match, nor start a match, nor be destroyed. The cage also holds it in place,
// while ivy and wall let it move. Once broken, the cell takes the plain GridCell1 template and
// allows all of it.
TEST(OverlayTiles, ACoveredBlockTakesNoPartUntilTheTileBreaks) {
    struct Case {
        const char* kind;
        bool moves;
    };
    for (const Case& c : {Case{"Cage", false}, Case{"Ivy", true}, Case{"Wall", true}}) {
        Engine::Testing::World world;
        PZGameGridCell* cell = TileOverARedGem<PZGameGridCell>(c.kind);
        ASSERT_NE(cell, nullptr) << c.kind;
        PZGameBlock* gem = cell->block.Get();
        ASSERT_NE(gem, nullptr) << c.kind;
        EXPECT_FALSE(cell->CanBeMatched(true)) << c.kind;
        EXPECT_FALSE(cell->CanTriggerMatch(true)) << c.kind;
        EXPECT_EQ(cell->AllowsBlockToMove(), c.moves) << c.kind;
        // This refusal keeps a covered gem alive even when the destroy request comes from
        // elsewhere, such as an area clear.
        EXPECT_FALSE(cell->AllowDestroyBlock(gem, DestroyType::AreaClear, GemType::Red)) << c.kind;
        EXPECT_EQ(cell->gridCellPrefab->name, std::string("GridCell_") + c.kind);
        cell->ApplyDamage(1, DestroyType::AreaClear, false);
        EXPECT_TRUE(cell->isDestroyed) << c.kind;
        EXPECT_EQ(cell->gridCellPrefab->name, "GridCell1") << c.kind;
        EXPECT_TRUE(cell->CanBeMatched(true)) << c.kind;
        EXPECT_TRUE(cell->AllowsBlockToMove()) << c.kind;
        EXPECT_TRUE(cell->AllowDestroyBlock(gem, DestroyType::AreaClear, GemType::Red)) << c.kind;
    }
}

// The blue gem hangs over two emptied cells. The first drop must leave it in the top row, and the
// second, after the cage breaks, must bring it to the bottom one. Nothing else changes between the
// two drops, so the cage alone held it.
TEST(OverlayTiles, ACagedGemStaysWhileTheGemsBelowGoAndFallsOnceFreed) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    PZGameBoard* board = CollapseTest::BoardFromPicture("B../R../G..");
    // The top cell empties when the freed gem falls, and a new gem spawned there would spoil the
    // last picture.
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    auto* cage = CollapseTest::MakeTile<PZGameGridCellCageTile>(board, 0, 0, "Cage");
    ASSERT_NE(cage, nullptr);
    for (int r = 1; r < 3; ++r) {
        board->GetGridCell(0, r)->block->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    }
    board->DropBlocks(true);
    EXPECT_EQ(board->Picture(), "B../.../...");
    // A side-adjacent match breaks it (its one hit).
    EXPECT_TRUE(cage->CheckDestroyOnAdjacentMatch(DestroyType::AdjacentMatch_Orthogonal, false));
    board->DropBlocks(true);
    EXPECT_EQ(board->Picture(), ".../.../B..");
}

// The driver's event is raised by hand, so no gem really leaves the board and the same gem can be
// reported twice. The red wall goes 3, 2, 1, 0 over three different red gems. At 0 it takes the
// other wall of group 2 along, while the wall of group 5 keeps its 3.
TEST(OverlayTiles, ARedWallWithItsBarBreaksAfterThreeRedGemsAndTakesItsGroupAlong) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/YPR/RRB");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    auto* wall = CollapseTest::MakeTile<PZGameGridCellWallTile>(board, 0, 0, "Wall");
    auto* sameGroup = CollapseTest::MakeTile<PZGameGridCellWallTile>(board, 1, 0, "Wall");
    auto* otherGroup = CollapseTest::MakeTile<PZGameGridCellWallTile>(board, 2, 0, "Wall");
    for (auto* w : {wall, sameGroup, otherGroup}) {
        ASSERT_NE(w, nullptr);
        w->maxCounter = w->startingCounter = 3;
        w->SetCurrCounter(3);
        w->wallGroup = 2;
    }
    otherGroup->wallGroup = 5;
    wall->wallColor = GemType::Red;
    wall->showHealthBar = true;
    // The other two walls are green, so red gems cannot wear them down directly; if one of them
    // breaks, it is through its group.
    sameGroup->wallColor = otherGroup->wallColor = GemType::Green;
    // Runs after the colour and the bar flag are set, so what the wall sets up on waking rests on
    // these values and not on the template's.
    wall->Awake();
    // Blue gems do nothing; each red gem destroyed anywhere takes one point, once.
    PZGameBlock* blue = board->GetGridCell(2, 2)->block.Get();
    driver->onBlockDestroyed.Invoke(blue, DestroyType::ColorMatch, false);
    EXPECT_EQ(wall->CurrCounter(), 3);
    PZGameBlock* reds[] = {board->GetGridCell(0, 2)->block.Get(), board->GetGridCell(1, 2)->block.Get(),
                           board->GetGridCell(2, 1)->block.Get()};
    driver->onBlockDestroyed.Invoke(reds[0], DestroyType::ColorMatch, false);
    driver->onBlockDestroyed.Invoke(reds[0], DestroyType::ColorMatch, false);
    EXPECT_EQ(wall->CurrCounter(), 2) << "a gem counts once";
    // The bar fills as the wall wears down: points lost over the maximum, (3 - 2) / 3.
    EXPECT_FLOAT_EQ(wall->healthBarFillAmount, 1.0f / 3.0f);
    driver->onBlockDestroyed.Invoke(reds[1], DestroyType::ColorMatch, false);
    driver->onBlockDestroyed.Invoke(reds[2], DestroyType::ColorMatch, false);
    EXPECT_TRUE(wall->isDestroyed);
    EXPECT_TRUE(sameGroup->isDestroyed) << "its group breaks with it";
    EXPECT_FALSE(otherGroup->isDestroyed);
    EXPECT_EQ(otherGroup->CurrCounter(), 3);
    // One report for the red wall and one for its group partner.
    EXPECT_EQ(recorder.Count("board level tile GridCell_Wall destroyed "), 2);
}

// With the colour None, the blue and the green gem each take a point, 3 down to 1. With the bar
// off, gems no longer count, so the yellow one leaves the wall at 1, yet a direct hit still wears
// it down.
TEST(OverlayTiles, AWallWithoutAColourCountsEveryColourAndALevelCanTurnItsBarOff) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RB./GY./...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    auto* wall = CollapseTest::MakeTile<PZGameGridCellWallTile>(board, 0, 0, "Wall");
    wall->maxCounter = wall->startingCounter = 3;
    wall->SetCurrCounter(3);
    wall->wallColor = GemType::None;
    wall->showHealthBar = true;
    wall->Awake();
    driver->onBlockDestroyed.Invoke(board->GetGridCell(1, 0)->block.Get(), DestroyType::ColorMatch, false);
    driver->onBlockDestroyed.Invoke(board->GetGridCell(0, 1)->block.Get(), DestroyType::ColorMatch, false);
    EXPECT_EQ(wall->CurrCounter(), 1);
    // A level that leaves the key out turns the bar off.
    wall->Deserialize(Engine::Json::Parse("{}").as_object());
    EXPECT_FALSE(wall->showHealthBar);
    driver->onBlockDestroyed.Invoke(board->GetGridCell(1, 1)->block.Get(), DestroyType::ColorMatch, false);
    EXPECT_EQ(wall->CurrCounter(), 1);
    // Still (3 - 1) / 3: the ignored gem moves neither the counter nor the bar.
    EXPECT_FLOAT_EQ(wall->healthBarFillAmount, 2.0f / 3.0f);
    // Any other road that wears the wall down fills its bar too.
    EXPECT_TRUE(wall->DestroyGridCell(nullptr, 0, DestroyType::AreaClear, false));
    EXPECT_TRUE(wall->isDestroyed);
    EXPECT_FLOAT_EQ(wall->healthBarFillAmount, 1.0f);
}

// The picture follows the colour and not the points left. With two points the wall keeps its
// sprite through the first hit, and the image is switched off at the second.
TEST(OverlayTiles, AWallShowsThePictureOfItsColourUntilItBreaks) {
    Engine::Testing::World world;
    auto* wall = TileOverARedGem<PZGameGridCellWallTile>("Wall");
    ASSERT_NE(wall, nullptr);
    for (int i = 0; i < 8; ++i) {
        wall->wallImages.push_back(Engine::Sprite::Create("wall" + std::to_string(i), {8, 8}));
    }
    wall->maxCounter = wall->startingCounter = 2;
    wall->SetCurrCounter(2);
    wall->wallColor = GemType::Blue;
    // Picks the picture from the colour, which must therefore be set first. Blue's sprite row is
    // 2, so the index is 1 + 2 = 3 and the list needs at least four images.
    wall->SetupSprite();
    ASSERT_TRUE(wall->tileImage->enabled());
    EXPECT_EQ(wall->tileImage->sprite(), wall->wallImages[3]) << "1 + blue's sprite row";
    wall->DestroyGridCell(nullptr, 0, DestroyType::AreaClear, false);
    EXPECT_EQ(wall->tileImage->sprite(), wall->wallImages[3]);
    wall->DestroyGridCell(nullptr, 0, DestroyType::AreaClear, false);
    EXPECT_FALSE(wall->tileImage->enabled()) << "gone with its last point";
}

// The bubble counts as travelling while bubbleSpriteDestPos holds a target. Until then has passed,
// the report that its gem was destroyed is ignored; the same call after arrival breaks the tile.
TEST(OverlayTiles, ATravellingBubbleIsNotPopped) {
    Engine::Testing::World world;
    auto* bubble = TileOverARedGem<PZGameGridCellBubbleTile>("Bubble");
    ASSERT_NE(bubble, nullptr);
    PZGameBlock* gem = bubble->block.Get();
    bubble->MoveBubbleTo({40, 0, 0}, false);
    bubble->OnBlockDestroyed(gem, DestroyType::ColorMatch, false);
    EXPECT_FALSE(bubble->isDestroyed);
    // Resting again, the gem's destruction pops it.
    for (int i = 0; i < 200 && bubble->bubbleSpriteDestPos; ++i) {
        bubble->FixedUpdate();
    }
    EXPECT_FALSE(bubble->bubbleSpriteDestPos.has_value());
    bubble->OnBlockDestroyed(gem, DestroyType::ColorMatch, false);
    EXPECT_TRUE(bubble->isDestroyed);
}

} // namespace

namespace {

// A tile's sprite leaves its cell for the board's overlay layer, or for the board itself when the
// scene gives no layer, keeping where it is on screen; a caged block leads its cell's children
// so the cage draws over it.
TEST(OverlayTiles, SpritesHangInTheOverlayLayerOrTheBoardAndACagedBlockLeadsItsCell) {
    for (const char* kind : {"Bubble", "Ivy"}) {
        for (const bool layer : {false, true}) {
            // Each of the four combinations gets its own World, gone before the next one starts.
            Engine::Testing::World world;
            CollapseTest::RegisterObstacleTemplates();
            PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
            Engine::GameObject* overlay = nullptr;
            if (layer) {
                overlay = Engine::GameObject::Create("OverlayLayer", board->transform());
                board->overlayTileParent = overlay;
            }
            auto* tile = CollapseTest::MakeTile<PZGameGridCellOverlayTile>(board, 0, 0, kind);
            ASSERT_NE(tile, nullptr) << kind;
            Engine::GameObject* sprite = tile->OverlaySprite();
            ASSERT_NE(sprite, nullptr) << kind;
            // Back into the cell, as a fresh copy of the template has it.
            const Engine::Vector3 at = sprite->transform()->position();
            // The second argument keeps the position on screen, so the sprite starts from the
            // recorded spot and the checks below measure what UpdateParent does to it.
            sprite->transform()->SetParent(tile->transform(), true);
            tile->UpdateParent();
            Engine::Transform* want = layer ? overlay->transform() : board->transform();
            EXPECT_EQ(sprite->transform()->parent(), want)
                << kind << (layer ? " with a layer" : " without one");
            // Changing the parent recomputes the local position, and rounding can shift the result
            // slightly, hence the tolerance.
            EXPECT_NEAR(sprite->transform()->position().x, at.x, 1e-3f) << kind;
            EXPECT_NEAR(sprite->transform()->position().y, at.y, 1e-3f) << kind;
        }
    }

    Engine::Testing::World world;
    auto* cage = TileOverARedGem<PZGameGridCellCageTile>("Cage");
    ASSERT_NE(cage, nullptr);
    PZGameBlock* gem = cage->block.Get();
    // The gem is first moved out to the cage's own parent, so finding it under the cage afterwards
    // is the work of UpdateParent.
    gem->transform()->SetParent(cage->transform()->parent(), true);
    cage->UpdateParent();
    EXPECT_EQ(gem->transform()->parent(), cage->transform());
    EXPECT_EQ(gem->transform()->GetSiblingIndex(), 0);
}

// A wall key the level cannot read keeps the wall's value and says so; a wall colour that names
// no colour fails the level's read like the other single colours.
TEST(OverlayTiles, UnreadableWallKeysAreLoggedAndABadWallColourFailsTheRead) {
    // The same bad keys meet two readers of different strictness. Deserialize logs them and
    // carries on with the values the wall has, while CheckObstacleLevelKeys throws on the colour.
    Engine::Testing::World world;
    auto* wall = TileOverARedGem<PZGameGridCellWallTile>("Wall");
    ASSERT_NE(wall, nullptr);
    const int index = wall->Index();
    const std::string prefix = "gridcell" + std::to_string(index);
    // The group is given as an array and the colour as a name no gem type has, so both keys are
    // found but cannot be read.
    const Engine::Json::Value keys = Engine::Json::Parse("{\"" + prefix + "_WallTile_wallGroup\": [1], \"" +
                                                         prefix + "_WallTile_wallColor\": \"Pink\"}");
    Engine::LogCapture log;
    // Set by hand, so a wall that fell back to some default on the bad key would be noticed.
    wall->wallGroup = 4;
    wall->Deserialize(keys.as_object());
    EXPECT_EQ(wall->wallGroup, 4);
    EXPECT_EQ(wall->wallColor, GemType::Red);
    EXPECT_TRUE(log.Contains("level key \"" + prefix + "_WallTile_wallGroup\" is unreadable"));
    EXPECT_TRUE(log.Contains("level key \"" + prefix + "_WallTile_wallColor\" is unreadable"));
    // The read refuses the colour where the cell's template is a wall, and only there.
    Engine::Json::Object level = keys.as_object();
    // The smallest count that still takes in this cell, with indices counted from 0.
    const int cells = index + 1;
    EXPECT_NO_THROW(CheckObstacleLevelKeys(level, cells));
    level[prefix + "_prefab"] = "Prefabs_GX/Battle/GridCells/GridCell_Wall";
    EXPECT_THROW(CheckObstacleLevelKeys(level, cells), std::exception);
    // Only the template changes and the bad keys stay in place, which shows that the wall template
    // is what makes them count.
    level[prefix + "_prefab"] = "Prefabs_GX/Battle/GridCells/GridCell_Ivy";
    EXPECT_NO_THROW(CheckObstacleLevelKeys(level, cells));
}

} // namespace
