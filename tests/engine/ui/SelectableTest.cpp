/*
 * Checks the toggle group, slider and scrollbar, and the copying of a dialog template, through
 * both direct setters and simulated taps and drags. UiToggles builds three grouped tabs and logs
 * their change events, while UiWidgets lets each test build its own controls. Expected values
 * follow from the 1000 x 2000 screen, whose centre (500, 1000) is the origin for boxes placed
 * under the root.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Three tabs in one group, with every change logged in order as the tab's index plus "+" for on or
// "-" for off. No frame is stepped in SetUp, so a test can still alter the group before its start
// runs.
class UiToggles : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* groupObject = MakeRect("tabs", root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        group = groupObject->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = MakeBox("tab" + std::to_string(i), groupObject->transform(),
                                     {-300.0f + 300.0f * float(i), 0}, {200, 100});
            AddImage(go);
            GameObject* check = MakeBox("check", go->transform(), {0, 0}, {50, 50});
            Image* mark = AddImage(check);
            // The mark covers the tab's centre, exactly where TapTab presses, so it must not catch
            // the tap meant for the tab's own image.
            mark->raycastTarget = false;
            auto* t = go->AddComponent<Toggle>();
            t->graphic.Reset(mark);
            t->SetGroup(group);
            t->onValueChanged.AddListener(
                [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    // Tab i is centred at -300 + 300 * i from the middle of the screen, which is 500 + that in
    // screen x: 200, 500 and 800.
    void TapTab(int i) { Testing::TapAt({200.0f + 300.0f * float(i), 1000}); }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) {
            out.push_back(t->isOn());
        }
        return out;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

class UiWidgets : public UiFixture {};

} // namespace

TEST_F(UiToggles, AGroupThatMayNotBeAllOffKeepsExactlyOneOn) {
    Frame(); // the group's start turns the first toggle on
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
    EXPECT_FLOAT_EQ(toggles[0]->graphic->tintColor().a, 1);
    EXPECT_FLOAT_EQ(toggles[1]->graphic->tintColor().a, 0);
    changes.clear();

    TapTab(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The order matters: the toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    changes.clear();

    // The last toggle on cannot be tapped off, and nothing is reported.
    TapTab(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
    // The refusal holds for code as well as for taps.
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn());

    // Turning one on from code turns the others off.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
}

TEST_F(UiToggles, SwitchingOffAllowedAndValidStateRepaired) {
    // Must be set before the first frame, or the group's start would turn the first toggle on.
    group->allowSwitchOff = true;
    Frame();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
    TapTab(2);
    TapTab(2);
    EXPECT_EQ(changes, (std::vector<std::string>{"2+", "2-"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    // Two on without the group's knowledge: repairing keeps the first.
    toggles[1]->SetGroup(nullptr);
    toggles[2]->SetGroup(nullptr);
    toggles[1]->SetIsOnWithoutNotify(true);
    toggles[2]->SetIsOnWithoutNotify(true);
    // Registered in reverse, so that the result shows registration order deciding and not the tab
    // index. Toggle 0 is still in the group but is off, so it does not count.
    group->RegisterToggle(toggles[2]);
    group->RegisterToggle(toggles[1]);
    group->allowSwitchOff = false;
    group->EnsureValidState();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true})); // the first registered that is on

    changes.clear();
    // The false argument suppresses the change events. The call clears the last toggle even though
    // switching off is not allowed, and leaves that setting as it was.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(group->allowSwitchOff);
}

TEST_F(UiToggles, AnInactiveToggleLeavesItsGroup) {
    Frame();
    toggles[0]->gameObject()->SetActive(false);
    EXPECT_EQ(group->toggles().size(), 2u);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn()); // not in the group while inactive
    // Toggle 0 kept its on state while away, so two toggles are on when it rejoins, and the
    // returning one wins over toggle 1.
    toggles[0]->gameObject()->SetActive(true);
    // Coming back on, it claims the group.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(UiWidgets, SlidersClampRoundAndFollowTheFinger) {
    GameObject* go = MakeBox("slider", root(), {0, 0}, {400, 40});
    AddImage(go);
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = MakeRect("fill area", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fill = MakeRect("fill", area->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    slider->fillRect.Reset(RT(fill));
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_EQ(RT(fill)->anchorMax(), Vector2(1, 1));
    slider->SetValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the 400 wide track makes the fill 100 wide.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(RT(fill)->rect().width, 100);
    slider->SetWholeNumbers(true);
    // Switching to whole numbers rounds the current value at once; the tie at 12.5 goes to the
    // even 12.
    EXPECT_FLOAT_EQ(slider->value(), 12);
    values.clear();

    // A press at three quarters of the track, then a drag to the left end.
    Testing::Drag({300 + 300, 1000}, {300 - 50, 1000}, 2);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.front(), 18); // 17.5 rounded to even
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(UiWidgets, ScrollbarHandleShowsValueAndSize) {
    GameObject* track = MakeBox("track", root(), {0, 0}, {20, 400});
    auto* bar = track->AddComponent<Scrollbar>();
    GameObject* area = MakeRect("sliding area", track->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* handle = MakeRect("handle", area->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(handle);
    bar->handleRect.Reset(RT(handle));
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    bar->SetSize(0.25f);
    bar->SetValue(1);
    // The handle's lower anchor is value * (1 - size), here 1 * 0.75, and the upper one lies size
    // above it.
    EXPECT_FLOAT_EQ(RT(handle)->anchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMax().y, 1.0f);
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.4f);
    // Three steps allow 0, 0.5 and 1, so 0.4 snaps to 0.5 and the lower anchor becomes 0.5 * 0.75
    // = 0.375.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMin().y, 0.375f);

    // Dragging the handle down by a quarter of the free track lowers the value by a third (steps).
    float values = 0;
    bar->onValueChanged.AddListener([&](float v) { values = v; });
    bar->SetNumberOfSteps(0);
    bar->SetValue(1);
    // With steps off the value is continuous. The handle is 100 of the 400 high track, centred at
    // y 1150 when the value is 1, and has 300 of free travel, so moving 75 down takes off 75 / 300
    // = 0.25.
    Testing::Drag({500, 1000 + 150}, {500, 1000 + 150 - 75}, 3);
    EXPECT_NEAR(bar->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(values, 0.75f, 1e-4f);
}

namespace {
// Target for the button's persistent listener, which reaches Close through its registered name;
// the counter shows which instance was called.
struct Dialog : Behaviour {
    int closes = 0;
    void Close() { ++closes; }
};
} // namespace

TEST_F(UiWidgets, CopiesOfATemplateKeepTheirLayoutAndPointIntoThemselves) {
    Methods::Register("Close", &Dialog::Close);
    Resources::RegisterTemplate("UI/Dialog", [] {
        GameObject* root = GameObject::Create("Dialog");
        auto* rt = root->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({-100, -200});
        auto* dialog = root->AddComponent<Dialog>();
        GameObject* close =
            MakeRect("Close", root->transform(), {1, 1}, {1, 1}, {-10, -10}, {80, 80}, {1, 1});
        close->AddComponent<Image>();
        auto* button = close->AddComponent<Button>();
        button->onClick.AddPersistentListener(dialog, "Close");
        // Fails the test if a copy's button ever runs it, so the tap below also proves that this
        // listener stayed behind.
        button->onClick.AddListener([] { ADD_FAILURE() << "run-time listeners are not copied"; });
        GameObject* view = MakeBox("View", root->transform(), {0, 0}, {300, 300});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(
            RT(MakeRect("Content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1})));
        return root;
    });
    GameObject* copy = Instantiate(Resources::Load("UI/Dialog"), root());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Dialog(Clone)");
    // Anchors stretched over the 1000 x 2000 canvas with size delta (-100, -200) leave 900 x 1800.
    EXPECT_EQ(RT(copy)->rect().size(), Vector2(900, 1800));
    auto* button = copy->transform()->Find("Close")->gameObject()->GetComponent<Button>();
    // References inside the template must be redirected to the copy's own objects; otherwise the
    // tap would close the template's dialog.
    EXPECT_EQ(button->onClick.GetPersistentTarget(0), copy->GetComponent<Dialog>());
    EXPECT_EQ(button->targetGraphic(), button->GetComponent<Image>());
    auto* scroll = copy->transform()->Find("View")->gameObject()->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content(), copy->transform()->Find("View/Content"));
    // The dialog's top right corner is at (950, 1900). The button's corner lies 10 inside it, and
    // half of its 80 size leads to its centre at (900, 1850).
    Testing::TapAt({1000 - 50 - 10 - 40, 2000 - 100 - 10 - 40});
    EXPECT_EQ(copy->GetComponent<Dialog>()->closes, 1);
    Resources::UnregisterAll();
}
