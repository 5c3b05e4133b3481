/*
 * Builds small widget trees in code, steps a test world frame by frame and reads back what the
 * widgets show. The progress bar tests cover value ranges, animated fills, the rider's place and
 * the text layout. The busy icon tests follow a fade that runs across frames, then the choice of
 * camera and layer around a scene load. The banner tests follow one count on the shared input lock
 * from creation to the end of the hide tween. Layer names, prefab paths and the lock are global
 * state, so the fixtures that use them put them back in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiPartsTesting.h"
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/popups/BannerController.h"
#include "ui/widgets/BusyIcon3DController.h"
#include "ui/input/InputLock.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/ProgressBarTile.h"
#include "ui/tweens/Tweens.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace Engine;
using UiParts::Box;
using UiParts::RT;

namespace {

constexpr float kEps = 1e-3f;

// A 200 x 40 bar centred on the origin, with a fill image, a label and a rider.
class ProgressBarTest : public ::testing::Test {
protected:
    // Fill and label cover the bar's own 200 by 40 box, so expected rider positions follow from
    // that one rectangle. The label starts red to tell a text call that keeps the colour from one
    // that sets it.
    void SetUp() override {
        auto* go = Box("bar", nullptr, {200, 40});
        bar = go->AddComponent<ProgressBarTile>();
        fill = Box("fill", go->transform(), {200, 40})->AddComponent<Image>();
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        label = Box("label", go->transform(), {200, 40})->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->SetColor(Color::red());
        rider = Box("rider", go->transform(), {4, 4});
        bar->img_BarFill = fill;
        bar->val_BarText = label;
        bar->BarRiderObject = rider;
        world.Step();
    }

    UiParts::Languages languages;
    Testing::World world;
    ProgressBarTile* bar = nullptr;
    Image* fill = nullptr;
    RGlyph::OrvRichGlyphLabel* label = nullptr;
    GameObject* rider = nullptr;
};

TEST_F(ProgressBarTest, ValuesAreClampedAndShownAtOnce) {
    bar->SetProgress(5, false);
    EXPECT_FLOAT_EQ(bar->fillAmountDisplayed, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    bar->MinValue = 10;
    bar->MaxValue = 20;
    // 12.5 lies at (12.5 - 10) / (20 - 10) = 0.25 of the range, and CalcProgressAmount goes back
    // the other way: 10 + 0.25 * 10. fillAmountDisplayed holds the value in the bar's range, not
    // the fraction, so -3 reads back as 10.
    bar->SetProgress(12.5f, false);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(bar->CalcProgressAmount(0.25f), 12.5f);
    bar->SetProgress(-3, false);
    EXPECT_FLOAT_EQ(bar->fillAmountDisplayed, 10);

    bar->gameObject()->SetActive(false);
    bar->SetProgress(15, true);
    EXPECT_FALSE(bar->IsTweening()) << "an inactive bar shows the value at once";
    EXPECT_FLOAT_EQ(bar->fillAmountDisplayed, 15);
}

TEST_F(ProgressBarTest, AnimatedFillsRestartFromTheValueShown) {
    bar->fillUpTime = 0.4f;
    // This frame sets the frame time to 0.1 s before the call. SetProgress takes its first step
    // with that time, so 0.1 / 0.4 = 0.25 is shown before another frame runs.
    world.Step(1, 0.1f);
    bar->SetProgress(1, true);
    EXPECT_TRUE(bar->IsTweening());
    EXPECT_NEAR(bar->fillAmountDisplayed, 0.25f, kEps) << "the first step shows at once";
    world.Step(1, 0.1f);
    EXPECT_NEAR(bar->fillAmountDisplayed, 0.5f, kEps);

    // A new animated call starts from 0.5, not from the old target.
    bar->SetProgress(0, true);
    // One quarter step from 0.5 towards 0 gives 0.5 * 0.75 = 0.375; from the old target of 1 it
    // would give 0.75. The next three frames show 0.25, 0.125 and 0.
    EXPECT_NEAR(bar->fillAmountDisplayed, 0.375f, kEps);
    world.Step(3, 0.1f);
    EXPECT_NEAR(bar->fillAmountDisplayed, 0, kEps);
    EXPECT_TRUE(bar->IsTweening()) << "ends in the frame after the target was shown";
    world.Step(1, 0.1f);
    EXPECT_FALSE(bar->IsTweening());

    // A call without animation must also stop a running fill, or the next three frames would carry
    // the bar on towards 1.
    bar->SetProgress(1, true);
    bar->SetProgress(0.6f, false);
    EXPECT_FALSE(bar->IsTweening());
    world.Step(3, 0.1f);
    EXPECT_FLOAT_EQ(bar->fillAmountDisplayed, 0.6f);
}

// The rider stands at the low edge plus t times the length, or at the high edge minus it when a
// filled image has origin 1. In x that is -100 + 0.25 * 200 = -50 or 100 - 50 = 50; in y, -20 +
// 0.25 * 40 = -10 or 20 - 10 = 10. The radial row is checked at full, where the rider is at the
// top centre.
TEST_F(ProgressBarTest, RiderFollowsTheLeadingEdge) {
    // Corners: x from -100 to 100, y from -20 to 20.
    struct Case {
        bool filled;
        Image::FillMethod method;
        int origin;
        float t;
        Vector3 expected;
    } cases[] = {
        {true, Image::FillMethod::Horizontal, 0, 0.25f, {-50, 0, 0}},
        {true, Image::FillMethod::Horizontal, 1, 0.25f, {50, 0, 0}},
        {false, Image::FillMethod::Horizontal, 1, 0.25f, {-50, 0, 0}}, // not a fill bar: from the left
        {true, Image::FillMethod::Vertical, 0, 0.25f, {0, -10, 0}},
        // Filled from the top, a quarter puts the rider three quarters of the way up.
        {true, Image::FillMethod::Vertical, 1, 0.25f, {0, 10, 0}},
        {true, Image::FillMethod::Radial360, 0, 1.0f, {0, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.method) * 10 + c.origin);
        fill->type = c.filled ? Image::Type::Filled : Image::Type::Simple;
        fill->fillMethod = c.method;
        fill->fillOrigin = c.origin;
        bar->SetProgress(c.t, false);
        Vector3 p = rider->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, kEps);
        EXPECT_NEAR(p.y, c.expected.y, kEps);
    }
    // A separate rectangle to ride along wins over the fill image.
    auto* track = Box("track", bar->transform(), {400, 40});
    // The track is 400 wide around the same centre, so 0.75 lands at -200 + 300 = 100. The 200
    // wide fill would give -100 + 150 = 50, which tells the two sources apart.
    bar->BarRect = RT(track);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    bar->SetProgress(0.75f, false);
    EXPECT_NEAR(rider->transform()->position().x, 100, kEps);
}

TEST_F(ProgressBarTest, VerticalBarsWriteOneCharacterPerLine) {
    struct Case {
        Image::FillMethod method;
        std::vector<std::string> lines;
    } cases[] = {
        {Image::FillMethod::Vertical, {"4", "2"}},
        {Image::FillMethod::Horizontal, {"42"}},
    };
    for (const Case& c : cases) {
        fill->fillMethod = c.method;
        bar->SetBarText("42", Color::clear());
        EXPECT_EQ(label->DisplayLines(), c.lines);
        EXPECT_EQ(label->color(), Color::red()) << "the all-zero colour keeps the label's";
    }
    bar->SetBarText("", Color::green());
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->color(), Color::green());
    bar->SetBarColor(Color::blue());
    EXPECT_EQ(fill->color(), Color::blue());
}

// The busy icon on a canvas, with its faded art on a child group.
class BusyIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        LayerMask::RegisterLayer(8, "UI ServerLoadingCam");
        LayerMask::RegisterLayer(9, "UI Particle");
        world.AddScene("Next", [](Scene&) {});
        icon = MakeIcon();
    }
    void TearDown() override { LayerMask::ResetToBuiltIn(); }

    // Also points group at the new icon's art. alphaRoot is set after AddComponent returns but
    // before a frame runs, so the fade that starts with the first step finds it.
    BusyIcon3DController* MakeIcon() {
        auto* go = Box("BusyIcon");
        go->AddComponent<Canvas>();
        auto* art = Box("Alpha", go->transform());
        group = art->AddComponent<CanvasGroup>();
        auto* controller = go->AddComponent<BusyIcon3DController>();
        controller->alphaRoot = group;
        return controller;
    }
    static Camera* MakeCamera(const std::string& name, int mask) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->cullingMask = mask;
        return camera;
    }

    Testing::World world;
    BusyIcon3DController* icon = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(BusyIconTest, FadesInOverFiveFramesWhenItStarts) {
    // Each frame adds 0.2, so the fifth reaches 1. The sixth gives the coroutine time to finish
    // and checks that alpha stays there.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float alpha : expected) {
        world.Step();
        EXPECT_NEAR(group->alpha(), alpha, 1e-6f);
    }
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(icon->fadingCo.IsRunning());
    EXPECT_TRUE(group->gameObject()->activeSelf());
    EXPECT_EQ(BusyIcon3DController::Instance(), icon);
}

TEST_F(BusyIconTest, OnAndOffInOneFrameEndsHiddenAndInactive) {
    // Six frames bring the icon fully in, and two frames of fading out leave it part way. The
    // opposite calls then come with no frame between them, so the later one must decide the
    // result.
    world.Step(6);
    icon->EnableBusyIcon(false);
    world.Step(2);
    icon->EnableBusyIcon(true);
    icon->EnableBusyIcon(false);
    world.Step(5);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->gameObject()->activeSelf());
    EXPECT_FALSE(icon->fadingCo.IsRunning());
}

TEST_F(BusyIconTest, EverySceneLoadMovesTheIconToACameraOfAUiLayer) {
    world.Step();
    Camera* particles = MakeCamera("particles", 1 << 9);
    Camera* ui = MakeCamera("ui", 1 << 5);
    world.LoadSceneNow("Next"); // the icon outlives the load and the cameras do not
    EXPECT_TRUE(icon);
    EXPECT_EQ(icon->targetCam.Get(), nullptr);
    EXPECT_EQ(icon->gameObject()->layer, 5) << "no camera: the UI layer";

    // The load destroyed the first two cameras, so both pointers are refilled. Layers 9 and 5 now
    // each have a camera and 9 is taken. The art child must change layer too, or a camera that
    // shows layer 9 alone would not draw it.
    particles = MakeCamera("particles", 1 << 9);
    ui = MakeCamera("ui", 1 << 5);
    icon->RemapPanelToCam();
    EXPECT_EQ(icon->targetCam.Get(), particles);
    EXPECT_EQ(icon->GetComponent<Canvas>()->worldCamera(), particles);
    EXPECT_EQ(icon->gameObject()->layer, 9);
    EXPECT_EQ(group->gameObject()->layer, 9);

    // The first layer is always tried and wins when a camera shows it.
    Camera* loading = MakeCamera("loading", 1 << 8);
    icon->RemapPanelToCam();
    EXPECT_EQ(icon->targetCam.Get(), loading);
    EXPECT_EQ(icon->gameObject()->layer, 8);

    // The ui camera stands first but shows layer 5, so the lookup for 9 must go by mask, not by
    // place in the list. No camera here shows layer 4.
    std::vector<Camera*> list{ui, particles};
    EXPECT_EQ(BusyIcon3DController::FindCameraForLayer(9, &list), particles);
    EXPECT_EQ(BusyIcon3DController::FindCameraForLayer(4, &list), nullptr);
    EXPECT_EQ(BusyIcon3DController::FindCameraForLayer(9, nullptr), nullptr);
}

// The registry's banner layout, built in code: text, a 0.25 s show tween and a 0.5 s hide tween.
class BannerTest : public ::testing::Test {
protected:
    // Lock count and prefab paths are static, so both are cleared before use. The banner is
    // created by name: the path entry leads to the template, whose function builds the tree.
    void SetUp() override {
        InputLock::ForceUnlock();
        UIPrefabs::Reset();
        UIPrefabs::Paths[BannerController::PREFAB_NAME] = "UI/Banner";
        Resources::RegisterTemplate("UI/Banner", [] {
            auto* root = Box("Banner");
            auto* controller = root->AddComponent<BannerController>();
            controller->val_BannerText =
                Box("Text", root->transform())->AddComponent<RGlyph::OrvRichGlyphLabel>();
            controller->ShowBannerTween = MakeTween(root, "Show", 0.25f);
            controller->HideBannerTween = MakeTween(root, "Hide", 0.5f);
            return root;
        });
        screen = Box("screen");
    }
    void TearDown() override {
        UIPrefabs::Reset();
        InputLock::ForceUnlock();
    }

    // Show and hide get the same alpha tween and differ in name and duration alone. The target is
    // the tween's own empty box, so the banner's text is left as it is. The tween starts disabled
    // and waits for its controller.
    static UITweenController* MakeTween(GameObject* root, const std::string& name, float duration) {
        auto* go = Box(name, root->transform());
        auto* tween = go->AddComponent<TweenAlpha>();
        tween->target = RT(go);
        tween->duration = duration;
        tween->from = 0;
        tween->to = 1;
        tween->SetEnabled(false);
        auto* group = go->AddComponent<UITweenController>();
        group->DisableInput = false; // only the banner's own count is looked at
        return group;
    }

    UiParts::Languages languages;
    Testing::World world;
    GameObject* screen = nullptr;
};

TEST_F(BannerTest, AnAutoHidingBannerHoldsTheLockUntilItsHideTweenEnds) {
    int hidden = 0;
    BannerController* banner = BannerController::CreateAndShowBanner(screen, "!!HELLO", 2.0f);
    ASSERT_NE(banner, nullptr);
    banner->onBannerHideComplete = [&] { ++hidden; };
    Ref<BannerController> alive(banner);
    EXPECT_EQ(banner->transform()->parent(), screen->transform());
    EXPECT_EQ(banner->val_BannerText->text(), "Hello");
    EXPECT_EQ(InputLock::lockInputCount(), 1);

    // The checks fall at 1.9 s, before the 2 s countdown ends; at 2.1 s, with the hide begun; at
    // 2.4 s, still hiding; and at 2.8 s, past the hide's end near 2.5 s. The count is given back
    // at that end, not when hiding starts.
    world.StepSeconds(1.9f, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    world.StepSeconds(0.2f, 0.05f); // the countdown runs out: the hide tween plays
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_TRUE(alive);
    world.StepSeconds(0.3f, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "still hiding";
    world.StepSeconds(0.4f, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(alive);
}

// A screen's anchor is often a transform: the banner goes under it as under its object.
TEST_F(BannerTest, ATransformParentHoldsTheBannerAsItsObjectWould) {
    BannerController* banner = BannerController::CreateAndShowBanner(screen->transform(), "!!HELLO", -1.0f);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->transform()->parent(), screen->transform());
    EXPECT_EQ(banner->val_BannerText->text(), "Hello");
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "a banner that stays up holds no lock";
}

TEST_F(BannerTest, ADeactivatedScreenTakesNoLockCountWithItsBanner) {
    int hidden = 0;
    BannerController* banner = BannerController::CreateAndShowBanner(screen, "!!HELLO", 1.0f);
    ASSERT_NE(banner, nullptr);
    banner->onBannerHideComplete = [&] { ++hidden; };
    Ref<BannerController> alive(banner);
    EXPECT_EQ(InputLock::lockInputCount(), 1);

    // While its screen is off the banner counts nothing down and holds nothing.
    world.StepSeconds(0.5f, 0.05f);
    screen->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    world.StepSeconds(3.0f, 0.1f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(alive);

    // Back on, it takes its count again for the rest of its time and its hide.
    screen->SetActive(true);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // With 0.5 s of countdown left, 0.7 s reaches 0.2 s into the hide, and 0.6 s more passes its
    // end near 1.0 s. A countdown begun again from 1 s would finish hiding at 1.5 s, after the
    // last check at 1.3 s, so the time left must have been kept.
    world.StepSeconds(0.7f, 0.05f); // the countdown ran out: hiding
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_TRUE(alive);
    world.StepSeconds(0.6f, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(alive);

    // Switched off in the middle of its hide: the count goes, and the banner is gone once shown again.
    banner = BannerController::CreateAndShowBanner(screen, "!!HELLO", 0.2f);
    alive = banner;
    // 0.3 s is past the 0.2 s countdown and about 0.1 s into the 0.5 s hide, so the switch-off
    // below interrupts the tween.
    world.StepSeconds(0.3f, 0.05f);
    ASSERT_TRUE(alive);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    screen->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    screen->SetActive(true);
    world.StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(alive);
}

TEST_F(BannerTest, ABannerWithoutAutoHideStaysUntilClosed) {
    int hidden = 0;
    BannerController* banner = BannerController::CreateAndShowBanner(screen, "!!NOT_A_KEY", -1.0f);
    ASSERT_NE(banner, nullptr);
    banner->onBannerHideComplete = [&] { ++hidden; };
    Ref<BannerController> alive(banner);
    // A key the language data does not know is shown as passed, marks included, while "!!HELLO"
    // becomes "Hello".
    EXPECT_EQ(banner->val_BannerText->text(), "!!NOT_A_KEY");
    world.StepSeconds(5.0f, 0.1f);
    EXPECT_TRUE(alive);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    banner->NoCoroutineBannerClose();
    world.StepSeconds(1.0f, 0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(alive);
}

TEST_F(BannerTest, ABannerDestroyedWhileWaitingGivesItsLockBack) {
    BannerController* banner = BannerController::CreateAndShowBanner(screen, "!!HELLO", 2.0f);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // The banner is a child of the screen and goes with it. Its 2 s are not over and no hide tween
    // has played, so the count must come back through the destruction itself.
    Object::Destroy(screen);
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // With the registry cleared, the prefab name leads to no path and creation answers null. No
    // count may be taken then, as there would be no banner to give it back.
    UIPrefabs::Reset();
    EXPECT_EQ(BannerController::CreateAndShowBanner(Box("other"), "!!HELLO", 2.0f), nullptr);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

} // namespace
