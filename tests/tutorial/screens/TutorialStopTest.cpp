// A tutorial stopped mid-step leaves nothing of that step on screen.
#include <gtest/gtest.h>

#include "TutorialScreenFixture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"

namespace {

using namespace ScreensTest;

// A dialog step pointing an arrow at the screen's button.
constexpr const char* kSteps = R"json([
  {"State": "D1", "Block": "D", "PopupType": "Dialog", "Text": "Look", "TargetObjectName": "Button",
   "EndState": true}
])json";

class TutorialStopTest : public TutorialScreenFixture {
protected:
    TutorialStopTest() : TutorialScreenFixture(kSteps) {}
};

TEST_F(TutorialStopTest, AStoppedDialogStepTakesItsArrowsAway) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("D", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    ASSERT_EQ(panel->arrows.size(), 1u);
    const Engine::Ref<Engine::GameObject> arrow = panel->arrows[0];
    ASSERT_TRUE(arrow);
    TutorialController::StopTutorial();
    Frames(1);
    EXPECT_TRUE(panel->arrows.empty());
    EXPECT_FALSE(arrow) << "the arrow is destroyed, not only forgotten";
}

} // namespace
