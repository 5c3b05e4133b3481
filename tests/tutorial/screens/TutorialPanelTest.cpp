#include "tutorial/presentation/TutorialPanel.h"
#include "TutorialScreenFixture.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/RectTransform.h"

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
    static int Clicks() {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return static_cast<int>(std::count(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kClickClip1));
    }
};

TEST_F(TutorialPanelTest, DialogAdvancesOnATapAnywhereAndFingerOnlyOnItsTarget) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    EXPECT_TRUE(panel->IsFullScreenColliderActive());
    EXPECT_TRUE(TutorialController::IsFullScreenColliderActive());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    ASSERT_NE(panel->popupText.Get(), nullptr);
    EXPECT_TRUE(panel->popupText->gameObject()->activeSelf());
    EXPECT_EQ(panel->popupText->text(), "Hello") << "the step's text shows over the catcher";
    Frames(static_cast<int>(5 / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->tapToContinueShown) << "not before ten seconds";
    Frames(static_cast<int>(6 / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->tapToContinueShown);
    auto* shop = manager->GetScreen<Probe<1>>();
    const int clicks = Clicks();
    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    EXPECT_EQ(Clicks(), clicks + 1) << "a tap on the catcher clicks";
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("F1"));
    EXPECT_EQ(shop->taps, 0) << "the catcher took the tap";
    EXPECT_TRUE(panel->popupText->gameObject()->activeInHierarchy()) << "the text fades out with its popup";
    EXPECT_EQ(panel->popupText->text(), "Hello");
    EXPECT_FALSE(panel->IsFullScreenColliderActive()) << "off from the frame after the dialog";
    EXPECT_FALSE(TutorialController::IsFullScreenColliderActive());
    EXPECT_FALSE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame)); // the finger step finds its target
    EXPECT_TRUE(TutorialController::IsStateActive("F1"));
    EXPECT_FALSE(panel->popupText->gameObject()->activeInHierarchy()) << "the text went with the faded popup";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    ASSERT_TRUE(Engine::Testing::TapButton("Buy"));
    Frames(2);
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_TRUE(TutorialController::IsBlockComplete("T"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A step of any kind but a dialog hands its targets to the player: a tap on one passes the step
// and reaches the target's button, which stays out of the step's button lock.
constexpr const char* kStaySteps = R"json([
  {"State": "S1", "Block": "S", "PopupType": "Stay", "TargetObjectName": "Button", "EndState": true}
])json";
constexpr const char* kPlayMoveSteps = R"json([
  {"State": "S1", "Block": "S", "PopupType": "PlayMove", "TargetObjectName": "Button", "EndState": true}
])json";

class TutorialTargetStep : public TutorialScreenFixture, public ::testing::WithParamInterface<const char*> {
protected:
    TutorialTargetStep() : TutorialScreenFixture(GetParam()) {}
};

TEST_P(TutorialTargetStep, ATapOnItsTargetPassesTheStep) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("S", false));
    Frames(2); // the step finds its target and is shown
    ASSERT_TRUE(TutorialController::IsStateActive("S1"));
    ASSERT_EQ(TutorialController::ColliderRestrictionList.size(), 1u);
    EXPECT_EQ(TutorialController::ColliderRestrictionList.front().Get(), Engine::GameObject::Find("Button"));
    EXPECT_FALSE(panel->PointerObject->gameObject()->activeSelf()) << "no hand outside a finger step";
    auto* shop = manager->GetScreen<Probe<1>>();
    ASSERT_TRUE(Engine::Testing::TapButton("Buy"));
    Frames(2);
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_TRUE(TutorialController::IsBlockComplete("S"));
    EXPECT_EQ(shop->taps, 1) << "the target's own click still runs";
}

INSTANTIATE_TEST_SUITE_P(StayAndPlayMove, TutorialTargetStep, ::testing::Values(kStaySteps, kPlayMoveSteps));

// The congratulation step of the first run shows the end-of-tutorial block; the next step hides it.
constexpr const char* kEndSteps = R"json([
  {"State": "PostMission_Congrats", "Block": "E", "PopupType": "Dialog", "Text": "Well done"},
  {"State": "E2", "PopupType": "Dialog", "Text": "Next", "EndState": true}
])json";

class TutorialEndBlock : public TutorialScreenFixture {
protected:
    TutorialEndBlock() : TutorialScreenFixture(kEndSteps) {}
};

TEST_F(TutorialEndBlock, TheCongratulationStepShowsTheEndOfTutorialBlock) {
    ASSERT_TRUE(panel->EndOfFTUEBlock);
    EXPECT_FALSE(panel->EndOfFTUEBlock->activeSelf());
    ASSERT_TRUE(TutorialController::StartTutorialBlock("E", false));
    ASSERT_TRUE(TutorialController::IsStateActive("PostMission_Congrats"));
    EXPECT_TRUE(panel->EndOfFTUEBlock->activeInHierarchy());
    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("E2"));
    EXPECT_FALSE(panel->EndOfFTUEBlock->activeSelf());
}

// The next step shows its text on the same layout while the passed step's popup is fading out:
// that fade ends as the new popup shows, so the new step's text stays up after it.
TEST_F(TutorialEndBlock, AStepOnTheSameLayoutKeepsItsPopupOnceThePassedStepsFadeIsOver) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("E", false));
    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    ASSERT_TRUE(TutorialController::IsStateActive("E2"));
    EXPECT_EQ(panel->mPopupType, TutorialPanel::PopupType::Reguler_Left);
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->PopupObjects[0]->gameObject()->activeSelf());
    EXPECT_TRUE(panel->popupText->gameObject()->activeInHierarchy());
    const std::vector<std::string> seen = Engine::Testing::VisibleTexts();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Next"), seen.end())
        << "faded in again, not left at nothing";
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "Well done"), seen.end());
}

// A big dialog with its speaker on the right, high on the screen, then a finger step with text in
// the regular layout.
constexpr const char* kLayoutSteps = R"json([
  {"State": "D1", "Block": "L", "PopupType": "Dialog", "Text": "Hello", "TextHeader": "Guide",
   "BigPanel": true, "PanelReverse": true, "PopupLocation": "High"},
  {"State": "F1", "PopupType": "Finger", "Text": "Press it", "TargetObjectName": "Button", "EndState": true}
])json";

class TutorialPopupLayouts : public TutorialScreenFixture {
protected:
    TutorialPopupLayouts() : TutorialScreenFixture(kLayoutSteps) {}
    // The layouts whose popup is up, by index.
    std::vector<int> Up() const {
        std::vector<int> up;
        for (int i = 0; i < 4; ++i) {
            if (panel->PopupObjects[i] && panel->PopupObjects[i]->gameObject()->activeSelf()) {
                up.push_back(i);
            }
        }
        return up;
    }
};

// The step's text stands on its layout's panel, with its header, where the step puts it; a dialog
// darkens what is under it and shows the continue area below the panel; a passed step's panel
// fades out.
TEST_F(TutorialPopupLayouts, EachStepShowsItsTextOnItsLayoutsPanelAndThePanelFadesOutWithIt) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("L", false));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    EXPECT_EQ(panel->mPopupType, TutorialPanel::PopupType::Big_Right);
    EXPECT_EQ(Up(), std::vector<int>{3});
    EXPECT_EQ(panel->PopupTexts[3]->text(), "Hello");
    EXPECT_EQ(panel->PopupTextHeaders[3]->text(), OrvCore::OrvLocalization::Get("Guide"));
    auto* popup = dynamic_cast<Engine::RectTransform*>(panel->PopupObjects[3].Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->anchoredPosition().y, TutorialState::PopupLocationHighOffsetFromCenter);
    ASSERT_TRUE(panel->DialogContinueButtonRoot && panel->fullScreenFader);
    EXPECT_TRUE(panel->DialogContinueButtonRoot->activeInHierarchy());
    EXPECT_TRUE(panel->fullScreenFader->activeInHierarchy());
    auto* area = dynamic_cast<Engine::RectTransform*>(panel->DialogContinueButtonRoot->transform());
    EXPECT_LT(area->anchoredPosition().y, popup->anchoredPosition().y - popup->sizeDelta().y / 2)
        << "the continue area lies under the panel";

    ASSERT_TRUE(Engine::Testing::TapButton(TutorialPanel::kTapCatcherLabel));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("F1"));
    EXPECT_EQ(panel->mPopupType, TutorialPanel::PopupType::Reguler_Left);
    EXPECT_EQ(panel->PopupTexts[0]->text(), "Press it");
    EXPECT_FALSE(panel->DialogContinueButtonRoot->activeInHierarchy()) << "no dialog, no continue area";
    EXPECT_FALSE(panel->fullScreenFader->activeInHierarchy());
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
    EXPECT_EQ(Up(), std::vector<int>{0}) << "the dialog's panel has faded out";
}

} // namespace

namespace {

// The panel's first frame readies it: taps on allowed objects go through the delegate it sets, the
// chevron is hidden and the first layout is current. Until then it is not ready.
TEST_F(TutorialPanelTest, ThePanelIsReadyFromItsFirstFrameAndTapsGoThroughItsDelegate) {
    EXPECT_TRUE(panel->IsReady);
    ASSERT_TRUE(TutorialPanel::restrictedColliderClickDelegate);
    EXPECT_EQ(panel->mPopupType, TutorialPanel::PopupType::Reguler_Left);
    EXPECT_EQ(panel->mCurrentPopupObject.Get(), panel->PopupObjects[0].Get());
    EXPECT_FALSE(panel->IsChevronVisible());
    EXPECT_EQ(panel->TUTORIAL_CANVAS(), panel->GetComponent<Engine::Canvas>());

    TutorialPanel* fresh = TutorialPanel::Build(root->transform());
    EXPECT_FALSE(fresh->IsReady) << "not before its first frame";
    fresh->mPopupType = TutorialPanel::PopupType::Big_Right;
    Frames(1);
    EXPECT_TRUE(fresh->IsReady);
    EXPECT_EQ(fresh->mPopupType, TutorialPanel::PopupType::Reguler_Left);
    EXPECT_EQ(fresh->mCurrentPopupObject.Get(), fresh->PopupObjects[0].Get());
    Engine::Object::DestroyImmediate(fresh->gameObject());

    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    ASSERT_TRUE(TutorialController::IsStateActive("D1"));
    int heard = 0;
    TutorialPanel::restrictedColliderClickDelegate = [&heard] { ++heard; };
    panel->OnEventEntered(Engine::GameObject::Find("Button"));
    EXPECT_EQ(heard, 0) << "an object the step does not allow";
    panel->OnEventEntered(panel->FullScreenCollider.Get());
    EXPECT_EQ(heard, 1);
    TutorialPanel::restrictedColliderClickDelegate = nullptr;
    panel->OnEventEntered(panel->FullScreenCollider.Get());
    EXPECT_TRUE(TutorialController::IsStateActive("D1")) << "no delegate, no advance";
    TutorialPanel::restrictedColliderClickDelegate = &TutorialPanel::OnClickAllowedButton;
    panel->OnEventEntered(panel->FullScreenCollider.Get());
    Frames(2);
    EXPECT_TRUE(TutorialController::IsStateActive("F1"));
}

} // namespace
