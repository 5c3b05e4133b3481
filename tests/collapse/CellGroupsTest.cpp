// Cell groups and the rotator: a group's cells ask it before taking a block, and the rotator
// turns its four blocks a quarter clockwise at each turn's end, holding the driver busy while it
// turns; the field's outline picks each cell's background, border and concave corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCellBorderBG.h"
#include "collapse/board/cells/PZGameGridCellGroup.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

using namespace GXProto;

// Gives null when no tile could be made, so callers check the result first. The setup collects the
// other cells of the square from the board: three at (0,0) on a 3 by 3 board, but one at (2,0),
// where the column to the right is missing.
PZGameGridCellRotator* MakeRotator(PZGameBoard* board, int col, int row) {
    auto* rotator = CollapseTest::MakeTile<PZGameGridCellRotator>(board, col, row, "Rotator");
    if (rotator) {
        rotator->SetupOtherGridCells();
    }
    return rotator;
}

// Steps the world until the rotation has given the driver's count back.
void Turn(Engine::Testing::World& world, PZGame* driver, PZGameGridCellRotator* rotator) {
    // The driver's count must rise within this call, before any step, or the board could be taken
    // as idle while a turn is due.
    rotator->OnEndTurn(true);
    EXPECT_EQ(driver->destroyBlockCount, 1) << "busy while it turns";
    // Bounded, so a rotation that never ends fails the check after the loop instead of hanging.
    for (int i = 0; i < 200 && driver->destroyBlockCount > 0; ++i) {
        world.Step();
    }
    EXPECT_EQ(driver->destroyBlockCount, 0);
}

TEST(CellGroups, TheRotatorTurnsItsBlocksAQuarterClockwise) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RB./G../...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    PZGameGridCellRotator* rotator = MakeRotator(board, 0, 0);
    ASSERT_NE(rotator, nullptr);
    ASSERT_EQ(rotator->otherGridCells.size(), 3u);
    // The cell diagonally across has the rotator as its group, which is how a cell that is no
    // rotator itself comes to ask it.
    EXPECT_EQ(board->GetGridCell(1, 1)->gridCellGroup.Get(), rotator);
    // Three gems and an empty corner: the empty place moves one corner on.
    Turn(world, driver, rotator);
    // Clockwise, R goes from top left to top right, B from top right to bottom right, the gap from
    // bottom right to bottom left, and G from bottom left to top left: "RB/G." becomes "GR/.B".
    EXPECT_EQ(board->Picture(), "GR./.B./...");
    EXPECT_EQ(rotator->rotationCount, 1);
    EXPECT_FLOAT_EQ(rotator->currAngle, -90);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            // The gap has no block; for the other three, block and cell must name each other after
            // the move.
            if (PZGameBlock* b = board->GetGridCell(c, r)->block.Get()) {
                EXPECT_EQ(b->gridCell.Get(), board->GetGridCell(c, r));
            }
        }
    }
    // Silent, the graphic jumps; after four turns the count is back at 0.
    driver->ForceSilent = true;
    // The square goes from "GR/.B" to ".G/BR", then "B./RG", then back to "RB/G.", so the fourth
    // turn restores the start and the rotation count wraps to 0.
    for (int i = 0; i < 3; ++i) {
        Turn(world, driver, rotator);
    }
    EXPECT_EQ(board->Picture(), "RB./G../...");
    EXPECT_EQ(rotator->rotationCount, 0);
    // Only the range of the angle is checked here, not an exact value.
    EXPECT_GE(rotator->currAngle, -90);
    EXPECT_LE(rotator->currAngle, 360);
}

// A rotator removed while its turn waits for a moving gem takes the turn with it: the gem keeps
// its cell once it has stopped, and the driver is no longer held.
TEST(CellGroups, ARotatorRemovedMidTurnStopsItsTurn) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RB./G../...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    PZGameGridCellRotator* rotator = MakeRotator(board, 0, 0);
    ASSERT_NE(rotator, nullptr);
    PZGameGridCell* right = board->GetGridCell(1, 0);
    // A Ref, not a plain pointer, so the loop below can tell if the gem is gone instead of reading
    // a destroyed object.
    Engine::Ref<PZGameBlock> moving = right->block.Get();
    ASSERT_TRUE(moving);
    const Engine::Vector3 at = moving->transform()->position();
    // Sends the gem 3 units up without changing the cell it belongs to. That keeps it moving while
    // the rotator wants to turn, so the turn has to wait.
    moving->MoveTo({at.x, at.y + 3, at.z}, 0.16f, 0.08f);
    rotator->OnEndTurn(true);
    // One step lets the turn get under way; the two checks after it make sure that the gem still
    // moves and the driver is held when the rotator goes.
    world.Step();
    ASSERT_TRUE(moving->IsMoving());
    EXPECT_EQ(driver->destroyBlockCount, 1);
    Engine::Object::Destroy(rotator->gameObject());
    for (int i = 0; i < 600 && moving && moving->IsMoving(); ++i) {
        world.Step();
    }
    // A turn that had outlived its rotator would act once the gem stopped, so a few more steps
    // give it the chance to show itself.
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    ASSERT_TRUE(moving);
    EXPECT_FALSE(moving->IsMoving());
    EXPECT_EQ(moving->gridCell.Get(), right) << "no turn took it off its cell";
    // Checked from both ends, since a turn changes the cell's block as well as the block's cell.
    EXPECT_EQ(right->block.Get(), moving.Get());
    EXPECT_EQ(driver->destroyBlockCount, 0);
}

// At (2,0) the square would need a fourth column. With two of its four cells missing the rotator
// must leave R and B where they are and still release the driver.
TEST(CellGroups, ARotatorOffTheBoardsEdgeTurnsNothingAndLargeBlocksAreRefused) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("..R/..B/...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    PZGameGridCellRotator* rotator = MakeRotator(board, 2, 0);
    ASSERT_NE(rotator, nullptr);
    EXPECT_EQ(rotator->otherGridCells.size(), 1u) << "only the cell below is on the board";
    rotator->OnEndTurn(true);
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    EXPECT_EQ(driver->destroyBlockCount, 0) << "the count is given back";
    EXPECT_EQ(board->Picture(), "..R/..B/...");

    // A bare block with only its size set is enough, since it is just asked about and never
    // placed.
    PZGameBlock large;
    large.gridWidth = 2;
    large.gridHeight = 2;
    EXPECT_FALSE(rotator->CanContainBlock(&large));
    EXPECT_FALSE(board->GetGridCell(2, 1)->CanContainBlock(&large)) << "every cell of the group asks it";
    // The flag is on the rotator, yet the answer of the cell below changes at once, with no new
    // setup of the group.
    rotator->allowLargePiecesInRotator = true;
    EXPECT_TRUE(board->GetGridCell(2, 1)->CanContainBlock(&large));
}

// The rotator's level key: read when present; a value that is no boolean keeps the field and is
// reported with its key.
TEST(CellGroups, TheRotatorsLevelKeyIsReadAndABadValueIsReported) {
    Engine::Testing::World world;
    CollapseTest::RegisterObstacleTemplates();
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameGridCellRotator* rotator = MakeRotator(board, 0, 0);
    ASSERT_NE(rotator, nullptr);
    // The key holds the rotator's cell index, so it is built from the tile and not written out.
    const std::string key =
        "gridcell" + std::to_string(rotator->Index()) + "_Rotator_allowLargePiecesInRotator";
    // The value is raw JSON text put into the map as it stands, so the last case is the quoted
    // string "many", not a boolean.
    struct Case {
        std::string value;
        bool expected, reported;
    };
    const Case cases[] = {{"true", true, false}, {"false", false, false}, {"\"many\"", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Reset for each case, so the true read in the first cannot carry over to the bad value,
        // which must leave the field at false.
        rotator->allowLargePiecesInRotator = false;
        // Created anew before each read, so a report counts only for the case that caused it.
        Engine::LogCapture log;
        const auto map = Engine::Json::Parse("{\"" + key + "\": " + c.value + "}");
        rotator->Deserialize(map.as_object());
        EXPECT_EQ(rotator->allowLargePiecesInRotator, c.expected);
        EXPECT_EQ(log.Contains(key), c.reported);
    }
    // Without the key the field stays as it is.
    rotator->allowLargePiecesInRotator = true;
    // The field was set to true just before, so a missing key read as false would show.
    rotator->Deserialize(Engine::Json::Parse("{}").as_object());
    EXPECT_TRUE(rotator->allowLargePiecesInRotator);
}

// ---- the field's outline ------------------------------------------------------------------------

using CT = PZGameGridCellBorderBG::GridCellConnectionType;
using BI = PZGameGridCellBorderBG::BorderImageType;

// A board whose "#" cells are outside the field.
PZGameBoard* Field(const std::string& picture) {
    // The "#" is a sign of this helper only, so the board is built from a copy with "." in its
    // place, and the untouched picture then says which cells to close.
    std::string plain = picture;
    for (char& ch : plain) {
        if (ch == '#') {
            ch = '.';
        }
    }
    PZGameBoard* board = CollapseTest::BoardFromPicture(plain);
    int r = 0, c = 0;
    for (char ch : picture) {
        if (ch == '/') {
            ++r;
            c = 0;
            continue;
        }
        // Set both ways, so "." cells are surely open whatever the board was built with. The
        // column moves on only after a cell, and a slash starts the next row at column 0.
        board->GetGridCell(c, r)->canContainBlock = ch != '#';
        ++c;
    }
    return board;
}

TEST(CellOutline, ALoneCellShowsEveryBorderAndCorner) {
    Engine::Testing::World world;
    PZGameBoard* board = Field("###/#.#/###");
    const PZGameGridCell* lone = board->GetGridCell(1, 1);
    EXPECT_EQ(PZGameGridCellBorderBG::GetConnectionType(lone), CT::Unconnected);
    EXPECT_EQ(PZGameGridCellBorderBG::GetBGSpriteIndex(lone, CT::Unconnected), 0);
    // The lists are compared in order, so this also fixes the order: the four sides first, then
    // the four corners.
    EXPECT_EQ(PZGameGridCellBorderBG::ShownBorders(lone, CT::Unconnected),
              (std::vector<BI>{BI::BorderLM, BI::BorderRM, BI::BorderTM, BI::BorderBM, BI::CornerLT, BI::CornerRT,
                               BI::CornerLB, BI::CornerRB}));
    // A cell outside the field gives None, which is not the same as Unconnected, a field cell with
    // no neighbour on any side.
    EXPECT_EQ(PZGameGridCellBorderBG::GetConnectionType(board->GetGridCell(0, 0)), CT::None);
}

TEST(CellOutline, AThreeByThreeFieldAndItsOutsideCells) {
    Engine::Testing::World world;
    // The ring of "#" keeps the 3 by 3 field off the board's edge, so the outline here comes from
    // closed cells and not from missing ones.
    PZGameBoard* board = Field("#####/#...#/#...#/#...#/#####");
    const PZGameGridCell* centre = board->GetGridCell(2, 2);
    const PZGameGridCell* topLeft = board->GetGridCell(1, 1);
    EXPECT_EQ(PZGameGridCellBorderBG::GetConnectionType(centre), CT::LeftRightUpDown);
    EXPECT_EQ(PZGameGridCellBorderBG::GetBGSpriteIndex(centre, CT::LeftRightUpDown), 15);
    EXPECT_TRUE(PZGameGridCellBorderBG::ShownBorders(centre, CT::LeftRightUpDown).empty());
    EXPECT_EQ(PZGameGridCellBorderBG::GetConnectionType(topLeft), CT::RightDown);
    EXPECT_EQ(PZGameGridCellBorderBG::GetBGSpriteIndex(topLeft, CT::RightDown), 6);
    // The right and lower sides are joined to the field, so BorderRM and BorderBM are absent. The
    // open left and top sides have their borders and meet in the one corner, CornerLT.
    EXPECT_EQ(PZGameGridCellBorderBG::ShownBorders(topLeft, CT::RightDown),
              (std::vector<BI>{BI::BorderLM, BI::BorderTM, BI::CornerLT, BI::BorderTR, BI::BorderLB}));
    for (const auto& cell : board->gridCells) {
        // A ring cell touches the field on one side at most, and the ring's corners only
        // diagonally, so none of them has two field sides meeting to make a concave corner.
        if (!cell->canContainBlock) {
            EXPECT_EQ(PZGameGridCellBorderBG::OutsideCorners(cell.Get()), (std::vector<bool>{false, false, false, false}))
                << cell->GetGridCellString();
        }
    }
}

TEST(CellOutline, AnOutsideCellAmongFieldCellsShowsItsConcaveCorners) {
    Engine::Testing::World world;
    PZGameBoard* board = Field(".../.#./...");
    // The hole has field cells on its four sides and its four diagonals, so each of its corners is
    // concave.
    EXPECT_EQ(PZGameGridCellBorderBG::OutsideCorners(board->GetGridCell(1, 1)), (std::vector<bool>{true, true, true, true}));
}

TEST(CellOutline, ACellConnectedOnlyToTheRightTakesItsBackgroundFromItsLeftDiagonals) {
    struct Case {
        const char* field;
        int index;
    };
    // The cell at (1,1) joins only (2,1), and the index depends on (0,0) and (0,2): both in the
    // field give 12, the upper alone 23, the lower alone 6, neither 4.
    for (const Case& c : {Case{".##/#../.##", 12}, Case{".##/#../###", 23}, Case{"###/#../.##", 6}, Case{"###/#../###", 4}}) {
        Engine::Testing::World world;
        PZGameBoard* b = Field(c.field);
        const PZGameGridCell* cell = b->GetGridCell(1, 1);
        ASSERT_EQ(PZGameGridCellBorderBG::GetConnectionType(cell), CT::Right) << c.field;
        EXPECT_EQ(PZGameGridCellBorderBG::GetBGSpriteIndex(cell, CT::Right), c.index) << c.field;
    }
}

TEST(CellOutline, TheComponentShowsItsPiecesAndKeepsThemUntilForcedOrChanged) {
    Engine::Testing::World world;
    PZGameBoard* board = Field("###/#../###");
    PZGameGridCell* cell = board->GetGridCell(1, 1);
    auto* outline = Engine::GameObject::Create("Outline", cell->transform())->AddComponent<PZGameGridCellBorderBG>();
    outline->bgImage = Engine::GameObject::Create("bg", outline->transform())->AddComponent<Engine::Image>();
    // The index picks straight from this list, so it must reach past 23, the highest one used
    // here; 25 sprites cover 0 to 24.
    for (int i = 0; i < 25; ++i) {
        outline->bgSprites.push_back(Engine::Sprite::Create("bg" + std::to_string(i), {8, 8}));
    }
    // The images are looked up by the number of their border type, so their order in the list
    // matters.
    for (int i = 0; i < 16; ++i) {
        outline->borderImages.emplace_back(
            Engine::GameObject::Create("b" + std::to_string(i), outline->transform())->AddComponent<Engine::Image>());
    }
    cell->borderAndBG = outline;
    // The starting value differs from Right, so the first setup counts as a change and draws the
    // outline even though it is not forced.
    EXPECT_EQ(int(outline->currentConnectionType), -12345);
    cell->SetupEdgesAndCorners(false);
    EXPECT_EQ(outline->currentConnectionType, CT::Right);
    // Neither left diagonal is in the field yet, which gives index 4.
    EXPECT_EQ(outline->bgImage->sprite(), outline->bgSprites[4]);
    EXPECT_TRUE(outline->borderImages[int(BI::BorderLM)]->gameObject()->activeSelf());
    EXPECT_FALSE(outline->borderImages[int(BI::BorderRM)]->gameObject()->activeSelf());
    // A diagonal that joins the field changes no side connection: kept until forced.
    board->GetGridCell(0, 0)->canContainBlock = true;
    // The type is still Right, so the unforced call returns with the old background, although
    // (0,0) would now lead to another one.
    cell->SetupEdgesAndCorners(false);
    EXPECT_EQ(outline->bgImage->sprite(), outline->bgSprites[4]);
    cell->SetupEdgesAndCorners(true);
    // Forced, the index is worked out again: with the upper left diagonal in the field it is 23.
    // Code that opens or closes a cell must force its diagonal neighbours in this way.
    EXPECT_EQ(outline->bgImage->sprite(), outline->bgSprites[23]);
}

} // namespace
