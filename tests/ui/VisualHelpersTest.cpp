/*
 * Exercises small UI helpers that change how objects look: fading a panel with a toggle, tinting
 * images from a key colour, darkening and restoring a tile, showing a check mark and attaching one
 * scan line overlay. The tests build objects with Box, call the helper and read back colours,
 * alphas or active flags. Where a helper works over time or at its start, the test must step the
 * Testing::World first, as nothing advances between steps. UIPrefabs is state shared across the
 * program, so the test that registers a path resets it at both ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiPartsTesting.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/AttachScalines.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ClearCheck.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "ui/widgets/DarkenAndRestoreColors.h"
#include "ui/fades/ToggleCanvasGroups.h"

using namespace Engine;
using UiParts::Box;

namespace {

constexpr float kEps = 1e-4f;

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, kEps);
    EXPECT_NEAR(actual.g, expected.g, kEps);
    EXPECT_NEAR(actual.b, expected.b, kEps);
    EXPECT_NEAR(actual.a, expected.a, kEps);
}

TEST(ToggleCanvasGroups, FadesWithTheToggleOrSwitchesAtOnceWithoutTransition) {
    Testing::World world;
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant);
        auto* go = Box("toggle");
        auto* toggle = go->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(true);
        toggle->transition = instant ? Selectable::Transition::None : Selectable::Transition::ColorTint;
        auto* group = Box("panel", go->transform())->AddComponent<CanvasGroup>();
        // 0.4 is neither end of the fade, so an alpha of 1 after the first step can only come from
        // the fader applying the toggle's state.
        group->SetAlpha(0.4f);
        auto* fader = go->AddComponent<ToggleCanvasGroups>();
        fader->canvasGroup = group;
        world.Step();
        EXPECT_FLOAT_EQ(group->alpha(), 1) << "the toggle's state at start";

        toggle->SetIsOn(false);
        if (instant) {
            EXPECT_FLOAT_EQ(group->alpha(), 0);
            continue;
        }
        EXPECT_FLOAT_EQ(group->alpha(), 1) << "the tween begins with the next frame";
        // Three steps of 0.05 s bring the fade to about its middle. The wide tolerance allows for
        // the frame in which the tween starts, and the 0.3 s that follow carry it past its end.
        world.StepSeconds(0.15f, 0.05f);
        EXPECT_NEAR(group->alpha(), 0.5f, 0.1f);
        world.StepSeconds(0.3f, 0.05f);
        EXPECT_FLOAT_EQ(group->alpha(), 0);
    }
}

TEST(ColorizeImageAdjuster, TintsEachEntryFromTheKeyColour) {
    Testing::World world;
    auto* go = Box("tile");
    auto* adjuster = go->AddComponent<ColorizeImageAdjuster>();
    const Color key{0.2f, 0.4f, 0.6f, 0.5f};
    // White is mixed in first: 0.5 moves red from 0.2 to 0.2 + 0.8 * 0.5 = 0.6. Black then scales
    // the result, so 0.5 and 0.5 give 0.6 * 0.5 = 0.3; the other order would give 0.55. Either mix
    // also pulls alpha towards 1, from 0.5 to 0.75. An alpha above zero replaces that result,
    // while 0 and -1 leave it as it is.
    struct Case {
        float white, black, alpha;
        Color expected;
    } cases[] = {
        {0, 0, 0, key},
        {1, 0, 0, Color::white()},
        {0.5f, 0, 0, {0.6f, 0.7f, 0.8f, 0.75f}},
        {0, 0.5f, 0, {0.1f, 0.2f, 0.3f, 0.75f}},
        {0.5f, 0.5f, 0.3f, {0.3f, 0.35f, 0.4f, 0.3f}},
        {0, 0, -1, key},
    };
    // Filled in the order of the cases, so index i pairs an image with its expected colour. The
    // entry without an image is left out here.
    std::vector<Image*> images;
    for (const Case& c : cases) {
        auto* image = Box("img", go->transform())->AddComponent<Image>();
        images.push_back(image);
        adjuster->ColorizeImageData.push_back({Ref<Image>(image), c.white, c.black, c.alpha});
    }
    adjuster->ColorizeImageData.push_back({Ref<Image>(), 1, 0, 0}); // no image: skipped
    adjuster->Colorize(key);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectColor(images[i]->color(), cases[i].expected);
    }
}

class DarkenTest : public ::testing::Test {
protected:
    // The hidden object is deactivated before anything is captured and its image keeps its default
    // colour, so a later change to it would show. The tile's alpha of 0.5 differs from the label's
    // 1, which lets the tests see that each is kept.
    void SetUp() override {
        tile = Box("tile");
        tileImage = tile->AddComponent<Image>();
        tileImage->SetColor({0.8f, 0.6f, 0.4f, 0.5f});
        label = Box("label", tile->transform())->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->SetColor({1, 1, 1, 1});
        auto* hidden = Box("hidden", tile->transform());
        hiddenImage = hidden->AddComponent<Image>();
        hidden->SetActive(false);
        darken = tile->AddComponent<DarkenAndRestoreColors>();
    }

    // Constructed before SetUp runs, so the world is there when the objects are made.
    Testing::World world;
    GameObject* tile = nullptr;
    Image* tileImage = nullptr;
    Image* hiddenImage = nullptr;
    RGlyph::OrvRichGlyphLabel* label = nullptr;
    DarkenAndRestoreColors* darken = nullptr;
};

TEST_F(DarkenTest, DarkeningStartsFromTheCapturedColoursAndKeepsAlpha) {
    darken->RestoreColors(); // nothing captured: nothing happens
    ExpectColor(tileImage->color(), {0.8f, 0.6f, 0.4f, 0.5f});

    // Colours are scaled by one minus the amount: red goes from 0.8 to 0.8 * 0.5 = 0.4.
    darken->DarkenColors(0.5f);
    ExpectColor(tileImage->color(), {0.4f, 0.3f, 0.2f, 0.5f});
    ExpectColor(label->color(), {0.5f, 0.5f, 0.5f, 1});
    // Computed from the captured 0.8, giving 0.8 * 0.8 = 0.64. Working from the current 0.4 would
    // give 0.32, and repeated calls would pile up.
    darken->DarkenColors(0.2f);
    ExpectColor(tileImage->color(), {0.64f, 0.48f, 0.32f, 0.5f});
    // An amount above 1 acts as 1, so channels stop at 0 instead of turning negative.
    darken->DarkenColors(3.0f);
    ExpectColor(tileImage->color(), {0, 0, 0, 0.5f});
    ExpectColor(hiddenImage->color(), Color::white()); // inactive images are not captured

    darken->RestoreColors();
    ExpectColor(tileImage->color(), {0.8f, 0.6f, 0.4f, 0.5f});
    ExpectColor(label->color(), Color::white());
    // Restoring also drops the capture, so the next darkening reads the colours afresh.
    EXPECT_FALSE(darken->tileImages.has_value());
}

TEST_F(DarkenTest, ElementsAddedAfterTheCaptureWaitForTheNextOne) {
    darken->DarkenColors(0.5f);
    auto* late = Box("late", tile->transform())->AddComponent<Image>();
    // This call reuses the first capture, which does not know the late image, so that stays white.
    darken->DarkenColors(0.5f);
    ExpectColor(late->color(), Color::white());
    Object::DestroyImmediate(label->gameObject()); // a captured text that has gone is skipped
    darken->RestoreColors();
    // The restore ended the old capture. This call takes a new one that includes the late image,
    // and the full amount turns it black.
    darken->DarkenColors(1.0f);
    ExpectColor(late->color(), Color::black());
}

TEST(ClearCheckAndScanLines, CheckDisplayAndOneScanLineOverlay) {
    Testing::World world;
    // Clears paths left by other tests, so the first attach below finds no template.
    UIPrefabs::Reset();
    auto* tile = Box("tile");
    auto* check = tile->AddComponent<ClearCheck>();
    auto* root = Box("check", tile->transform());
    auto* bg = Box("bg", tile->transform());
    check->RootHolder = root;
    check->BGFadeHolder = bg;
    check->SetCheckDisplay(true, false, true); // no tween set: nothing to play
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(bg->activeSelf());
    check->SetCheckDisplay(false, true, false);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(bg->activeSelf());

    auto* screen = Box("screen");
    auto* attach = screen->AddComponent<AttachScalines>();
    world.Step();
    EXPECT_TRUE(attach->isInit) << "the attempt counts even without the template";
    EXPECT_EQ(screen->transform()->childCount(), 0);

    Resources::RegisterTemplate("UI/ScanLines", [] { return Box("ScanLines"); });
    UIPrefabs::Paths["frontEnd_scanLineEffect"] = "UI/ScanLines";
    // A fresh component is needed for the second half, because isInit is already true on the first
    // one.
    auto* other = Box("other");
    auto* target = Box("target", other->transform());
    other->AddComponent<AttachScalines>()->attachRoot = target;
    // Several frames pass so that an overlay attached again on a later frame would show up as a
    // second child.
    world.Step(3);
    ASSERT_EQ(target->transform()->childCount(), 1);
    EXPECT_EQ(target->transform()->GetChild(0)->gameObject()->name, "ScanLines(Clone)");
    UIPrefabs::Reset();
}

// The check's tween plays only when asked to animate, from its start each time.
TEST(ClearCheckAndScanLines, TheCheckTweenPlaysOnlyWhenAnimated) {
    Testing::World world;
    auto* tile = Box("tile");
    auto* check = tile->AddComponent<ClearCheck>();
    auto* mark = Box("check", tile->transform());
    check->RootHolder = mark;
    check->CheckTween.Reset(ScreenLayout::Fade(mark, tile->transform(), "ShowCheck", true, 0.2f, false));
    world.Step();
    auto* group = mark->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Starts fully visible, so a tween that played when it should not would show as a drop in
    // alpha.
    group->SetAlpha(1);

    check->SetCheckDisplay(true, true, false);
    world.Step(2);
    EXPECT_EQ(check->CheckTween->timesPlayed, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "shown at once";

    check->SetCheckDisplay(true, true, true);
    // The play is counted within the call itself, before any frame has run.
    EXPECT_EQ(check->CheckTween->timesPlayed, 1);
    EXPECT_TRUE(check->CheckTween->AnyTweenPlaying());
    world.Step();
    EXPECT_LT(group->alpha(), 1) << "the check fades in from nothing";
    // Well past the 0.2 s of the tween, so it must have finished at full alpha.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(check->CheckTween->AnyTweenPlaying());
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

} // namespace
