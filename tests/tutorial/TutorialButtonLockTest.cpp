// The input lock's blockers while a tutorial step holds the buttons: the target and its expanders stay
// touchable, a skippable step hears of blocked taps, and lists scroll under a blocker.
#include <gtest/gtest.h>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tutorial/TutorialController.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"
#include "ui/input/Touchable.h"

using namespace Engine;

// --- blockers for a tutorial step ------------------------------------------------------------------

namespace {

// Empty listener whose method persistent calls can name. Target and expander both call OnTap on
// the same instance, and that shared call is how the expander is recognised, so the method needs
// no body.
struct TapTarget : Behaviour {
    void OnTap() {}
};

// The lock's list and the tutorial's flags are static and outlive a test, so they are put back
// both before and after each one. The world is a member, so it exists before SetUp creates objects
// and is torn down after TearDown has released the lock.
class ButtonLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip flag left true by an earlier test would let touches through locked blockers and
        // turn the "blocked" expectations below into failures.
        TutorialController::sCanSkipByClickingNonTargetObject = false;
        TutorialController::sLockedClicks = 0;
        InputLock::StopButtonLockInList();
        listener = GameObject::Create("listener")->AddComponent<TapTarget>();
        target = Widget<Button>("target");
        expander = Widget<Button>("expander", target->transform());
        // The same listener and method go on both buttons. Being a child of the target is not
        // enough to be an expander: the click sound test adds another child that is not one.
        target->onClick.AddPersistentListener(listener, "OnTap");
        expander->onClick.AddPersistentListener(listener, "OnTap");
        other = Widget<Button>("other");
        toggle = Widget<Toggle>("toggle");
        slider = Widget<Slider>("slider");
        area = Widget<::Touchable>("area");
    }
    void TearDown() override {
        InputLock::StopButtonLockInList();
        TutorialController::sCanSkipByClickingNonTargetObject = false;
    }
    // Creates an object with a RectTransform first and the wanted component on top. A null parent
    // gives a root object.
    template <class T> T* Widget(const std::string& name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>();
        return go->AddComponent<T>();
    }
    // Asks whether a touch would get through instead of reading Lock, because the answer also
    // depends on the skip flag and on a running drag. An object without a blocker counts as
    // touchable, and so does one whose blocker is present but idle.
    static bool IsTouchable(Component* c) {
        auto* blocker = c->GetComponent<IgnoreButtonInput>();
        return !blocker || blocker->IsRaycastLocationValid({0, 0}, nullptr);
    }

    Testing::World world;
    TapTarget* listener = nullptr;
    Button *target = nullptr, *expander = nullptr, *other = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    ::Touchable* area = nullptr;
};

TEST_F(ButtonLockTest, OnlyTheTargetAndItsExpandersStayTouchable) {
    std::vector<GameObject*> targets{target->gameObject()};
    InputLock::LockButtonInput(&targets);
    EXPECT_TRUE(IsTouchable(target));
    EXPECT_TRUE(IsTouchable(expander));
    for (Component* c : std::vector<Component*>{other, toggle, slider, area}) {
        EXPECT_FALSE(IsTouchable(c)) << c->gameObject()->name;
    }
    // Buttons, toggles, touch areas, sliders: in that order.
    ASSERT_EQ(InputLock::ignoreScriptsAll.size(), 6u);
    // Three buttons fill places 0 to 2, the toggle takes 3, the touch area 4 and the slider 5. The
    // size of six shows that the target and its expander are listed too, although they let touches
    // through.
    EXPECT_EQ(InputLock::ignoreScriptsAll[3]->gameObject(), toggle->gameObject());
    EXPECT_EQ(InputLock::ignoreScriptsAll[5]->gameObject(), slider->gameObject());

    // A second lock first frees the first one's objects.
    std::vector<GameObject*> next{other->gameObject()};
    // The target changes from one button to another without a stop in between. The old target and
    // its expander must become blocked again, not keep the exemption of the first lock.
    InputLock::LockButtonInput(&next);
    EXPECT_TRUE(IsTouchable(other));
    EXPECT_FALSE(IsTouchable(target));
    EXPECT_FALSE(IsTouchable(expander));

    // A null list means no exemption, so even the button that was the target a moment ago is
    // blocked.
    InputLock::LockButtonInput(nullptr);
    for (Component* c : std::vector<Component*>{target, expander, other, toggle, slider, area}) {
        EXPECT_FALSE(IsTouchable(c)) << c->gameObject()->name;
    }
    InputLock::StopButtonLock();
    for (Component* c : std::vector<Component*>{target, expander, other, toggle, slider, area}) {
        EXPECT_TRUE(IsTouchable(c)) << c->gameObject()->name;
    }
    EXPECT_TRUE(InputLock::ignoreScriptsAll.empty());
}

TEST_F(ButtonLockTest, AClickSoundAloneMakesNoExpander) {
    // Buttons that only play the same click sound as the target do something else: they stay locked.
    auto* sound = GameObject::Create("click sound")->AddComponent<AudioSource>();
    // The target now shares OnTap with the expander and Play with the new child. Only the OnTap
    // match may count, so the result holds one object.
    target->onClick.AddPersistentListener(sound, "Play");
    auto* sibling = Widget<Button>("sound only", target->transform());
    sibling->onClick.AddPersistentListener(sound, "Play");
    EXPECT_EQ(TutorialController::TryGetExpanders(target->gameObject()),
              std::vector<GameObject*>{expander->gameObject()});

    // A target that does nothing but sound has no expanders at all.
    target->onClick.RemovePersistentListeners();
    // With its OnTap call removed, the target has just Play left. The expander and the other child
    // both have Play as well, yet a match on sound alone yields an empty list.
    target->onClick.AddPersistentListener(sound, "Play");
    expander->onClick.AddPersistentListener(sound, "Play");
    EXPECT_TRUE(TutorialController::TryGetExpanders(target->gameObject()).empty());
}

TEST_F(ButtonLockTest, StopButtonLockUnblocksBlockersTheLockNeverListed) {
    // Blockers made outside a lock: by hand, on an inactive object and as part of a copy; one
    // destroyed since leaves nothing behind.
    auto* manual = other->gameObject()->AddComponent<IgnoreButtonInput>();
    // Setting Lock directly bypasses LockButtonInput, so nothing enters ignoreScriptsAll.
    // StopButtonLock therefore has to find this blocker some other way than through its list.
    manual->Lock = true;
    GameObject* hidden = GameObject::Create("hidden");
    auto* inactive = hidden->AddComponent<IgnoreButtonInput>();
    inactive->Lock = true;
    hidden->SetActive(false);
    // Copying the object copies the blocker with its Lock still true, which gives a locked blocker
    // that no call ever registered. The two asserts below make sure the case is really set up.
    GameObject* copy = Instantiate(other->gameObject());
    auto* copied = copy->GetComponent<IgnoreButtonInput>();
    ASSERT_NE(copied, manual);
    ASSERT_TRUE(copied->Lock);
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<IgnoreButtonInput>()->Lock = true;
    // Immediate destruction removes the object before StopButtonLock runs, with no frame in
    // between. The stop must not touch a remembered pointer to it.
    Object::DestroyImmediate(gone);
    ASSERT_TRUE(InputLock::ignoreScriptsAll.empty());

    InputLock::StopButtonLock();
    EXPECT_FALSE(manual->Lock);
    EXPECT_FALSE(inactive->Lock);
    EXPECT_FALSE(copied->Lock);
    EXPECT_TRUE(IsTouchable(other));
}

TEST_F(ButtonLockTest, ASkippableStepLetsABlockedButtonTellTheTutorial) {
    InputLock::LockButtonInput(nullptr);
    EXPECT_FALSE(IsTouchable(other));
    // The flag is raised after the lock was made and the existing blocker answers differently at
    // once, so it is read at the time of the touch and not stored when locking.
    TutorialController::sCanSkipByClickingNonTargetObject = true;
    EXPECT_TRUE(IsTouchable(other));
    PointerEventData click(EventSystem::current());
    // The click is handed straight to the blocker, without a raycast. It adds one to sLockedClicks
    // and ends the permission to skip.
    other->GetComponent<IgnoreButtonInput>()->OnPointerClick(click);
    EXPECT_EQ(TutorialController::sLockedClicks, 1);
    EXPECT_FALSE(TutorialController::canSkipByClickingNonTargetObject()); // the step stopped
    // An unblocked object's click is not the tutorial's business.
    InputLock::StopButtonLock();
    // The blocker component stays on the object after the lock ends, so it can still be fetched
    // here. Its click must leave the count at 1.
    other->GetComponent<IgnoreButtonInput>()->OnPointerClick(click);
    EXPECT_EQ(TutorialController::sLockedClicks, 1);
}

TEST_F(ButtonLockTest, DragsMakeTheObjectTransparentUntilTheyEnd) {
    // A blocking blocker that a skippable step lets touches reach keeps the drag for itself.
    auto* blocker = other->gameObject()->AddComponent<IgnoreButtonInput>();
    blocker->Lock = true;
    // Lock and the skip flag together make the blocker accept touches. That is the starting point,
    // so the refusal after OnBeginDrag can only come from the drag.
    TutorialController::sCanSkipByClickingNonTargetObject = true;
    PointerEventData drag(EventSystem::current());
    blocker->OnBeginDrag(drag);
    EXPECT_TRUE(drag.used());
    EXPECT_FALSE(IsTouchable(other));
    blocker->OnEndDrag(drag);
    // Lock is still true here. The object is touchable again because the skip flag still holds and
    // the drag is over.
    EXPECT_TRUE(IsTouchable(other));
    blocker->OnBeginDrag(drag);
    // CancelDrag takes no event and covers a drag whose OnEndDrag never arrives. Without it the
    // object would go on refusing touches.
    blocker->CancelDrag();
    EXPECT_TRUE(IsTouchable(other));
}

TEST_F(ButtonLockTest, BlockersOfDestroyedObjectsAreSkippedAndLateObjectsAreFree) {
    std::vector<GameObject*> targets{target->gameObject()};
    InputLock::LockButtonInput(&targets);
    Object::Destroy(toggle->gameObject());
    // The step lets the destruction take effect while the lock is still held, so the lock's list
    // now refers to an object that is gone.
    world.Step();
    // Made after the lock, this button has no blocker. A lock covers what exists when it is called
    // and does not watch for newcomers.
    auto* late = Widget<Button>("late");
    EXPECT_TRUE(IsTouchable(late));
    // A null entry must be passed over without ending the walk, since the area behind it still has
    // to be freed. Objects not named, such as the other button, stay blocked.
    InputLock::UnlockButtonInput({nullptr, area->gameObject()});
    EXPECT_TRUE(IsTouchable(area));
    EXPECT_FALSE(IsTouchable(other));
    // This walk runs over the destroyed toggle's entry and must still free the remaining ones.
    InputLock::StopButtonLockInList();
    EXPECT_TRUE(IsTouchable(other));
}

TEST_F(ButtonLockTest, ExtraTouchableKindsAreBlockedAfterTheCanvasOnes) {
    // The finder stays registered after this test, so the vector it reads must be static. A local
    // one would be gone when a later lock calls the finder.
    static std::vector<Component*> extra;
    // A static initialiser runs once per process, so repeating the test does not register the
    // finder a second time and list the cell twice.
    static const bool added = [] {
        InputLock::AddTouchableFinder([](std::vector<Component*>& out) {
            for (Component* c : extra) {
                out.push_back(c);
            }
        });
        return true;
    }();
    (void)added;
    // TapTarget is none of the built-in touchable kinds, so the lock can reach this object through
    // the added finder alone.
    auto* cell = GameObject::Create("cell")->AddComponent<TapTarget>();
    extra = {cell};
    InputLock::LockButtonInput(nullptr);
    EXPECT_FALSE(IsTouchable(cell));
    EXPECT_EQ(InputLock::ignoreScriptsAll.back()->gameObject(), cell->gameObject());
    // The cell dies with this test's world. Left in the vector, its pointer would be handed to the
    // next test's lock.
    extra.clear();
}

TEST_F(ButtonLockTest, ATapOnABlockedButtonFallsThroughToWhatLiesBehind) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    // Builds a button with an image for the raycaster to hit. The counter's address is captured by
    // value, so the listener keeps writing to the test's own variable after this lambda returns.
    auto makeButton = [&](const std::string& name, Vector2 size, int* clicks) {
        auto* go = GameObject::Create(name, canvasObject->transform());
        static_cast<RectTransform*>(go->AddComponent<RectTransform>())->SetSizeDelta(size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    };
    int backClicks = 0, frontClicks = 0;
    // Both buttons sit centred on the canvas. The front one is created later and so lies on top,
    // which puts it exactly over the point where a tap on the back one lands.
    auto* back = makeButton("back", {2000, 3000}, &backClicks);
    auto* front = makeButton("front", {200, 100}, &frontClicks);
    Testing::EnsureEventSystem();
    world.Step();

    std::vector<GameObject*> targets{back->gameObject()};
    InputLock::LockButtonInput(&targets);
    // The tap goes to the middle of the back button, under the 200 x 100 front one. The front
    // blocker rejects the ray, so the back button gets the click instead of the tap being
    // swallowed.
    ASSERT_TRUE(Testing::Tap(back->gameObject()));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    InputLock::StopButtonLock();
    // The same point is tapped after the stop. Now the front button takes it, and the back count
    // stays at 1.
    ASSERT_TRUE(Testing::Tap(front->gameObject()));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

} // namespace

// --- blockers and scrolling lists ---------------------------------------------------------------------

namespace {

// A 400 x 400 list in the middle of the screen with a 1000-high content and a button across it.
class BlockedListTest : public UiTest::UiFixture {
protected:
    // The base set-up comes first because root() is needed for the boxes below.
    void SetUp() override {
        UiTest::UiFixture::SetUp();
        TutorialController::sCanSkipByClickingNonTargetObject = false;
        InputLock::StopButtonLockInList();
        GameObject* view = UiTest::MakeBox("view", root(), {0, 0}, {400, 400});
        UiTest::AddImage(view, Color(0, 0, 0, 0.2f));
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        // The content hangs from the view's top edge, so scrolling down raises its anchored y from
        // 0. With 1000 of content in a 400 view it can travel 600, well beyond the drag used here.
        content = UiTest::RT(
            UiTest::MakeRect("content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1}));
        scroll->SetContent(content);
        scroll->horizontal = false;
        // Without inertia the content rests where the drag left it, and clamping rules out a
        // spring back. The position can thus be checked right after the release.
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        // The row is 200 high and centred 200 below the content's top. That is the middle of the
        // 400-high view while the content is unscrolled, so the test's press point hits it.
        GameObject* row = UiTest::MakeRect("row", content, {0, 1}, {1, 1}, {0, -200}, {0, 200});
        UiTest::AddImage(row);
        button = row->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        other = UiTest::MakeRect("other", root(), {0, 0}, {0, 0}, {100, 100}, {100, 100})
                    ->AddComponent<Button>();
        UiTest::AddImage(other->gameObject());
        Frame();
    }
    void TearDown() override {
        InputLock::StopButtonLock();
        TutorialController::sCanSkipByClickingNonTargetObject = false;
        UiTest::UiFixture::TearDown();
    }

public:
    // Public because the case table's lambdas reach these through a BlockedListTest reference.
    // Protected members would not be accessible that way from the derived test class.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    Button* other = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(BlockedListTest, AListScrollsWhenDraggedOnItsButtonWhateverTheLockDid) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and receive the fixture as an
        // argument.
        void (*prepare)(BlockedListTest& t);
    };
    const Case cases[] = {
        {"no blocker", [](BlockedListTest&) {}},
        {"a blocker attached outside a lock",
         [](BlockedListTest& t) { InputLock::ManuallyAttachIgnoreButtonInput(t.button, {t.button->gameObject()}); }},
        {"during a lock with the button as the target",
         [](BlockedListTest& t) {
             std::vector<GameObject*> targets{t.button->gameObject()};
             InputLock::LockButtonInput(&targets);
         }},
        {"during a lock on another target (the button lets touches through)",
         [](BlockedListTest& t) {
             // Here the button is blocked and rejects the ray, so the drag starts on the view
             // behind it. In the target case above, the button itself receives the press and the
             // list must scroll all the same.
             std::vector<GameObject*> targets{t.other->gameObject()};
             InputLock::LockButtonInput(&targets);
         }},
        {"after the lock ended",
         [](BlockedListTest&) {
             InputLock::LockButtonInput(nullptr);
             InputLock::StopButtonLock();
         }},
    };
    for (const Case& c : cases) {
        // The previous case left the list scrolled. Without the reset the button would no longer
        // lie under the press point.
        content->SetAnchoredPosition({0, 0});
        clicks = 0;
        c.prepare(*this);
        Frame();
        // Press on the button (its centre is the view's) and drag up by 150.
        Testing::Drag({500, 1000}, {500, 1150}, 5);
        // The part of the way before the drag threshold is not scrolled.
        EXPECT_GT(content->anchoredPosition().y, 100) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        // The first case has no blocker at all, so there may be nothing to check. A blocker still
        // marked as dragging would keep the button from taking later touches.
        if (auto* blocker = button->GetComponent<IgnoreButtonInput>()) {
            EXPECT_FALSE(blocker->Dragging) << c.name;
        }
        InputLock::StopButtonLock();
    }
    // A tap on the button is still a click.
    content->SetAnchoredPosition({0, 0});
    Frame();
    Testing::TapAt({500, 1000});
    EXPECT_EQ(clicks, 1);
}
