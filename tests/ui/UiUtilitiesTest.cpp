/*
 * Tests of small UI pieces: canvas fitting, colour cycling, size arithmetic, list filling, icons,
 * sort tiles and the front end's cameras. Objects are built in code inside a test world, often
 * kept inactive until their fields are wired, and then stepped by frames or seconds before their
 * values are read. Screen size and notch area are global to the process, so tests that change them
 * put them back afterwards. Many expected numbers are plain ratios of the sizes given in the test
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiPartsTesting.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "ui/lists/SortTypeTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/text/StrokeScale.h"
#include "ui/tweens/UIGradientAnimator.h"
#include "ui/widgets/IrregularScaleAnchorHelper.h"
#include "ui/widgets/UIWidthFillBar.h"

using namespace Engine;
using UiParts::Box;
using UiParts::RT;

namespace {

// Wide enough for expectations rounded to four places: 102 / 2340 is 0.04359, which is written as
// 0.0436.
constexpr float kEps = 1e-4f;

class CanvasBoundsTest : public ::testing::Test {
protected:
    // The resolution and the notch area outlive the fixture, so they are reset even when a test
    // fails half-way.
    void TearDown() override { Screen::Reset(); }

    // Without a rectangle, the component is left with its reference unset on purpose, for the
    // error case.
    SetCanvasBounds* MakeBounds(bool withRect = true) {
        auto* root = Box("canvas");
        // The component does its first fit on activation, so the object sleeps until scaler and
        // rectangle are assigned; otherwise it would fit with empty references.
        root->SetActive(false);
        auto* scaler = root->AddComponent<CanvasScaler>();
        // Neither 0 nor 1, so whichever of the two a test expects proves that the component wrote
        // it.
        scaler->matchWidthOrHeight = 0.5f;
        auto* bounds = root->AddComponent<SetCanvasBounds>();
        bounds->canvasScaler = scaler;
        if (withRect) {
            auto* safe = Box("safe", root->transform());
            bounds->SafeAreaRect = RT(safe);
        }
        root->SetActive(true);
        return bounds;
    }

    Testing::World world;
};

// Width over height is about 0.46 for 1080 x 2340, which gives 0 (fit the width). 1080 x 1920 is
// 0.5625 and 1536 x 2048 is 0.75, and both give 1 (fit the height). The value is read without
// stepping a frame, so the fit has to happen on activation.
TEST_F(CanvasBoundsTest, MatchFitsWidthOnTallScreensAndHeightOnWideOnes) {
    struct Case {
        int width, height;
        float match;
    } cases[] = {{1080, 2340, 0}, {1536, 2048, 1}, {1080, 1920, 1}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        SetCanvasBounds* bounds = MakeBounds();
        EXPECT_FLOAT_EQ(bounds->canvasScaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

TEST_F(CanvasBoundsTest, TheSafeAreaAnchorsItsRectangleAndIsFollowed) {
    Screen::SetResolution(1080, 2340);
    SetCanvasBounds* bounds = MakeBounds();
    // Changed after the first fit, so only the per-frame check can pick it up. The anchors are
    // fractions of the screen: the bottom is 102 / 2340 = 0.0436 and the top is (102 + 2238) /
    // 2340 = 1.
    Screen::SetSafeArea({0, 102, 1080, 2238});
    world.Step();
    EXPECT_NEAR(bounds->SafeAreaRect->anchorMin().x, 0, kEps);
    EXPECT_NEAR(bounds->SafeAreaRect->anchorMin().y, 0.0436f, kEps);
    EXPECT_NEAR(bounds->SafeAreaRect->anchorMax().x, 1, kEps);
    EXPECT_NEAR(bounds->SafeAreaRect->anchorMax().y, 1, kEps);
    EXPECT_EQ(bounds->lastSafeArea, Rect(0, 102, 1080, 2238));

    // A zero-sized area is not kept, so the next frame tries again.
    Screen::SetSafeArea({0, 0, 0, 0});
    world.Step();
    EXPECT_EQ(bounds->lastSafeArea, Rect());
    Screen::SetSafeArea({0, 0, 1080, 2340});
    world.Step();
    EXPECT_EQ(bounds->lastSafeArea, Rect(0, 0, 1080, 2340));
}

TEST_F(CanvasBoundsTest, AMissingSafeAreaRectIsAnErrorButTheScaleStillApplies) {
    Screen::SetResolution(1536, 2048);
    // The capture has to start before the object is built, because the error is logged during
    // activation.
    LogCapture log;
    SetCanvasBounds* bounds = MakeBounds(false);
    EXPECT_TRUE(log.Contains("SetCanvasBound : SafeAreaRect is not assigned."));
    EXPECT_FLOAT_EQ(bounds->canvasScaler->matchWidthOrHeight, 1);
}

// The same fit as above, but reached through the code that builds screens. Nothing is stepped
// between building a root and checking it, so a new screen must be right in its first frame.
TEST_F(CanvasBoundsTest, EveryScreenRootIsFittedToTheDesignInsideTheSafeArea) {
    struct Case {
        int width, height;
        float match;
    } cases[] = {{1080, 2340, 0}, {1536, 2048, 1}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        LogCapture log;
        GameObject* root = ScreenLayout::ScreenRoot("Screen");
        auto* bounds = root->GetComponent<SetCanvasBounds>();
        ASSERT_NE(bounds, nullptr);
        // The component must drive the scaler on its own root; a different one would leave the
        // screen's scale untouched.
        EXPECT_EQ(bounds->canvasScaler.Get(), root->GetComponent<CanvasScaler>());
        EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match) << c.width;
        ASSERT_NE(bounds->SafeAreaRect.Get(), nullptr);
        EXPECT_EQ(bounds->SafeAreaRect->gameObject()->name, "SafeArea");
        EXPECT_EQ(bounds->SafeAreaRect->parent(), root->transform());
        EXPECT_FALSE(log.Contains("SafeAreaRect is not assigned")) << "wired before it first fits";
    }
    // A notch: the safe area starts 102 pixels up a 1080 x 2340 screen.
    Screen::SetResolution(1080, 2340);
    Screen::SetSafeArea({0, 102, 1080, 2238});
    GameObject* notched = ScreenLayout::ScreenRoot("Notched");
    // Here the notch is set before the root is built, so the first fit already has to take it into
    // account.
    EXPECT_NEAR(notched->GetComponent<SetCanvasBounds>()->SafeAreaRect->anchorMin().y, 0.0436f, kEps);
}

// 1080 / 2400 is 0.45, and 0.45 / 0.5625 (the shape of 1080 x 1920) gives 0.8. 1200 / 1600 is
// 0.75, wider than that shape, and the ratio stays at 1 instead of growing past it.
TEST(SetCanvasBoundsRatio, ScaleRatioFromAspect) {
    Screen::SetResolution(1080, 2400);
    EXPECT_NEAR(SetCanvasBounds::ScaleRatioFromAspect(), 0.8f, kEps);
    Screen::SetResolution(1200, 1600);
    EXPECT_FLOAT_EQ(SetCanvasBounds::ScaleRatioFromAspect(), 1);
    Screen::Reset();
}

// The two ends do not move together: the first reaches a new colour one fade ahead of the second.
// The third and fourth seconds show no change, with both ends at B, and after the last colour the
// cycle returns to A.
TEST(UIGradientAnimator, CyclesEachEndThroughTheColours) {
    Testing::World world;
    const Color A = Color::red(), B = Color::green(), C = Color::blue();
    auto* go = Box("gradient");
    // Kept inactive so that the animator finds its colours and fade time when it wakes. Both ends
    // then start at the first colour.
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* gradient = go->AddComponent<UIGradient>();
    auto* animator = go->AddComponent<UIGradientAnimator>();
    animator->CycleColors = {A, B, C};
    animator->animTime = 1.0f;
    go->SetActive(true);
    EXPECT_EQ(gradient->color1(), A);
    EXPECT_EQ(gradient->color2(), A);

    // Each fade takes one second: after each, the (first, second) colours are:
    struct Step {
        Color first, second;
    } expected[] = {{B, A}, {B, B}, {B, B}, {B, B}, {C, B}, {C, C}, {A, C}, {A, A}, {B, A}};
    // The changed colours show on screen only if the image rebuilds its vertices, so the dirty
    // count is compared as well as the colours.
    int redraws = image->verticesDirtyCount();
    for (const Step& s : expected) {
        // Four frames of 0.25 add up to one second exactly in floating point, so each check falls
        // on the end of a fade.
        world.StepSeconds(1.0f, 0.25f);
        EXPECT_EQ(gradient->color1(), s.first);
        EXPECT_EQ(gradient->color2(), s.second);
    }
    EXPECT_GT(image->verticesDirtyCount(), redraws);

    // Half-way through a fade the end shows the blend.
    world.StepSeconds(0.5f, 0.25f);
    // The nine steps end with the second end at red, and its next fade goes to green. Half a
    // second in, it holds half of each: red 0.5, green 0.5.
    EXPECT_NEAR(gradient->color2().g, 0.5f, kEps);
    EXPECT_NEAR(gradient->color2().r, 0.5f, kEps);

    animator->SetEnabled(false);
    Color frozen = gradient->color2();
    world.StepSeconds(1.0f, 0.25f);
    EXPECT_EQ(gradient->color2(), frozen);
}

TEST(UiSmallComponents, FillBarMarginsAndStrokeScales) {
    Testing::World world;
    auto* track = Box("track", nullptr, {400, 20});
    auto* fill = Box("fill", track->transform(), {10, 20}, {0, 0.5f});
    auto* bar = track->AddComponent<UIWidthFillBar>();
    bar->Track = RT(track);
    bar->Fill = RT(fill);
    bar->fillPercent = 0.25f;
    world.Step();
    // A quarter of the track's 400 is 100. The fill started at 10 wide, so the value comes from
    // the bar's own update.
    EXPECT_FLOAT_EQ(RT(fill)->rect().width, 100);

    auto* stroke = Box("stroke", nullptr, {200, 50});
    // With true, the height sets the stroke: 20% of 50 is 10 units. The same 10 units on a width
    // of 200 is 5%, giving (1.05, 1.2), so the outline is equally thick on both axes.
    Vector2 viaScale = OrvCore::StrokeScale::StrokeScaleViaScale(RT(stroke), 1.2f, true);
    EXPECT_NEAR(viaScale.x, 1.05f, kEps);
    EXPECT_NEAR(viaScale.y, 1.2f, kEps);
    // With false, the width sets it: 20% of 200 is 40 units, and 40 on a height of 50 is 80%,
    // giving (1.2, 1.8).
    Vector2 wide = OrvCore::StrokeScale::StrokeScaleViaScale(RT(stroke), 1.2f, false);
    EXPECT_NEAR(wide.x, 1.2f, kEps);
    EXPECT_NEAR(wide.y, 1.8f, kEps);
    // The padding is the total added per axis: 210 / 200 = 1.05 and 60 / 50 = 1.2.
    Vector2 padded = OrvCore::StrokeScale::StrokeScaleViaPadding(RT(stroke), 10);
    EXPECT_NEAR(padded.x, 1.05f, kEps);
    EXPECT_NEAR(padded.y, 1.2f, kEps);

    // Margins recorded against a 400 x 200 parent follow it to 800 x 100.
    auto* parent = Box("parent", nullptr, {400, 200});
    auto* child = GameObject::Create("child", parent->transform());
    auto* rect = child->AddComponent<RectTransform>();
    // Stretched anchors turn the offsets into margins from the parent's edges, which are the
    // values the helper rescales.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    auto* helper = child->AddComponent<IrregularScaleAnchorHelper>();
    helper->SetInitalValues(); // as authoring recorded them
    EXPECT_FLOAT_EQ(helper->initalParentSize.x, 400);
    // The width doubles and the height halves, so the margins go from 10 to 20 and -30 to -60
    // across, and from 20 to 10 and -40 to -20 upwards. Each axis follows its own ratio.
    RT(parent)->SetSizeDelta({800, 100});
    world.Step();
    EXPECT_FALSE(helper->isEditMode);
    EXPECT_NEAR(rect->offsetMin().x, 20, kEps);
    EXPECT_NEAR(rect->offsetMin().y, 10, kEps);
    EXPECT_NEAR(rect->offsetMax().x, -60, kEps);
    EXPECT_NEAR(rect->offsetMax().y, -20, kEps);
}

TEST(UiSmallComponents, InstantiateChildrenIsLazyAndMakesANewSetPerWalk) {
    Testing::World world;
    Resources::RegisterTemplate("UI/Row", [] {
        auto* row = Box("Row");
        // The template is inactive, yet the rows below must come out active, so the walk has to
        // switch each copy on.
        row->SetActive(false);
        row->AddComponent<SortTypeTileScript>();
        return row;
    });
    GameObject* prefab = Resources::Load("UI/Row");
    auto* list = Box("list");
    auto rows = UIUtils::InstantiateChildren(list, prefab, 3);
    EXPECT_EQ(list->transform()->childCount(), 0) << "nothing until walked";
    int seen = 0;
    for (GameObject* row : rows) {
        ++seen;
        // The child count rises by one per turn of the loop: each row is made when the walk
        // reaches it, not in one batch at the start.
        EXPECT_EQ(list->transform()->childCount(), seen);
        EXPECT_TRUE(row->activeSelf());
    }
    EXPECT_EQ(seen, 3);
    std::vector<SortTypeTileScript*> tiles;
    // The typed form yields the component found on each copy instead of the object. Its two rows
    // join the three already there, which makes five children.
    for (SortTypeTileScript* tile : UIUtils::InstantiateChildren<SortTypeTileScript>(list, prefab, 2)) {
        tiles.push_back(tile);
    }
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_NE(tiles[0], nullptr);
    EXPECT_EQ(list->transform()->childCount(), 5);
}

// A refilled list counts and indexes its new tiles from zero in the frame it is refilled; the old
// tiles go at the end of the frame, and an area the layout lacks is skipped.
TEST(UiSmallComponents, DestroyChildrenEmptiesTheAreaAtOnce) {
    Testing::World world;
    auto* list = Box("list");
    auto* grid = Box("grid");
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 3; ++i) {
        // The first two go under the list and the third under the grid, so both forms of the call,
        // by object and by transform, have something to clear.
        old.emplace_back(Box("old" + std::to_string(i), (i < 2 ? list : grid)->transform()));
    }
    // An inactive tile must be cleared like the others, or it would linger as a hidden child and
    // shift the new tiles' indexes.
    old[1]->SetActive(false);
    UIUtils::DestroyChildren(Ref<GameObject>(list));
    UIUtils::DestroyChildren(Ref<Transform>(grid->transform()));
    UIUtils::DestroyChildren(Ref<GameObject>());
    EXPECT_EQ(list->transform()->childCount(), 0);
    EXPECT_EQ(grid->transform()->childCount(), 0);
    // Added before any frame has passed: it must sit at index 0 and must survive the step that
    // destroys the old tiles.
    auto* fresh = Box("fresh", list->transform());
    EXPECT_EQ(list->transform()->GetChild(0), fresh->transform());
    EXPECT_TRUE(old[0]) << "the old tiles stay until the end of the frame";
    world.Step();
    for (const auto& tile : old) {
        EXPECT_FALSE(tile);
    }
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

// An icon is drawn only while it has its picture (an image without one is a blank white square),
// and a tile shown again for something with a picture draws its icon again.
TEST(UiSmallComponents, AnIconIsDrawnOnlyWhileItHasItsPicture) {
    Testing::World world;
    auto* icon = Box("icon")->AddComponent<Image>();
    const auto art = Sprite::Create("Class0", {4, 4});
    struct Step {
        const char* what;
        std::shared_ptr<Sprite> sprite;
    };
    // The third step repeats the first on the same image, so an icon switched off for a missing
    // picture has to be switched on again.
    for (const Step& step : {Step{"a picture", art}, Step{"none", nullptr}, Step{"a picture again", art}}) {
        UIUtils::ShowIcon(icon, step.sprite);
        EXPECT_EQ(icon->enabled(), step.sprite != nullptr) << step.what;
        EXPECT_EQ(icon->activeSprite(), step.sprite) << step.what;
    }
    UIUtils::ShowIcon(Ref<Image>(), art); // an icon the layout lacks
}

TEST(UiSmallComponents, SortTileAndFrontEndCameras) {
    Testing::World world;
    auto* go = Box("tile");
    auto* tile = go->AddComponent<SortTypeTileScript>();
    tile->DefaultBG = Box("default", go->transform());
    tile->SelectedBG = Box("selected", go->transform());
    tile->ButtonIndex = 3;
    int clicked = -1, sounds = 0;
    // Must do nothing while the callback is empty; calling an empty std::function would throw.
    tile->OnClick(); // no callback yet
    tile->OnClickCallback = [&](int index) { clicked = index; };
    tile->OnClickAudioCallback = [&] { ++sounds; };
    tile->SetSelected(true);
    EXPECT_TRUE(tile->SelectedBG->activeSelf());
    EXPECT_FALSE(tile->DefaultBG->activeSelf());
    tile->SetSelected(false);
    EXPECT_FALSE(tile->SelectedBG->activeSelf());
    // Messages find the methods by name, so renaming OnClick or OnPlayAudio on the tile would
    // break this path without a compile error. The index handed over is the tile's ButtonIndex.
    go->SendMessage("OnClick");
    go->SendMessage("OnPlayAudio");
    EXPECT_EQ(clicked, 3);
    EXPECT_EQ(sounds, 1);

    auto* cameraObject = GameObject::Create("FrontEndCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<FrontEndCameraController>();
    world.Step();
    ASSERT_TRUE(FrontEndCameraController::HasInstance());
    // The controller was given no camera here; it picks up the one on its own object.
    EXPECT_EQ(FrontEndCameraController::Instance()->FrontEndUICam.Get(), camera);
}

} // namespace

// The front end's UI camera: both singletons hold it from the moment it is built (a screen set up
// in that frame binds to it), it maps a screen point onto the overlay canvases' world one to one,
// following the screen's size, and it sees no layer, so taps and pictures keep to the scene's
// own cameras.
TEST_F(CanvasBoundsTest, TheFrontEndUICameraMapsScreenPointsOntoTheCanvasesWorld) {
    Screen::SetResolution(1080, 1920);
    Camera* camera = FrontEndUICameraFit::Build();
    // Checked before any frame is stepped, since a screen built in the same frame already reads
    // the camera from these instances.
    ASSERT_TRUE(FrontEndCameraController::HasInstance());
    ASSERT_TRUE(FrontEndUICameraController::HasInstance());
    EXPECT_EQ(FrontEndCameraController::Instance()->FrontEndUICam.Get(), camera);
    EXPECT_EQ(FrontEndUICameraController::Instance()->FrontEndUICam.Get(), camera);
    for (int layer : {0, 5, 31}) {
        EXPECT_FALSE(camera->SeesLayer(layer)) << layer;
    }
    // Two corners and the centre lie on the diagonal. The last point is off it, so swapped or
    // mirrored axes would be noticed.
    const struct { float x, y; } points[] = {{0, 0}, {540, 960}, {1080, 1920}, {200, 1700}};
    for (const auto& p : points) {
        const Vector3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
        // Looser than kEps because floats between 1024 and 2048 are themselves more than 1e-4
        // apart.
        EXPECT_NEAR(world.x, p.x, 1e-2f);
        EXPECT_NEAR(world.y, p.y, 1e-2f);
    }
    Screen::SetResolution(1536, 2048);
    // The camera refits during the frame, so the mapping is read after a step; with the old fit,
    // the new top corner would not map onto itself.
    world.Step();
    const Vector3 corner = camera->ScreenToWorldPoint({1536, 2048, 0});
    EXPECT_NEAR(corner.x, 1536, 1e-2f);
    EXPECT_NEAR(corner.y, 2048, 1e-2f);
}
