/*
 * Checks a tool tip controller at two levels. The ToolTipRules tests call its static functions
 * with plain numbers and compare the direction, angle or place they return. The ToolTips tests put
 * a real tip on a camera canvas, show it, step time and look at its parts. Showing may write into
 * the config it was given, and the bubble is placed only in a later frame, so those tests run
 * frames before they read its pivot or position. Prefab paths, templates and the clock source are
 * global, and the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/screens/TabsTesting.h"
#include "ui/UiPartsTesting.h"
#include "core/RJUtils.h"
#include "engine/components/Camera.h"
#include "engine/util/DateTime.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/UiFixture.h"
#include "ui/screens/BackButtonManager.h"

using namespace Engine;
using namespace TabsTest;
using Dir = UIToolTipController::TailDirection;
using Config = UIToolTipController::Config;

namespace {

// Returns a new config on each call, because showing a tip writes the resolved direction back into
// it. A timeout of 0 means that the tip stays until it is closed.
std::shared_ptr<Config> MakeConfig(Dir direction, float timeout = 0) {
    auto config = std::make_shared<Config>();
    config->tailDirection = direction;
    config->timeout = timeout;
    return config;
}

// A content layout for tips that records what it was filled with.
class TipContent : public Behaviour, public UIToolTipScreen {
public:
    std::string filledWith;
    // Without an info it records "none", so a test can tell content that was filled with nothing
    // from content that was never filled and still holds an empty string.
    void Populate(UIScreen::InfoPtr info) override {
        filledWith = info ? info->TryGet<std::string>("what") : "none";
    }
};

// A tool tip on a camera canvas: the camera looks at world (0, 0) in the screen's middle, one
// world unit per pixel, so world positions above 0 are in the top half of the screen.
class ToolTips : public UiTest::UiFixture {
protected:
    // Builds the camera first, then hands it to the canvas, and only then makes the tip, so the
    // tip starts on a canvas that can already map screen to world.
    void SetUp() override {
        UiFixture::SetUp();
        UIPrefabs::Reset();
        auto* camObject = GameObject::Create("UICamera");
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        // The orthographic size is half the visible height: 1000 gives 2000 units for a screen
        // 2000 pixels high, hence one unit per pixel.
        camera->orthographic = true;
        camera->orthographicSize = 1000;
        camObject->transform()->SetPosition({0, 0, -10});
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        // The camera stands at z -10, so a distance of 10 puts the canvas on the plane z = 0,
        // where At() places its points.
        canvas->SetPlaneDistance(10);
        canvas->SetWorldCamera(camera);
        tip = MakeToolTip(root());
        tips = tip.controller;
        Frame();
    }
    // A clock source set by a test refers to a local of that test, so it is dropped first. The
    // base fixture is torn down last.
    void TearDown() override {
        DateTime::SetUtcNowSource(nullptr);
        UIPrefabs::Reset();
        Resources::UnregisterAll();
        UiFixture::TearDown();
    }
    // A world position at the screen point (pixels, origin bottom-left).
    Vector3 At(float x, float y) const {
        // The 10 is the distance from the camera to the canvas plane. At(500, 1000) gives world
        // (0, 0) and At(500, 1900) gives (0, 900).
        const Vector3 world = camera->ScreenToWorldPoint({x, y, 10});
        return {world.x, world.y, 0};
    }
    // Hide and show animations of `seconds` on the tip's root.
    void AddAnimations(float seconds) {
        // The tweens sit on child boxes but act on the tip's root, so the show scales the whole
        // tip and the hide fades it.
        GameObject* show = Box("Show", tip.rootObject->transform(), {0, 0}, {1, 1});
        tips->showTween.Reset(Group<TweenScale>(show, seconds, RectOf(tip.rootObject)));
        GameObject* hide = Box("Hide", tip.rootObject->transform(), {0, 0}, {1, 1});
        tips->hideTween.Reset(Group<TweenAlpha>(hide, seconds, RectOf(tip.rootObject)));
        hide->GetComponent<TweenAlpha>()->to = 0;
    }
    // Width and minimum width are given apart so that a test can see which of them sets the
    // bubble's width.
    void RegisterContent(float width, float minWidth) {
        // The sizes are captured by value because the template is built later, when the content is
        // asked for.
        Resources::RegisterTemplate("TabsTest/tip_content", [width, minWidth] {
            GameObject* content = Box("TipContent", nullptr, {0, 0}, {width, 150});
            Paint(content, {0.3f, 0.5f, 0.3f});
            content->AddComponent<TipContent>();
            content->AddComponent<LayoutElement>()->SetMinWidth(minWidth);
            return content;
        });
        UIPrefabs::Paths["tip_content"] = "TabsTest/tip_content";
    }

    Camera* camera = nullptr;
    ToolTip tip;
    UIToolTipController* tips = nullptr;
};

} // namespace

// The two diagonals of the screen divide it into four parts. At x = 500 both cross at y = 1000, so
// y = 1900 is above both and gives Up. At x = 900 they pass y = 200 and y = 1800, so y = 1000 lies
// between them and gives Right. The world-based kinds look only at the sign, with zero counting as
// Down or Left. A fixed direction comes back unchanged.
TEST(ToolTipRules, AutomaticDirectionsResolveFromTheTargetsPlace) {
    struct Case {
        Dir given;
        Vector2 screen; // on a 1000 x 2000 screen
        Vector3 world;
        Dir resolved;
    };
    const Case cases[] = {
        {Dir::Auto, {500, 1000}, {}, Dir::Right}, // on both diagonals: neither strictly above nor below
        {Dir::Auto, {100, 1000}, {}, Dir::Left},
        {Dir::Auto, {900, 1000}, {}, Dir::Right},
        {Dir::Auto, {500, 1900}, {}, Dir::Up},
        {Dir::Auto, {500, 100}, {}, Dir::Down},
        {Dir::Auto, {0, 0}, {}, Dir::Down},
        {Dir::AutoUpDown, {}, {0, 0, 0}, Dir::Down},
        {Dir::AutoUpDown, {}, {0, 5, 0}, Dir::Up},
        {Dir::AutoUpDown, {}, {0, -5, 0}, Dir::Down},
        {Dir::AutoLeftRight, {}, {0, 0, 0}, Dir::Left},
        {Dir::AutoLeftRight, {}, {3, 0, 0}, Dir::Right},
        {Dir::Left, {500, 1000}, {}, Dir::Left},
        {Dir::HiddenUp, {500, 1000}, {}, Dir::HiddenUp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIToolTipController::ResolveDirection(c.given, c.screen, 1000, 2000, c.world), c.resolved)
            << int(c.given) << " at " << c.screen.x << "," << c.screen.y << " world " << c.world.x << ","
            << c.world.y;
    }
    EXPECT_EQ(UIToolTipController::TailAngle(Dir::Left), -180.0f);
    EXPECT_EQ(UIToolTipController::TailAngle(Dir::Right), 0.0f);
    EXPECT_EQ(UIToolTipController::TailAngle(Dir::Up), 90.0f);
    EXPECT_EQ(UIToolTipController::TailAngle(Dir::Down), -90.0f);
    // An unresolved direction has no angle, so the result is empty and not 0, which would mean
    // Right.
    EXPECT_FALSE(UIToolTipController::TailAngle(Dir::Auto));
}

// The bubble moves 40 away from the side its tail is on: down for Up, up for Down, right for Left
// and left for Right.
TEST(ToolTipRules, TheBubbleSitsOffTheTargetAndKeepsTheTailInsideItsMargins) {
    struct Case {
        const char* name;
        Dir direction;
        Rect body;
        Vector2 screen; // the root on a 1000 x 2000 screen
        Vector2 pivot;
        Vector2 anchored;
    };
    // Along the other axis the pivot starts as the target's share of the screen: 500 of 1000 gives
    // 0.5. At x = 50 that would be 0.05, but it is held at 0.16, which leaves 32 of the 200 units
    // beside the tail. At y = 1900 it is held at 0.68, which leaves the same 32 of 100 above it.
    // Without a size there is nothing to hold it against, so 250 of 1000 stays 0.25.
    const Case cases[] = {
        {"below, centred", Dir::Up, {0, 0, 200, 100}, {500, 1000}, {0.5f, 1}, {0, -40}},
        {"above, pushed to the left margin", Dir::Down, {0, 0, 200, 100}, {50, 300}, {0.16f, 0}, {-36, 40}},
        {"right of a high target, kept under the top margin",
         Dir::Left,
         {0, 0, 200, 100},
         {100, 1900},
         {0, 0.68f},
         {40, 13.5f}},
        {"left of a target in the middle", Dir::Right, {0, 0, 200, 100}, {900, 1000}, {1, 0.5f}, {-40, 0}},
        {"a bubble without a size yet", Dir::Up, {0, 0, 0, 0}, {250, 1000}, {0.25f, 1}, {-20, -40}},
        {"a hidden kind is left alone", Dir::HiddenUp, {0, 0, 200, 100}, {500, 1000}, {0.3f, 0.3f}, {7, 7}},
    };
    const RectOffset margins{12, 12, 12, 12};
    for (const auto& c : cases) {
        // The root's local place is its offset from the screen's middle.
        const Vector2 local{c.screen.x - 500, c.screen.y - 1000};
        // The pivot {0.3, 0.3} and position {7, 7} are the bubble's present ones. They come back
        // untouched for a hidden kind and must not show up in the other results.
        const auto placed =
            UIToolTipController::PlaceBubble(c.direction, c.body, margins, {0.3f, 0.3f}, {7, 7}, {40, 30},
                                             c.screen, 1000, 2000, local, 1000, 2000);
        EXPECT_NEAR(placed.pivot.x, c.pivot.x, 1e-5f) << c.name;
        EXPECT_NEAR(placed.pivot.y, c.pivot.y, 1e-5f) << c.name;
        EXPECT_NEAR(placed.anchoredPosition.x, c.anchored.x, 1e-4f) << c.name;
        EXPECT_NEAR(placed.anchoredPosition.y, c.anchored.y, 1e-4f) << c.name;
    }
}

// The direction is known as soon as Show returns, so it is checked at once; the pivot is checked
// only after frames have run.
TEST_F(ToolTips, ATextTipResolvesItsDirectionOnceAndPlacesItsBubbleAFrameLater) {
    auto config = MakeConfig(Dir::Auto);
    tips->Show(At(500, 1000), config, "Tap to race");
    EXPECT_TRUE(tips->IsActiveNotClosing());
    EXPECT_EQ(config->tailDirection, Dir::Right) << "the caller's config takes the resolved direction";
    EXPECT_EQ(tips->tailTransform->localEulerAngles().z, 0.0f);
    EXPECT_EQ(tips->text->text(), "Tap to race");
    EXPECT_TRUE(tips->text->gameObject()->activeSelf());
    Frame(2);
    EXPECT_EQ(tips->body->pivot().x, 1.0f) << "a tail on the right puts the bubble left of the target";

    // The same config at the top of the screen keeps its resolved side.
    tips->Show(At(500, 1900), config, "Again");
    // A config still set to Auto would give Up at this height. Reusing a config therefore also
    // reuses its side, and a caller who wants a new choice needs a new config.
    EXPECT_EQ(config->tailDirection, Dir::Right);

    // Up and down by the world height.
    auto updown = MakeConfig(Dir::AutoUpDown);
    // Screen y 1500 is world y 500, which is above zero and so gives Up.
    tips->Show(At(500, 1500), updown, "High");
    EXPECT_EQ(updown->tailDirection, Dir::Up);
    EXPECT_EQ(tips->tailTransform->localEulerAngles().z, 90.0f);
    Frame(2);
    EXPECT_EQ(tips->body->pivot().y, 1.0f) << "a tail on top hangs the bubble below";

    // An empty text shows the frame alone; without the close area touches go through.
    EXPECT_TRUE(tips->blockCanvas->blocksRaycasts());
    auto open = MakeConfig(Dir::Down);
    // Turning the close area off has to change two things: the close button stops reacting, and
    // the canvas stops blocking touches meant for what lies below.
    open->closeCollider = false;
    tips->Show(At(300, 600), open, "");
    EXPECT_FALSE(tips->text->gameObject()->activeSelf());
    EXPECT_TRUE(tips->IsActive());
    EXPECT_FALSE(tips->buttonClose->interactable());
    EXPECT_FALSE(tips->blockCanvas->blocksRaycasts());
}

// The tweens of a group are copied onto another object and replace a tween of the same kind that
// is already there.
TEST_F(ToolTips, AColourAndAlphaPairIsCopiedOntoATargetAndPlayed) {
    GameObject* source = Box("Flicker", root(), {0, 0}, {10, 10});
    // Switched off while the tweens are being set up, so they cannot start with their default
    // values.
    source->SetActive(false);
    auto* colour = source->AddComponent<TweenColor>();
    colour->duration = 0.4f;
    colour->from = Color(1, 0, 0);
    colour->to = Color(0, 0, 1);
    auto* alpha = source->AddComponent<TweenAlpha>();
    alpha->duration = 0.3f;
    alpha->from = 0;
    alpha->to = 1;
    auto* group = source->AddComponent<UITweenController>();
    source->SetActive(true);
    GameObject* target = Box("Frame", root(), {0, 0}, {100, 100});
    Paint(target, Color::white());
    // The odd duration marks the old tween: if it survived, the count or the duration below would
    // show it.
    target->AddComponent<TweenColor>()->duration = 9; // replaced
    UIToolTipController::CopyAndPlayTweenController(group, target);
    Frame();
    ASSERT_EQ(target->GetComponents<TweenColor>().size(), 1u);
    auto* copied = target->GetComponent<TweenColor>();
    EXPECT_EQ(copied->duration, 0.4f);
    EXPECT_EQ(copied->to, Color(0, 0, 1));
    EXPECT_EQ(target->GetComponent<TweenAlpha>()->duration, 0.3f);
    // Half a second is longer than both copies, 0.4 and 0.3, so the image must have reached the
    // end colour at full alpha.
    world.StepSeconds(0.5f);
    EXPECT_EQ(target->GetComponent<Image>()->color(), Color(0, 0, 1, 1));
}

// With a time-out of 2 seconds the tip is still open at 1.95, hiding at 2.02 and gone at 2.32,
// since the hide takes 0.2.
TEST_F(ToolTips, ATimeOutStartsTheHideInTheFirstFrameAfterItRunsOut) {
    AddAnimations(0.2f);
    tips->Show(At(500, 1000), MakeConfig(Dir::Down, 2), "Soon gone");
    world.StepSeconds(1.95f);
    EXPECT_TRUE(tips->IsActiveNotClosing());
    world.StepSeconds(0.07f);
    EXPECT_TRUE(tips->IsActive());
    EXPECT_FALSE(tips->IsActiveNotClosing()) << "hiding";
    EXPECT_TRUE(tips->hideTween->AnyTweenPlaying());
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tips->IsActive());

    // A close before the time-out ends it; the next tip without one stays.
    tips->Show(At(500, 1000), MakeConfig(Dir::Down, 2), "Closed by hand");
    Frame();
    tips->OnClickClose();
    // Closing by hand clears the remaining time at once, before the hide has finished.
    EXPECT_EQ(tips->timeoutRemain, 0.0f);
    world.StepSeconds(0.3f);
    tips->Show(At(500, 1000), MakeConfig(Dir::Down), "Stays");
    // Waits longer than the 2 seconds of the tip before it, so a time-out left running would close
    // this one.
    world.StepSeconds(3);
    EXPECT_TRUE(tips->IsActiveNotClosing());
}

// The text is made of the translated hint, a blank line and the countdown, and it is built again
// as the clock moves.
TEST_F(ToolTips, ACountdownFollowsTheServerClockAndKeepsCountingPastItsEnd) {
    // The placeholder is stored with escaped angle brackets and must still be found and replaced
    // by the time.
    UiParts::Languages languages({{"!!TIMER_COUNTDOWN", "Ends in &lt;timer&gt;"},
                                  {"!!HINT", "Next race"},
                                  {"!!MIN_ABBREV", "m"},
                                  {"!!SEC_ABBREV", "s"}});
    DateTime now(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    // The source reads the local by reference, so assigning to it moves the clock for the tip.
    DateTime::SetUtcNowSource([&now] { return now; });
    GameObject* target = Box("Target", root(), {0, 0}, {50, 50});
    tips->Show(target, MakeConfig(Dir::Down), "!!HINT", -1, now.AddSeconds(90));
    Frame();
    EXPECT_EQ(tips->text->text(), "Next race\n\nEnds in 1m 30s");
    // The end was set 90 seconds after the start and the clock now stands at 95, which leaves -5
    // and shows as "-05s".
    now = now.AddSeconds(95);
    Frame();
    EXPECT_EQ(tips->text->text(), "Next race\n\nEnds in -05s");
    EXPECT_TRUE(tips->IsActiveNotClosing()) << "running out does not close the tip";
    tips->OnClickClose();
    // The end time is cleared by the close itself, so the next tip does not inherit a countdown.
    EXPECT_FALSE(tips->endTime);
}

// Shows content twice without closing in between. The second call must replace both the content
// object and the close action of the first.
TEST_F(ToolTips, ContentTipsReplaceTheirContentAndRunTheLastCloseActionOnce) {
    AddAnimations(0.1f);
    RegisterContent(300, 320);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("what", std::string("reward"));
    int firstClosed = 0, secondClosed = 0;
    tips->Show(At(400, 800), MakeConfig(Dir::Up), UIPrefabs::GetPrefab("tip_content"), info, -1, false,
               [&] { ++firstClosed; });
    GameObject* first = tips->Screen();
    ASSERT_TRUE(first);
    // The id is kept because the first object is replaced; comparing ids does not touch an object
    // that may be gone.
    const int firstId = first->GetInstanceID();
    EXPECT_EQ(first->GetComponent<TipContent>()->filledWith, "reward");
    EXPECT_FALSE(tips->text->gameObject()->activeSelf());
    // The content is 300 wide but asks for at least 320, so the limit becomes 320.
    EXPECT_EQ(tips->body->GetComponent<ContentSizeFitterMaxWidthField>()->maxWidth, 320.0f)
        << "the larger minimum width wins, with no margins";

    // A null info also shows that the content was made anew: a reused object could still hold
    // "reward".
    tips->Show(At(400, 800), MakeConfig(Dir::Up), UIPrefabs::GetPrefab("tip_content"), nullptr, -1, false,
               [&] { ++secondClosed; });
    EXPECT_NE(tips->Screen()->GetInstanceID(), firstId);
    EXPECT_EQ(tips->Screen()->GetComponent<TipContent>()->filledWith, "none");
    Frame();
    EXPECT_EQ(firstClosed, 0) << "a replaced close action is dropped, not run";

    // The second call arrives during the hide of 0.1 seconds. It must neither start the hide again
    // nor run the close action a second time.
    tips->CloseIfOpen();
    Frame();
    tips->CloseIfOpen(); // closing already: nothing
    world.StepSeconds(0.3f);
    EXPECT_EQ(secondClosed, 1);
    EXPECT_EQ(tips->Screen(), nullptr);
    EXPECT_FALSE(tips->IsActive());
}

// The game's tip pops out of its target (root scale 0.8 to 1 with alpha 0 to 1) and shrinks back
// into it (1 to 0.8, alpha to 0) before it goes, its scale put back; a tip laid over content only
// fades and leaves the scale alone.
TEST_F(ToolTips, TheGameTipPopsInShrinksAwayAndHiddenTipsOnlyFade) {
    PopupLayouts::AnimateToolTip(tips);
    // The tip has two pairs of tweens, one for ordinary tips and one for tips laid over content,
    // and the test tells them apart by which pair plays.
    ASSERT_TRUE(tips->showTween && tips->hideTween && tips->showFadeTween && tips->hideFadeTween);
    auto* group = tip.rootObject->GetComponent<CanvasGroup>();
    Transform* rootT = tip.rootObject->transform();

    tips->Show(At(500, 1000), MakeConfig(Dir::Down), "Pop");
    // One frame is enough to start the show but not to finish it, so scale and alpha must both
    // still be below 1.
    Frame();
    EXPECT_TRUE(tips->showTween->AnyTweenPlaying());
    EXPECT_LT(rootT->localScale().x, 1.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(rootT->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    tips->OnClickClose();
    Frame();
    EXPECT_TRUE(tips->hideTween->AnyTweenPlaying());
    EXPECT_TRUE(tips->IsActive()) << "still shrinking";
    // Looks into the middle of the hide, where the scale has to lie strictly between its two ends.
    world.StepSeconds(0.05f);
    EXPECT_LT(rootT->localScale().x, 1.0f);
    EXPECT_GT(rootT->localScale().x, 0.8f);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(tips->IsActive());
    // Only the scale is put back. The alpha stays at 0, so the next show has to bring it up again.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(rootT->localScale().x, 1.0f) << "the clean-up puts the scale back";

    GameObject* mask = Box("Mask", root(), {0, 300}, {600, 400});
    GameObject* content = Box("Card", mask->transform(), {20, -30}, {200, 100});
    auto config = MakeConfig(Dir::HiddenUp);
    config->hiddenContent.Reset(RectOf(content));
    config->hiddenMask.Reset(RectOf(mask));
    // The call is static and takes only the config, yet it acts on the controller of this fixture.
    UIToolTipController::ShowHidden(config);
    Frame();
    EXPECT_TRUE(tips->showFadeTween->AnyTweenPlaying());
    // The scale tween must stay still here: a tip that lies over content would no longer match it
    // in size while it grows.
    EXPECT_FALSE(tips->showTween->AnyTweenPlaying());
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    tips->OnClickClose();
    Frame();
    EXPECT_TRUE(tips->hideFadeTween->AnyTweenPlaying());
    EXPECT_FALSE(tips->hideTween->AnyTweenPlaying());
    world.StepSeconds(0.15f);
    EXPECT_FALSE(tips->IsActive());
    EXPECT_EQ(tips->Screen(), nullptr);
    EXPECT_FLOAT_EQ(rootT->localScale().x, 1.0f);
}

// A tip asked for while the last one still shrinks away stays up: the old hide does not close it.
TEST_F(ToolTips, ATipShownWhileTheLastOneShrinksAwayStays) {
    PopupLayouts::AnimateToolTip(tips);
    int firstClosed = 0;
    RegisterContent(200, 0);
    // This tip has a close action, the text tip after it has none, and the action has to survive
    // the change from one to the other.
    tips->Show(At(500, 1000), MakeConfig(Dir::Down), UIPrefabs::GetPrefab("tip_content"), nullptr, -1, false,
               [&] { ++firstClosed; });
    world.StepSeconds(0.2f);
    tips->OnClickClose();
    Frame();
    ASSERT_TRUE(tips->hideTween->AnyTweenPlaying());
    // The close action belongs to the end of the hide, so one frame after the click it has not run
    // yet.
    EXPECT_EQ(firstClosed, 0);
    tips->Show(At(500, 1000), MakeConfig(Dir::Down), "Second");
    // Longer than the old hide would need, so its end would have closed the new tip by now. Scale
    // and alpha must also have recovered from the broken-off hide.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(tips->IsActiveNotClosing());
    EXPECT_EQ(tips->text->text(), "Second");
    EXPECT_FLOAT_EQ(tip.rootObject->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(tip.rootObject->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    // A text tip leaves the earlier close action in place; it runs when this tip closes.
    EXPECT_EQ(firstClosed, 0);
    // Unlike a content tip, a text tip does not replace the stored action, so closing "Second"
    // runs the action given with the first tip.
    tips->OnClickClose();
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tips->IsActive());
    EXPECT_EQ(firstClosed, 1);
}

TEST_F(ToolTips, TheBackKeyClosesAnOpenTip) {
    // The manager has to exist before the tip is shown, as showing is what adds the entry for the
    // back key.
    auto* back = GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
    tips->Show(At(500, 500), MakeConfig(Dir::Down), "Back closes me");
    // Showing again while the tip is open must not add a second entry, or back would have to be
    // pressed twice.
    tips->Show(At(500, 500), MakeConfig(Dir::Down), "Still one entry");
    ASSERT_EQ(back->backCalls().size(), 1u);
    EXPECT_TRUE(back->ProcessBack());
    // No hide animation was added in this test, so the tip is gone as soon as the key has been
    // handled.
    EXPECT_FALSE(tips->IsActive());
    EXPECT_TRUE(back->backCalls().empty());
}

TEST_F(ToolTips, AHiddenTipTakesTheContentsSizeAndLiesOverItsMask) {
    GameObject* mask = Box("Mask", root(), {0, 300}, {600, 400});
    // Sizes with fractions on purpose: the config takes whole numbers rounded to the nearest, so
    // 260.4 becomes 260 and 119.6 becomes 120.
    GameObject* content = Box("Card", mask->transform(), {20, -30}, {260.4f, 119.6f});
    Paint(content, {0.4f, 0.3f, 0.6f});
    auto config = MakeConfig(Dir::HiddenDown);
    config->hiddenContent.Reset(RectOf(content));
    config->hiddenMask.Reset(RectOf(mask));
    UIToolTipController::ShowHidden(config);
    EXPECT_EQ(config->fixedWidth, 260);
    EXPECT_EQ(config->fixedHeight, 120);
    EXPECT_FALSE(tips->tailTransform->gameObject()->activeSelf());
    EXPECT_EQ(tips->root->position(), RectOf(mask)->position());
    ASSERT_TRUE(tips->Screen());
    Frame(2);
    EXPECT_EQ(tips->body->pivot(), Vector2(0.5f, 0));
    // The card lies at (20, -30) in its mask. Moving it down by the mask's height of 400 gives
    // -430, and x stays as it is.
    EXPECT_EQ(tips->body->anchoredPosition(), Vector2(20, -430)) << "moved down by the mask's height";
}

// Puts the parts together in one scene and saves a picture of it. Besides the file, it checks that
// the tabs are ready, which row is on top and which way the tip points.
TEST_F(ToolTips, APictureOfATabBarAScrolledListAndATip) {
    // A tab bar over a long list, scrolled some way down, and a tip pointing at one of its rows.
    RegisterTabButton();
    Paint(Box("Background", root(), {0, 0}, {1000, 2000}), {0.08f, 0.09f, 0.12f});
    TabBar bar = MakeTabBar(root());
    bar.manager->dynamicallyGenerateTabButtons = true;
    bar.manager->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    AddTab(bar.manager, "Race", false);
    AddTab(bar.manager, "Garage", true);
    AddTab(bar.manager, "Club", false);
    bar.manager->SetStackCount(2, 0, true);

    // A data source of 1000 rows of equal height. It keeps no rows itself: the list hands out a
    // cell for the template and the source only writes its caption, counting from 1.
    struct Rows : IListViewDataSource {
        ListCellView* cell = nullptr;
        int GetNumberOfCells(ListView&) override { return 1000; }
        float GetCellViewSize(ListView&, int) override { return 120; }
        ListCellView* GetCellView(ListView& view, int dataIndex, int) override {
            ListCellView* made = view.GetCellView(cell);
            // The search includes inactive objects, since the template that the cell is made from
            // is switched off.
            made->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true)->SetText(
                "Record " + std::to_string(dataIndex + 1));
            return made;
        }
    } rows;
    GameObject* cellTemplate = Box("Row", root(), {0, 0}, {900, 120});
    cellTemplate->AddComponent<ListCellView>();
    Paint(Box("Card", cellTemplate->transform(), {0, 0}, {860, 104}), {0.22f, 0.24f, 0.3f});
    Label(Box("Caption", cellTemplate->transform(), {0, 0}, {820, 100}), "Record", 40);
    // The template is only there to be copied and must not be drawn as a row of its own.
    cellTemplate->SetActive(false);
    rows.cell = cellTemplate->GetComponent<ListCellView>();
    GameObject* listObject = Box("List", bar.pages->transform(), {0, -50}, {900, 1100});
    Paint(listObject, {0.14f, 0.15f, 0.19f});
    listObject->AddComponent<RectMask2D>();
    auto* list = listObject->AddComponent<ListView>();
    list->SetDataSource(&rows);
    list->ReloadData();
    // The offset is 4980. Row 41 covers 4920 to 5040, so the list's top edge cuts it in half and
    // it is the first active row.
    list->SetScrollPosition(120 * 41.5f);
    Frame(4);
    ASSERT_TRUE(bar.manager->TabReady());
    EXPECT_EQ(list->ActiveCellViews().front()->dataIndex, 41);

    // Later siblings are drawn on top, and the tip was made in SetUp, before the bar and the list.
    tip.controller->transform()->SetSiblingIndex(root()->childCount() - 1); // drawn over the rest
    GameObject* row = list->ActiveCellObjects()[3];
    // The tip is given a row object and not a point, so the automatic direction comes from where
    // that row stands after scrolling.
    tips->Show(row, MakeConfig(Dir::Auto), "Best lap 1:02.31 on this track");
    Frame(3);
    EXPECT_EQ(tips->tailDirection(), Dir::Up) << "a row in the upper middle of the screen";

    const auto dir = std::filesystem::path(world.persistentPath()) / "pictures";
    // The folder is made first so that the capture has a place to write to.
    std::filesystem::create_directories(dir);
    const auto file = (dir / "tabs-list-tooltip.png").string();
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}
