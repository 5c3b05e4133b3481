// The game's tutorial panel: the loader's copy of the panel's template, with its popup sound and
// its tap-to-continue hint.
#include <string>
#include <vector>

#include "TutorialScreenFixture.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/Render.h"
#include "engine/ui/Canvas.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"

namespace {

using namespace ScreensTest;

// Two dialogs with text, a step without text, then a last dialog.
constexpr const char* kSteps = R"json([
  {"State": "D1", "Block": "T", "PopupType": "Dialog", "Text": "Hello"},
  {"State": "D2", "PopupType": "Dialog", "Text": "Again"},
  {"State": "S1", "PopupType": "Stay"},
  {"State": "D3", "PopupType": "Dialog", "Text": "Last", "EndState": true}
])json";

// Here the panel comes from the loader, so the tests can look at the template's copy, its place
// under the loader and its binding to the camera.
class TutorialPopupLoaderTest : public TutorialScreenFixture {
protected:
    TutorialPopupLoaderTest() : TutorialScreenFixture(kSteps, true) {}
    // Counts how often the popup clip stands in the player's shared record. The record outlives a
    // single step, so it has to be reset before counting.
    int PopUps() const {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return int(std::count(heard.begin(), heard.end(), std::string(TutorialPanel::kPopUpSound)));
    }
};

TEST_F(TutorialPopupLoaderTest, ThePanelIsTheLoadersCopyDrawnByTheScenesCamera) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), loader->transform()) << "made under the loader";
    EXPECT_EQ(loader->theController.Get(), panel);
    EXPECT_EQ(TutorialPanel::Current(), panel);
    EXPECT_EQ(loader->GetController(), panel) << "later calls give the same panel";
    auto* canvas = panel->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->worldCamera(), popupCamera);
    EXPECT_EQ(Engine::SortingLayer::IDToName(canvas->sortingLayerID), "UI Menus");

    // The loader's reference must read null afterwards, so that the next request builds a new
    // panel instead of handing out the old one. From here on the fixture's own panel pointer is
    // out of date, hence the separate variable.
    loader->DestroyController();
    Frames(1);
    EXPECT_EQ(loader->theController.Get(), nullptr);
    TutorialPanel* again = TutorialPanel::Current();
    ASSERT_NE(again, nullptr) << "the next call makes a new one";
    EXPECT_EQ(loader->theController.Get(), again);
    // The camera has to be set on each copy, not just on the first.
    EXPECT_EQ(again->GetComponent<Engine::Canvas>()->worldCamera(), popupCamera);
}

TEST_F(TutorialPopupLoaderTest, StepsWithTextSoundTheirPopupAndDialogsHintAfterTenSeconds) {
    // Drops whatever sounded during set-up, so the first popup counts as 1.
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    EXPECT_EQ(PopUps(), 1);
    ASSERT_TRUE(panel->ShowTapToContinueTween);
    // Seconds are turned into whole frames; at 0.02 seconds a frame this is about 475. The two
    // waits end at about 9.5 and 10.5 seconds, half a second to either side of the limit.
    Frames(static_cast<int>(9.5f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->tapToContinueShown) << "not before ten seconds";
    EXPECT_FALSE(panel->ShowTapToContinueTween->AnyTweenPlaying());
    Frames(static_cast<int>(1.0f / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->tapToContinueShown);

    // The copy's catcher is bound to the copy: a tap passes the step, and the next popup sounds
    // while the first may still be sounding.
    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("D2"));
    EXPECT_EQ(PopUps(), 2);
    EXPECT_FALSE(panel->tapToContinueShown) << "the hint waits again for the new dialog";
    // More than fifteen seconds have passed since the first dialog but just five since this one,
    // so a timer that was not restarted would already show the hint.
    Frames(static_cast<int>(5.0f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->tapToContinueShown);

    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("S1"));
    EXPECT_EQ(PopUps(), 2) << "a step without text is silent";
    // This step is moved on by a direct call instead of a tap on the catcher.
    TutorialController::AdvanceTutorialState();
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("D3"));
    EXPECT_EQ(PopUps(), 3);
    // The controller's state is static, so the last dialog is stopped here rather than left
    // running after the test.
    TutorialController::StopTutorial();
}

} // namespace
