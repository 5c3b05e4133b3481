// The board camera with its copy cameras, the thin-screen scale, and the driver's handling of the
// camera while the board is set up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"

namespace {

// Follows one board camera from creation through the driver's set-up to the call that tells a
// waiting board. The steps build on each other, so their order matters.
TEST(BoardCamera, CopiesFollowTheCameraAndTheDriverEnablesItAtSetUp) {
    Engine::Testing::World world;
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    PZGameCamera* boardCamera = cameraObject->AddComponent<PZGameCamera>();
    Engine::Camera* copy = Engine::GameObject::Create("Copy")->AddComponent<Engine::Camera>();
    Engine::Camera* gone = Engine::GameObject::Create("Gone")->AddComponent<Engine::Camera>();
    boardCamera->copies = {copy, gone};
    // The destroyed camera stays in the copies list, so every later frame also checks that a dead
    // entry is passed over without upsetting the live one.
    Engine::Object::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(PZGameCamera::Instance(), boardCamera);
    EXPECT_EQ(boardCamera->theCamera(), camera);

    CollapseTest::MakeBoard(1);
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    EXPECT_FALSE(boardCamera->enabled()) << "disabled until the board is set up";
    driver->StartGame(1, false, std::nullopt, false);
    // The driver takes one frame to reach its set-up state and another to carry it out, so the
    // camera is enabled after the second.
    world.Step(2);
    EXPECT_TRUE(boardCamera->enabled());
    EXPECT_FALSE(boardCamera->gotBounds) << "no board waits for the camera";

    // Size and position are both changed on the source, and one frame is enough for the copy to
    // take them over.
    camera->orthographicSize = 7;
    cameraObject->transform()->SetLocalPosition({1, 2, -10});
    world.Step();
    EXPECT_FLOAT_EQ(copy->orthographicSize, 7);
    EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, 2);

    // A waiting board is told once, and only while it is there.
    int told = 0;
    // The callback is set while board is still empty, which separates the two conditions: having
    // someone to call is not enough to set gotBounds.
    boardCamera->boardCameraSetupDone = [&] { ++told; };
    world.Step(2);
    EXPECT_FALSE(boardCamera->gotBounds) << "a way to tell, but no board";
    Engine::GameObject* waiting = Engine::GameObject::Create("Waiting");
    // Any component will do as the board here, as what counts is that one is present.
    boardCamera->board = waiting->AddComponent<Engine::Camera>();
    // Two frames run but the count must be 1, so the second frame shows that the call is not
    // repeated.
    world.Step(2);
    EXPECT_TRUE(boardCamera->gotBounds);
    EXPECT_EQ(told, 1);
}

// Cameras are added from the top of the chain downwards, so each new one is nearer to the leaf and
// must take over as the answer. Adding them from the leaf upwards would leave the first answer
// standing and show nothing about the order.
TEST(BoardCamera, AComponentIsFoundOnTheObjectBeforeItsParents) {
    Engine::Testing::World world;
    Engine::GameObject* top = Engine::GameObject::Create("Top");
    Engine::GameObject* middle = Engine::GameObject::Create("Middle");
    Engine::GameObject* leaf = Engine::GameObject::Create("Leaf");
    middle->transform()->SetParent(top->transform(), false);
    leaf->transform()->SetParent(middle->transform(), false);
    auto* far = top->AddComponent<Engine::Camera>();
    EXPECT_EQ(GXProto::PZGame::FindInParents<Engine::Camera>(leaf), far);
    auto* near = middle->AddComponent<Engine::Camera>();
    EXPECT_EQ(GXProto::PZGame::FindInParents<Engine::Camera>(leaf), near);
    auto* own = leaf->AddComponent<Engine::Camera>();
    EXPECT_EQ(GXProto::PZGame::FindInParents<Engine::Camera>(leaf), own);
    // A null start gives null, so callers need no check of their own before asking.
    EXPECT_EQ(GXProto::PZGame::FindInParents<Engine::Camera>(nullptr), nullptr);
    // There are three cameras on the chain but no PZGameCamera, and the search gives null when no
    // object up to the root has the type.
    EXPECT_EQ(GXProto::PZGame::FindInParents<PZGameCamera>(leaf), nullptr);
}

TEST(BoardCamera, TreeBoundsTakeInWhatHasSizeAndLeaveOutWhatIsIgnored) {
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    // The root sits away from the origin so that the zero box below can be told from one left at
    // its default place.
    root->transform()->SetPosition({5, 5, 0});
    using GXProto::PZGame;
    // Nothing with a size: a zero box at the transform.
    Engine::Bounds empty = PZGame::GetBoundsRecursive(root->transform(), false);
    EXPECT_EQ(empty.center, (Engine::Vector3{5, 5, 0}));
    EXPECT_EQ(empty.size(), Engine::Vector3::zero());

    const auto child = [&](const char* name, Engine::Vector3 at) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        // The position is set in world space after parenting, so the root's offset of 5 does not
        // shift the numbers expected below.
        go->transform()->SetPosition(at);
        return go;
    };
    // A new box collider is one unit wide, so A covers -0.5 to 0.5 and B, at 4, covers 3.5 to 4.5.
    // Together they give -0.5 to 4.5. The root at 5 lies outside that, so its own position does
    // not stretch the box once something has a size.
    child("A", {0, 0, 0})->AddComponent<Engine::BoxCollider>();
    Engine::GameObject* far = child("B", {4, 0, 0});
    far->AddComponent<Engine::BoxCollider>();
    Engine::Bounds both = PZGame::GetBoundsRecursive(root->transform(), false);
    EXPECT_FLOAT_EQ(both.min().x, -0.5f);
    EXPECT_FLOAT_EQ(both.max().x, 4.5f);
    far->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(PZGame::GetBoundsRecursive(root->transform(), false).max().x, 0.5f) << "a disabled collider";
    // The object is switched off and its collider on again, so that being inactive is now the
    // single reason for leaving B out. The flag in the second argument then brings it back.
    far->SetActive(false);
    far->GetComponent<Engine::BoxCollider>()->SetEnabled(true);
    EXPECT_FLOAT_EQ(PZGame::GetBoundsRecursive(root->transform(), false).max().x, 0.5f);
    EXPECT_FLOAT_EQ(PZGame::GetBoundsRecursive(root->transform(), true).max().x, 4.5f) << "inactive children asked for";

    // Renderers: a flat picture has no depth and is left out; an ignored tag or type is too.
    auto mesh = std::make_shared<Engine::Mesh>();
    // The mesh is 2 wide and its object stands at 10, so it covers 9 to 11. The flat picture at
    // -10 would pull the minimum far to the left if it counted.
    mesh->bounds = Engine::Bounds({0, 0, 0}, {2, 2, 2});
    Engine::GameObject* solid = child("Solid", {10, 0, 0});
    solid->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    solid->AddComponent<Engine::MeshRenderer>();
    child("Flat", {-10, 0, 0})->AddComponent<Engine::SpriteQuad>();
    Engine::Bounds drawn = PZGame::GetRendererBoundsRecursive(root->transform(), nullptr, false, nullptr);
    EXPECT_FLOAT_EQ(drawn.min().x, 9.0f);
    EXPECT_FLOAT_EQ(drawn.max().x, 11.0f);
    solid->tag = "IgnoreBounds";
    const std::set<std::string> tags = {"IgnoreBounds"};
    // With the solid ignored nothing measurable remains, and the result falls back to a box of
    // zero size. The collider on A does not count in this renderer measure.
    EXPECT_EQ(PZGame::GetRendererBoundsRecursive(root->transform(), nullptr, false, &tags).size(),
              Engine::Vector3::zero());
    // The tag is put back first, so that the set of types alone is what leaves the solid out in
    // the next check.
    solid->tag = "Untagged";
    const std::set<std::type_index> types = {std::type_index(typeid(Engine::MeshRenderer))};
    EXPECT_EQ(PZGame::GetRendererBoundsRecursive(root->transform(), &types, false, nullptr).size(),
              Engine::Vector3::zero());
}

// The fall height is the board's own camera's, not whichever camera the scene found first.
TEST(BoardCamera, TheFallHeightIsTheBoardsCamerasEvenWhenTheSceneHasAnother) {
    Engine::Testing::World world;
    // Gives a camera object whose size can be told from the result, as the height is twice the
    // orthographic size: 12 for the first camera below and 18 for the second.
    const auto makeCamera = [](float size) {
        Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
        Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographicSize = size;
        PZGameCamera* gameCamera = cameraObject->AddComponent<PZGameCamera>();
        gameCamera->SetTheCamera(camera);
        return gameCamera;
    };
    // Creation order matters: the first camera becomes the shared instance, and the board is then
    // given the second one.
    PZGameCamera* scenes = makeCamera(6);
    PZGameCamera* boards = makeCamera(9);
    ASSERT_EQ(PZGameCamera::Instance(), scenes);
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    // Set before the height is first asked for, because the board keeps its first measured height.
    board->gameCamera = boards;
    EXPECT_FLOAT_EQ(board->GetScreenHeightInWorldUnits(), 18);
}

TEST(BoardCamera, TheFallHeightAndTheFittedSizeComeFromTheBoardCameraAndTheBoardsBounds) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(1);
    // The 10 is a stand-by answer that is not kept, as the same board gives 12 once a camera
    // exists.
    EXPECT_FLOAT_EQ(board->GetScreenHeightInWorldUnits(), 10) << "no camera yet";
    EXPECT_FLOAT_EQ(board->CalculateCameraOrthoSize(), 0) << "a board with nothing drawn";

    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = 6;
    cameraObject->AddComponent<PZGameCamera>()->SetTheCamera(camera);
    EXPECT_FLOAT_EQ(board->GetScreenHeightInWorldUnits(), 12);
    // A fresh measure would now give 14. Code that changes the camera's size later must not count
    // on this height following it.
    camera->orthographicSize = 7;
    EXPECT_FLOAT_EQ(board->GetScreenHeightInWorldUnits(), 12) << "measured once";

    // A wide board fits the width; a tall one the height left between the interface bands.
    Engine::Screen::SetResolution(1000, 2000);
    auto mesh = std::make_shared<Engine::Mesh>();
    Engine::GameObject* drawn = Engine::GameObject::Create("Drawn");
    drawn->transform()->SetParent(board->transform(), false);
    drawn->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    drawn->AddComponent<Engine::MeshRenderer>();
    // The mesh is shared by pointer, so changing its bounds here and below changes what the
    // renderer shows without assigning it again.
    mesh->bounds = Engine::Bounds({0, 0, 0}, {8, 4, 1});
    EXPECT_FLOAT_EQ(board->CalculateCameraOrthoSize(), 8); // 4 / (1000 / 2000)
    mesh->bounds = Engine::Bounds({0, 0, 0}, {2, 8, 1});
    // The bands take GUIScale() * 326 pixels off the height of 2000. The board's half height of 4
    // is divided by the share that is left, while its width would need just 1 / 0.5 = 2, so the
    // height decides.
    const float free = (2000 - GXProto::PZGame::GUIScale() * 326) / 2000;
    EXPECT_FLOAT_EQ(board->CalculateCameraOrthoSize(), 4 / free);
    // Blocks are left out of the measure and shown again.
    Engine::GameObject* blockObject = Engine::GameObject::Create("Block");
    blockObject->transform()->SetParent(board->transform(), false);
    blockObject->AddComponent<GXProto::PZGameBlock>();
    // The block needs a mesh of its own, as writing to the shared one would enlarge the board's
    // picture too. Were the block measured, its half width of 20 would call for a size of at least
    // 20 / 0.5 = 40.
    auto blockMesh = std::make_shared<Engine::Mesh>();
    blockMesh->bounds = Engine::Bounds({0, 0, 0}, {40, 40, 1});
    blockObject->AddComponent<Engine::MeshFilter>()->sharedMesh = blockMesh;
    blockObject->AddComponent<Engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(board->CalculateCameraOrthoSize(), 4 / free);
    EXPECT_TRUE(blockObject->activeSelf());
    // The resolution is set through a static call and not on an object of this test, so it is put
    // back for the tests that follow.
    Engine::Screen::SetResolution(1080, 1920);
}

// The journey is told the factor each fit gives, with three decimals.
TEST(BoardCamera, EachFitTellsItsFactor) {
    Engine::Testing::World world;
    CollapseTest::Recorder journey;
    struct Case {
        int width, height;
        const char* line;
    };
    // The factor is the screen's ratio over the reference ratio, at most 1. For 1080x2400 it is
    // 0.45 / 0.5625 = 0.8, while 1080x1800 gives 0.6 / 0.5625, which is above 1 and held at 1.000.
    for (const Case& c : {Case{1080, 1920, "board level scale 1.000"}, Case{1080, 2400, "board level scale 0.800"},
                          Case{1080, 1800, "board level scale 1.000"}}) {
        Engine::Screen::SetResolution(c.width, c.height);
        journey.lines.clear();
        // Adding the component to an active object runs the fit at once, so the resolution must be
        // set and the old lines cleared before this.
        Engine::GameObject::Create("Board")->AddComponent<ScaleGameBoardForThinScreens>();
        EXPECT_EQ(journey.lines, (std::vector<std::string>{c.line})) << c.width << "x" << c.height;
    }
    // Without a reference height nothing is fitted and nothing told.
    journey.lines.clear();
    Engine::Screen::SetResolution(1080, 2400);
    Engine::GameObject* flat = Engine::GameObject::Create("Board");
    // The object is inactive while the component is added, which holds the fit back until the
    // reference ratio has been changed. Activating it then runs the fit with a height of 0, which
    // must not be divided by.
    flat->SetActive(false);
    flat->transform()->SetLocalScale({2, 2, 2});
    ScaleGameBoardForThinScreens* scaler = flat->AddComponent<ScaleGameBoardForThinScreens>();
    scaler->ReferenceAspectRatio = {9, 0};
    flat->SetActive(true);
    EXPECT_TRUE(journey.lines.empty());
    EXPECT_FLOAT_EQ(flat->transform()->localScale().x, 2);
    Engine::Screen::SetResolution(1080, 1920);
}

TEST(BoardCamera, ThinScreensShrinkTheBoardByTheRatioOfRatios) {
    Engine::Testing::World world;
    struct Case {
        int width, height;
        float scale;
    };
    // Against 9:16, or 0.5625, a screen of 800x1600 gives 0.5 / 0.5625 = 0.8889. 1200x1600 gives
    // 0.75 / 0.5625, and the board is not enlarged for it.
    const Case cases[] = {{900, 1600, 1.0f}, {800, 1600, 0.8888889f}, {1200, 1600, 1.0f}};
    for (const Case& c : cases) {
        Engine::Screen::SetResolution(c.width, c.height);
        Engine::GameObject* object = Engine::GameObject::Create("Board");
        object->transform()->SetLocalScale({2, 2, 2});
        ScaleGameBoardForThinScreens* scaler = object->AddComponent<ScaleGameBoardForThinScreens>();
        scaler->ReferenceAspectRatio = {9, 16};
        // Adding the component has already run one fit, so the object may be shrunk by now.
        // Setting the original scale makes the next fit start from 2 and expect 2 * 0.8889, not a
        // shrink on top of a shrink.
        scaler->originalScale = {2, 2, 2};
        scaler->FixScale();
        EXPECT_NEAR(object->transform()->localScale().x, 2 * c.scale, 1e-5f) << c.width;
        // A wider screen after a shrink leaves the shrunk scale; restoring undoes it.
        Engine::Screen::SetResolution(1200, 1600);
        scaler->FixScale();
        EXPECT_NEAR(object->transform()->localScale().x, 2 * c.scale, 1e-5f) << c.width;
        scaler->RestoreOriginalScale();
        EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2);
    }
    Engine::Screen::SetResolution(1080, 1920);
}

} // namespace
