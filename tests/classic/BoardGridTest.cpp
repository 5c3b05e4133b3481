// The classic board's grid: set-up with its clamps, cell names and z offsets, hidden rows, the
// geometry between cells and positions, the cell's swap rule and tile counter, the GUI scale and
// the wildcard test the gem searches use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "ClassicKit.h"
#include "classic/board/presentation/GemIndicators.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {

using ClassicTest::ClassicBoard;
// Adds nothing to the base fixture: MakeBoard, BoardFromPicture and the stepped world come from
// ClassicBoard, and the name of its own only groups these tests into one suite.
class ClassicBoardGrid : public ClassicBoard {};

TEST_F(ClassicBoardGrid, SetupClampsTheSizeNamesCellsAndStepsTheirDepth) {
    // A size outside the limits is pulled to the nearest one instead of being refused: 2 columns
    // become 3 and 25 rows become 20, so the grid holds 3 * 20 = 60 cells.
    PZGameBoard* board = MakeBoard(2, 25);
    EXPECT_EQ(board->gridWidth, 3);
    EXPECT_EQ(board->gridHeight, 20);
    EXPECT_EQ(board->GetGridCells().size(), 60u);

    PZGameBoard* eight = MakeBoard(8, 8);
    EXPECT_EQ(eight->GetGridCell(3, 7)->gameObject()->name, "GridCell_03_07");
    // Depth steps by -0.0001 a cell, counted along the row and then down. On 8 columns, cell (7,
    // 7) is number 7 * 8 + 7 = 63 and lies at -0.0063, so no two cells share a depth.
    EXPECT_FLOAT_EQ(eight->GetGridCell(0, 0)->positionOrigin.z, 0.0f);
    EXPECT_FLOAT_EQ(eight->GetGridCell(1, 0)->positionOrigin.z, -0.0001f);
    EXPECT_NEAR(eight->GetGridCell(7, 7)->positionOrigin.z, -0.0063f, 1e-5f);
    // The swap's ID joins the two cell names in argument order, so the same pair swapped the other
    // way round has a different ID. Code that compares these IDs has to keep the order.
    EXPECT_EQ(eight->GetSwapID(eight->GetGridCell(2, 5), eight->GetGridCell(3, 5)), "GridCell_02_05,GridCell_03_05");
    EXPECT_EQ(eight->GetSwapID(eight->GetGridCell(3, 5), eight->GetGridCell(2, 5)), "GridCell_03_05,GridCell_02_05");
    // A null cell and a cell without a gem both answer with an empty ID rather than failing.
    EXPECT_EQ(eight->GetGridCellID(nullptr), "");
    EXPECT_EQ(eight->GetBlockID(eight->GetGridCell(0, 0)), "");
}

TEST_F(ClassicBoardGrid, GeometryPutsRowZeroOnTopAndTheGridAroundTheBoard) {
    PZGameBoard* board = MakeBoard(8, 8);
    struct Case {
        int index;
        float x;
        float y;
    };
    // With 8 cells of spacing 1 centred on the origin, x is index - 3.5 and y is 3.5 - index.
    // Index -1 is not clamped: it gives the place one step outside the grid, at -4.5 and 4.5.
    for (const Case c : {Case{0, -3.5f, 3.5f}, Case{7, 3.5f, -3.5f}, Case{-1, -4.5f, 4.5f}}) {
        EXPECT_FLOAT_EQ(board->GetBlockX(c.index), c.x) << c.index;
        EXPECT_FLOAT_EQ(board->GetBlockY(c.index), c.y) << c.index;
    }
    EXPECT_FLOAT_EQ(board->GetGridCell(7, 0)->transform()->position().x, 3.5f);
    // The lookup by position is the inverse of GetBlockX and GetBlockY: the centre of the top left
    // cell leads back to that cell.
    EXPECT_EQ(board->GetGridCell({-3.5f, 3.5f}), board->GetGridCell(0, 0));
    // One step past each of the four sides gives null, so callers may probe neighbours without
    // checking the range first.
    for (const auto [col, row] : {std::pair{-1, 0}, std::pair{8, 0}, std::pair{0, 8}, std::pair{0, -1}}) {
        EXPECT_EQ(board->GetGridCell(col, row), nullptr) << col << "," << row;
    }
    // With player 1 current, -1 gives the darkened 0.75, while naming player 0 gives full
    // brightness whoever is current.
    board->currentPlayerIndex = 1;
    EXPECT_FLOAT_EQ(board->GetPlayerTurnColorScale(-1), 0.75f);
    EXPECT_FLOAT_EQ(board->GetPlayerTurnColorScale(0), 1.0f);
}

TEST_F(ClassicBoardGrid, HiddenRowsExistButAreInactive) {
    // The board is put together by hand because the hidden row count and the spacing have to be in
    // place before Setup builds the cells.
    PZGameBoard* board = Engine::GameObject::Create("PZGameBoard")->AddComponent<PZGameBoard>();
    board->hiddenRowCount = 2;
    board->gridCellSpacing = {1, 1};
    board->Setup();
    ASSERT_NE(board->GetGridCell(0, 7), nullptr);
    // Of the eight rows the last two are hidden, so rows 6 and 7 are inactive and row 5 is the
    // lowest active one. The cells still exist, and lookups return them instead of null.
    EXPECT_FALSE(board->GetGridCell(0, 7)->gameObject()->activeSelf());
    EXPECT_FALSE(board->GetGridCell(5, 6)->gameObject()->activeSelf());
    EXPECT_TRUE(board->GetGridCell(0, 5)->gameObject()->activeSelf());
    // IsGridCellEmpty takes the row first and the column second, the reverse of GetGridCell: (7,
    // 0) here is the hidden cell that GetGridCell(0, 7) returned above.
    EXPECT_FALSE(board->IsGridCellEmpty(7, 0)) << "an inactive cell is never empty for filling";
    EXPECT_TRUE(board->IsGridCellEmpty(5, 0));
}

TEST_F(ClassicBoardGrid, ACellsGemMovesUnlessItIsImmobileForThatSideAndOnlyLoudBreaksCount) {
    // In a picture a slash starts the next row and a dot leaves the cell without a gem, so (2, 0)
    // is the empty one. Such a cell can neither be swapped nor report a flipping gem.
    PZGameBoard* board = BoardFromPicture("RB./GYP");
    PZGameGridCell* red = board->GetGridCell(0, 0);
    EXPECT_FALSE(board->GetGridCell(2, 0)->CanBeSwapped(0));
    EXPECT_FALSE(board->GetGridCell(2, 0)->IsFlippingGem());
    EXPECT_TRUE(red->CanBeSwapped(0));
    // Immobile acts on its owner only.
    red->block->SetGemModifier(GemModifier::Immobile, {}, {}, nullptr, 1, false, true);
    // The modifier was given owner 1, so side 0 may still move this gem and side 1 may not.
    EXPECT_TRUE(red->CanBeSwapped(0));
    EXPECT_FALSE(red->CanBeSwapped(1));
    // A gem type the row does not list carries no modifier.
    board->GetGridCell(0, 1)->block->SetGemModifier(GemModifier::Immobile, {}, {}, nullptr, 0, false, true);
    EXPECT_EQ(board->GetGridCell(0, 1)->block->gemModifier(), GemModifier::None);

    // The counter is set to one so that a single counted break uses it up. The silent break (last
    // argument true) leaves it at 1 and the cell intact; the loud one takes it to 0 and marks the
    // cell destroyed.
    red->SetCurrCounterForTests(1);
    red->OnBlockDestroyed(red->block.Get(), PZGameBlock::DestroyType::ColorMatch, true);
    EXPECT_EQ(red->CurrCounter(), 1);
    EXPECT_FALSE(red->isDestroyed);
    red->OnBlockDestroyed(red->block.Get(), PZGameBlock::DestroyType::ColorMatch, false);
    EXPECT_EQ(red->CurrCounter(), 0);
    EXPECT_TRUE(red->isDestroyed);
    // Empty cells still keep their highlight flags.
    board->GetGridCell(2, 0)->SetHighlighted(true);
    EXPECT_TRUE(board->GetGridCell(2, 0)->Highlighted);
    // Listed cells are highlighted and the others faded. Switching it off takes no list and clears
    // both flags, for listed and unlisted cells alike.
    std::vector<PZGameGridCell*> listed{red};
    board->HighlightTutorialGridCells(true, &listed);
    EXPECT_TRUE(red->Highlighted);
    EXPECT_TRUE(board->GetGridCell(1, 0)->Faded);
    board->HighlightTutorialGridCells(false, nullptr);
    EXPECT_FALSE(red->Highlighted);
    EXPECT_FALSE(board->GetGridCell(1, 0)->Faded);
}

// The board camera finds the classic board as the board wakes, and is ready once its camera has
// a size.
TEST_F(ClassicBoardGrid, TheBoardCameraFindsTheBoardAndIsReadyOnceItHasASize) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    // The size is zeroed before the first step, so the board camera cannot take its bounds until
    // the test gives it a size.
    camera->orthographicSize = 0;
    PZGameCamera* boardCamera = cameraObject->AddComponent<PZGameCamera>();
    PZGameBoard* board = MakeBoard(3, 3);
    // Checked before any step: the link is made while the board is being created, not on a later
    // frame. The cast is there because the camera holds the board as a plain Behaviour.
    EXPECT_EQ(boardCamera->board.Get(), static_cast<Engine::Behaviour*>(board));
    world.Step(2);
    EXPECT_FALSE(boardCamera->gotBounds) << "a camera without a size";
    camera->orthographicSize = 5;
    world.Step(2);
    EXPECT_TRUE(boardCamera->gotBounds);
}

TEST_F(ClassicBoardGrid, TheGuiScaleFollowsTheScreenHeight) {
    struct Case {
        int height;
        float scale;
    };
    // 480 and 1800 are divided by 960, giving 0.5 and 1.875. 1024 would give about 1.067 that way
    // but is expected to be exactly 1.
    for (const Case c : {Case{480, 0.5f}, Case{1024, 1.0f}, Case{1800, 1.875f}}) {
        Engine::Screen::SetResolution(720, c.height);
        // The scale has to be reset after each change of resolution, and once more at the end, so
        // that GUIScale works from the new height and later tests do not meet this one's value.
        PZGame::ResetGUIScaleForTests();
        EXPECT_FLOAT_EQ(PZGame::GUIScale(), c.scale) << c.height;
    }
    Engine::Screen::Reset();
    PZGame::ResetGUIScaleForTests();
}

// The puzzle camera's viewport starts where the reference rectangle's bottom is, held to at most
// 0.012 of the screen (and not below it) without a safe-area inset and followed freely with one;
// its height and size shrink with a narrower screen than the base aspect.
TEST_F(ClassicBoardGrid, ThePuzzleViewportFollowsItsReferenceClampedOnlyWithoutAnInset) {
    // Restores the screen in its destructor, so the changed resolution and safe area do not reach
    // later tests however the body is left.
    struct ScreenBack {
        ~ScreenBack() { Engine::Screen::Reset(); }
    } back;
    struct Case {
        float bottom; // the reference rectangle's bottom, in pixels of a 1000 x 2000 screen
        bool inset;
        float y;
    };
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PuzzleCamera");
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject* referenceObject = Engine::GameObject::Create("PuzzleReference");
    Engine::RectTransform* reference = referenceObject->AddComponent<Engine::RectTransform>();
    reference->SetSizeDelta({100, 100});
    PZPuzzleBoardUIReference* viewport = referenceObject->AddComponent<PZPuzzleBoardUIReference>();
    viewport->gameCamera = camera;
    viewport->puzzleBoardReferenceRect = reference;
    // The screen's aspect over the base aspect: 1000 / 2000 = 0.5 against 0.5625 gives about
    // 0.889. Height then comes to 0.45 * 0.889 = 0.4 and the camera size to about 101.3.
    const float r = 0.5f / 0.5625f;
    // Bottoms are divided by the height of 2000. 100 gives 0.05, cut to 0.012 without an inset and
    // kept with one; 10 gives 0.005, which is inside the limits; -200 gives -0.1, raised to 0
    // without an inset and kept with one.
    for (const Case c : {Case{100, false, 0.012f}, Case{100, true, 0.05f}, Case{10, false, 0.005f}, Case{-200, false, 0.0f},
                         Case{-200, true, -0.1f}}) {
        Engine::Screen::SetResolution(1000, 2000);
        // The inset case leaves 80 pixels free at the bottom and 80 at the top; a safe area equal
        // to the whole screen counts as no inset.
        Engine::Screen::SetSafeArea(c.inset ? Engine::Rect{0, 80, 1000, 1840} : Engine::Rect{0, 0, 1000, 2000});
        // The position is the rectangle's middle, so half its height of 100 is added to place its
        // bottom at the wanted pixel.
        reference->transform()->SetPosition({500, c.bottom + 50, 0});
        viewport->UpdatePuzzlePos();
        EXPECT_NEAR(camera->rect.y, c.y, 1e-5f) << c.bottom << " inset=" << c.inset;
        EXPECT_FLOAT_EQ(camera->rect.x, 0);
        EXPECT_FLOAT_EQ(camera->rect.width, 1);
        EXPECT_NEAR(camera->rect.height, 0.45f * r, 1e-5f);
        EXPECT_NEAR(camera->orthographicSize, 114.0f * r, 1e-3f);
    }
    // A screen as wide as the base aspect or wider keeps the full height and size.
    Engine::Screen::SetResolution(1125, 2000);
    // 1125 / 2000 is exactly the base aspect of 0.5625, so the factor is 1 and nothing shrinks.
    viewport->UpdatePuzzlePos();
    EXPECT_NEAR(camera->rect.height, 0.45f, 1e-5f);
    EXPECT_NEAR(camera->orthographicSize, 114.0f, 1e-3f);
}

// The board's background takes its tall height only on screens more than 2435 pixels high.
TEST_F(ClassicBoardGrid, TheBackgroundStretchesOnlyOnTallScreens) {
    struct ScreenBack {
        ~ScreenBack() { Engine::Screen::Reset(); }
    } back;
    // The two heights stand on either side of the limit: at 2435 the background keeps its own 500,
    // and one pixel more gives it the 800 of iphoneXSizeDelta.
    for (const auto& [height, expected] : {std::pair{2435, 500.0f}, std::pair{2436, 800.0f}}) {
        Engine::Screen::SetResolution(1125, height);
        Engine::GameObject* background = Engine::GameObject::Create("PuzzleBackground");
        Engine::RectTransform* rect = background->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({300, 500});
        PuzzleBoardBGAutoAdjust* adjust = background->AddComponent<PuzzleBoardBGAutoAdjust>();
        adjust->iphoneXSizeDelta = 800;
        // Start is called by hand since no frame is stepped here, and after the resolution is set
        // because the adjustment depends on it. It changes the height alone; the width stays 300.
        adjust->Start();
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, 300) << height;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, expected) << height;
    }
}

TEST_F(ClassicBoardGrid, WildcardNamesMatchWholeWithOnlyStarAndQuestionMarkSpecial) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole text, so "Ge" does not match "Gem" and "?" stands for
    // exactly one character, while a star may stand for none. Brackets and backslashes are plain
    // characters: "G[1]" matches itself but not "G1".
    const Case cases[] = {
        {"Gem", "Gem", true},     {"Gem", "G?m", true},     {"Gem", "G*", true},     {"Gem", "*m", true},
        {"Gem", "Ge", false},     {"Gem", "?", false},      {"", "*", true},         {"G[1]", "G[1]", true},
        {"G1", "G[1]", false},    {"a\\b", "a\\b", true},   {"aXbXc", "a*b*c", true}, {"abc", "a*d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PZGame::WildcardMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
    }
}

// Load paths drop what comes before the resource folder and the extension; collider bounds take
// the enabled colliders of some size and fall back to the object's place.
TEST_F(ClassicBoardGrid, ResourcePathsAndColliderBoundsFollowTheirRules) {
    // The first path loses everything up to and including the Resources folder. The second has no
    // such folder, so its directories stay and only the extension goes.
    EXPECT_EQ(PZGame::GetResourcePath("Assets/Resources/Gems/Red.png"), "Gems/Red");
    EXPECT_EQ(PZGame::GetResourcePath("Art/Gems/Red.png"), "Art/Gems/Red");

    Engine::GameObject* root = Engine::GameObject::Create("Root");
    root->transform()->SetPosition({5, 6, 0});
    // With no collider anywhere below it, the root answers with an empty box at its own position
    // instead of one at the origin.
    Engine::Bounds none = PZGame::GetBoundsRecursive(root->transform(), false);
    EXPECT_FLOAT_EQ(none.center.x, 5.0f);
    EXPECT_FLOAT_EQ(none.size().x, 0.0f);
    Engine::GameObject* child = Engine::GameObject::Create("Child", root->transform());
    child->AddComponent<Engine::BoxCollider>()->size = {2, 2, 2};
    Engine::GameObject* off = Engine::GameObject::Create("Off", root->transform());
    off->AddComponent<Engine::BoxCollider>()->size = {20, 20, 20};
    off->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    // A collider with no depth. If it counted, its width of 30 would show in the result, just as
    // the disabled one's 20 would.
    Engine::GameObject* flat = Engine::GameObject::Create("Flat", root->transform());
    flat->AddComponent<Engine::BoxCollider>()->size = {30, 30, 0};
    const Engine::Bounds box = PZGame::GetBoundsRecursive(root->transform(), false);
    EXPECT_FLOAT_EQ(box.size().x, 2.0f) << "the disabled and the flat collider are left out";
    EXPECT_FLOAT_EQ(box.center.x, 5.0f);

    // The layer is set on the root and checked on the child, which shows that it travels down the
    // hierarchy.
    PZGame::SetLayerRecursive(root, 9);
    EXPECT_EQ(child->layer, 9);
}

TEST_F(ClassicBoardGrid, TheAreaFrameAndTheGemMeshEffectPlaceWhatTheyDress) {
    VFX_GemHighlightArea* area = Engine::GameObject::Create("Area")->AddComponent<VFX_GemHighlightArea>();
    for (Engine::ParticleEffect* edge : {area->topParticle.Get(), area->bottomParticle.Get(), area->leftParticle.Get(),
                                         area->rightParticle.Get()}) {
        ASSERT_NE(edge, nullptr) << "each side is made with its particle system";
        EXPECT_EQ(edge->transform()->parent(), area->transform());
    }
    // The edges sit half the area away at 40 units a cell: 3 * 40 / 2 = 60 sideways and 1 * 40 / 2
    // = 20 up and down. Emitter radius and particle limit follow the length of the side, 25 and 30
    // a cell, so the top gets 75 and 90 and the left 25 and 30.
    area->setArea(3, 1);
    EXPECT_FLOAT_EQ(area->topEdge->transform()->localPosition().y, 20);
    EXPECT_FLOAT_EQ(area->bottomEdge->transform()->localPosition().y, -20);
    EXPECT_FLOAT_EQ(area->leftEdge->transform()->localPosition().x, -60);
    EXPECT_FLOAT_EQ(area->rightEdge->transform()->localPosition().x, 60);
    EXPECT_FLOAT_EQ(area->topParticle->shape.radius, 75);
    EXPECT_FLOAT_EQ(area->bottomParticle->shape.radius, 75);
    EXPECT_FLOAT_EQ(area->leftParticle->shape.radius, 25);
    EXPECT_FLOAT_EQ(area->rightParticle->shape.radius, 25);
    EXPECT_EQ(area->topParticle->maxParticles, 90);
    EXPECT_EQ(area->bottomParticle->maxParticles, 90);
    EXPECT_EQ(area->leftParticle->maxParticles, 30);
    EXPECT_EQ(area->rightParticle->maxParticles, 30);

    Engine::GameObject* picture = Engine::GameObject::Create("GemPicture");
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 32});
    GemMeshModifier* mesh = picture->AddComponent<GemMeshModifier>();
    // The offset is already drawn when the component is added, before any mesh is built.
    EXPECT_GE(mesh->mRandomTimeOffset, 0.0f);
    EXPECT_LE(mesh->mRandomTimeOffset, 100.0f);
    std::vector<Engine::UIVertex> vertices(2);
    vertices[1].position = {32, 16, 0};
    // The second channel receives the vertex position divided by the picture's size: 32 / 64 and
    // 16 / 32 both give 0.5. The depth carries the time offset, so both reach the shader without a
    // material for each gem.
    mesh->ModifyMesh(vertices);
    EXPECT_FLOAT_EQ(vertices[0].uv1.x, 0.0f);
    EXPECT_FLOAT_EQ(vertices[1].uv1.x, 0.5f);
    EXPECT_FLOAT_EQ(vertices[1].uv1.y, 0.5f);
    EXPECT_FLOAT_EQ(vertices[1].position.z, mesh->mRandomTimeOffset);
    // A disabled modifier must leave the vertices as they came, with neither the coordinates nor
    // the offset written.
    mesh->SetEnabled(false);
    std::vector<Engine::UIVertex> untouched(1);
    mesh->ModifyMesh(untouched);
    EXPECT_FLOAT_EQ(untouched[0].uv1.x, 0.0f);
    EXPECT_FLOAT_EQ(untouched[0].position.z, 0.0f);

    // A cell without renderers measures zero at its position.
    PZGameBoard* board = MakeBoard(3, 3);
    const Engine::Bounds bounds = board->GetGridCell(2, 0)->GetBounds();
    EXPECT_FLOAT_EQ(bounds.size().x, 0.0f);
    EXPECT_FLOAT_EQ(bounds.center.x, board->GetBlockX(2));
}

} // namespace
