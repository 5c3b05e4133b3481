#include "TutorialScreenFixture.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"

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

    Engine::Time::SetTimeScale(0);
    Frames(static_cast<int>(0.5f / Engine::Testing::World::kFrame));
    EXPECT_FALSE(panel->IsBackgroundDark());
    Frames(static_cast<int>(0.6f / Engine::Testing::World::kFrame));
    EXPECT_TRUE(panel->IsBackgroundDark()) << "on real time, while game time stands";
    Engine::Time::SetTimeScale(1);

    TutorialController::RunActions({"HideArrows"});
    EXPECT_TRUE(panel->highlights.empty()) << "the step function takes the highlight down";
    EXPECT_FALSE(panel->IsBackgroundDark());
    ASSERT_TRUE(Engine::Testing::Tap(button));
    Frames(2);
    EXPECT_EQ(manager->GetScreen<Probe<1>>()->taps, 1) << "the tap reaches the button under the copy";
    EXPECT_TRUE(TutorialController::IsBlockComplete("H"));
    EXPECT_TRUE(panel->highlights.empty());
    EXPECT_FALSE(panel->IsBackgroundDark());
    EXPECT_EQ(Engine::GameObject::Find("HighlightBackground"), nullptr) << "the lit background goes too";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

} // namespace
