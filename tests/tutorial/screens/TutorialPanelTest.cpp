#include "tutorial/presentation/TutorialPanel.h"
#include "TutorialScreenFixture.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using namespace ScreensTest;

// A dialog step, then a finger step on the shop's button.
constexpr const char* kSteps = R"json([
  {"State": "D1", "Block": "T", "PopupType": "Dialog", "Text": "Hello"},
  {"State": "F1", "PopupType": "Finger", "TargetObjectName": "Button", "EndState": true}
])json";

class TutorialPanelTest : public TutorialScreenFixture {
protected:
    TutorialPanelTest() : TutorialScreenFixture(kSteps) {}
};

TEST_F(TutorialPanelTest, DialogAdvancesOnATapAnywhereAndFingerOnlyOnItsTarget) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    EXPECT_TRUE(panel->IsFullScreenColliderActive());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    ASSERT_NE(panel->popupText.Get(), nullptr);
    EXPECT_TRUE(panel->popupText->gameObject()->activeSelf());
    EXPECT_EQ(panel->popupText->text(), "Hello") << "the step's text shows over the catcher";
    Frames(static_cast<int>(5 / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->tapToContinueShown) << "not before ten seconds";
    Frames(static_cast<int>(6 / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->tapToContinueShown);
    auto* shop = manager->GetScreen<Probe<1>>();
    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("F1"));
    EXPECT_EQ(shop->taps, 0) << "the catcher took the tap";
    EXPECT_FALSE(panel->popupText->gameObject()->activeSelf()) << "the text goes with its step";
    EXPECT_FALSE(panel->IsFullScreenColliderActive()) << "off from the frame after the dialog";
    EXPECT_FALSE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2); // the finger step finds its target
    EXPECT_TRUE(TutorialController::IsStateActive("F1"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    ASSERT_TRUE(Engine::Testing::TapButton("Buy"));
    Frames(2);
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_TRUE(TutorialController::IsBlockComplete("T"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

} // namespace
