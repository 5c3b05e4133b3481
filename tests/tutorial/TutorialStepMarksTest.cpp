// A finger step's targets as the step shows: the marks a step run before left behind, and the hand
// chosen by the target's height, through the city's cameras for a city step.
#include <algorithm>
#include <string>

#include "city/views/CityCamController.h"
#include "engine/components/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/screens/TutorialScreenFixture.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using namespace ScreensTest;

constexpr const char* kSteps = R"json([
  {"State": "M1", "Block": "M", "PopupType": "Finger", "TargetObjectName": "Tile", "EndState": true},
  {"State": "C1", "Block": "C", "PopupType": "Finger", "TargetObjectName": "Target", "TargetCam": "City",
   "EndState": true},
  {"State": "N1", "Block": "N", "PopupType": "Finger", "TargetObjectName": "Target", "EndState": true}
])json";

class TutorialStepMarksTest : public TutorialScreenFixture {
protected:
    TutorialStepMarksTest() : TutorialScreenFixture(kSteps) {}
    void SetUp() override {
        TutorialScreenFixture::SetUp();
        GameReady();
    }
    static bool Allowed(const Engine::GameObject* object) {
        const auto& list = TutorialController::ColliderRestrictionList;
        return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == object; });
    }
    static bool Listed(const TutorialState& state, const Engine::GameObject* object) {
        return std::any_of(state.ObjectList.begin(), state.ObjectList.end(),
                           [&](const auto& mark) { return mark && mark->gameObject() == object; });
    }
};

// A rebuilt list: the step's first run marked a tile that the second run no longer targets.
TEST_F(TutorialStepMarksTest, AStepRunAgainTakesNoTapOnWhatItsEarlierRunMarked) {
    Engine::Image* oldTile = ScreenLayout::ArtImage("Tile", root->transform(), {0, -500}, {200, 200});
    ASSERT_TRUE(TutorialController::StartTutorialBlock("M", true));
    Frames(2);
    TutorialState* step = TutorialController::GetActiveState();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(TutorialController::IsStateActive("M1"));
    EXPECT_TRUE(Listed(*step, oldTile->gameObject()));
    TutorialController::StopTutorial();
    Frames(1);

    oldTile->gameObject()->name = "OldTile";
    Engine::Image* newTile = ScreenLayout::ArtImage("Tile", root->transform(), {0, 300}, {200, 200});
    ASSERT_TRUE(TutorialController::StartTutorialBlock("M", false));
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("M1"));
    EXPECT_FALSE(Listed(*step, oldTile->gameObject()));
    EXPECT_FALSE(Allowed(oldTile->gameObject()));
    EXPECT_TRUE(Allowed(newTile->gameObject()));

    Engine::PointerEventData tap(Engine::EventSystem::current());
    Engine::ExecuteEvents::Execute(oldTile->gameObject(), tap, &Engine::IPointerClickHandler::OnPointerClick);
    Frames(1);
    EXPECT_TRUE(TutorialController::IsStateActive("M1")) << "the tile of the earlier run passes nothing";
    Engine::ExecuteEvents::Execute(newTile->gameObject(), tap, &Engine::IPointerClickHandler::OnPointerClick);
    Frames(1);
    EXPECT_TRUE(TutorialController::IsBlockComplete("M"));
}

// A step run again on the same target keeps listing its mark, and its tap still passes the step.
TEST_F(TutorialStepMarksTest, AStepRunAgainOnTheSameTargetListsItsMarkAgain) {
    Engine::Image* tile = ScreenLayout::ArtImage("Tile", root->transform(), {0, -500}, {200, 200});
    ASSERT_TRUE(TutorialController::StartTutorialBlock("M", false));
    Frames(2);
    TutorialController::StopTutorial();
    Frames(1);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("M", false));
    Frames(2);
    TutorialState* step = TutorialController::GetActiveState();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(Listed(*step, tile->gameObject()));
    Engine::PointerEventData tap(Engine::EventSystem::current());
    Engine::ExecuteEvents::Execute(tile->gameObject(), tap, &Engine::IPointerClickHandler::OnPointerClick);
    Frames(1);
    EXPECT_TRUE(TutorialController::IsBlockComplete("M"));
}

// The hand comes from above for a target low on the screen. A city step's target is seen by the
// city's world camera and read back through the front end's UI camera; any other step reads the
// target's own height when no UI camera of the panel's is up.
TEST_F(TutorialStepMarksTest, AFingerHandFollowsTheTargetsHeightThroughTheCityCamerasForACityStep) {
    const Engine::Canvas* canvas = panel->TUTORIAL_CANVAS();
    ASSERT_NE(canvas, nullptr);
    const float h = canvas->pixelRect().height;
    ASSERT_GT(h, 0.0f);
    // The front end's UI camera sees the world one to one with the screen: world y = screen y.
    auto* frontEnd =
        Engine::GameObject::Create("FrontEndCam", root->transform())->AddComponent<Engine::Camera>();
    frontEnd->orthographic = true;
    frontEnd->orthographicSize = Engine::Screen::height() / 2.0f;
    frontEnd->transform()->SetPosition(
        {Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f, -10});
    frontEnd->gameObject()->AddComponent<FrontEndCameraController>()->FrontEndUICam.Reset(frontEnd);
    // The city's camera, 40 units tall, far above the UI.
    auto* city =
        Engine::GameObject::Create("CityCamWorld", root->transform())->AddComponent<Engine::Camera>();
    city->orthographic = true;
    city->orthographicSize = 20;
    city->transform()->SetPosition({0, 5000, -10});
    root->AddComponent<CityCamController>()->CityCamWorld.Reset(city);
    Engine::GameObject* target = Engine::GameObject::Create("Target", root->transform());
    Frames(1);

    using Hand = TutorialPanel::HandAnimationType;
    const struct {
        const char* block;
        float y;
        Hand hand;
        const char* why;
    } cases[] = {
        {"C", 4982, Hand::TapEnhancedTopToBottom, "5 % up the city camera's view"},
        {"C", 5010, Hand::TapEnhancedBottomToTop, "75 % up the city camera's view"},
        {"N", 4982, Hand::TapEnhancedBottomToTop, "its own height is far above the line"},
        {"N", 0.1f * h, Hand::TapEnhancedTopToBottom, "its own height is under the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        target->transform()->SetPosition({0, c.y, 0});
        panel->mHandAnimationType = Hand::Classic;
        ASSERT_TRUE(TutorialController::StartTutorialBlock(c.block, false));
        Frames(2);
        ASSERT_NE(TutorialController::GetActiveState(), nullptr);
        EXPECT_EQ(panel->mHandAnimationType, c.hand);
        TutorialController::StopTutorial();
        Frames(1);
    }
}

} // namespace
