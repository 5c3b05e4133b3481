/*
 * Checks the panel's highlight: a copy of the target, with a lit background, shown above a
 * darkened screen. Starting block H highlights the shop's button within a few frames and darkens
 * the rest only after the step's delay. The panel keeps the copies and their lit backgrounds in
 * two lists with matching indices. The second test adds a target of its own by calling
 * ShowHighlight directly while the step is running, to check parent, layer and size.
 */
#include "TutorialScreenFixture.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using namespace ScreensTest;

// A finger step on the shop's button that highlights it and darkens the rest after a second.
constexpr const char* kStep = R"json([
  {"State": "H1", "Block": "H", "PopupType": "Finger", "TargetObjectName": "Button",
   "HighlightObjectName": "Button", "DarkenBackground": true, "HighlightDelay": 1.0, "EndState": true}
])json";

class TutorialHighlightTest : public TutorialScreenFixture {
protected:
    TutorialHighlightTest() : TutorialScreenFixture(kStep) {}
};

TEST_F(TutorialHighlightTest, TheHighlightIsAShownCopyAndTheDarkeningWaitsForRealTime) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("H", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("H1"));
    ASSERT_EQ(panel->highlights.size(), 1u);
    Engine::GameObject* copy = panel->highlights[0].Get();
    ASSERT_NE(copy, nullptr);
    for (auto* graphic : copy->GetComponentsInChildren<Engine::Graphic>(true)) {
        EXPECT_FALSE(graphic->raycastTarget) << "the copy takes no taps";
    }
    EXPECT_EQ(copy->GetComponentInChildren<TutorialObject>(true), nullptr);
    Engine::GameObject* button = Engine::GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(copy->transform()->position().x, button->transform()->position().x);
    EXPECT_EQ(copy->transform()->position().y, button->transform()->position().y);

    // Game time is stopped, so only real time can run down the delay of 1.0 second. The first
    // stretch adds about 0.5 s and the background is still light; the second brings the total to
    // about 1.1 s and it is dark.
    Engine::Time::SetTimeScale(0);
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->IsBackgroundDark());
    Frames(static_cast<int>(0.6f / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->IsBackgroundDark()) << "on real time, while game time stands";
    // The time scale is global, so it is put back before the test goes on.
    Engine::Time::SetTimeScale(1);

    TutorialController::RunActions({"HideArrows"});
    EXPECT_TRUE(panel->highlights.empty()) << "the step function takes the highlight down";
    EXPECT_FALSE(panel->IsBackgroundDark());
    // The highlight is already down but the step is still running, so it is this tap on the real
    // button that completes block H.
    ASSERT_TRUE(Engine::Testing::Tap(button));
    Frames(2);
    EXPECT_EQ(manager->GetScreen<Probe<1>>()->taps, 1) << "the tap reaches the button under the copy";
    EXPECT_TRUE(TutorialController::IsBlockComplete("H"));
    EXPECT_TRUE(panel->highlights.empty());
    EXPECT_FALSE(panel->IsBackgroundDark());
    EXPECT_EQ(Engine::GameObject::Find("HighlightBackground"), nullptr) << "the lit background goes too";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A target on another layer, stretched over a parent smaller than the screen: the copy and its lit
// background sit under the panel's highlight parent, drawn by the panel's camera, at the target's
// drawn size.
TEST_F(TutorialHighlightTest, TheCopyIsOnThePanelsLayerAtTheTargetsDrawnSize) {
    using namespace ScreenLayout;
    Engine::GameObject* frame = Box("Frame", root->transform(), {0, 0}, {400, 200});
    Engine::GameObject* stretched = Fill("Stretched", frame->transform());
    auto* rect = dynamic_cast<Engine::RectTransform*>(stretched->transform());
    ASSERT_NE(rect, nullptr);
    // A stretched rect is its parent's size plus the delta: 400 - 20 = 380 wide and 200 - 20 = 180
    // high. A copy that merely took over the delta would be sized by its new parent instead, which
    // the drawn sizes checked below rule out.
    rect->SetSizeDelta({-20, -20});
    Paint(stretched, Engine::Color(1, 1, 1));
    stretched->layer = 0;
    // Brings the layout up to date at once, because the size is read before a frame has passed.
    Engine::Canvas::ForceUpdateCanvases();
    ASSERT_NEAR(rect->rect().width, 380, 0.01f);

    ASSERT_TRUE(TutorialController::StartTutorialBlock("H", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("H1"));
    // The running step has put its own highlight at index 0, so the one added by hand is found at
    // index 1 in both lists.
    panel->ShowHighlight(stretched, TutorialController::GetActiveState());
    ASSERT_EQ(panel->highlights.size(), 2u);
    ASSERT_EQ(panel->highlightBackgrounds.size(), 2u);
    Engine::GameObject* copy = panel->highlights[1].Get();
    Engine::GameObject* lit = panel->highlightBackgrounds[1].Get();
    ASSERT_TRUE(panel->HighlightParent);
    EXPECT_EQ(copy->transform()->parent(), panel->HighlightParent.Get());
    EXPECT_EQ(lit->transform()->parent(), panel->HighlightParent.Get());
    EXPECT_GT(panel->HighlightParent->GetSiblingIndex(),
              panel->highlightFader->transform()->GetSiblingIndex())
        << "drawn above the darkening";
    EXPECT_TRUE(lit->activeSelf());
    ASSERT_NE(lit->GetComponent<Engine::Image>(), nullptr) << "the lit background is a picture";
    for (auto* t : copy->GetComponentsInChildren<Engine::Transform>(true)) {
        EXPECT_EQ(t->gameObject()->layer, panel->gameObject()->layer) << t->gameObject()->name;
    }
    EXPECT_EQ(lit->layer, panel->gameObject()->layer);
    for (Engine::GameObject* follower : {copy, lit}) {
        const Engine::Rect drawn = dynamic_cast<Engine::RectTransform*>(follower->transform())->rect();
        EXPECT_NEAR(drawn.width, 380, 0.01f) << follower->name;
        EXPECT_NEAR(drawn.height, 180, 0.01f) << follower->name;
    }
    // It keeps to the target's size as the target changes.
    rect->SetSizeDelta({-100, -20});
    // Only the width has changed, to 400 - 100 = 300, and one frame is enough for the copy to take
    // it over.
    Frames(1);
    EXPECT_NEAR(dynamic_cast<Engine::RectTransform*>(copy->transform())->rect().width, 300, 0.01f);
}

} // namespace
