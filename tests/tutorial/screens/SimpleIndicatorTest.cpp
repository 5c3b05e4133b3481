/*
 * Hangs an arrow on a screen's button through the tutorial table and follows it until the button
 * is tapped. The step is flagged "SI" and tied to the shop menu, so opening the shop attaches a
 * TutorialSimpleIndicatorObject to the target without making a popup step active. A tap completes
 * the step's block and removes the indicator together with its arrow. Tests that call Attach
 * themselves take the module from the indicator already hung, so they first open the shop and let
 * some frames pass.
 */
#include "ui/screens/ScreensFixture.h"
#include "engine/objects/Find.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/presentation/TutorialObjectFollower.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialSimpleIndicatorObject.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using namespace ScreensTest;

// A simple indicator on the shop's button, offered once.
constexpr const char* kIndicator = R"json([
  {"State": "S1", "Block": "S", "SI": true, "TargetObjectName": "Button", "Condition": "[Menu, shop]"}
])json";

class SimpleIndicatorTest : public ScreensFixture {
protected:
    // The panel is created along with the controller because an indicator's arrow is a copy of the
    // panel's; without it nothing can be hung.
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        TutorialController::sFTUEComplete = true;
        TableRows::Reload(TutorialDataManager::Instance(), kIndicator);
        RegisterScreen<Probe<1>>("shop", "Buy");
        TutorialPanel::GetController(root->transform());
        Engine::GameObject::Create("TutorialController", root->transform())
            ->AddComponent<TutorialController>();
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        // The flag holds an optional value, so reset() takes the override away, where assigning
        // false would leave a value in place for the next test.
        TutorialController::sFTUEComplete.reset();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        ScreensFixture::TearDown();
    }
    Engine::GameObject* Button() { return Engine::GameObject::Find("Button"); }
};

TEST_F(SimpleIndicatorTest, AnIndicatorHangsOnItsTargetUntilTheTargetIsTapped) {
    manager->QueuePush("shop");
    Settle();
    Frames(5);
    ASSERT_NE(Button(), nullptr);
    auto* indicator = Button()->GetComponent<TutorialSimpleIndicatorObject>();
    ASSERT_NE(indicator, nullptr) << "pass C hung the indicator";
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr) << "no popup step runs";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(TutorialSimpleIndicatorObject::Attach(Button(), indicator->Module), nullptr)
        << "one indicator per step and target";
    // Held as a Ref and not as a raw pointer, because the check after the tap asks whether the
    // arrow still exists, and the Ref turns false once its object is destroyed.
    Engine::Ref<Engine::GameObject> arrow = indicator->arrow;
    ASSERT_TRUE(arrow);
    auto* follower = arrow->GetComponent<TutorialObjectFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->TargetObj.Get(), Button()) << "the arrow follows its target";
    ASSERT_TRUE(Engine::Testing::TapButton("Buy"));
    Frames(2);
    EXPECT_EQ(Button()->GetComponent<TutorialSimpleIndicatorObject>(), nullptr);
    EXPECT_FALSE(arrow) << "the arrow goes with it";
    EXPECT_TRUE(TutorialController::IsBlockComplete("S"));
    EXPECT_EQ(TutorialModuleController::ModulesAt("shop"), nullptr);
    EXPECT_EQ(manager->GetScreen<Probe<1>>()->taps, 1) << "the tap still reaches the button";
}

// A check that finds an indicator still waiting for its target starts it afresh: one routine
// waits, however many checks ran, and it hangs one indicator once the target shows up.
TEST_F(SimpleIndicatorTest, ANewCheckRestartsAnIndicatorStillWaitingForItsTarget) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "L1", "Block": "L", "SI": true, "TargetObjectName": "Late", "Condition": "[Menu, shop]"}])json");
    auto* host = TutorialController::Instance();
    manager->QueuePush("shop");
    Settle();
    Frames(3);
    // The count found here is the baseline, since the host may run other routines too. A check
    // that left the old wait running would add one, so three checks would end at waiting + 3.
    const int waiting = host->RunningRoutineCount();
    ASSERT_GE(waiting, 1) << "the indicator waits for its target";
    for (int check = 0; check < 3; ++check) {
        TutorialModuleController::CheckTrigger("shop");
        Frames(2);
        EXPECT_EQ(host->RunningRoutineCount(), waiting) << "the earlier wait was stopped";
    }
    Engine::GameObject* late = ScreenLayout::Box("Late", root->transform(), {0, 0}, {100, 100});
    Frames(2);
    EXPECT_EQ(late->GetComponents<TutorialSimpleIndicatorObject>().size(), 1u);
    // One fewer than the baseline: the wait ends once it has hung its indicator.
    EXPECT_EQ(host->RunningRoutineCount(), waiting - 1);
}

// An indicator hung again and again on the same button (a repeating module) leaves no listener
// behind on the button when it goes.
TEST_F(SimpleIndicatorTest, AnIndicatorTakesItsClickListenerWithItWhenItGoes) {
    manager->QueuePush("shop");
    Settle();
    Frames(5);
    ASSERT_NE(Button(), nullptr);
    auto* indicator = Button()->GetComponent<TutorialSimpleIndicatorObject>();
    ASSERT_NE(indicator, nullptr);
    // Kept apart because the loop destroys the indicator it is read from, and Attach needs it on
    // each pass.
    TutorialModuleData* module = indicator->Module;
    auto* button = Button()->GetComponent<Engine::Button>();
    // This count includes the indicator's own listener, so it must drop by one when the indicator
    // is destroyed and return to the same number when a new one is attached. A listener left
    // behind would keep it at hung on the first pass.
    const std::size_t hung = button->onClick.RuntimeListenerCount();
    for (int i = 0; i < 3; ++i) {
        Engine::Object::DestroyImmediate(Button()->GetComponent<TutorialSimpleIndicatorObject>());
        EXPECT_EQ(button->onClick.RuntimeListenerCount(), hung - 1);
        ASSERT_NE(TutorialSimpleIndicatorObject::Attach(Button(), module), nullptr);
        EXPECT_EQ(button->onClick.RuntimeListenerCount(), hung);
    }
}

// The two heights lie on either side of the limit: at y 1900 the rotation is 0 and the arrow
// points down, at y 1600 it is turned by 180 degrees.
TEST_F(SimpleIndicatorTest, TheArrowPointsDownOnlyFromTheTopEighthOfTheScreen) {
    EXPECT_EQ(TutorialSimpleIndicatorObject::GetArrowRotationZ(Engine::Vector3(0, 1900, 0)), 0.0f);
    EXPECT_EQ(TutorialSimpleIndicatorObject::GetArrowRotationZ(Engine::Vector3(0, 1600, 0)), 180.0f);
}

// A target that is no button: the indicator itself hears the tap.
TEST_F(SimpleIndicatorTest, ATapOnATargetWithoutAButtonReachesTheModule) {
    manager->QueuePush("shop");
    Settle();
    Frames(5);
    ASSERT_NE(Button(), nullptr);
    auto* indicator = Button()->GetComponent<TutorialSimpleIndicatorObject>();
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->arrow->GetComponentInChildren<Engine::Image>(true), nullptr)
        << "a copy of the panel's arrow";
    TutorialModuleData* module = indicator->Module;
    // The shop button's indicator goes first, so the module has a single indicator, the one on the
    // tile, when the tap comes.
    Engine::Object::DestroyImmediate(indicator);

    using namespace ScreenLayout;
    Engine::GameObject* tile =
        Box("Tile", manager->GetScreen<Probe<1>>()->transform(), {0, -400}, {300, 300});
    Paint(tile, Engine::Color(1, 1, 1));
    ASSERT_NE(TutorialSimpleIndicatorObject::Attach(tile, module), nullptr);
    Frames(1);
    ASSERT_TRUE(Engine::Testing::Tap(tile));
    Frames(2);
    EXPECT_TRUE(TutorialController::IsBlockComplete("S")) << "the tap reached the module";
}

TEST_F(SimpleIndicatorTest, NoIndicatorWithoutThePanelsArrow) {
    manager->QueuePush("shop");
    Settle();
    Frames(5);
    auto* indicator = Button()->GetComponent<TutorialSimpleIndicatorObject>();
    ASSERT_NE(indicator, nullptr);
    TutorialModuleData* module = indicator->Module;
    // Destroyed before the last Attach: with the old indicator still on the button, the null
    // result could come from the rule of one indicator per step and target and would say nothing
    // about the missing arrow.
    Engine::Object::DestroyImmediate(indicator);
    TutorialPanel::Current()->arrowPrefab.Reset();
    EXPECT_EQ(TutorialSimpleIndicatorObject::Attach(Button(), module), nullptr);
}

} // namespace
