// The board's grid: sizes clamped, cells built from the bottom-left with falling depths, the
// coordinates between cells and positions, the spawner row, and the cell addresses and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/model/PlayerState.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/cells/PZGameGridCellBorderBG.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "collapse/levelgame/ObstacleTemplates.h"
#include "engine/components/Render.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"

namespace {

using GXProto::PZGameGridCell;

// Checks the board's grid and what stands on it: cells, spawners, block placement, and levels
// saved and read back. Level writes a small level text, Setup builds cells and spawners from it,
// and the tests then ask the board by column and row, row 0 being the top, or compare Picture,
// where a dot is an empty cell, # a blocking one and : a pass-through one. Tests that create
// objects open a World first, since objects live in it. The text folder and the gem tables are
// shared by the whole process, so tests that change them put them back before they end.
std::string Level(int width, int height, const std::string& extra = "") {
    // The extra text goes in unchanged after maxMoves, so it has to start with a comma and hold
    // complete key and value pairs.
    std::string text = "{\"gridWidth\": " + std::to_string(width) + ", \"gridHeight\": " + std::to_string(height) +
                       ", \"hiddenRowCount\": 0, \"topRow\": 0, \"maxMoves\": -1" + extra;
    // All nine columns get a null list whatever the width, since nine is the widest a board can
    // be. A level made this way therefore names no block for its spawners.
    for (int c = 0; c < 9; ++c) {
        text += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
    }
    return text + "}";
}

// Width 12 comes down to 9 and height 2 goes up to 3. The second Setup runs on the same board, so
// it also shows that a new level replaces the old grid with another size.
TEST(BoardGrid, SizesAreClampedAndCellsBuiltFromTheBottomLeft) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(12, 2));
    EXPECT_EQ(board->gridWidth, 9);
    EXPECT_EQ(board->gridHeight, 3);
    EXPECT_EQ(board->Picture(), "........./........./.........");

    board->Setup(Level(9, 9));
    // The bottom-left cell comes first at depth 10, the top-right one 81st at about 9.992.
    EXPECT_FLOAT_EQ(board->GetGridCell(0, 8)->transform()->position().z, 10.0f);
    // Eighty cells after the first, the depth has dropped by about 0.008, or 0.0001 a cell. The
    // order matters for drawing: cells built later, higher and further right, lie nearer.
    EXPECT_NEAR(board->GetGridCell(8, 0)->transform()->position().z, 9.992f, 1e-4f);
    // A cell's name is its column letter and its row counted from 1 at the top, so column 8, row 8
    // is I9.
    EXPECT_EQ(board->GetGridCell(0, 0)->gameObject()->name, "GridCell_A1");
    EXPECT_EQ(board->GetGridCell(8, 8)->gameObject()->name, "GridCell_I9");
    // Pitch 1 on 9 x 9: columns -3.5 .. 4.5, rows 3.5 .. -4.5 (the half sizes truncated).
    EXPECT_FLOAT_EQ(board->GetBlockX(0), -3.5f);
    EXPECT_FLOAT_EQ(board->GetBlockX(8), 4.5f);
    EXPECT_FLOAT_EQ(board->GetBlockY(0), 3.5f);
    EXPECT_FLOAT_EQ(board->GetBlockY(8), -4.5f);
    // Half a pitch left of the grid: column 0 by truncation, no cell by the world search.
    EXPECT_EQ(board->GetBlockColumn(-4.5f), 0);
    EXPECT_EQ(board->FindGridAtPosition({-4.6f, 3.5f, 0}), nullptr);
    EXPECT_EQ(board->FindGridAtPosition({-3.5f, 3.5f, 0}), board->GetGridCell(0, 0));
    ASSERT_EQ(board->spawners.size(), 9u);
    EXPECT_EQ(board->spawners[0]->gameObject()->name, "Spawner_Column00");
    EXPECT_EQ(board->spawners[8]->gameObject()->name, "Spawner_Column08");
    EXPECT_FLOAT_EQ(board->spawners[0]->transform()->position().y, 4.5f); // one pitch above row 0
}

TEST(BoardGrid, CoordinatesFollowThePitch) {
    Engine::Testing::World world;
    // With pitch 1.5 the half width is still cut to 4 cells: -4 x 1.5 plus half a pitch is -5.25,
    // and eight pitches further is 6.75.
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1.5f);
    board->Setup(Level(9, 9));
    EXPECT_FLOAT_EQ(board->GetBlockX(0), -5.25f);
    EXPECT_FLOAT_EQ(board->GetBlockX(8), 6.75f);
    board = CollapseTest::MakeBoard(1);
    // An even width has nothing to cut off, so 8 columns lie evenly about the middle, from -3.5 to
    // 3.5.
    board->Setup(Level(8, 8));
    EXPECT_FLOAT_EQ(board->GetBlockX(0), -3.5f);
    EXPECT_FLOAT_EQ(board->GetBlockX(7), 3.5f);
}

// The reference is the scale the board was created with: a scene that fits the board before or
// between level reads changes what effects are scaled by, not the reference.
TEST(BoardGrid, TheBoardScaleIsMeasuredAgainstItsScaleAtCreationOrIsZero) {
    Engine::Testing::World world;
    // The four scales are those at creation, before the level is read, at the moment of asking,
    // and the one GetBoardScale should answer.
    struct Case {
        bool levelBoard;
        Engine::Vector3 created, beforeSetup, now, expected;
    };
    // In the first case 1 / 2 and 3 / 2 give 0.5 and 1.5; measured against the scale of 4 set
    // before the read, they would be 0.25 and 0.75. The last two cases show that a single zero or
    // negative axis at creation makes the whole answer zero, not just that axis.
    const Case cases[] = {
        {false, {2, 2, 1}, {4, 4, 1}, {1, 3, 1}, {0.5f, 1.5f, 1}},
        {true, {2, 2, 1}, {4, 4, 1}, {1, 3, 1}, {0.5f, 1.5f, 1}},
        {false, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}},
        {false, {2, 0, 1}, {1, 1, 1}, {1, 3, 1}, {0, 0, 0}},
        {true, {1, 1, -1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GXProto::PZGameBoard* board = c.levelBoard ? CollapseTest::MakeBoardOf<GXProto::GXGameBoard>(1, c.created)
                                                   : CollapseTest::MakeBoardOf<GXProto::PZGameBoard>(1, c.created);
        board->transform()->SetLocalScale(c.beforeSetup);
        // The level is read twice, with different sizes, because a second read must not take a new
        // reference scale either.
        board->Setup(Level(3, 3));
        board->Setup(Level(4, 4));
        board->transform()->SetLocalScale(c.now);
        const Engine::Vector3 got = board->GetBoardScale();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.levelBoard;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.levelBoard;
        EXPECT_FLOAT_EQ(got.z, c.expected.z) << c.levelBoard;
    }
}

TEST(BoardGrid, ANewBoardDropsTheLimitsAndTheLevelBoardItsGoals) {
    Engine::Testing::World world;
    auto* board = CollapseTest::MakeBoardOf<GXProto::GXGameBoard>(1);
    board->Setup(Level(4, 5, R"(, "useGoals": true, "goalCount": 1, "goal0_goalType": "ScorePoints", "goal0_score": 5)"));
    // The limits are put in by hand, as the level text names none. They and the goal have to be
    // there beforehand, or finding them gone would prove nothing.
    board->spawnLimits.push_back({});
    board->maxJellySpawnsPerTurn = 3;
    ASSERT_EQ(board->goals.size(), 1u);
    board->SetupNewBoard(false, nullptr, false);
    EXPECT_TRUE(board->goals.empty());
    EXPECT_EQ(board->maxJellySpawnsPerTurn, 1);
    EXPECT_TRUE(board->spawnLimits.empty());
    EXPECT_EQ(board->gridWidth, 4) << "no driver: the grid is not rebuilt";
}

// The drawn cell holds two meshes: a picture of 0.5 x 0.25 and a much larger one tagged
// IgnoreBounds. The picture's size plus the offset of 1 gives a pitch of 1.5 x 1.25; had the
// tagged mesh counted, its 9 would have given 10.
TEST(BoardGrid, ACellThatDrawsSomethingWidensThePitchByItsSize) {
    Engine::Testing::World world;
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/GridCells/GridCell_Drawn", [] {
        Engine::GameObject* root = Engine::GameObject::Create("GridCell_Drawn");
        root->AddComponent<PZGameGridCell>();
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->bounds = Engine::Bounds({0, 0, 0}, {0.5f, 0.25f, 1});
        Engine::GameObject* picture = Engine::GameObject::Create("Picture");
        picture->transform()->SetParent(root->transform(), false);
        picture->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
        picture->AddComponent<Engine::MeshRenderer>();
        Engine::GameObject* ignored = Engine::GameObject::Create("Shadow");
        ignored->tag = "IgnoreBounds";
        ignored->transform()->SetParent(root->transform(), false);
        auto big = std::make_shared<Engine::Mesh>();
        big->bounds = Engine::Bounds({0, 0, 0}, {9, 9, 9});
        ignored->AddComponent<Engine::MeshFilter>()->sharedMesh = big;
        ignored->AddComponent<Engine::MeshRenderer>();
        return root;
    });
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(3, 3));
    EXPECT_FLOAT_EQ(board->gridCellWidth, 1) << "plain cells measure nothing";
    // Set only after the plain board has been measured, so the check above shows the pitch as it
    // was given and the checks below show the drawn cell's effect.
    board->gridCellSizeOffset = {1, 1};
    PZGameGridCell* drawn = board->InstantiateGridCellPrefab(
        Engine::Resources::Load("Prefabs_GX/Battle/GridCells/GridCell_Drawn")->GetComponent<PZGameGridCell>(), 2, 0, 0,
        true);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(board->gridCellWidth, 1.5f); // its picture, the shadow left out, plus the offset
    EXPECT_FLOAT_EQ(board->gridCellHeight, 1.25f);
}

TEST(GridCells, AddressesCountersAndLevelKeys) {
    struct Address {
        const char* text;
        int column, row;
    };
    // Letter and number are read independently, so a bad letter still gives a row and a missing
    // number still gives a column. Case and outer blanks don't matter. Only the first digit
    // counts, which makes A10 row 0 like A1, and the digit 0 gives -1.
    const Address addresses[] = {{"C1", 2, 0}, {" c1 ", 2, 0}, {"A10", 0, 0}, {"A", 0, -1},
                                 {"", -1, -1}, {"?3", -1, 2}, {"B0", 1, -1}};
    for (const Address& a : addresses) {
        EXPECT_EQ(PZGameGridCell::StringToColumn(a.text), a.column) << a.text;
        EXPECT_EQ(PZGameGridCell::StringToRow(a.text), a.row) << a.text;
    }
    EXPECT_EQ(PZGameGridCell::GetGridCellString(2, 0), "C1");

    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    // Cell keys are numbered along the rows from the top left, so on three columns gridcell4 is
    // column 1, row 1 and gridcell5 is column 2, row 1. Numbers may be written as text, as with
    // the "0" here, and any number other than zero, such as 3, switches a flag on.
    board->Setup(Level(3, 3,
                       ", \"gridcell4_canContainBlock\": 0, \"gridcell4_passThrough\": 1, \"gridcell5_canContainBlock\": "
                       "\"0\", \"gridcell1_maxCounter\": 2, \"gridcell1_startingCounter\": 5, "
                       "\"gridcell2_startingCounter\": \"x\", \"gridcell2_destroyedByColoredGemsOnly\": 3"));
    // Cell 4 also sets passThrough and shows as a colon; cell 5 only blocks and shows as #.
    EXPECT_EQ(board->Picture(), ".../.:#/...");
    EXPECT_EQ(board->GetGridCell(1, 0)->CurrCounter(), 2); // clamped to the maximum
    EXPECT_EQ(board->GetGridCell(2, 0)->startingCounter, 0); // unreadable: unchanged
    EXPECT_TRUE(board->GetGridCell(2, 0)->destroyedByColoredGemsOnly);
    EXPECT_TRUE(board->IsPassThrough(1, 1));
    EXPECT_TRUE(board->IsOutside(2, 1));
    EXPECT_FALSE(board->IsOutside(5, 5)); // no cell is not outside
    EXPECT_TRUE(board->ShouldGridCellBeFilled(1, 2, nullptr)); // only a pass-through cell above
    EXPECT_FALSE(board->ShouldGridCellBeFilled(2, 2, nullptr)); // below a cell that blocks
}

// A tile cell with counter pictures (or frames) and a counter label, on its own.
struct TileCell {
    PZGameGridCell* cell = nullptr;
    Engine::Image* image = nullptr;
    Engine::Text* label = nullptr;
    TileCell(int pictures, int starting) {
        Engine::GameObject* object = Engine::GameObject::Create("GridCell_Tile");
        cell = object->AddComponent<PZGameGridCell>();
        image = Engine::GameObject::Create("Tile", object->transform())->AddComponent<Engine::Image>();
        label = Engine::GameObject::Create("Counter", object->transform())->AddComponent<Engine::Text>();
        cell->tileImage = image;
        cell->counterLabel = label;
        for (int i = 0; i < pictures; ++i) {
            cell->tileSprites.push_back(Engine::Sprite::Create("step" + std::to_string(i), {8, 8}));
        }
        // With -1 the counter has no upper bound, so SetCurrCounter keeps values above the
        // starting one and the tests can try them.
        cell->maxCounter = -1;
        cell->startingCounter = starting;
    }
    // The picture shown at this counter: its index in the list, -1 while the image is off.
    int Shown(int counter) {
        // Setting the counter alone isn't relied on to change the picture; SetupSprite works out
        // picture and label from the counter, so it has to come second.
        cell->SetCurrCounter(counter);
        cell->SetupSprite();
        if (!image->enabled()) {
            return -1;
        }
        for (std::size_t i = 0; i < cell->tileSprites.size(); ++i) {
            if (image->sprite() == cell->tileSprites[i]) {
                return int(i);
            }
        }
        // Kept apart from -1: the image is on but shows something outside the list, which no case
        // expects, so it fails the comparison.
        return -2;
    }
};

TEST(GridCells, TilePicturesFollowTheDamageTakenAndGoWithTheLastStep) {
    // The two lists run side by side: shown[i] is the picture expected at counters[i].
    struct Case {
        int pictures, starting;
        std::vector<int> counters, shown;
    };
    // With four pictures the index is 4 - 1 - counter: counter 3 shows picture 0 and counter 1
    // shows picture 2, however many steps the tile began with. The last picture would belong to
    // counter 0, but by then the tile is hidden.
    const Case cases[] = {
        {4, 3, {3, 2, 1, 0}, {0, 1, 2, -1}},
        // Fewer steps than pictures: the tile starts further along the list.
        {4, 1, {1, 0}, {2, -1}},
        // More steps than pictures: the damage is spread over them.
        {2, 3, {3, 2, 1}, {0, 1, 1}},
        // Past its starting steps (no upper bound) no picture fits.
        {3, 2, {3}, {-1}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that no tile of an earlier one is left in the scene.
        Engine::Testing::World world;
        TileCell tile(c.pictures, c.starting);
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            EXPECT_EQ(tile.Shown(c.counters[i]), c.shown[i])
                << c.pictures << " pictures, " << c.starting << " steps, counter " << c.counters[i];
        }
    }
}

TEST(GridCells, AnAnimatedTileRunsItsFramesAndNeverHides) {
    Engine::Testing::World world;
    // Starting at 0 makes this the hard case: a tile without animation would be hidden at that
    // counter.
    TileCell tile(3, 0);
    tile.cell->animateTileSprites = true;
    tile.cell->animateTileSpritesFPS = 10;
    EXPECT_EQ(tile.Shown(0), 0) << "a counter of 0 does not hide an animated tile";
    std::vector<int> frames;
    // At 10 frames a second, 0.05 s is half a picture, so twelve steps cover about six pictures,
    // twice round the list of three. That is long enough to meet the last picture and to go past
    // the wrap.
    for (int i = 0; i < 12; ++i) {
        world.StepSeconds(0.05f);
        frames.push_back(tile.Shown(0));
    }
    EXPECT_NE(std::find(frames.begin(), frames.end(), 2), frames.end()) << "it reaches its last frame";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), -1), 0);
    // Backwards it wraps to the last frame.
    tile.cell->animateTileSpritesFPS = -10;
    // From 0.5, a tenth of a second at -10 a second leads to about -0.5. Wrapped round three
    // pictures this lands near the end of the list, hence the check for a value above 1.
    tile.cell->animateTileSpritesFrame = 0.5f;
    world.StepSeconds(0.1f);
    EXPECT_GT(tile.cell->animateTileSpritesFrame, 1.0f);
}

TEST(GridCells, TheCounterLabelShowsAboveOneAndAtOneOrZeroOnlyWhenAsked) {
    struct Case {
        bool showHP, when1, when0;
        int counter;
        bool shown;
    };
    // The three switches are independent, one for counts above 1, one for exactly 1 and one for
    // exactly 0. A count of 2 with showHP off stays hidden even when both of the others are on.
    const Case cases[] = {
        {true, false, false, 2, true},
        {true, false, false, 1, false},
        {true, true, false, 1, true},
        {true, false, false, 0, false},
        {true, false, true, 0, true},
        {false, true, true, 3, false},
        // showHP is for the counts above 1 only: the other two show their count without it.
        {false, true, false, 1, true},
        {false, false, true, 0, true},
        {false, true, true, 2, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        // No pictures are needed, since only the label is looked at.
        TileCell tile(0, 3);
        tile.cell->showHP = c.showHP;
        tile.cell->showHPWhen1 = c.when1;
        tile.cell->showHPWhen0 = c.when0;
        tile.cell->SetCurrCounter(c.counter);
        tile.cell->SetupSprite();
        EXPECT_EQ(tile.label->gameObject()->activeSelf(), c.shown)
            << "showHP " << c.showHP << ", counter " << c.counter;
        // The text is kept up to date even while the label is hidden, so switching it on later
        // cannot show an old count.
        EXPECT_EQ(tile.label->text(), std::to_string(c.counter));
    }
}

// Level 2 as the sample gives it: each cell takes its column's next entry in flat order; B2 holds
// the parked purple while column B's second entry is spent; D4 holds none.
TEST(BlockPlacement, TheSampleLevelFillsItsCellsInFlatOrder) {
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard();
    // The seed comes before Setup, because reading the level already fills the cells and anything
    // drawn at random must come out the same in each run.
    board->SetRuleSeed(7);
    board->Setup(Engine::TextAssets::Load("Levels/Level2"));
    Engine::TextAssets::SetFolder("");
    EXPECT_EQ(board->gridWidth, 4);
    EXPECT_EQ(board->Picture(), "RYBG/BPGY/GBYR/YGR#");
    // Sixteen cells less D4, which holds no block.
    EXPECT_EQ(board->blocks.size(), 15u);
    const GXProto::PZGameGridCell* b2 = board->GetGridCell(1, 1);
    ASSERT_TRUE(b2->block);
    EXPECT_EQ(b2->block->gridCell.Get(), b2);
    // The parked block has become the cell's real block. Were it still held as parked too, the
    // same purple could be placed a second time.
    EXPECT_FALSE(b2->HasPreInstantiatedBlock());
    EXPECT_EQ(b2->block->gameObject()->name, "Block_Purple");
    // B2's entry counts as used although the purple took its place, so the cells B3 and B4 below
    // get the third and fourth entries and not the second and third.
    EXPECT_EQ(board->spawners[1]->currIndex, 3);
}

TEST(BlockPlacement, ABlockIsBoundToEveryCellItCoversAndASpawnNeverTakesAnOccupiedCell) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(9, 9));
    Engine::GameObject* object = Engine::GameObject::Create("Big");
    GXProto::PZGameBlock* big = object->AddComponent<GXProto::PZGameBlock>();
    // The cell named in a placement is the block's top-left one: a 2 x 2 block placed at column 3,
    // row 4 also covers column 4 and row 5.
    big->gridWidth = 2;
    big->gridHeight = 2;
    ASSERT_TRUE(board->PlaceBlockInGridCell(big, board->GetGridCell(3, 4), true, false));
    for (auto [c, r] : {std::pair{3, 4}, {4, 4}, {3, 5}, {4, 5}}) {
        EXPECT_EQ(board->GetGridCell(c, r)->block.Get(), big) << c << "," << r;
    }
    // The move has to free all four old cells, not just the one the block was anchored in. The new
    // place, columns 5 and 6, shares no cell with the old, so each old cell must end up empty.
    ASSERT_TRUE(board->PlaceBlockInGridCell(big, board->GetGridCell(5, 4), true, false));
    for (auto [c, r] : {std::pair{3, 4}, {4, 4}, {3, 5}, {4, 5}}) {
        EXPECT_FALSE(board->GetGridCell(c, r)->block) << c << "," << r;
    }
    EXPECT_EQ(board->GetGridCell(6, 5)->block.Get(), big);
    EXPECT_FALSE(board->PlaceBlockInGridCell(big, nullptr, true, false));

    // A spawn into the covered footprint is refused and logged; the block keeps its cells.
    GXProto::PZGameBlock* red =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Red")->GetComponent<GXProto::PZGameBlock>();
    // The capture opens before the refused spawn, since it holds only what is logged while it
    // exists.
    Engine::LogCapture log;
    // Column 6, row 5 is the covered corner and not the anchor, which shows that a spawn looks at
    // the whole footprint.
    EXPECT_EQ(board->SpawnBlock(6, 5, 0, 0, "", std::nullopt, false, red, "", false, false), nullptr);
    EXPECT_TRUE(log.Contains("Grid cell GridCell_G6 already contains Big(None)!!!!!"));
    EXPECT_EQ(board->GetGridCell(6, 5)->block.Get(), big);
    GXProto::PZGameBlock* spawned = board->SpawnBlock(0, 8, 0, 0, "", std::nullopt, false, red, "", false, false);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->gemType, GXProto::GemType::Red);
    EXPECT_EQ(board->GetGridCell(0, 8)->block.Get(), spawned);
    // Spawns are counted under their template's name. The refused attempt used the same template,
    // so a count of 1 also shows that a refusal isn't counted.
    EXPECT_EQ(board->spawnedBlockTally["Block_Red"], 1);
}

TEST(BlockPlacement, AnAnimatedSwapHandsEachBlockToItsNewCellAndSendsItThereUnlessSilent) {
    // travels and moved differ because cells and places change separately: an instant swap moves
    // the block without listing it as moving, while a silent one changes only which cell holds it.
    struct Case {
        const char* what;
        bool instant, silent;
        bool travels; // listed as moving until it arrives
        bool moved;   // at its new cell once the swap is done
    };
    const Case cases[] = {
        {"animated", false, false, true, true},
        {"instant", true, false, false, true},
        {"silent", false, true, false, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RB./GYP/BPY");
        PZGameGridCell* red = board->GetGridCell(0, 0);
        PZGameGridCell* blue = board->GetGridCell(1, 0);
        PZGameGridCell* empty = board->GetGridCell(2, 0);
        GXProto::PZGameBlock* r = red->block.Get();
        GXProto::PZGameBlock* b = blue->block.Get();
        // Taken before the swaps, as the silent case is compared with the place where the block
        // first stood.
        const Engine::Vector3 redAt = r->transform()->position();
        // Blue goes into the empty cell first, so red then changes places with an empty cell too.
        // Together the two swaps shift both blocks one column to the right.
        board->SwapBlocks(blue, empty, c.instant, c.silent);
        board->SwapBlocks(red, blue, c.instant, c.silent);
        EXPECT_EQ(board->Picture(), ".RB/GYP/BPY") << c.what;
        // Cell, block and parent are already right when the call returns, before anything has
        // moved on screen. Code that reads the board during the animation sees the finished swap.
        EXPECT_EQ(r->gridCell.Get(), blue) << c.what;
        EXPECT_EQ(r->transform()->parent(), blue->transform()) << c.what;
        EXPECT_EQ(b->transform()->parent(), empty->transform()) << c.what;
        EXPECT_EQ(board->IsDoneMovingBlocks(), !c.travels) << c.what;
        // Only the animated case needs frames here; for the other two the condition holds at once.
        ASSERT_TRUE(world.StepUntil([&] { return board->IsDoneMovingBlocks(); }, 600)) << c.what;
        const Engine::Vector3 now = r->transform()->position();
        // A block's resting place is its cell plus its own offset, so comparing with the cell
        // alone would be wrong for a block that has one.
        const Engine::Vector3 cell = blue->transform()->position() + r->GetPositionOffset();
        if (c.moved) {
            EXPECT_NEAR(now.x, cell.x, 0.001f) << c.what;
            EXPECT_NEAR(now.y, cell.y, 0.001f) << c.what;
        } else {
            EXPECT_NEAR(now.x, redAt.x, 0.001f) << c.what << ": left where it stood";
            EXPECT_NEAR(now.y, redAt.y, 0.001f) << c.what << ": left where it stood";
        }
        // Swapping a cell with itself must not empty it, which could happen if one side were
        // cleared before the other was read.
        board->SwapBlocks(blue, blue, c.instant, c.silent);
        EXPECT_EQ(board->Picture(), ".RB/GYP/BPY") << c.what << ": a cell swapped with itself";
    }
}

// Column 0 goes through its list in order, column 1 names no order and draws at random by weight,
// and column 2 has no list. GetNextSpawn is asked directly, so most of the test draws entries
// without placing a block.
TEST(Spawners, SequentialSpawnersGoRoundAndRandomOnesLandBelowHiddenRows) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    std::string text = R"({"gridWidth": 3, "gridHeight": 5, "hiddenRowCount": 2, "topRow": 0, "maxMoves": -1,
        "spawner0_spawnOrder": "Sequential", "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red",
        "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Blue", "spawnBlockPrefab2": "Prefabs_GX/Battle/Blocks/Block_Green"},
        "spawner1_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Yellow", "spawnWeight0": 3,
        "spawnBlockPrefab1": "Prefabs_GX/Battle/Blocks/Block_Purple"},
        "spawner2_spawnList": null})";
    board->SetRuleSeed(7);
    board->Setup(text);
    // The level text says topRow 0, but the two hidden rows push the first shown row to 2.
    ASSERT_EQ(board->topRow, 2);
    // The hidden rows are the top two, whatever the first shown row was before the read.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(board->GetGridCell(0, row)->gameObject()->activeSelf(), row >= 2) << row;
    }
    GXProto::PZGameBlockSpawner* sequential = board->GetSpawner(0);
    std::string order;
    // Four draws from three entries: the fourth is red again, so the list starts over when it runs
    // out.
    for (int i = 0; i < 4; ++i) {
        order += Engine::EnumToString(sequential->GetNextSpawn(0, 4, false)->GetGemType()) + " ";
    }
    EXPECT_EQ(order, "Red Blue Green Red ");
    // With two hidden rows the landing search starts at the spawner row above row 2, so the
    // random spawner still finds its entries; both are drawn over many choices.
    int yellow = 0, purple = 0;
    // Yellow has a weight of 3 and purple names none. Two hundred draws are enough to expect both
    // and more of the yellow, and the seed set above keeps the outcome fixed.
    for (int i = 0; i < 200; ++i) {
        const auto info = board->GetSpawner(1)->GetNextSpawn(1, 4, false);
        ASSERT_TRUE(info);
        (info->GetGemType() == GXProto::GemType::Yellow ? yellow : purple)++;
    }
    EXPECT_GT(yellow, purple);
    EXPECT_GT(purple, 0);
    // Below a block the fall cannot reach the cell: every entry fails the landing test.
    GXProto::PZGameBlock* red =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Red")->GetComponent<GXProto::PZGameBlock>();
    // The block stands in row 3, right above the bottom cell that the next call asks about.
    ASSERT_TRUE(board->SpawnBlock(1, 3, 0, 0, "", std::nullopt, false, red, "", false, false));
    EXPECT_FALSE(board->GetSpawner(1)->GetNextSpawn(1, 4, false));
    // No spawn list: the five built-in colours.
    EXPECT_TRUE(board->GetSpawner(2)->GetNextSpawn(2, 4, false));
}

} // namespace

#include <filesystem>

#include "engine/util/Journey.h"

namespace {

// Three parts: what a small board writes, three sample levels saved and read back into fresh
// boards, and saves and loads that have to fail without harm.
TEST(LevelFile, ASavedBoardReadsBackTheSameAndAFailedSaveChangesNothing) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(4, 5));
    // Numbers are written as text, which is why the sizes are compared with "4" and "5". The
    // reading side accepts numbers in text form, so the saved file can be read back.
    const Engine::Json::Value written = Engine::Json::Parse(board->Serialize());
    EXPECT_EQ(written.as_object().at("gridWidth").as_string(), "4");
    EXPECT_EQ(written.as_object().at("gridHeight").as_string(), "5");
    EXPECT_EQ(written.as_object().at("initialBoardFillType").as_string(), "FillFromTop");
    EXPECT_TRUE(written.as_object().at("spawnLimits").as_object().empty());

    // Boards as the sample levels build them, saved and read back into a fresh board: the same
    // cells and blocks, spawners and, on the level board, goals, moves and stars.
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    // Done before any sample level is read, so that obstacles a level names can be found by their
    // templates.
    GXProto::RegisterObstacleTemplates(60, 64);
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "quillfen-level-saved.json";
    for (const char* level : {"Levels/Level2", "Levels/Level5", "Levels/Level12"}) {
        GXProto::GXGameBoard* original = CollapseTest::MakeBoardOf<GXProto::GXGameBoard>(1);
        ASSERT_TRUE(original->Deserialize(Engine::TextAssets::Load(level), false)) << level;
        // The file of the level before is removed first; otherwise a save that wrote nothing would
        // go unnoticed and the old file would be read back.
        std::filesystem::remove(saved);
        ASSERT_TRUE(original->SaveToFile(saved.string())) << level;
        GXProto::GXGameBoard* copy = CollapseTest::MakeBoardOf<GXProto::GXGameBoard>(1);
        ASSERT_TRUE(copy->LoadFromFile(saved.string())) << level;
        EXPECT_EQ(copy->Picture(), original->Picture()) << level;
        EXPECT_EQ(copy->maxMoves, original->maxMoves) << level;
        EXPECT_EQ(copy->overrideStarScores, original->overrideStarScores) << level;
        // The sizes are asserted, not just expected, because the loop below indexes both lists by
        // the same number.
        ASSERT_EQ(copy->goals.size(), original->goals.size()) << level;
        for (std::size_t i = 0; i < copy->goals.size(); ++i) {
            EXPECT_EQ(copy->goals[i].gemType, original->goals[i].gemType) << level;
            EXPECT_EQ(copy->goals[i].gemCount, original->goals[i].gemCount) << level;
        }
        for (std::size_t c = 0; c < original->spawners.size(); ++c) {
            // A missing list and an empty one mean different things to a spawner, so whether there
            // is a list is compared before its length.
            ASSERT_EQ(bool(copy->spawners[c]->spawnList), bool(original->spawners[c]->spawnList)) << level << " " << c;
            if (original->spawners[c]->spawnList) {
                EXPECT_EQ(copy->spawners[c]->spawnList->size(), original->spawners[c]->spawnList->size()) << level;
            }
            EXPECT_EQ(copy->spawners[c]->spawnOrder, original->spawners[c]->spawnOrder) << level;
        }
        // Both boards go at once, not at the end of the frame, since the loop never steps the
        // world and they would otherwise pile up.
        Engine::Object::DestroyImmediate(copy->gameObject());
        Engine::Object::DestroyImmediate(original->gameObject());
    }
    Engine::TextAssets::SetFolder("");
    std::filesystem::remove(saved);

    // A save that cannot be written: the popup tells why, the answer is false and what stood at
    // the path stands still.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillfen-level-save-test.json";
    std::filesystem::remove_all(file);
    // A folder standing at the target path makes sure the save cannot put its file there.
    std::filesystem::create_directories(file);
    std::vector<std::string> lines;
    // Each failed save logs one popup line, so the lines tell the two failures apart: the first
    // for the folder in the way, the second for a parent folder that doesn't exist.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(board->SaveToFile(file.string()));
    EXPECT_FALSE(board->SaveToFile((std::filesystem::temp_directory_path() / "no-such-folder" / "x.json").string()));
    // Ends before lines goes out of scope, as the subscriber writes into it by reference.
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "nothing replaced it";
    // No partly written file may be left next to the target, where it could pass for a saved
    // level.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving")) << "nothing left beside it";
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("popup \"Error Saving cannot write ")) << lines[0];
    // The system's reason for a file that cannot be opened, not only that it failed.
    EXPECT_NE(lines[1].find(std::generic_category().message(ENOENT)), std::string::npos) << lines[1];
    std::filesystem::remove_all(file);

    // The folder was removed just above, so this load fails because nothing stands at the path.
    EXPECT_FALSE(board->LoadFromFile(file.string()));
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    EXPECT_TRUE(board->LoadFromResource("Assets/Resources/Levels/Level2.json"));
    Engine::TextAssets::SetFolder("");
    EXPECT_EQ(board->Picture(), "RYBG/BPGY/GBYR/YGR#");
    EXPECT_FALSE(board->LoadFromResource("Levels/NoSuchLevel"));
}

// The level text resource a load took is held until a save succeeds or the next load: a failed
// save keeps it, a missing resource leaves none, an empty one is held and reads nothing.
TEST(LevelFile, TheLoadedLevelTextIsHeldUntilASaveSucceedsOrTheNextLoad) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    Engine::TextAssets::Register("Levels/HeldLevel", Level(4, 4));
    Engine::TextAssets::Register("Levels/EmptyLevel", "");
    ASSERT_TRUE(board->LoadFromResource("Assets/Resources/Levels/HeldLevel.json"));
    // Holding a copy of the pointer lets the check after the failed save compare the very same
    // object and not merely an equal text.
    const std::shared_ptr<const Engine::TextAsset> held = board->textAsset;
    ASSERT_TRUE(held);
    // The name is the last part of the path alone, without folder or ending.
    EXPECT_EQ(held->name, "HeldLevel");
    EXPECT_EQ(board->gridWidth, 4);

    EXPECT_FALSE(
        board->SaveToFile((std::filesystem::temp_directory_path() / "no-such-folder" / "x.json").string()));
    EXPECT_EQ(board->textAsset, held) << "a failed save keeps it";
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "quillfen-level-held.json";
    EXPECT_TRUE(board->SaveToFile(saved.string()));
    EXPECT_FALSE(board->textAsset) << "a saved level lets it go";
    std::filesystem::remove(saved);

    ASSERT_TRUE(board->LoadFromResource("Levels/HeldLevel"));
    // False here means that no level was read, not that no resource was found. Only textAsset
    // tells these two apart.
    EXPECT_FALSE(board->LoadFromResource("Levels/EmptyLevel"));
    ASSERT_TRUE(board->textAsset) << "an empty text is still the resource loaded";
    EXPECT_TRUE(board->textAsset->text.empty());
    Engine::LogCapture log;
    EXPECT_FALSE(board->LoadFromResource("Levels/NoSuchLevel"));
    // The asset held until now is let go even though nothing takes its place, so a failed lookup
    // cannot leave an older level's text behind.
    EXPECT_FALSE(board->textAsset);
    EXPECT_TRUE(log.Contains("failed to load resource: Levels/NoSuchLevel"));
    // Texts registered here stay known to the process until taken out, so they are removed for the
    // tests that follow.
    Engine::TextAssets::Unregister("Levels/HeldLevel");
    Engine::TextAssets::Unregister("Levels/EmptyLevel");
}

// Cell templates go through the resource layer: a path that loads nothing is logged there and by
// the board, and leaves the cell plain; the read goes on. Among the cells a template replaces the
// top-left one is deepest; the default level puts the default template everywhere.
TEST(LevelFile, CellTemplatesLoadThroughTheResourceLayerAndOneThatDoesNotLoadLeavesTheCellPlain) {
    Engine::Testing::World world;
    // The maximum of 7 serves as a mark: a plain cell has 0, so the number tells which cells came
    // from the template.
    Engine::Resources::RegisterTemplate("Tests/LevelFileCell", [] {
        Engine::GameObject* root = Engine::GameObject::Create("LevelFileCell");
        root->AddComponent<PZGameGridCell>()->maxCounter = 7;
        return root;
    });
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    Engine::LogCapture log;
    std::string error;
    // Four cells name a template: 0 and 4 a good one, 1 an unknown path, 2 a number in place of a
    // path. Cell 3 names none and shows what a plain cell looks like.
    board->Setup(
        Level(3, 3, R"(, "gridcell0_prefab": "Tests/LevelFileCell", "gridcell1_prefab": "Tests/NoSuchCell",
        "gridcell2_prefab": 5, "gridcell4_prefab": "Tests/LevelFileCell")"),
        &error);
    // A template that cannot be loaded is logged but doesn't count as an error in the level, so
    // the error text stays empty.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(log.Contains("failed to load resource: Tests/NoSuchCell"));
    EXPECT_TRUE(log.Contains("prefab is null.  path=Tests/NoSuchCell"));
    EXPECT_TRUE(log.Contains("cannot load resource, path is empty!")) << "a path that is no text is empty";
    struct Cell {
        int n;
        int maxCounter;
    };
    for (const Cell c : {Cell{0, 7}, Cell{1, 0}, Cell{2, 0}, Cell{3, 0}, Cell{4, 7}}) {
        EXPECT_EQ(board->GetGridCell(c.n)->maxCounter, c.maxCounter) << "cell " << c.n;
    }
    // A larger z is further back, so cell 0 lies behind cell 4.
    EXPECT_GT(board->GetGridCell(0)->transform()->position().z,
              board->GetGridCell(4)->transform()->position().z);

    board->defaultGridCellPrefab =
        Engine::Resources::Load("Tests/LevelFileCell")->GetComponent<PZGameGridCell>();
    // Without a level text, Deserialize takes the size from the board's own fields, so they have
    // to be set first: 7 x 8 gives 56 cells.
    board->gridWidth = 7;
    board->gridHeight = 8;
    EXPECT_TRUE(board->Deserialize(std::nullopt, true));
    ASSERT_EQ(board->gridCells.size(), 56u);
    std::string empty7x8(7, '.');
    for (int r = 1; r < 8; ++r) {
        empty7x8 += "/" + std::string(7, '.');
    }
    EXPECT_EQ(board->Picture(), empty7x8) << "no block";
    for (int n = 0; n < 56; ++n) {
        EXPECT_EQ(board->GetGridCell(n)->maxCounter, 7) << "cell " << n;
    }
    // The board's pointer leads into the template, so it is cleared before the template is taken
    // out.
    board->defaultGridCellPrefab = nullptr;
    Engine::Resources::UnregisterTemplate("Tests/LevelFileCell");
}

} // namespace

namespace {

TEST(Spawners, TalliesCountByNamePatternAndByBits) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    // The tallies are filled in by hand, which leaves the counting rules as the only thing tested.
    board->spawnedBlockTally = {{"Block_Red", 3}, {"Block_Rainbow", 1}, {"Crate", 2}};
    board->spawnedColorTally = {{GXProto::GemType::Red, 3}, {GXProto::GemType::Rainbow, 1}, {GXProto::GemType::Blue, 0}};
    EXPECT_EQ(board->GetSpawnCount("Block_Red"), 3);
    // The star stands for any run of characters, so it adds 3 reds and 1 rainbow. A question mark
    // stands for exactly one, so Block_? finds neither name.
    EXPECT_EQ(board->GetSpawnCount("Block_*"), 4);
    EXPECT_EQ(board->GetSpawnCount("Crat?"), 2);
    EXPECT_EQ(board->GetSpawnCount("Block_?"), 0);
    // A colour is asked for by its bits, and rainbow includes the red one: 3 + 1 = 4. The other
    // way round a plain red lacks the rest of rainbow's bits, so asking for rainbow gives 1. None
    // asks for no bit and so counts them all.
    EXPECT_EQ(board->GetSpawnedBlockCount(GXProto::GemType::Red, GXProto::ObstacleType::None), 4);
    EXPECT_EQ(board->GetSpawnedBlockCount(GXProto::GemType::None, GXProto::ObstacleType::None), 4);
    EXPECT_EQ(board->GetSpawnedBlockCount(GXProto::GemType::Rainbow, GXProto::ObstacleType::None), 1);
    Engine::LogCapture log;
    board->PrintSpawnStats();
    EXPECT_TRUE(log.Contains("********** BEGIN SPAWN STATS **********"));
    EXPECT_TRUE(log.Contains("    3 Red spawned"));
    EXPECT_TRUE(log.Contains("      Blue spawned")); // a zero count shows as blanks
    EXPECT_TRUE(log.Contains("********** END SPAWN STATS **********"));
}

// Goes through the sources of a colour in order of rank: a forced type, the queued gem types, then
// queued respawns. The spawns are told to a recording host, and the multiplier is tried last on
// loose blocks.
TEST(Spawners, ASpawnTakesTheForcedTypeThenTheQueuesAndIsReportedToTheHost) {
    Engine::Testing::World world;
    using GXProto::GemType;
    // Red alone gets a multiplier chance, 100, and the modifier's row names only GX_Red as valid;
    // the last part of the test depends on both.
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_White", "BlockColor": "White"}, {"GemID": "GX_Black", "BlockColor": "Black"},
      {"GemID": "GX_Red", "BlockColor": "Red", "MultipliedChance": 100}])");
    TableRows::Reload(GXProto::GemModifierDataManager::Instance(), R"([{"GemModifierID": "Multiplier", "ValidGemIDs": "GX_Red"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..../....");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    // Names neither template nor gem, so the colour comes from the board's own choice, which is
    // what is being tested.
    const auto spawn = [&](int col, int row) {
        return board->SpawnBlock(col, row, 0, 0, "", std::nullopt, false, nullptr, "", false, true);
    };
    // The built-in spawns hold no white, so a white block was forced.
    bool done = false;
    // The last argument is a side: 1 is not this board's, so nothing is forced, while -1 below
    // stands for either side. The predicate says when the forcing ends; it is asked as blocks
    // spawn, so setting done takes effect with the next spawn.
    board->ForceSpawnGemType(GemType::White, [&](const std::any&) { return done; }, {}, 1);
    EXPECT_NE(spawn(0, 0)->gemType, GemType::White) << "forced for the other side only";
    board->ForceSpawnGemType(GemType::White, [&](const std::any&) { return done; }, {}, -1);
    EXPECT_EQ(spawn(1, 0)->gemType, GemType::White);
    done = true;
    EXPECT_NE(spawn(2, 0)->gemType, GemType::White);
    EXPECT_EQ(board->forceGemType, GemType::None);

    // The gem queue comes before a queued respawn, which waits for a cell of its own.
    Engine::GameObject* redObject = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Red");
    // A queued respawn is remembered by its template's name and looked up among these templates
    // later, so the red one has to be listed.
    board->availableBlockPrefabs = {redObject->GetComponent<GXProto::PZGameBlock>()};
    board->QueueBlockRespawn(board->GetGridCell(0, 0)->block.Get(), -1, std::nullopt, 3, 1);
    EXPECT_TRUE(board->blockRespawnQueue.empty()) << "a negative turn count queues nothing";
    // A turn count of 0 makes it ready at once. Column 3 is fixed, while the row of -1 accepts any
    // cell in that column.
    board->QueueBlockRespawn(redObject->GetComponent<GXProto::PZGameBlock>(), 0, GemType::Black, 3, -1);
    board->QueueSpawnedGemType(GemType::Black);
    // The cell fits the waiting respawn as well, so it is the gem queue's higher rank that
    // decides. Both would give black, which is why the queue sizes below are needed to tell them
    // apart.
    EXPECT_EQ(spawn(3, 0)->gemType, GemType::Black);
    EXPECT_TRUE(board->gemSpawnQueue.empty());
    EXPECT_EQ(board->blockRespawnQueue.size(), 1u);
    spawn(2, 1);
    EXPECT_EQ(board->blockRespawnQueue.size(), 1u) << "another column";
    GXProto::PZGameBlock* respawned = spawn(3, 1);
    ASSERT_NE(respawned, nullptr);
    EXPECT_TRUE(board->blockRespawnQueue.empty());
    EXPECT_EQ(respawned->gameObject()->name, "Block_Red");
    // Six cells were filled by now, and the host has to hear of each block exactly once, whichever
    // source its colour came from.
    EXPECT_EQ(host.createdBlocks.size(), std::size_t(board->GetBlockCount()));
    EXPECT_EQ(host.createdBlocks.back(), respawned);

    // The spawn multiplier comes only for a side with a player, and grows with its turns.
    const auto multiplierOf = [&] {
        std::vector<int> counters;
        // The blocks belong to no cell, so forty of them can be set up on a board of eight cells
        // without changing it.
        for (int i = 0; i < 40; ++i) {
            GXProto::PZGameBlock* loose = Engine::GameObject::Create("Loose")->AddComponent<GXProto::PZGameBlock>();
            board->SetupBlock(loose, nullptr, "GX_Red", 0, 0, {}, std::nullopt, 0, false, true);
            counters.push_back(loose->gemModifier() == GemModifier::Multiplier ? loose->Counter() : 0);
        }
        return counters;
    };
    EXPECT_EQ(multiplierOf(), std::vector<int>(40, 0)) << "no player on the side";
    // With a chance of 100 each of the forty blocks gets a multiplier, which is why no counter may
    // be 0. At turn 10 the values reach up to 4.
    PlayerState player;
    player.TurnCount = 10;
    driver->hostCurrentPlayer = [&] { return &player; };
    const std::vector<int> counters = multiplierOf();
    EXPECT_TRUE(std::all_of(counters.begin(), counters.end(), [](int m) { return m >= 2 && m <= 4; }));
    EXPECT_TRUE(std::any_of(counters.begin(), counters.end(), [](int m) { return m == 4; }));
    // The callback points at a player that lives only in this test, so it is cleared before that
    // player goes out of scope.
    driver->hostCurrentPlayer = nullptr;
    // The table managers are shared, and rows left in them would change the gems of later tests.
    GXProto::GemModifierDataManager::Instance().Unload();
    GXProto::GemDataManager::Instance().Unload();
}

TEST(Spawners, QueuedSpawnsFillEmptyCellsAndQueueRespawnsForTakenOnes) {
    Engine::Testing::World world;
    using GXProto::GemType;
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([{"GemID": "GX_Black", "BlockColor": "Black"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R./..");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    // Three requests, one for each outcome: an empty cell is filled, a taken cell keeps its red
    // and turns the request into a queued respawn, and a cell outside the 2 x 2 grid is dropped
    // without either.
    driver->QueueSpawnBlock(1, 0, 0, 0, "GX_Black", std::nullopt);
    driver->QueueSpawnBlock(0, 0, 0, 0, "GX_Black", GemType::White);
    driver->QueueSpawnBlock(5, 5, 0, 0, "GX_Black", std::nullopt);
    driver->SpawnQueuedBlocks();
    EXPECT_TRUE(driver->spawnBlockQueue.empty());
    ASSERT_NE(board->GetGridCell(1, 0)->block.Get(), nullptr);
    EXPECT_EQ(board->GetGridCell(1, 0)->block->gemType, GemType::Black);
    EXPECT_EQ(board->GetGridCell(0, 0)->block->gemType, GemType::Red);
    // One entry, not two: the request outside the grid did not end up here. The entry keeps the
    // colour override and the exact cell, so the white block waits for A1 to become free.
    ASSERT_EQ(board->blockRespawnQueue.size(), 1u);
    EXPECT_EQ(board->blockRespawnQueue[0].prefabName, "Block");
    EXPECT_EQ(board->blockRespawnQueue[0].blockColorOverride, GemType::White);
    EXPECT_EQ(board->blockRespawnQueue[0].column, 0);
    EXPECT_EQ(board->blockRespawnQueue[0].row, 0);
    GXProto::GemDataManager::Instance().Unload();
}

TEST(Spawners, AnObstacleSpawnCountsUnderItsObstacleTypeToo) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(3, 3));
    Engine::GameObject* object = Engine::GameObject::Create("Obstacle_Stuck");
    auto* stuck = object->AddComponent<GXProto::PZGameBlockObstacle>();
    // The object in the scene serves as the template. Its kind is changed between spawns, and the
    // counts below show that a spawn is counted under the kind it had at that moment.
    stuck->obstacleType = GXProto::ObstacleType::CharacterGem_Stuck;
    ASSERT_NE(board->SpawnBlock(0, 0, 0, 0, "", std::nullopt, false, stuck, "", false, true), nullptr);
    ASSERT_NE(board->SpawnBlock(1, 0, 0, 0, "", std::nullopt, false, stuck, "", false, true), nullptr);
    stuck->obstacleType = GXProto::ObstacleType::CharacterGem_Shuffle;
    ASSERT_NE(board->SpawnBlock(2, 0, 0, 0, "", std::nullopt, false, stuck, "", false, true), nullptr);
    GXProto::PZGameBlockSpawner::SpawnInfo entry;
    // An entry without a block has no obstacle kind; with one it answers from the block, so it
    // follows the change to Shuffle made just before.
    EXPECT_EQ(entry.GetObstacleType(), GXProto::ObstacleType::None);
    entry.blockPrefab = stuck;
    EXPECT_EQ(entry.GetObstacleType(), GXProto::ObstacleType::CharacterGem_Shuffle);
    // The list is replaced directly, which shows that Contains and GetBlockPrefab look at its
    // present entries. Stuck blocks were spawned earlier, yet no entry offers that kind any more.
    board->spawners[0]->spawnList = std::vector<GXProto::PZGameBlockSpawner::SpawnInfo>{entry};
    EXPECT_TRUE(board->spawners[0]->Contains(GXProto::GemType::Obstacle, GXProto::ObstacleType::CharacterGem_Shuffle));
    EXPECT_FALSE(board->spawners[0]->Contains(GXProto::GemType::Obstacle, GXProto::ObstacleType::CharacterGem_Stuck));
    EXPECT_EQ(board->spawners[0]->GetBlockPrefab(GXProto::GemType::Obstacle, GXProto::ObstacleType::CharacterGem_Shuffle),
              stuck);
    EXPECT_EQ(board->GetBlockPrefab(GXProto::GemType::Obstacle), nullptr) << "no obstacle of kind None is listed";
    Engine::Object::Destroy(object);
    using GXProto::GemType;
    using GXProto::ObstacleType;
    EXPECT_EQ(board->GetSpawnedBlockCount(GemType::Obstacle, ObstacleType::CharacterGem_Stuck), 2);
    EXPECT_EQ(board->GetSpawnedBlockCount(GemType::Obstacle, ObstacleType::CharacterGem_Shuffle), 1);
    EXPECT_EQ(board->GetSpawnedBlockCount(GemType::Obstacle, ObstacleType::CharacterGem_Basic), 0);
    // None as the kind takes all obstacles together, 2 stuck and 1 shuffle. A kind that was never
    // spawned, as in the line above, counts 0.
    EXPECT_EQ(board->GetSpawnedBlockCount(GemType::Obstacle, ObstacleType::None), 3);
    Engine::LogCapture log;
    board->PrintSpawnStats();
    EXPECT_TRUE(log.Contains("    2 CharacterGem_Stuck spawned"));
}

} // namespace

namespace {

TEST(GridCells, RuleQuestionsFollowTheBlockAndItsModifier) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(Level(3, 3));
    GXProto::PZGameBlock* red =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Red")->GetComponent<GXProto::PZGameBlock>();
    // The block's fields are changed directly from here on, so the same cell can be asked again
    // after each change without a new spawn.
    GXProto::PZGameBlock* placed = board->SpawnBlock(0, 2, 0, 0, "", std::nullopt, false, red, "", false, false);
    ASSERT_NE(placed, nullptr);
    placed->blockType = GXProto::PZGameBlock::BlockType::Gem;
    GXProto::PZGameGridCell* cell = board->GetGridCell(0, 2);
    EXPECT_FALSE(cell->IsEmpty());
    EXPECT_TRUE(cell->CanBeSwapped(-1));
    EXPECT_TRUE(cell->CanBeShuffled());
    EXPECT_TRUE(cell->CanTriggerMatch(true));
    EXPECT_TRUE(placed->CanTriggerMatch());
    placed->gemType = GXProto::GemType::Power_ClearArea;
    // The argument decides whether power gems are left out: with true this one can't be matched,
    // with false it can.
    EXPECT_FALSE(cell->CanBeMatched(true));
    EXPECT_TRUE(cell->CanBeMatched(false));
    // An immobile modifier (a row-less one affects every side) keeps the block from swapping.
    placed->gemType = GXProto::GemType::Red;
    placed->_SetGemModifier(GemModifier::Immobile, false);
    EXPECT_FALSE(cell->CanBeSwapped(0));
    // An empty cell has nothing to swap or shuffle but still answers yes to triggering a match, so
    // CanTriggerMatch alone doesn't prove that a block is there.
    const GXProto::PZGameGridCell* empty = board->GetGridCell(1, 1);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_FALSE(empty->CanBeSwapped(0));
    EXPECT_FALSE(empty->CanBeShuffled());
    EXPECT_TRUE(empty->CanTriggerMatch(true));
}

} // namespace

namespace {

using Edge = GXProto::PZGameGridCell::EdgeCornerType;

TEST(GridCells, EdgesAndCornersShowWhereNeighboursAreOpen) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    // 3 x 3 with the middle right cell holding no block.
    board->Setup(Level(3, 3, ", \"gridcell5_canContainBlock\": 0"));
    // The corner kinds each depend on two sides and the diagonal between them, so the cases take
    // cells at the rim, next to the hole and in the hole itself.
    const auto visible = [&](int c, int r, Edge e) { return board->GetGridCell(c, r)->IsEdgeOrCornerVisible(e); };
    // The top-left cell: open left and above.
    EXPECT_TRUE(visible(0, 0, Edge::Edge_L));
    EXPECT_TRUE(visible(0, 0, Edge::Edge_T));
    EXPECT_TRUE(visible(0, 0, Edge::Corner_LT));
    EXPECT_FALSE(visible(0, 0, Edge::Edge_R));
    EXPECT_FALSE(visible(0, 0, Edge::Edge_B));
    // The top-right cell: open right and above; below it the cell that holds none, so open below.
    EXPECT_TRUE(visible(2, 0, Edge::Edge_R));
    EXPECT_TRUE(visible(2, 0, Edge::Edge_B));
    EXPECT_TRUE(visible(2, 0, Edge::Corner_RB));
    // The centre cell: its right side is open with both right diagonals connected.
    EXPECT_TRUE(visible(1, 1, Edge::Edge_R_NoTB));
    EXPECT_FALSE(visible(1, 1, Edge::Edge_R));
    EXPECT_FALSE(visible(1, 1, Edge::Edge_L));
    EXPECT_TRUE(visible(1, 1, Edge::Center));
    // A cell that holds no block shows nothing, not even its centre.
    EXPECT_FALSE(visible(2, 1, Edge::Center));
    EXPECT_FALSE(visible(2, 1, Edge::Edge_R));

    // The pieces' images follow the rule; the outline piece is named after its cell.
    GXProto::PZGameGridCell* cell = board->GetGridCell(0, 0);
    Engine::Image* left = Engine::GameObject::Create("L", cell->transform())->AddComponent<Engine::Image>();
    Engine::Image* right = Engine::GameObject::Create("R", cell->transform())->AddComponent<Engine::Image>();
    // The list is indexed by the piece kind's number, so all its places must exist before two of
    // them are filled.
    cell->allEdgeCornerSprites.assign(14, {});
    cell->allEdgeCornerSprites[int(Edge::Edge_L)] = {left};
    cell->allEdgeCornerSprites[int(Edge::Edge_R)] = {right};
    // The top-left cell is open to the left and has a neighbour on the right, so only the left
    // image stays on.
    cell->SetupEdgesAndCorners(false);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    auto* outline = Engine::GameObject::Create("Outline", cell->transform())->AddComponent<GXProto::PZGameGridCellBorderBG>();
    cell->borderAndBG = outline;
    cell->PostDeserialize();
    EXPECT_EQ(outline->gameObject()->name, "GridCell_A1_BorderAndBG");
    // Handed on when the cell is rebuilt from a template, its pieces kept.
    cell->movedChildren = {left->transform()};
    Engine::GameObject* templateObject = Engine::GameObject::Create("Tile");
    GXProto::PZGameGridCell* templateCell = templateObject->AddComponent<GXProto::PZGameGridCell>();
    // Rebuilding a cell makes a new object, so what was attached to the old one has to be carried
    // over: the outline gets the new cell as its parent, and the moved pieces change lists so that
    // two cells never hold the same one.
    GXProto::PZGameGridCell* rebuilt = board->InstantiateGridCellPrefab(templateCell, 0, 0, 0, false);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->borderAndBG.Get(), outline);
    EXPECT_EQ(outline->transform()->parent(), rebuilt->transform());
    ASSERT_EQ(rebuilt->GetBorderAndBGPieces().size(), 1u);
    // No frame has passed since the rebuild, so the replaced cell can still be read here.
    EXPECT_TRUE(cell->GetBorderAndBGPieces().empty());
    EXPECT_EQ(rebuilt->gameObject()->name, "GridCell_A1");
    EXPECT_EQ(board->GetGridCell(0, 0), rebuilt);
}

} // namespace

namespace {

// Weights 3 and 1 give running sums of 3 and 4. Draws 0, 1 and 2 are below 3 and take the first
// entry, draw 3 takes the second, and 4 is above no remaining sum and gives -1. A valid draw is
// therefore below the total weight.
TEST(Spawners, AWeightedDrawReachesTheFirstEntryWhoseRunningSumIsAboveTheDraw) {
    std::vector<GXProto::PZGameBlockSpawner::SpawnInfo> list(2);
    list[0].weight = 3;
    list[1].weight = 1;
    const int expected[] = {0, 0, 0, 1};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(GXProto::PZGameBlockSpawner::PickByWeight(list, r), expected[r]) << r;
    }
    EXPECT_EQ(GXProto::PZGameBlockSpawner::PickByWeight(list, 4), -1);
    list[0].weight = 0; // a weight of 0 is never reached
    EXPECT_EQ(GXProto::PZGameBlockSpawner::PickByWeight(list, 0), 1);
}

} // namespace

namespace {

TEST(GridCell, TheKindALevelNamesForACell) {
    using T = GXProto::PZGameGridCell::GridCellType;
    struct Case {
        const char* json;
        T type;
    };
    // passThrough counts only when the cell can hold no block, and a missing canContainBlock means
    // that it can. Text that is no object, or can't be read, also gives Inside, so a damaged entry
    // leaves an ordinary cell.
    for (const Case& c : {Case{R"({"_canContainBlock": 0})", T::Outside_Blocking},
                          Case{R"({"_canContainBlock": 0, "_passThrough": 1})", T::Outside_PassThrough},
                          Case{R"({"_canContainBlock": "0", "_passThrough": 0})", T::Outside_Blocking},
                          Case{R"({"_canContainBlock": 1, "_passThrough": 1})", T::Inside},
                          Case{R"({"_passThrough": 1})", T::Inside}, Case{"[1, 2]", T::Inside},
                          Case{"not json", T::Inside}, Case{"", T::Inside}}) {
        EXPECT_EQ(GXProto::PZGameGridCell::DeserializeGridCellType(c.json), c.type) << c.json;
    }
}

// A cell takes a new block over its whole footprint, or an empty placeholder standing in it; no
// template leaves the cell empty.
TEST(GridCell, ACellSpawnsABlockOrAPlaceholderInPlace) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RGY/BYG/GBY");
    GXProto::PZGameGridCell* cell = board->GetGridCell(0, 0);
    // Asking for nothing still clears the cell: the red that stood there is gone afterwards, and
    // no block takes its place.
    EXPECT_EQ(cell->SpawnBlock(nullptr, false), nullptr);
    EXPECT_FALSE(cell->block);
    EXPECT_EQ(board->Picture(), ".GY/BYG/GBY");
    GXProto::PZGameBlock* blue =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Blue")->GetComponent<GXProto::PZGameBlock>();
    GXProto::PZGameBlock* spawned = cell->SpawnBlock(blue, false);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(board->Picture(), "BGY/BYG/GBY");
    EXPECT_FALSE(spawned->IsDropping()) << "placed where it stands";

    // The same rule for the placeholder: the blue block just spawned is removed even though none
    // follows it.
    EXPECT_EQ(cell->SpawnEmptyBlock(nullptr), nullptr);
    EXPECT_FALSE(cell->block);
    GXProto::PZGameBlock* empty = cell->SpawnEmptyBlock(blue);
    ASSERT_NE(empty, nullptr);
    // The placeholder is made from the blue template but marked as empty, so a block in the cell
    // doesn't always mean a gem; isEmptyBlock has to be asked.
    EXPECT_TRUE(empty->isEmptyBlock);
    EXPECT_FALSE(empty->IsDropping());
    EXPECT_EQ(cell->block.Get(), empty);
}

// Old entries are looked for only when an indicator is added, and only if five seconds have gone
// by. Until then a destroyed indicator keeps its place in the list.
TEST(GridCell, DamageNumbersAreKeptByNameAndTheGoneOnesDroppedEveryFiveSeconds) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RGY/BYG/GBY");
    GXProto::PZGameGridCell* cell = board->GetGridCell(1, 1);
    const auto indicator = [](const char* name) {
        return Engine::GameObject::Create(name)->AddComponent<GXProto::GemDamageIndicator>();
    };
    GXProto::GemDamageIndicator* first = indicator("Damage");
    cell->AddGemDamageIndicator(first);
    GXProto::GemDamageIndicator* second = indicator("Damage");
    cell->AddGemDamageIndicator(second);
    EXPECT_EQ(cell->FindGemDamageIndicator("Damage"), second) << "a name holds the latest";
    EXPECT_EQ(cell->FindGemDamageIndicator("Other"), nullptr);
    // Destroyed at once, so its entry leads to nothing while the next indicator is added.
    Engine::Object::DestroyImmediate(second->gameObject());
    cell->AddGemDamageIndicator(indicator("Heal"));
    EXPECT_EQ(cell->gemDamageIndicators.size(), 2u) << "within 5 s nothing is dropped";
    world.StepSeconds(5.5f);
    // Adding none stores nothing but still sets off the clearing, which leaves the living Heal
    // entry alone.
    cell->AddGemDamageIndicator(nullptr);
    EXPECT_EQ(cell->gemDamageIndicators.size(), 1u) << "the gone one is dropped";
    EXPECT_NE(cell->FindGemDamageIndicator("Heal"), nullptr);
}

} // namespace

namespace {

// A tutorial step that holds the input holds the board's cells: outside a match every cell of
// the scene, the step's own target left free.
TEST(BoardGrid, AButtonLockHoldsTheCellsButItsTarget) {
    Engine::Testing::World world;
    // The cells stand without a board, so the lock has to find them through the scene.
    PZGameGridCell* held = Engine::GameObject::Create("GridCell_A")->AddComponent<PZGameGridCell>();
    PZGameGridCell* target = Engine::GameObject::Create("GridCell_B")->AddComponent<PZGameGridCell>();
    std::vector<Engine::GameObject*> targets{target->gameObject()};
    InputLock::LockButtonInput(&targets);
    // A cell without a blocker counts as free, so the check holds whether a release removes the
    // component or only unlocks it.
    auto touchable = [](PZGameGridCell* cell) {
        const IgnoreButtonInput* blocker = cell->GetComponent<IgnoreButtonInput>();
        return !blocker || !blocker->Lock;
    };
    EXPECT_FALSE(touchable(held));
    EXPECT_TRUE(touchable(target));
    InputLock::StopButtonLockInList();
    EXPECT_TRUE(touchable(held));
}

} // namespace

namespace {

TEST(BoardGrid, LookupsByAddressLocalPositionAndWorldOffset) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoardOf<GXProto::PZGameBoard>(1, {2, 2, 1});
    board->Setup(Level(4, 3));
    struct Case {
        const char* address;
        int col, row; // -1: no cell
    };
    // Spaces and small letters are accepted. E1 is one column too far on a board four wide, A4 one
    // row too far on one three high, and an address with its number first isn't turned round.
    for (const Case& c :
         {Case{"A1", 0, 0}, Case{"d3", 3, 2}, Case{" B2 ", 1, 1}, Case{"E1", -1, -1}, Case{"A4", -1, -1},
          Case{"A0", -1, -1}, Case{"A", -1, -1}, Case{"", -1, -1}, Case{"1A", -1, -1}}) {
        // Made a string on purpose: GetGridCell can also be called with a number or a position.
        EXPECT_EQ(board->GetGridCell(std::string(c.address)),
                  c.col < 0 ? nullptr : board->GetGridCell(c.col, c.row))
            << c.address;
    }
    // Board-local: pitch 1 on 4 x 3 puts column 0 at -1.5 and row 0 at 1 (the half height truncated).
    EXPECT_EQ(board->GetGridCell(Engine::Vector2{-1.5f, 1.0f}), board->GetGridCell(0, 0));
    EXPECT_EQ(board->GetGridCell(Engine::Vector2{1.5f, -1.0f}), board->GetGridCell(3, 2));
    EXPECT_EQ(board->GetGridCell(Engine::Vector2{9.0f, 0.0f}), nullptr);
    // A world offset is undone through the board's scale of 2, the board's position left in.
    board->transform()->SetPosition({100, 100, 0});
    // -3 divided by the scale of 2 is -1.5, which is column 0. Although the board now stands at
    // 100, that isn't taken off, so callers must pass an offset from the board and not a world
    // position.
    EXPECT_EQ(board->GetWorldBlockColumn(-3.0f), 0);
    EXPECT_EQ(board->GetWorldBlockColumn(3.0f), 3);
    EXPECT_EQ(board->GetWorldBlockRow(2.0f), 0);
    EXPECT_EQ(board->GetWorldBlockRow(-2.0f), 2);
    EXPECT_EQ(board->GetGridCellCount(), 12);
    EXPECT_EQ(board->GetGridCells().size(), 12u);
    // The fillable cells are counted first and then asked for. This level blocks none, so the
    // number equals all twelve.
    board->CountFillableGridCells();
    EXPECT_EQ(board->GetFillableGridCellCount(), 12);
    // Overlay tiles go to the board itself until a layer is named.
    EXPECT_EQ(board->GetOverlayTileParent(), board->gameObject());
    Engine::GameObject* layer = Engine::GameObject::Create("Overlays");
    board->overlayTileParent = layer;
    EXPECT_EQ(board->GetOverlayTileParent(), layer);
}

// The first two spawners have no list. They would fall back on the built-in colours when spawning,
// yet the question about red is answered no, so HasSpawner goes only by what the lists name.
TEST(BoardGrid, AskingTheSpawnersWhetherAnyOfThemSpawnsAKind) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    board->Setup(
        std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1,
      "spawner0_spawnList": null, "spawner1_spawnList": null,
      "spawner2_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Green"}})"));
    EXPECT_TRUE(board->HasSpawner(GXProto::GemType::Green, GXProto::ObstacleType::None));
    EXPECT_FALSE(board->HasSpawner(GXProto::GemType::Red, GXProto::ObstacleType::None));
    // Removing the cells takes the spawners along, and the question must then be answered with no
    // instead of reading old ones.
    board->DestroyGridCells();
    EXPECT_FALSE(board->HasSpawner(GXProto::GemType::Green, GXProto::ObstacleType::None)) << "no spawners";
}

// Creation finds the canvas above the board; the first activation leaves one inactive dummy child.
TEST(BoardGrid, CreationFindsTheCanvasAndTheFirstActivationAddsTheDummyOnce) {
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Canvas");
    Engine::Canvas* canvas = root->AddComponent<Engine::Canvas>();
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    holder->transform()->SetParent(root->transform(), false);
    // The holder stays off while the board is added beneath it, so that switching it on is the
    // board's first activation and happens with the canvas already above it.
    holder->SetActive(false);
    Engine::GameObject* object = Engine::GameObject::Create("Board");
    object->transform()->SetParent(holder->transform(), false);
    auto* board = object->AddComponent<GXProto::PZGameBoard>();
    holder->SetActive(true);
    EXPECT_EQ(board->GetCanvas(), canvas);
    const auto dummies = [&] {
        int n = 0;
        for (int i = 0; i < board->transform()->childCount(); ++i) {
            Engine::Transform* child = board->transform()->GetChild(i);
            // The dummy's name begins with a space, so a search for it without one finds nothing.
            if (child->gameObject()->name == " DummyBlock") {
                EXPECT_FALSE(child->gameObject()->activeSelf());
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(dummies(), 1);
    // Activation can happen many times in a board's life; a dummy for each would leave stray
    // children behind.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(dummies(), 1);
}

// A template placement that makes no cell leaves the old cell and its block as they were; the
// index form answers none off its list.
TEST(BoardGrid, AFailedTemplatePlacementKeepsTheOldCellAndItsBlock) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/GYB/BRG");
    PZGameGridCell* before = board->GetGridCell(1, 1);
    GXProto::PZGameBlock* block = before->block.Get();
    ASSERT_NE(block, nullptr);
    // One empty entry gives the index form three ways to fail: an entry that holds nothing, an
    // index past the end and a negative one.
    board->gridCellPrefabs = {nullptr};
    struct Case {
        const char* what;
        std::function<PZGameGridCell*()> place;
    };
    const Case cases[] = {
        {"no template", [&] { return board->InstantiateGridCellPrefab(nullptr, 1, 1, 0, false); }},
        {"an empty entry", [&] { return board->InstantiateGridCellPrefab(0, 1, 1, 0, false); }},
        {"past the end", [&] { return board->InstantiateGridCellPrefab(1, 1, 1, 0, false); }},
        {"a negative index", [&] { return board->InstantiateGridCellPrefab(-1, 1, 1, 0, false); }},
        {"a plain copy of none", [&] { return board->SetGridCellPrefab(nullptr, 1, 1, false); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.place(), nullptr) << c.what;
        // A frame is stepped before looking, since an old cell marked for removal would vanish
        // only then.
        world.Step();
        EXPECT_EQ(board->GetGridCell(1, 1), before) << c.what;
        EXPECT_EQ(before->block.Get(), block) << c.what;
        EXPECT_EQ(block->gridCell.Get(), before) << c.what;
    }
    EXPECT_EQ(board->Picture(), "RBG/GYB/BRG");
}

TEST(BoardGrid, TemplatePlacementsByIndexAndAsAPlainCopy) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/GYB/BRG");
    Engine::GameObject* object = Engine::GameObject::Create("GridCell_Plain");
    object->AddComponent<PZGameGridCell>();
    // The first entry is empty and the template is second, so index 1 has to be taken as counted
    // from 0.
    board->gridCellPrefabs = {nullptr, object->GetComponent<PZGameGridCell>()};
    // By index: the block moves into the new cell.
    GXProto::PZGameBlock* kept = board->GetGridCell(0, 0)->block.Get();
    // The depth offset of -0.5 is added to the cells' base depth of 10, which gives the 9.5
    // checked below.
    PZGameGridCell* byIndex = board->InstantiateGridCellPrefab(1, 0, 0, -0.5f, false);
    ASSERT_NE(byIndex, nullptr);
    EXPECT_EQ(byIndex->block.Get(), kept);
    EXPECT_EQ(byIndex->gameObject()->name, "GridCell_A1");
    EXPECT_FLOAT_EQ(byIndex->transform()->position().z, 9.5f);
    // A plain copy: the template's name, no depth offset, and the old block goes with its cell.
    GXProto::PZGameBlock* lost = board->GetGridCell(2, 2)->block.Get();
    // In contrast to the index form, this one does not hand the block on: whoever needs the old
    // block has to save it before the call.
    PZGameGridCell* copy = board->SetGridCellPrefab(object->GetComponent<PZGameGridCell>(), 2, 2, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(board->GetGridCell(2, 2), copy);
    EXPECT_EQ(copy->gameObject()->name, "GridCell_Plain");
    EXPECT_EQ(copy->transform()->parent(), board->transform());
    EXPECT_EQ(copy->gridColumn, 2);
    EXPECT_EQ(copy->gridRow, 2);
    EXPECT_FLOAT_EQ(copy->transform()->position().x, board->GetWorldBlockX(2));
    EXPECT_FLOAT_EQ(copy->transform()->position().z, GXProto::PZGameBoard::GRIDCELL_Z);
    EXPECT_FALSE(copy->block);
    // The pointer is only compared with the list and not followed, since the block it led to has
    // been removed with its cell.
    EXPECT_EQ(std::count(board->blocks.begin(), board->blocks.end(), lost), 0);
}

} // namespace
