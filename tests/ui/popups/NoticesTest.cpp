/*
 * Checks the notice bubble and the two context menus of the popups object. The bubble tests read
 * its position right after showing it and step the clock to see it hide. The menu tests open a
 * menu, step ten frames, then tap an entry, tap elsewhere or press back, and look at which
 * callbacks ran. The list menu also holds one back-key call while it is open, which has to be
 * released on each way of closing.
 */
#include "ui/screens/ScreensFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/SetCanvasBounds.h"

using namespace ScreensTest;
using OrvCore::ButtonColor;
using OrvCore::NewButtonContext;

namespace {

class Notices : public ScreensFixture {
protected:
    // The notice reference is the text label; the object that is moved and hidden is its parent.
    Engine::GameObject* Bubble() const { return popups->SimpleNotice->transform()->parent()->gameObject(); }
};

// Half the bubble is 200 x 60, so its centre may lie from 200 to 880 across and from 60 to 1860
// up. A touch at x 2000 is pulled to 880, and one at (0, 50) goes to (200, 60).
TEST_F(Notices, TheBubbleStaysOnScreenAndHidesAfterItsTime) {
    struct Case {
        const char* name;
        Engine::Vector3 at;
        Engine::Vector2 placed;
    };
    // The bubble is 400 x 120 on a 1080 x 1920 screen.
    const Case cases[] = {
        {"inside", {500, 900, 0}, {500, 900}},
        {"beyond the right edge", {2000, 900, 0}, {880, 900}},
        {"below the bottom left corner", {0, 50, 0}, {200, 60}},
    };
    for (const Case& c : cases) {
        popups->ShowNotice(c.at, c.name, 0.5f);
        const Engine::Vector3 p = Bubble()->transform()->position();
        EXPECT_NEAR(p.x, c.placed.x, 0.01f) << c.name;
        EXPECT_NEAR(p.y, c.placed.y, 0.01f) << c.name;
    }
    Frames();
    EXPECT_TRUE(Bubble()->activeSelf());
    // Of the first notice's 0.5 seconds, 0.3 pass before the second notice. After 0.5 more the
    // first would be over, yet the bubble is still up; after another 0.7, about 1.2 since the
    // second, it has gone.
    world.StepSeconds(0.3f);
    popups->ShowNotice("Again"); // no touch: at (0, 50) before it is kept on screen
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Bubble()->activeSelf()); // the second notice restarted the time
    EXPECT_EQ(popups->SimpleNotice->text(), "Again");
    world.StepSeconds(0.7f);
    EXPECT_FALSE(Bubble()->activeSelf());
}

TEST_F(Notices, TheBubbleStaysInsideTheSafeAreaOfAFittedCanvas) {
    // A safe area of 800 x 1500 inside the 1080 x 1920 screen.
    Engine::GameObject* area = Engine::GameObject::Create("SafeArea", popups->transform());
    auto* rect = area->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({800, 1500});
    // Switched off so that it cannot refit the area, which keeps the 800 x 1500 set above. With
    // half the bubble taken off, the limits are 800 - 200 = 600 and 1500 - 60 = 1440.
    area->AddComponent<SetCanvasBounds>()->SetEnabled(false);
    popups->ShowNotice(Engine::Vector3(2000, 1900, 0), "Edge", 0.5f);
    const Engine::Vector3 p = Bubble()->transform()->position();
    EXPECT_NEAR(p.x, 600, 0.01f);
    EXPECT_NEAR(p.y, 1440, 0.01f);
}

TEST_F(Notices, AListMenuRunsTheTappedEntryAfterItHides) {
    std::vector<std::string> ran;
    popups->ShowNewContext({540, 960, 0},
                           {NewButtonContext{"Profile", [&] { ran.push_back("Profile"); }, ButtonColor::Blue},
                            NewButtonContext{"Block", [&] { ran.push_back("Block"); }, ButtonColor::Red}});
    Frames(10);
    ASSERT_EQ(back->backCalls().size(), 1u);
    EXPECT_TRUE(Engine::Testing::TapButton("Block"));
    // The index counts from zero, so the second entry gives 1.
    EXPECT_EQ(popups->clickedContextIndex(), 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"Block"});
    EXPECT_TRUE(back->backCalls().empty());
    // Choosing an entry clears the buttons, unlike closing with the back key further down.
    EXPECT_EQ(popups->NewContext_Root->children().size(), 0u);
    // Closing by the back key runs nothing and keeps the buttons until the next menu.
    popups->ShowNewContext(
        {540, 960, 0}, {NewButtonContext{"Profile", [&] { ran.push_back("Profile"); }, ButtonColor::Blue}});
    Frames(10);
    PressBack();
    world.StepSeconds(0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"Block"});
    EXPECT_TRUE(back->backCalls().empty());
    EXPECT_EQ(popups->NewContext_Root->children().size(), 1u);
}

TEST_F(Notices, ATwoButtonMenuRunsEachCallbackOnceAndGreysDisabledButtons) {
    int first = 0, second = 0;
    // The last two arguments disable the buttons one by one: the first stays usable and the second
    // is greyed.
    popups->ShowContext(
        {540, 960, 0}, "Invite", "Kick", [&] { ++first; }, [&] { ++second; }, false, true);
    Frames(10);
    // Whether the tap reaches the greyed button is left open; what counts is that its callback
    // does not run.
    EXPECT_FALSE(Engine::Testing::TapButton("Kick") && second > 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Engine::Testing::TapButton("Invite"));
    popups->OnContextButton0(); // the callback was taken by the first press
    EXPECT_EQ(first, 1);
}

// A tap off either menu's buttons closes the menu and chooses nothing; the list menu also gives
// the back key back.
TEST_F(Notices, ATapOffAMenusButtonsClosesItWithoutChoosing) {
    std::vector<std::string> ran;
    popups->ShowNewContext(
        {540, 960, 0}, {NewButtonContext{"Profile", [&] { ran.push_back("Profile"); }, ButtonColor::Blue}});
    Frames(10);
    // Proves the menu was open, as otherwise finding it hidden after the tap would mean nothing.
    ASSERT_TRUE(popups->NewContextMenu->gameObject()->activeSelf());
    Engine::Testing::TapAt({60, 60});
    world.StepSeconds(0.2f);
    EXPECT_FALSE(popups->NewContextMenu->gameObject()->activeSelf());
    EXPECT_TRUE(back->backCalls().empty());
    EXPECT_EQ(popups->NewContext_Root->children().size(), 1u) << "the buttons stay until the next menu";

    popups->ShowContext(
        {540, 960, 0}, "Invite", "Kick", [&] { ran.push_back("Invite"); }, [&] { ran.push_back("Kick"); });
    Frames(10);
    ASSERT_TRUE(popups->ContextMenu->gameObject()->activeSelf());
    Engine::Testing::TapAt({60, 60});
    world.StepSeconds(0.2f);
    EXPECT_FALSE(popups->ContextMenu->gameObject()->activeSelf());
    // Both menus write to the same list, so this one check covers the two taps.
    EXPECT_TRUE(ran.empty());
}

} // namespace
