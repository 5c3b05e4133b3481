// The board camera with its copy cameras, the thin-screen scale, and the driver's handling of the
// camera while the board is set up.
#include <gtest/gtest.h>

#include <optional>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"

namespace {

TEST(BoardCamera, CopiesFollowTheCameraAndTheDriverEnablesItAtSetUp) {
    Engine::Testing::World world;
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    PZGameCamera* boardCamera = cameraObject->AddComponent<PZGameCamera>();
    Engine::Camera* copy = Engine::GameObject::Create("Copy")->AddComponent<Engine::Camera>();
    Engine::Camera* gone = Engine::GameObject::Create("Gone")->AddComponent<Engine::Camera>();
    boardCamera->copies = {copy, gone};
    Engine::Object::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(PZGameCamera::Instance(), boardCamera);
    EXPECT_EQ(boardCamera->theCamera(), camera);

    CollapseTest::MakeBoard(1);
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    EXPECT_FALSE(boardCamera->enabled()) << "disabled until the board is set up";
    driver->StartGame(1, false, std::nullopt, false);
    world.Step(2);
    EXPECT_TRUE(boardCamera->enabled());
    EXPECT_FALSE(boardCamera->gotBounds) << "no board waits for the camera";

    camera->orthographicSize = 7;
    cameraObject->transform()->SetLocalPosition({1, 2, -10});
    world.Step();
    EXPECT_FLOAT_EQ(copy->orthographicSize, 7);
    EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, 2);

    int told = 0;
    boardCamera->boardCameraSetupDone = [&] { ++told; };
    world.Step(2);
    EXPECT_TRUE(boardCamera->gotBounds);
    EXPECT_EQ(told, 1);
}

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
    EXPECT_EQ(GXProto::PZGame::FindInParents<Engine::Camera>(nullptr), nullptr);
    EXPECT_EQ(GXProto::PZGame::FindInParents<PZGameCamera>(leaf), nullptr);
}

TEST(BoardCamera, ThinScreensShrinkTheBoardByTheRatioOfRatios) {
    Engine::Testing::World world;
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{900, 1600, 1.0f}, {800, 1600, 0.8888889f}, {1200, 1600, 1.0f}};
    for (const Case& c : cases) {
        Engine::Screen::SetResolution(c.width, c.height);
        Engine::GameObject* object = Engine::GameObject::Create("Board");
        object->transform()->SetLocalScale({2, 2, 2});
        ScaleGameBoardForThinScreens* scaler = object->AddComponent<ScaleGameBoardForThinScreens>();
        scaler->ReferenceAspectRatio = {9, 16};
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
