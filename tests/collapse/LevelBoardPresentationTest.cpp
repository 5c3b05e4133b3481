// The level board's presentation: the click catcher, the one-time pre-render of the background
// (its texture's size, its three frames, what it swaps and restores), and the delayed destroy.
#include <gtest/gtest.h>

#include <string>

#include "PlayKit.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/components/CameraDrawSettings.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GXGameBoard;
using GXProto::PZGame;
using CollapseTest::Recorder;

// The first test expects a culling mask of 1 << 9, or 512, from this slot, and the second expects
// -1 because the name is then registered nowhere.
constexpr int kPuzzleLayer = 9;

// A playing 3 x 3 board whose driver also carries the world-space canvas that the pre-render
// borrows. Each test makes its World first, since the constructor creates game objects straight
// away.
struct Scene {
    GXGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::Camera* worldCamera = nullptr;
    // The driver is handed this member's address, so the Scene has to stay alive and in place for
    // as long as the driver may report to its host.
    Recorder host;
    // The size becomes the canvas's size delta, from which the pre-render takes its texture size,
    // each side rounded up to whole pixels: {10.2, 20} gives 11 by 20.
    explicit Scene(Engine::Vector2 size) {
        board = CollapseTest::BoardFromPicture<GXGameBoard>("RGB/GBR/BRG", ", \"maxMoves\": -1");
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        auto* rect = driver->gameObject()->AddComponent<Engine::RectTransform>();
        canvas = driver->gameObject()->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
        rect->SetSizeDelta(size);
        worldCamera = Engine::GameObject::Create("World camera")->AddComponent<Engine::Camera>();
        canvas->SetWorldCamera(worldCamera);
    }
};

TEST(LevelBoardPresentation, ThePreRenderDrawsTheBackgroundOnceInThreeFramesAndSwapsItIn) {
    Engine::Testing::World world;
    // The name has to be registered before the routine starts, because the mask and the
    // background's layer are both settled by the time StartRoutine returns.
    Engine::LayerMask::RegisterLayer(kPuzzleLayer, "Puzzle");
    Scene scene({10.2f, 20});
    GXGameBoard* board = scene.board;
    Engine::GameObject* background = Engine::GameObject::Create("Background");
    // The child is there to show that the layer change reaches down the hierarchy and does not
    // stop at the background itself.
    Engine::GameObject::Create("Tile")->transform()->SetParent(background->transform(), false);
    board->backgroundParent = background;
    auto* shown = Engine::GameObject::Create("Pre-rendered")->AddComponent<Engine::RawImage>();
    // Switched off beforehand, so finding it active later proves that the routine turned it on.
    shown->gameObject()->SetActive(false);
    board->preRenderedBackground = shown;
    Engine::GameObject* edge = Engine::GameObject::Create("Edge");
    board->edgeParent = edge;

    // StartRoutine runs the routine up to its first wait at once. The camera, its texture, the
    // layers, the hidden edge and the swapped canvas camera can therefore all be checked before
    // any frame is stepped.
    board->StartRoutine(board->CreateShadowTexture());
    Engine::GameObject* cameraObject = Engine::GameObject::Find("PZGameGUIPrerenderCamera");
    ASSERT_NE(cameraObject, nullptr);
    Engine::Camera* camera = cameraObject->GetComponent<Engine::Camera>();
    ASSERT_TRUE(camera->targetTexture);
    std::shared_ptr<Engine::RenderTexture> texture = camera->targetTexture;
    EXPECT_EQ(texture->width, 11) << "10.2 rounded up";
    EXPECT_EQ(texture->height, 20);
    EXPECT_EQ(texture->depthBits, 32);
    EXPECT_EQ(texture->layout, Engine::RenderTexture::PixelLayout::ARGB32);
    EXPECT_TRUE(texture->neverSaved);
    EXPECT_EQ(camera->cullingMask, 1 << kPuzzleLayer);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    const auto* drawing = cameraObject->GetComponent<Engine::CameraDrawSettings>();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->clearWith, Engine::CameraDrawSettings::ClearWith::ClearColor);
    // With an alpha of zero, whatever the background leaves uncovered stays transparent in the
    // texture.
    EXPECT_EQ(drawing->clearColor, (Engine::Color{0, 0, 0, 0}));
    EXPECT_FALSE(drawing->drawsDepthPicture);
    EXPECT_EQ(drawing->drawPath, Engine::CameraDrawSettings::DrawPath::Forward);
    EXPECT_EQ(background->layer, kPuzzleLayer);
    EXPECT_EQ(background->transform()->GetChild(0)->gameObject()->layer, kPuzzleLayer);
    EXPECT_FALSE(edge->activeSelf());
    EXPECT_EQ(scene.canvas->worldCamera(), camera);
    // The count is taken after the routine's first part, so the difference below holds only the
    // draws of the one frame stepped next.
    const int drawnBefore = camera->framesDrawn;
    world.Step(1);
    const int drawnInSecond = camera->framesDrawn - drawnBefore;
    // The second frame draws the camera once on request, besides the draw of an enabled camera.
    EXPECT_EQ(drawnInSecond, 2);
    // This step ends the borrowing: the canvas's own camera and the edge come back and the
    // pre-rendered image is shown. The temporary camera and the live background are looked for
    // only after one step more.
    world.Step(1);
    EXPECT_GT(texture->renderCount, 0) << "drawn while the camera was on";
    EXPECT_EQ(scene.canvas->worldCamera(), scene.worldCamera) << "the canvas has its camera back";
    EXPECT_TRUE(edge->activeSelf());
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    world.Step(1);
    EXPECT_EQ(Engine::GameObject::Find("PZGameGUIPrerenderCamera"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Background"), nullptr) << "the live background gave way";
    // The layer table outlives the World, so the name is taken out again for the tests that run
    // later in the same process.
    Engine::LayerMask::RegisterLayer(kPuzzleLayer, "");
}

TEST(LevelBoardPresentation, WithoutAPuzzleLayerThePreRenderSeesLayerThirtyOneAndTheScalerComesBack) {
    Engine::Testing::World world;
    // The layer table is the process's: an earlier test's first look at the device may have named it.
    if (const int puzzle = Engine::LayerMask::NameToLayer("Puzzle"); puzzle >= 0) {
        // The slot is cleared by the number the lookup gave, not by kPuzzleLayer, as the name may
        // sit in another slot.
        Engine::LayerMask::RegisterLayer(puzzle, "");
    }
    Scene scene({10, 20});
    Engine::GameObject* background = Engine::GameObject::Create("Background");
    scene.board->backgroundParent = background;
    // The first test has no scaler on its canvas, so between them the two tests cover the routine
    // with and without one.
    auto* scaler = scene.driver->gameObject()->AddComponent<Engine::CanvasScaler>();
    scene.board->StartRoutine(scene.board->CreateShadowTexture());
    Engine::GameObject* cameraObject = Engine::GameObject::Find("PZGameGUIPrerenderCamera");
    ASSERT_NE(cameraObject, nullptr) << "the pre-render goes on without the layer";
    Engine::Camera* camera = cameraObject->GetComponent<Engine::Camera>();
    // In two's complement -1 & 31 is 31, so the mask is the top bit alone. That is the sign bit of
    // an int, hence the comparison as unsigned.
    EXPECT_EQ(unsigned(camera->cullingMask), 1u << 31) << "layer -1 keeps its low five bits";
    // The object keeps the failed lookup's -1 as it is; only the shift that makes the mask turns
    // it into 31.
    EXPECT_EQ(background->layer, -1);
    EXPECT_FALSE(scaler->enabled());
    // This share keeps the texture alive past the camera, which is gone after the three steps, so
    // its render count can still be read.
    std::shared_ptr<Engine::RenderTexture> texture = camera->targetTexture;
    world.Step(3);
    EXPECT_GT(texture->renderCount, 0);
    EXPECT_EQ(Engine::GameObject::Find("PZGameGUIPrerenderCamera"), nullptr);
    EXPECT_TRUE(scaler->enabled());
    EXPECT_EQ(scene.canvas->worldCamera(), scene.worldCamera);
}

TEST(LevelBoardPresentation, TheClickCatcherAndTheDelayedDestroy) {
    Engine::Testing::World world;
    Scene scene({10, 20});
    GXGameBoard* board = scene.board;
    auto* catcher = Engine::GameObject::Create("Catcher")->AddComponent<Engine::Image>();
    board->backgroundClickDetector = catcher;
    int clicks = 0;
    board->EnableBackgroundClickDetector(true, [&] { ++clicks; }, 0.75f);
    EXPECT_TRUE(catcher->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(catcher->color().a, 0.75f);
    board->OnBackgroundClick();
    EXPECT_EQ(clicks, 1);
    // Switching off also hands over an empty callback, and the click that follows must neither
    // call the old one nor fail, so the count stays at 1.
    board->EnableBackgroundClickDetector(false, nullptr, 0.75f);
    board->OnBackgroundClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(catcher->gameObject()->activeSelf());

    Engine::GameObject* copy = Engine::GameObject::Create("Copy");
    Engine::GameObject* gone = Engine::GameObject::Create("Gone");
    board->StartRoutine(GXGameBoard::DelayedDestroy(copy, 1.5f));
    board->StartRoutine(GXGameBoard::DelayedDestroy(gone, 1.0f));
    // Its routine is still waiting, and wakes after 1.0 second to find the object already
    // destroyed; it has to get through that quietly.
    Engine::Object::DestroyImmediate(gone);
    // 1.4 seconds is past the 1.0 of the destroyed object but short of the copy's 1.5. The next
    // 0.2 brings the total to 1.6, so each check is a whole 0.1 step away from the deadline and
    // float rounding can't tip it.
    world.StepSeconds(1.4f, 0.1f);
    EXPECT_NE(Engine::GameObject::Find("Copy"), nullptr);
    world.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(Engine::GameObject::Find("Copy"), nullptr);
}

} // namespace
