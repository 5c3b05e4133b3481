// The controller with the game's screens about it: a step waits for the loader's panel before it
// wakes, and a message routine lasts until the player has pressed the popup's button.
#include <string>

#include "TutorialScreenFixture.h"
#include "engine/objects/Routine.h"
#include "engine/testing/UiTesting.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using namespace ScreensTest;

constexpr const char* kSteps = R"json([
  {"State": "S1", "Block": "T", "PopupType": "Stay"}
])json";

class TutorialControllerOnScreenTest : public TutorialScreenFixture {
protected:
    TutorialControllerOnScreenTest() : TutorialScreenFixture(kSteps, true) {}
    static TutorialPhase Phase() {
        const TutorialState* s = TutorialController::GetActiveState();
        return s ? s->State : TutorialPhase::None;
    }
};

TEST_F(TutorialControllerOnScreenTest, AStepWakesOnlyOnceTheLoadersPanelHasHadItsFirstFrame) {
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsReady) << "the set-up ran frames";
    // The panel goes; the step's start makes a new one, which has not had a frame yet.
    loader->DestroyController();
    Frames();
    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    TutorialPanel* fresh = loader->theController.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsReady);
    EXPECT_EQ(Phase(), TutorialPhase::Awake) << "held while the panel is not ready";
    TutorialController::Tick(0.1f);
    EXPECT_EQ(Phase(), TutorialPhase::Awake) << "asked again each frame";
    Frames(2);
    EXPECT_TRUE(fresh->IsReady);
    EXPECT_EQ(Phase(), TutorialPhase::Active) << "woke and went on once it was";
    TutorialController::StopTutorial();
}

TEST_F(TutorialControllerOnScreenTest, TheMessageRoutineEndsWhenThePopupsButtonIsPressed) {
    TutorialController* controller = TutorialController::Instance();
    ASSERT_NE(controller, nullptr);
    Engine::RoutineHandle routine =
        controller->StartRoutine(TutorialController::ShowMessageCoroutine("!!NOTICE_TITLE", "!!NOTICE_BODY"));
    Frames();
    ASSERT_NE(popups->currentPopupData(), nullptr);
    EXPECT_EQ(popups->currentPopupData()->Title, "!!NOTICE_TITLE");
    EXPECT_EQ(popups->currentPopupData()->Body, "!!NOTICE_BODY");
    EXPECT_EQ(popups->GetPopupPriority(), OrvCore::PopupPriority::Normal);
    Frames(5);
    EXPECT_TRUE(routine.IsRunning()) << "waits for the button";
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
    Frames(2);
    EXPECT_FALSE(routine.IsRunning());
}

} // namespace
