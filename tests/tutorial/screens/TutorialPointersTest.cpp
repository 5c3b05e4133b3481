// The tutorial panel's hands, arrows and forced taps on a screen's buttons, and the highlight copy
// taking the target's pictures as they arrive.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TutorialScreenFixture.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialObjectFollower.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPositionUpdater.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using namespace ScreensTest;

// Runs its call once, inside the next frame's updates.
class InFrame : public Engine::Behaviour {
public:
    // Empty means there is nothing to run. A test fills it from outside the frame, and the next
    // Update uses it up.
    std::function<void()> run;
    void Update() override {
        if (run) {
            // The call is moved out and the member cleared before it runs, so a call that sets run
            // again keeps its new value for the following frame. The explicit nullptr matters
            // because a moved-from std::function may still hold something.
            auto call = std::move(run);
            run = nullptr;
            call();
        }
    }
};

// A finger step on the shop's button, a dialog step pointing an arrow at it, a step that forces
// the tap onto a button that shows up late, a dialog step that highlights the button, and a finger
// step on a plain picture, a finger step on two buttons, and finger steps shifting their hand.
constexpr const char* kSteps = R"json([
  {"State": "F1", "Block": "F", "PopupType": "Finger", "TargetObjectName": "Button", "EndState": true},
  {"State": "D1", "Block": "D", "PopupType": "Dialog", "Text": "Look", "TargetObjectName": "Button",
   "TargetOffset": "0, 50", "EndState": true},
  {"State": "T1", "Block": "T", "PopupType": "Stay", "EntryFunctionCall": "ForceTapButtonWithSpawnWait(Late)",
   "EndState": true},
  {"State": "H1", "Block": "H", "PopupType": "Dialog", "Text": "See", "HighlightObjectName": "Button",
   "EndState": true},
  {"State": "A1", "Block": "A", "PopupType": "Dialog", "Text": "There", "TargetObjectName": "Button, Classic",
   "HighlightObjectName": "Marker", "TargetOffset": "0, 30", "EndState": true},
  {"State": "I1", "Block": "I", "PopupType": "Finger", "TargetObjectName": "Tile", "EndState": true},
  {"State": "E1", "Block": "E", "PopupType": "Finger", "TargetObjectName": "First;Second", "EndState": true},
  {"State": "L1", "Block": "L", "PopupType": "Finger", "TargetObjectName": "First;Second;Third",
   "HighlightObjectName": "First;Second;Third", "EndState": true},
  {"State": "O1", "Block": "O", "PopupType": "Finger", "TargetObjectName": "Button", "TargetOffset": "0, 10",
   "EndState": true},
  {"State": "C1", "Block": "C", "PopupType": "Finger", "TargetObjectName": "Button", "TargetOffset": "10, 10",
   "TargetCam": "CityUI", "EndState": true}
])json";

// Where a hand lands on a button: the centre of its picture.
Engine::Vector3 PictureCentre(const Engine::Button* button) {
    // The centre is taken in the picture's own space and then carried to world space, so it holds
    // for any pivot. A 300 by 120 picture with its pivot in the middle has its local centre at 0,
    // 0; with the pivot at the lower left corner it is 150, 60.
    const auto* rect = button->targetGraphic()->rectTransform();
    const Engine::Rect r = rect->rect();
    return rect->TransformPoint(Engine::Vector3(r.center().x, r.center().y, 0));
}

// Gives two buttons one and the same listener and method to bind to. Open does nothing because the
// tests look at the shared binding, not at its effect.
struct Listener : Engine::Behaviour {
    void Open() {}
};

// Runs the panel against the kSteps table. Each test starts one block by its letter, lets some
// frames pass and then reads the panel's lists of hands, arrows and highlights directly.
class TutorialPointersTest : public TutorialScreenFixture {
protected:
    TutorialPointersTest() : TutorialScreenFixture(kSteps) {}
    void SetUp() override {
        // The base set-up comes first, and the button is looked up after GameReady. Find gives
        // null when no such object exists, so tests that use the button directly check it first.
        TutorialScreenFixture::SetUp();
        GameReady();
        button = Engine::GameObject::Find("Button");
    }
    // Compares by object identity with what each reference in the shared static list points at
    // now. The list belongs to the controller, not to this fixture, so it reflects whichever step
    // is running.
    bool Allowed(Engine::GameObject* object) const {
        const auto& list = TutorialController::ColliderRestrictionList;
        return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == object; });
    }
    // Worked out afresh on each call, so it follows a button that has moved.
    Engine::Vector3 ButtonCentre() const { return PictureCentre(button->GetComponent<Engine::Button>()); }
    // Looked up once in SetUp and not refreshed. After a test destroys the button this pointer
    // must not be used; look the object up by name or keep the new one.
    Engine::GameObject* button = nullptr;
};

TEST_F(TutorialPointersTest, AFingerStepPointsAHandAtItsTargetUntilItIsPassed) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("F", false));
    // The step starts and its hand is placed over the following frames, so positions are read
    // after a few have passed.
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("F1"));
    ASSERT_EQ(panel->PointerObjects.size(), 1u);
    Engine::Transform* hand = panel->PointerObjects[0].Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_NE(panel->mHandAnimationType, TutorialPanel::HandAnimationType::Classic)
        << "a finger step's hand taps upright";
    const Engine::Vector3 centre = ButtonCentre();
    EXPECT_NEAR(hand->position().x, centre.x, 0.01f);
    // The comparison becomes 1 or 0, so the extra height below counts for the animation that comes
    // down from above and drops out for the others.
    const float lift = panel->mHandAnimationType == TutorialPanel::HandAnimationType::TapEnhancedTopToBottom;
    // The product is evaluated from the left with lift as a float, so the division keeps its
    // fraction. On a 1080 by 1920 screen a lifted hand starts 2 * 1080 / 1920 = 1.125 above the
    // centre, and an unlifted one exactly on it.
    EXPECT_NEAR(hand->position().y, centre.y + lift * 2 * Engine::Screen::width() / Engine::Screen::height(), 0.01f);

    // A second target without a hand of its own gets none.
    panel->SetHandPointerVisibility(0);
    EXPECT_EQ(panel->PointerObjects.size(), 1u);

    // The tap goes to the target itself, which is what passes a finger step. The helper's result
    // is asserted, so a tap that does not get through fails here and not in the checks after it.
    ASSERT_TRUE(Engine::Testing::Tap(button));
    Frames(2);
    EXPECT_TRUE(TutorialController::IsBlockComplete("F"));
    EXPECT_FALSE(panel->PointerObject->gameObject()->activeSelf()) << "the hand goes with the passed step";
    // Passing the step hides the hand but leaves its entry in the list, so a later step still has
    // entry 0 to use.
    EXPECT_EQ(panel->PointerObjects.size(), 1u);
    // Locks taken while the step ran must all have been given back by now, or the count would
    // carry over into whatever runs next.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The first button's badge shares its click, so its mark sits between the two targets' marks.
TEST_F(TutorialPointersTest, EachOfTwoTargetsHasItsHandThoughTheFirstHasAnExpander) {
    auto* listener = root->AddComponent<Listener>();
    Engine::Button* first =
        ScreenLayout::MakeButton("First", root->transform(), {-200, 100}, {300, 120}, "One");
    // The badge is a child of First, so it moves with it, but it is a button with a picture and a
    // click of its own.
    Engine::Button* badge = ScreenLayout::MakeButton("Badge", first->transform(), {100, 40}, {60, 60}, "!");
    Engine::Button* second =
        ScreenLayout::MakeButton("Second", root->transform(), {200, 400}, {300, 120}, "Two");
    // Both bindings name the same listener and the same method. That match is what gets the badge
    // a mark as an expander of First, so changing either one would take away the case under test.
    first->onClick.AddPersistentListener(listener, "Open");
    badge->onClick.AddPersistentListener(listener, "Open");
    ASSERT_TRUE(TutorialController::StartTutorialBlock("E", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("E1"));
    ASSERT_NE(badge->GetComponent<TutorialObject>(), nullptr);
    // The flag tells a mark made for a shared click from the mark of a named target. Both kinds
    // belong to the step, but the expander must not receive a hand.
    ASSERT_TRUE(badge->GetComponent<TutorialObject>()->isExpander);

    // Twice the width over the height, the factor for one axis of an offset: 1.125 on a 1080 by
    // 1920 screen. The 2.0f keeps the division in floats.
    const float k = 2.0f * Engine::Screen::width() / Engine::Screen::height();
    const float lift = panel->mHandAnimationType == TutorialPanel::HandAnimationType::TapEnhancedTopToBottom;
    std::vector<Engine::Vector3> shown;
    for (const auto& hand : panel->PointerObjects) {
        // The list can hold empty or hidden entries, so its size is not the number of hands on
        // screen. Live, active ones are what count.
        if (hand && hand->gameObject()->activeSelf()) {
            shown.push_back(hand->position());
        }
    }
    ASSERT_EQ(shown.size(), 2u) << "one hand a target, none for the badge";
    for (const Engine::Button* target : {first, second}) {
        SCOPED_TRACE(target->gameObject()->name);
        const Engine::Vector3 centre = PictureCentre(target);
        // Hands are matched to targets by place and not by index, because the badge's mark may
        // shift which entry serves which target.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const Engine::Vector3& at) {
                                    return std::abs(at.x - centre.x) < 0.01f &&
                                           std::abs(at.y - (centre.y + lift * k)) < 0.01f;
                                }))
            << "no hand at " << centre.x << ", " << centre.y;
    }
}

// With the targets also lit, each hand aims at its own target's copy: the badge's mark must not
// shift the second hand onto the third target's copy.
TEST_F(TutorialPointersTest, EachLitTargetHasItsOwnHandThoughTheFirstHasAnExpander) {
    // The same shared binding as in the two-target test, now with three targets that are also
    // named as highlights, so a wrong index would land on another target's copy.
    auto* listener = root->AddComponent<Listener>();
    Engine::Button* first =
        ScreenLayout::MakeButton("First", root->transform(), {-300, 100}, {200, 120}, "One");
    Engine::Button* badge = ScreenLayout::MakeButton("Badge", first->transform(), {60, 40}, {40, 40}, "!");
    ScreenLayout::MakeButton("Second", root->transform(), {0, 400}, {200, 120}, "Two");
    ScreenLayout::MakeButton("Third", root->transform(), {300, -200}, {200, 120}, "Three");
    first->onClick.AddPersistentListener(listener, "Open");
    badge->onClick.AddPersistentListener(listener, "Open");
    ASSERT_TRUE(TutorialController::StartTutorialBlock("L", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("L1"));
    // One copy for each named target; the badge adds none.
    ASSERT_EQ(panel->highlights.size(), 3u);
    std::vector<Engine::Vector3> shown;
    for (const auto& hand : panel->PointerObjects) {
        if (hand && hand->gameObject()->activeSelf()) {
            shown.push_back(hand->position());
        }
    }
    ASSERT_EQ(shown.size(), 3u) << "one hand a target, none for the badge";
    for (std::size_t a = 0; a < shown.size(); ++a) {
        // Each pair is compared once: 0 with 1, 0 with 2 and 1 with 2. The targets stand hundreds
        // of units apart, so two hands within one unit, counted as the sum of both axes, are aimed
        // at the same target.
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            EXPECT_GT(std::abs(shown[a].x - shown[b].x) + std::abs(shown[a].y - shown[b].y), 1.0f)
                << "hands " << a << " and " << b << " point at one place";
        }
    }
}

// The screen's button is on the default layer, drawn by the panel's own camera.
TEST_F(TutorialPointersTest, AScreenTargetsOffsetScalesOneAxisByTwiceTheAspect) {
    ASSERT_NE(button, nullptr);
    // The layer is a precondition of the expected numbers; the test with layer 5 covers the other
    // case.
    ASSERT_EQ(button->layer, 0);
    const float k = 2.0f * Engine::Screen::width() / Engine::Screen::height();
    const struct {
        const char* block;
        // Where the hand should stand relative to the picture's centre, without the lift. With a
        // factor of 1.125, block O's offset of 0, 10 becomes 0, 11.25, and block C's 10, 10
        // becomes 11.25, 10, because its CityUI camera moves the scaling from y to x.
        Engine::Vector2 shift;
        float liftScale; // a hand coming from above starts one more unit up, scaled alike
    } cases[] = {
        {"O", {0, 10 * k}, k},
        {"C", {10 * k, 10}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ASSERT_TRUE(TutorialController::StartTutorialBlock(c.block, false));
        Frames(3);
        ASSERT_FALSE(panel->PointerObjects.empty());
        const Engine::Transform* hand = panel->PointerObjects[0].Get();
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(hand->gameObject()->activeSelf());
        const float lift =
            panel->mHandAnimationType == TutorialPanel::HandAnimationType::TapEnhancedTopToBottom;
        const Engine::Vector3 centre = ButtonCentre();
        EXPECT_NEAR(hand->position().x, centre.x + c.shift.x, 0.01f);
        // The lift runs along y, so it takes the factor in block O, where y is the scaled axis,
        // and stays 1 in block C.
        EXPECT_NEAR(hand->position().y, centre.y + c.shift.y + lift * c.liftScale, 0.01f);
        // Each case must start with no step running, and the extra frame lets the stopped step
        // clear its hand before the next block begins.
        TutorialController::StopTutorial();
        Frames(1);
    }
}

// Both setters report a refusal by returning false and must leave the earlier value in place, so a
// typing slip in the table cannot leave the panel half changed.
TEST_F(TutorialPointersTest, BadHandNamesAndOffsetsAreRefusedAndKeepWhatWasThere) {
    EXPECT_FALSE(panel->SetHandAnimation("Wave", 0));
    EXPECT_EQ(panel->mHandAnimationType, TutorialPanel::HandAnimationType::Classic);
    EXPECT_FALSE(panel->PointerObject->gameObject()->activeSelf()) << "no hand for a bad name";
    // The index counts from zero, so asking for hand 2 needs entries 0, 1 and 2.
    EXPECT_TRUE(panel->SetHandAnimation("TapEnhancedTopToBottom", 2));
    EXPECT_EQ(panel->PointerObjects.size(), 3u) << "copies of the template up to the index";
    // The extra copies go and a single entry stays, the same count the panel has with one target.
    panel->ResetPointers();
    EXPECT_EQ(panel->PointerObjects.size(), 1u);

    // The cases run in order on one panel, and each starts from the offset the one before left.
    // "4" after 1, 2, 3 must give 4, 0, 0, so missing parts become zero instead of keeping old
    // values. The refused "x, 1" must then still read 4, 0, 0.
    const struct {
        const char* text;
        bool ok;
        Engine::Vector3 offset;
    } cases[] = {
        {"1, 2", true, {1, 2, 0}},
        {"1,2,3", true, {1, 2, 3}},
        {"4", true, {4, 0, 0}},
        {"x, 1", false, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel->SetTapObjectOffset(c.text), c.ok) << c.text;
        EXPECT_EQ(panel->mTapObjectOffset, c.offset) << c.text;
    }
}

TEST_F(TutorialPointersTest, AUITargetsOffsetScalesOneAxisByTwiceTheAspect) {
    ASSERT_NE(button, nullptr);
    // Moves the button off the default layer, so that the position is worked out for a UI target.
    button->layer = 5;
    const float k = 2.0f * Engine::Screen::width() / Engine::Screen::height();
    // The position with no offset is the baseline. Subtracting it below leaves the offset's own
    // effect, whatever the button's place on screen.
    const Engine::Vector3 none = panel->GetObjectPosition(button, {0, 0, 0}, "None").value();
    const Engine::Vector3 city = panel->GetObjectPosition(button, {10, 10, 0}, "CityUI").value();
    const Engine::Vector3 other = panel->GetObjectPosition(button, {10, 10, 0}, "None").value();
    // The camera name picks the scaled axis. With a factor of 1.125 the offset 10, 10 becomes
    // 11.25, 10 for "CityUI" and 10, 11.25 for "None".
    EXPECT_NEAR(city.x - none.x, 10 * k, 0.01f);
    EXPECT_NEAR(city.y - none.y, 10, 0.01f);
    EXPECT_NEAR(other.x - none.x, 10, 0.01f);
    EXPECT_NEAR(other.y - none.y, 10 * k, 0.01f);
}

TEST_F(TutorialPointersTest, ADialogStepsArrowFollowsItsTargetUntilTheStepIsPassed) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("D", false));
    Frames(3);
    ASSERT_EQ(panel->arrows.size(), 1u);
    Engine::GameObject* arrow = panel->arrows[0].Get();
    ASSERT_NE(arrow, nullptr);
    auto* follower = arrow->GetComponent<TutorialObjectFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->TargetObj.Get(), button);
    // The arrow's offset is stored as the table gives it, without the aspect factor that a hand's
    // offset gets.
    EXPECT_EQ(follower->Offset, Engine::Vector2(0, 50));
    // The target is moved after the arrow was made, so an arrow placed just once at the start
    // would fail here.
    button->transform()->SetPosition(button->transform()->position() + Engine::Vector3(0, 100, 0));
    Frames(3);
    EXPECT_NEAR(arrow->transform()->localPosition().y - button->transform()->localPosition().y, 50, 0.5f)
        << "the arrow keeps to the moved target, shifted by the step's offset";
    // With its target inactive the follower still has to get through the next frames, and the step
    // must still be passable. A dialog step is passed by a tap on the full-screen collider, not on
    // the button the arrow shows.
    button->SetActive(false);
    Frames(3);
    ASSERT_TRUE(Engine::Testing::Tap(panel->FullScreenCollider.Get()));
    Frames(2);
    EXPECT_TRUE(panel->arrows.empty());
}

TEST_F(TutorialPointersTest, AForcedTapWaitsForItsButtonAndSeesEveryTapOnIt) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
    Frames(3);
    EXPECT_EQ(panel->mTapForcedObject.Get(), nullptr) << "the button is not there yet";
    // Made only after the step has been waiting for three frames, under the very name given in the
    // step's ForceTapButtonWithSpawnWait call.
    Engine::Button* late = ScreenLayout::MakeButton("Late", root->transform(), {0, 500}, {300, 120}, "Later");
    Frames(2);
    ASSERT_EQ(panel->mTapForcedObject.Get(), late->gameObject());
    // Finding the button has to do several things together: remember it as the forced one, put it
    // on the list of objects that may be tapped, mark the step's target as ready and show the
    // hand.
    EXPECT_TRUE(Allowed(late->gameObject()));
    EXPECT_TRUE(TutorialController::GetActiveState()->TargetReady);
    EXPECT_TRUE(panel->PointerObjects[0]->gameObject()->activeSelf());
    // The row names no target: once the button's mark has registered with the step, the hand
    // finds the button through it.
    Frames(1);
    // The same centre as PictureCentre gives. No lift is added, so this hand is expected exactly
    // on the button.
    auto* picture = late->targetGraphic()->rectTransform();
    const Engine::Vector3 centre =
        picture->TransformPoint(Engine::Vector3(picture->rect().center().x, picture->rect().center().y, 0));
    EXPECT_NEAR(panel->PointerObjects[0]->position().x, centre.x, 0.01f);
    EXPECT_NEAR(panel->PointerObjects[0]->position().y, centre.y, 0.01f);
    ASSERT_NE(late->GetComponent<TutorialObject>(), nullptr);
    // Taken off at once rather than at the end of the frame, so a mark found one frame later has
    // to be a new one.
    Engine::Object::DestroyImmediate(late->GetComponent<TutorialObject>());
    Frames(1);
    EXPECT_NE(late->GetComponent<TutorialObject>(), nullptr) << "the forced button keeps taking the step's taps";
    // Runs the click's listeners directly, with no pointer event, so the step must learn of the
    // tap from the button's click itself.
    late->onClick.Invoke();
    Frames(2);
    // The counterpart of the check above: a lost mark comes back while the step is running, but
    // not once the step has been passed.
    EXPECT_EQ(late->GetComponent<TutorialObject>(), nullptr) << "the click took its mark off";
    EXPECT_TRUE(TutorialController::IsBlockComplete("T")) << "and passed the step";
    EXPECT_EQ(panel->mTapForcedObject.Get(), nullptr);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A forced tap whose step ends before its button shows up must leave the button alone: it would
// otherwise restrict input to it and mark it for whichever step runs then.
TEST_F(TutorialPointersTest, AForcedTapWaitingWhenItsStepEndsLeavesTheLateButtonAlone) {
    const struct {
        const char* how;
        // A plain function pointer, so the lambdas below can capture nothing and work through the
        // controller's static calls.
        void (*end)();
    } cases[] = {
        {"stop", [] { TutorialController::StopTutorial(); }},
        {"stop and a new step",
         [] {
             TutorialController::StopTutorial();
             // A failed ASSERT inside the lambda leaves just the lambda; the rest of the case
             // still runs.
             ASSERT_TRUE(TutorialController::StartTutorialBlock("D", false));
         }},
        {"end of the tutorial", [] { TutorialController::EndTutorial(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(TutorialController::StartTutorialBlock("T", false));
        // Long enough for the wait to begin while no button named Late exists. The step must then
        // end before the button is made, or the button would be taken as usual.
        Frames(2);
        c.end();
        Frames(1);
        Engine::Button* late =
            ScreenLayout::MakeButton("Late", root->transform(), {0, 500}, {300, 120}, "Later");
        // One frame more than the running wait needed to pick up its button in the test before, so
        // a wait that is still alive would show itself here.
        Frames(3);
        EXPECT_FALSE(Allowed(late->gameObject()));
        EXPECT_EQ(late->GetComponent<TutorialObject>(), nullptr);
        EXPECT_EQ(panel->mTapForcedObject.Get(), nullptr);
        // The second case leaves block D running, so the tutorial is stopped before the next case
        // starts.
        TutorialController::StopTutorial();
        // The button has to be gone before the next case. Otherwise block T would find a Late at
        // its start and there would be no wait to interrupt.
        Engine::Object::DestroyImmediate(late->gameObject());
        Frames(1);
    }
}

// A marked picture with no button hears the UI's tap itself; a drag over it is no tap.
TEST_F(TutorialPointersTest, AFingerStepOnAPictureWithoutAButtonPassesOnATapNotADrag) {
    Engine::Image* tile = ScreenLayout::ArtImage("Tile", root->transform(), {0, -300}, {200, 200});
    ASSERT_TRUE(TutorialController::StartTutorialBlock("I", false));
    Frames(2);
    auto* mark = tile->GetComponent<TutorialObject>();
    // With no button to listen to, the step hangs on this mark, which receives the click event
    // itself.
    ASSERT_NE(mark, nullptr);
    Engine::PointerEventData drag(Engine::EventSystem::current());
    drag.dragging = true;
    // The event is sent straight to the object's click handler, without a search for what lies
    // under the pointer, so the dragging flag is what decides the outcome.
    Engine::ExecuteEvents::Execute(tile->gameObject(), drag, &Engine::IPointerClickHandler::OnPointerClick);
    Frames(1);
    EXPECT_FALSE(TutorialController::IsBlockComplete("I"));
    // A new event with dragging left at its default, so nothing of the refused drag carries over.
    Engine::PointerEventData tap(Engine::EventSystem::current());
    Engine::ExecuteEvents::Execute(tile->gameObject(), tap, &Engine::IPointerClickHandler::OnPointerClick);
    Frames(1);
    EXPECT_TRUE(TutorialController::IsBlockComplete("I"));
}

TEST_F(TutorialPointersTest, TheHighlightCopyTakesTheTargetsPicturesAsTheyArrive) {
    ASSERT_NE(button, nullptr);
    auto* picture = button->GetComponent<Engine::Image>();
    ASSERT_NE(picture, nullptr);
    // Cleared before the step starts, so the copy is made from a picture that has no sprite yet.
    picture->SetSprite(nullptr);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("H", false));
    Frames(3);
    ASSERT_EQ(panel->highlights.size(), 1u);
    auto* copy = panel->highlights[0]->GetComponent<Engine::Image>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sprite(), nullptr);
    // Both the sprite and the colour change after the copy exists, so values read just once when
    // it was made would be out of date.
    picture->SetSprite(Engine::Sprite::Create("Shop", {64, 64}));
    picture->SetColor(Engine::Color(1, 0, 0, 1));
    Frames(2);
    EXPECT_EQ(copy->sprite(), picture->sprite()) << "the picture that arrived late is copied";
    EXPECT_EQ(copy->color(), picture->color());
}

// The whole entry text names no object ("Button, Classic"): its arrow goes to the highlight targets.
TEST_F(TutorialPointersTest, AnArrowEntryThatFindsNothingPointsAtTheHighlightTargets) {
    ASSERT_NE(button, nullptr);
    // Made before the block starts, so the highlight target is there when the arrow looks for it.
    // Button exists as well, so an arrow on Button would mean that the entry had been split at its
    // comma; in this table semicolons separate names.
    Engine::GameObject* marker = ScreenLayout::Box("Marker", root->transform(), {0, 300}, {50, 50});
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
    Frames(3);
    ASSERT_EQ(panel->arrows.size(), 1u);
    auto* follower = panel->arrows[0]->GetComponent<TutorialObjectFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->TargetObj.Get(), marker);
    // The step's offset still applies when the arrow falls back to another target.
    EXPECT_EQ(follower->Offset, Engine::Vector2(0, 30));
    ASSERT_NE(panel->arrows[0]->GetComponentInChildren<Engine::Image>(true), nullptr)
        << "a copy of the arrow's picture";
}

TEST_F(TutorialPointersTest, AHighlightTargetGoneAsItIsLitIsLitAgainOnceItIsBack) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("H", false));
    Frames(3);
    TutorialState* state = TutorialController::GetActiveState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(panel->highlights.size(), 1u);
    // Takes the first highlight away, so that the step can be lit again by hand under the
    // conditions below.
    panel->HideHighlight();

    // The screen drops its button in the frame the step lights it.
    auto* rebuild = root->AddComponent<InFrame>();
    rebuild->run = [&] {
        // Destroy does not remove the object on the spot, so the attach that follows still finds
        // the button and lights it, and the target is lost right afterwards. DestroyImmediate
        // would leave nothing to light. The lambda holds the test's locals by reference, so it
        // must run while the test body does.
        Engine::Object::Destroy(button);
        panel->AttachHighlightObjects(state);
    };
    Frames(1);
    ASSERT_EQ(panel->highlights.size(), 1u);
    Frames(4);
    ASSERT_EQ(Engine::GameObject::Find("Button"), nullptr);
    EXPECT_EQ(panel->highlights.size(), 1u) << "nothing to light while it is away";

    // The name is what ties the new button to the step; it is a different object from the one lit
    // before.
    Engine::Button* back = ScreenLayout::MakeButton("Button", root->transform(), {0, 0}, {300, 120}, "Again");
    Frames(2);
    ASSERT_EQ(panel->highlights.size(), 2u);
    // The entry for the lost target is still in the list at index 0, so the new highlight is entry
    // 1, and its updater must follow the new button.
    auto* updater = panel->highlights[1]->GetComponent<TutorialPositionUpdater>();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->target.Get(), back->gameObject());
    Frames(3);
    // Further frames must not add another copy, so the wait has to end once the target has been
    // found.
    EXPECT_EQ(panel->highlights.size(), 2u) << "lit once";
}

} // namespace
