#include <string>
#include <vector>

#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreensFixture.h"

namespace {

using namespace ScreensTest;

// Two modules of one screen whose conditions hold.
constexpr const char* kModules = R"json([
  {"State": "E1", "Block": "E", "PopupType": "Stay", "EndState": true,
   "Condition": "[IsFTUEComplete, true][Menu, shop]"},
  {"State": "L1", "Block": "L", "PopupType": "Stay", "EndState": true,
   "Condition": "[IsFTUEComplete, true][Menu, shop]"},
  {"State": "W1", "Block": "W", "PopupType": "Stay"}
])json";

class TutorialTriggerCheck : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kModules);
        TutorialController::sFTUEComplete = true;
        RegisterScreen<Probe<1>>("shop");
        RegisterScreen<Probe<2>>("bag");
        RegisterScreen<Probe<3>>("frontEnd_main_menu_root");
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TutorialController::sFTUEComplete.reset();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        ScreensFixture::TearDown();
    }
};

TEST_F(TutorialTriggerCheck, APushFiresTheEarlierMatchingModuleOnceTheScreenIsSettled) {
    manager->QueuePush("bag");
    Settle();
    Frames(3);
    EXPECT_TRUE(JourneyWith("trigger").empty()) << "no module sits at that screen";
    manager->QueuePush("shop");
    Settle();
    Frames(3);
    EXPECT_EQ(JourneyWith("trigger"), std::vector<std::string>{"trigger E"});
    EXPECT_TRUE(TutorialController::IsBlockActive("E"));
    // A pop back to the shop checks again once the step is over; the later module's turn.
    TutorialController::AdvanceTutorialState();
    manager->QueuePush("bag");
    Settle();
    manager->QueuePop();
    Settle();
    Frames(3);
    EXPECT_EQ(JourneyWith("trigger"), (std::vector<std::string>{"trigger E", "trigger L"}));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A step may hold a screen for as long as the player takes: the screen's check waits it out,
// and a later push takes its place rather than adding a second wait.
TEST_F(TutorialTriggerCheck, AScreenPushedDuringALongStepChecksItsModulesOnceTheStepEnds) {
    for (const bool pushedOver : {false, true}) {
        SCOPED_TRACE(pushedOver ? "another screen pushed over it" : "left on top");
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kModules);
        journey.clear();
        ASSERT_TRUE(TutorialController::StartTutorialBlock("W", false));
        manager->QueuePush("shop");
        Settle();
        if (pushedOver) {
            manager->QueuePush("bag");
            Settle();
        }
        Frames(1200);
        EXPECT_TRUE(JourneyWith("trigger").empty()) << "the step holds the check back";
        TutorialController::StopTutorial();
        Frames(5);
        EXPECT_EQ(JourneyWith("trigger"),
                  pushedOver ? std::vector<std::string>{} : std::vector<std::string>{"trigger E"});
        if (pushedOver) {
            manager->QueuePop();
            Settle();
            Frames(3);
            EXPECT_EQ(JourneyWith("trigger"), std::vector<std::string>{"trigger E"});
        }
        TutorialController::StopTutorial();
        manager->QueuePop();
        Settle();
        Frames(3);
    }
}

// First-run guidance goes by the screen on top when it looks, not by the place the check was
// asked for: the check may have waited on a notice while the player moved on.
TEST_F(TutorialTriggerCheck, FirstRunGuidanceLooksAtTheTopScreenNotTheLocationAskedFor) {
    TableRows::Reload(TutorialDataManager::Instance(),
                      R"json([{"State": "G1", "Block": "G1", "PopupType": "Stay"}])json");
    MiscParams::SetFtueBlocks({"G1"});
    TutorialController::sFTUEComplete = false;
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    manager->QueuePush("shop");
    Settle();
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_main_menu_root")) << "the shop is on top";
    EXPECT_FALSE(TutorialController::IsAnyTutorialActive());
    manager->QueuePush("frontEnd_main_menu_root");
    Settle();
    Frames(3);
    // The push's own check may already have started it.
    if (!TutorialController::IsAnyTutorialActive()) {
        EXPECT_TRUE(TutorialModuleController::CheckTrigger("shop"));
    }
    EXPECT_TRUE(TutorialController::IsBlockActive("G1"));
    TutorialController::StopTutorial();
    MiscParams::SetFtueBlocks({});
}

} // namespace
