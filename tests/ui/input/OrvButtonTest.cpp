/*
 * Drives a gesture button with injected touches and checks which click, double-click and hold
 * events it fires and when, then checks how a colour controller tints a button's image. In the
 * first fixture a touch passes through the game's input module to the button, whose listeners
 * append to one shared event list that the tests compare by name or by time. Touches take effect
 * only when a frame runs, so the helpers step frames themselves. Tests that reuse the button clear
 * the list and let waiting clicks settle first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTesting.h"
#include "engine/objects/Time.h"
#include "engine/ui/UiFixture.h"
#include "ui/widgets/ButtonColorController.h"
#include "ui/input/OrvButton.h"

using namespace Engine;
using namespace UiTest;

namespace {

constexpr int kFinger = 4;

// A gesture button on screen, driven by injected touches through the game's input module; every
// event is recorded with the game time it fired at.
class OrvButtonTest : public UiFixture {
protected:
    // The base set-up comes first because switching the input module works on the event system
    // that is current at that moment.
    void SetUp() override {
        UiFixture::SetUp();
        InputTest::UseGameInputModule();
        GameObject* go = MakeBox("Gesture", root(), {0, 0}, {300, 300});
        AddImage(go);
        button = go->AddComponent<OrvButton>();
        button->m_OnClick.AddListener([this] { Note("click"); });
        button->m_OnDoubleClick.AddListener([this] { Note("double"); });
        button->m_OnHold.AddListener([this] { Note("hold"); });
        Frame();
        center = *Testing::ScreenPointOf(go);
    }
    // Times are relative to the latest press, so a hold half a second into a press is noted at
    // about 0.5 whatever the world's clock says.
    void Note(const std::string& what) { events.push_back({what, Time::time() - pressedAt}); }
    // The press time is read after the frame that handles the touch, so hold times count from
    // there.
    void Press() {
        Input::BeginTouch(kFinger, center);
        Frame();
        pressedAt = Time::time();
    }
    // The move gets a frame of its own before the lift, so the finger is already at the new place
    // when it goes up. With the frame in Press, a tap takes three frames.
    void Release(Vector2 at) {
        Input::MoveTouch(kFinger, at);
        Frame();
        Input::EndTouch(kFinger);
        Frame();
    }
    void Release() { Release(center); }
    void Tap() {
        Press();
        Release();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            out.push_back(e.what);
        }
        return out;
    }

    struct Fired {
        std::string what;
        float at;
    };
    OrvButton* button = nullptr;
    Vector2 center;
    float pressedAt = 0;
    std::vector<Fired> events;
};

using List = std::vector<std::string>;

// The cases put the double-tap window between 0.2 and 0.3 seconds: the shorter gap merges two taps
// into one double, the longer one leaves two separate clicks.
TEST_F(OrvButtonTest, ClicksAreToldApartByTheGapBetweenThem) {
    struct Case {
        const char* name;
        bool allowDoubleTap;
        float gap; // seconds between the two taps; negative: one tap only
        List expected;
    };
    const Case cases[] = {
        {"one tap waits for a second", true, -1, {"click"}},
        {"two taps 0.2 s apart", true, 0.2f, {"double"}},
        {"two taps 0.3 s apart", true, 0.3f, {"click", "click"}},
        {"no double tap: at once", false, -1, {"click"}},
        {"no double tap: two taps", false, 0.1f, {"click", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        button->allowDoubleTap = c.allowDoubleTap;
        Tap();
        if (!c.allowDoubleTap) {
            ASSERT_FALSE(events.empty()); // fired in the frame of the click
        }
        if (c.gap >= 0) {
            // The second tap uses up three frames before its own click, so they come off the wait.
            // At 60 frames a second a gap of 0.2 means waiting 0.15 and then tapping for 0.05,
            // which puts the clicks 0.2 apart.
            world.StepSeconds(c.gap - 3 * Testing::World::kFrame);
            Tap();
        }
        // One second outlasts the double-tap window, so a waiting click is recorded in this case
        // and cannot pair with the first tap of the next.
        world.StepSeconds(1.0f);
        EXPECT_EQ(Names(), c.expected);
    }
}

TEST_F(OrvButtonTest, ASingleClickFiresOnceTheDoubleClickWindowHasPassed) {
    Tap();
    world.StepSeconds(0.2f);
    EXPECT_TRUE(events.empty());
    world.StepSeconds(0.1f);
    ASSERT_EQ(Names(), List{"click"});
}

// The finger lifts just after 1.0 seconds, so a repeat of 0.2 gives holds at 0.5, 0.7 and 0.9, and
// the one due at 1.1 never comes. A repeat of 0 means a single hold, after which the release makes
// no click.
TEST_F(OrvButtonTest, HoldsFireAtTheHoldTimeAndThenEveryRepeat) {
    struct Case {
        const char* name;
        float repeat;
        std::vector<float> holdsAt;
        bool clickAfterRelease;
    };
    const Case cases[] = {
        {"one-shot hold cancels the press", 0, {0.5f}, false},
        {"repeating holds keep the press", 0.2f, {0.5f, 0.7f, 0.9f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        button->RepeatHoldTimeRange = c.repeat;
        Press();
        world.StepSeconds(1.0f);
        Release();
        world.StepSeconds(0.5f);
        std::vector<float> holds;
        int clicks = 0;
        for (const auto& e : events) {
            if (e.what == "hold") {
                holds.push_back(e.at);
            } else {
                clicks += e.what == "click";
            }
        }
        // The sizes have to match before the loop, which indexes the expected times by the
        // recorded holds.
        ASSERT_EQ(holds.size(), c.holdsAt.size());
        for (std::size_t i = 0; i < holds.size(); ++i) {
            EXPECT_NEAR(holds[i], c.holdsAt[i], 0.04f);
        }
        EXPECT_EQ(clicks, c.clickAfterRelease ? 1 : 0);
    }
}

// A press of one second still ends as a click when holds are off, and two quick taps still make a
// double.
TEST_F(OrvButtonTest, WithoutHoldsPressesAreNotTimedAndClicksStillWork) {
    button->allowHold = false;
    Press();
    world.StepSeconds(1.0f);
    EXPECT_FALSE(button->pointerDown());
    Release();
    world.StepSeconds(0.5f);
    EXPECT_EQ(Names(), List{"click"});
    events.clear();
    Tap();
    world.StepSeconds(0.1f);
    Tap();
    world.StepSeconds(0.5f);
    EXPECT_EQ(Names(), List{"double"});
}

TEST_F(OrvButtonTest, APressReleasedAwayDoesNotBringTheNextHoldForward) {
    Press();
    world.StepSeconds(0.4f);
    // The first press lasted 0.4 seconds. Had that time been kept, the second press would reach
    // the 0.5 hold after only 0.1, which the check at 0.3 would catch.
    Release({center.x - 400, center.y}); // off the button: no click resolves the gesture
    world.StepSeconds(0.5f);
    ASSERT_TRUE(events.empty());
    Press();
    world.StepSeconds(0.3f);
    EXPECT_TRUE(events.empty());
    world.StepSeconds(0.3f);
    EXPECT_EQ(Names(), List{"hold"});
    Release();
}

// The tap alone would give a click after the double-tap window; half a second is long enough to
// show that it was dropped.
TEST_F(OrvButtonTest, ClearStateAbandonsAWaitingClick) {
    Tap();
    button->ClearState();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(events.empty());
}

} // namespace

namespace {

class ButtonColors : public UiFixture {};

TEST_F(ButtonColors, TintsTowardTheLatestStateOverTheTintTime) {
    GameObject* go = MakeBox("Buy", root(), {0, 0}, {300, 100});
    Image* image = AddImage(go);
    auto* button = go->AddComponent<Button>();
    auto* tint = go->AddComponent<ButtonColorController>();
    tint->mButton.Reset(button);
    // The second entry is an empty reference, so tinting has to work with a list that has a gap.
    tint->mImages = {Ref<Image>(image), Ref<Image>()};
    tint->NormalColor = Color(1, 1, 1, 1);
    tint->DisabledColor = Color(0.2f, 0.2f, 0.2f, 1);
    Frame();
    EXPECT_EQ(image->color(), tint->NormalColor);

    button->SetInteractable(false);
    // Three frames land inside the transition: red has left 1.0 but has not yet reached the
    // disabled 0.2.
    Frame(3);
    const Color midway = image->color();
    EXPECT_LT(midway.r, 1.0f);
    EXPECT_GT(midway.r, 0.2f);
    // Back on before the first transition ends: the newer colours win.
    button->SetInteractable(true);
    world.StepSeconds(0.5f);
    EXPECT_EQ(image->color(), tint->NormalColor);

    // Disabled by an enclosing group, not by the button itself.
    go->AddComponent<CanvasGroup>()->SetInteractable(false);
    world.StepSeconds(0.5f);
    EXPECT_EQ(image->color(), tint->DisabledColor);
}

} // namespace
