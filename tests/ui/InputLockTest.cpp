/*
 * Tests of two ways to hold input back: a counted lock and per-object blockers. The count lives in
 * static state, so the first fixture clears it before and after each test, then drives it by hand,
 * through scopes and through routines that own a scope. The second fixture builds a small set of
 * widgets, locks them with or without a list of targets, and asks each widget's blocker whether a
 * raycast may land on it. The last test sends real taps through a canvas to show where a blocked
 * tap goes.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tutorial/TutorialController.h"
#include "ui/IgnoreButtonInput.h"
#include "ui/InputLock.h"
#include "ui/Touchable.h"

using namespace Engine;

namespace {

class InputLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        // ForceUnlock is given no part in clearing the bypass here; the flag is a separate static
        // and is put back by hand, or it would leak into the next test.
        InputLock::mLockInputBypass = false;
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
    }
};

// The third Unlock has nothing to release. Were the count to fall to -1 there, the Lock after it
// would bring it to 0 and input would be open while a holder believes it closed; with the floor it
// reads 1.
TEST_F(InputLockTest, CountsWithAFloorAtZero) {
    InputLock::Lock();
    InputLock::Lock();
    InputLock::Unlock();
    EXPECT_TRUE(InputLock::IsLocked());
    InputLock::Unlock();
    EXPECT_FALSE(InputLock::IsLocked());
    InputLock::Unlock();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    InputLock::Lock();
    EXPECT_EQ(InputLock::lockInputCount(), 1);
}

TEST_F(InputLockTest, ForceUnlockReturnsTheCountItDropped) {
    for (int i = 0; i < 3; ++i) {
        InputLock::Lock();
    }
    EXPECT_EQ(InputLock::ForceUnlock(), 3);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(InputLock::IsLocked());
}

// The argument marks who is asking. With one lock held and the bypass on, IsLocked(true) answers
// false while the plain question still answers true, so the bypass never hides the lock from
// ordinary callers. The bypass stays on to the end, and the last Unlock must also leave no entry
// in stackLogs.
TEST_F(InputLockTest, BypassOnlyCountsForTheInputModulesQuestion) {
    InputLock::Lock();
    InputLock::mLockInputBypass = true;
    EXPECT_FALSE(InputLock::IsLocked(true));
    EXPECT_TRUE(InputLock::IsLocked());
    InputLock::Unlock();
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_TRUE(InputLock::stackLogs().empty());
}

TEST_F(InputLockTest, ScopeReleasesOnceAndNotAfterAForceUnlock) {
    {
        InputLock::Scope a;
        // A move hands the one count over: the count stays at 1, not 2, and the emptied scope must
        // not release anything when both leave the block.
        InputLock::Scope b = std::move(a);
        EXPECT_FALSE(a.held());
        EXPECT_EQ(InputLock::lockInputCount(), 1);
    }
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // A sequence abandoned before a ForceUnlock must not take back the count a later one holds.
    auto stale = std::make_unique<InputLock::Scope>();
    // The count goes 1, 0, 1 before the stale scope dies. A scope that simply called Unlock in its
    // destructor would bring it to 0 and open input under the later holder.
    InputLock::ForceUnlock();
    InputLock::Lock();
    stale.reset();
    EXPECT_EQ(InputLock::lockInputCount(), 1);
}

// A routine that holds the lock for its whole length, as transitions and reveals do.
struct Sequence : Behaviour {
    // Set after the wait, so it stays false for a run that is cut short.
    bool finished = false;
    Routine Run(float seconds) {
        // The scope is a local of the coroutine, so it is destroyed with the coroutine's frame.
        // That covers a run dropped in the middle of its wait, where the lines after co_await are
        // never reached.
        InputLock::Scope lock;
        co_await WaitForSeconds{seconds};
        finished = true;
    }
};

TEST_F(InputLockTest, ARoutineHoldingTheScopeReleasesItHoweverItEnds) {
    Testing::World world;
    auto* go = GameObject::Create("sequences");
    auto* seq = go->AddComponent<Sequence>();

    // Runs to its end.
    seq->StartRoutine(seq->Run(0.5f));
    // No frame has been stepped yet: StartRoutine runs the body up to its first wait, so the lock
    // is held from the call itself.
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(seq->finished);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Stopped from outside.
    auto handle = seq->StartRoutine(seq->Run(5.0f));
    auto other = seq->StartRoutine(seq->Run(5.0f));
    // Two runs of the same routine hold one count each, so stopping one by its handle leaves the
    // other's count: 2 becomes 1.
    EXPECT_EQ(InputLock::lockInputCount(), 2);
    seq->StopRoutine(handle);
    EXPECT_EQ(InputLock::lockInputCount(), 1);

    // Its object deactivated, then destroyed.
    go->SetActive(false);
    // Deactivating the object ends the run still going. Activating it again does not bring that
    // run back, which is why a new one is started for the destroy case.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    go->SetActive(true);
    seq->StartRoutine(seq->Run(5.0f));
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    Object::Destroy(go);
    // Destruction takes effect as the frame is stepped, so the count is read after it.
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(other.IsRunning());
}

} // namespace

// --- blockers for a tutorial step ------------------------------------------------------------------

namespace {

// Gives the buttons a named method to call. The method does nothing because these tests look at
// who may be touched, not at what a touch does.
struct TapTarget : Behaviour {
    void OnTap() {}
};

class ButtonLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        TutorialController::sCanSkipByClickingNonTargetObject = false;
        TutorialController::sLockedClicks = 0;
        // Blockers and the two tutorial values are static, so an earlier test's leavings are
        // cleared before the widgets exist.
        InputLock::StopButtonLockInList();
        listener = GameObject::Create("listener")->AddComponent<TapTarget>();
        target = Widget<Button>("target");
        // The expander is both a child of the target and, below, wired to the same listener
        // method. The button named "other" has neither tie, so it serves as the contrast.
        expander = Widget<Button>("expander", target->transform());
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
    template <class T> T* Widget(const std::string& name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>();
        return go->AddComponent<T>();
    }
    // An object without a blocker is free. Otherwise the blocker is asked as a raycast filter,
    // where false lets the ray pass through; the tests vary the blocker's state, so the point and
    // the null camera stay fixed.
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
    // Target, expander and other take indexes 0 to 2, the toggle 3, the touch area 4 and the
    // slider 5. Objects left touchable have an entry as well, hence six and not four.
    EXPECT_EQ(InputLock::ignoreScriptsAll[3]->gameObject(), toggle->gameObject());
    EXPECT_EQ(InputLock::ignoreScriptsAll[5]->gameObject(), slider->gameObject());

    // A second lock first frees the first one's objects.
    std::vector<GameObject*> next{other->gameObject()};
    InputLock::LockButtonInput(&next);
    EXPECT_TRUE(IsTouchable(other));
    EXPECT_FALSE(IsTouchable(target));
    EXPECT_FALSE(IsTouchable(expander));

    // A null list means no exceptions: even the button that was the target a moment ago is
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

TEST_F(ButtonLockTest, ASkippableStepLetsABlockedButtonTellTheTutorial) {
    InputLock::LockButtonInput(nullptr);
    EXPECT_FALSE(IsTouchable(other));
    TutorialController::sCanSkipByClickingNonTargetObject = true;
    // The blocker now lets the ray land although the lock still stands, since otherwise the click
    // could not reach it to be reported.
    EXPECT_TRUE(IsTouchable(other));
    PointerEventData click(EventSystem::current());
    other->GetComponent<IgnoreButtonInput>()->OnPointerClick(click);
    EXPECT_EQ(TutorialController::sLockedClicks, 1);
    EXPECT_FALSE(TutorialController::canSkipByClickingNonTargetObject()); // the step stopped
    // An unblocked object's click is not the tutorial's business.
    InputLock::StopButtonLock();
    other->GetComponent<IgnoreButtonInput>()->OnPointerClick(click);
    EXPECT_EQ(TutorialController::sLockedClicks, 1);
}

// The blocker is added by hand with no lock in force, so the drag alone decides the answer.
// CancelDrag has to restore it just as OnEndDrag does, or a drag that never gets its end event
// would leave the object untouchable.
TEST_F(ButtonLockTest, DragsMakeTheObjectTransparentUntilTheyEnd) {
    auto* blocker = other->gameObject()->AddComponent<IgnoreButtonInput>();
    PointerEventData drag(EventSystem::current());
    blocker->OnBeginDrag(drag);
    EXPECT_TRUE(drag.used());
    EXPECT_FALSE(IsTouchable(other));
    blocker->OnEndDrag(drag);
    EXPECT_TRUE(IsTouchable(other));
    blocker->OnBeginDrag(drag);
    blocker->CancelDrag();
    EXPECT_TRUE(IsTouchable(other));
}

TEST_F(ButtonLockTest, BlockersOfDestroyedObjectsAreSkippedAndLateObjectsAreFree) {
    std::vector<GameObject*> targets{target->gameObject()};
    InputLock::LockButtonInput(&targets);
    // The toggle's blocker was recorded by the lock, so both unlocking calls below meet an entry
    // whose object is gone.
    Object::Destroy(toggle->gameObject());
    world.Step();
    // Blockers are put on at the moment of locking; a button created later has none until the next
    // lock.
    auto* late = Widget<Button>("late");
    EXPECT_TRUE(IsTouchable(late));
    // Frees the listed objects and leaves the rest of the lock standing; the null entry is passed
    // over.
    InputLock::UnlockButtonInput({nullptr, area->gameObject()});
    EXPECT_TRUE(IsTouchable(area));
    EXPECT_FALSE(IsTouchable(other));
    InputLock::StopButtonLockInList();
    EXPECT_TRUE(IsTouchable(other));
}

TEST_F(ButtonLockTest, ExtraTouchableKindsAreBlockedAfterTheCanvasOnes) {
    // The finder stays registered after this test, so it is added once per process and reads a
    // static list instead of locals that would be gone by a later lock.
    static std::vector<Component*> extra;
    static const bool added = [] {
        InputLock::AddTouchableFinder([](std::vector<Component*>& out) {
            for (Component* c : extra) {
                out.push_back(c);
            }
        });
        return true;
    }();
    (void)added;
    auto* cell = GameObject::Create("cell")->AddComponent<TapTarget>();
    extra = {cell};
    InputLock::LockButtonInput(nullptr);
    EXPECT_FALSE(IsTouchable(cell));
    EXPECT_EQ(InputLock::ignoreScriptsAll.back()->gameObject(), cell->gameObject());
    // The cell belongs to this test's world. Left in the list, it would be a dangling pointer for
    // the finder in the next test that locks.
    extra.clear();
}

TEST_F(ButtonLockTest, ATapOnABlockedButtonFallsThroughToWhatLiesBehind) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    auto makeButton = [&](const std::string& name, Vector2 size, int* clicks) {
        auto* go = GameObject::Create(name, canvasObject->transform());
        static_cast<RectTransform*>(go->AddComponent<RectTransform>())->SetSizeDelta(size);
        // The image gives the raycaster a graphic to hit; the button alone draws nothing.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    };
    int backClicks = 0, frontClicks = 0;
    auto* back = makeButton("back", {2000, 3000}, &backClicks);
    // Created later under the same parent, this one lies above the big button and covers its
    // middle.
    auto* front = makeButton("front", {200, 100}, &frontClicks);
    Testing::EnsureEventSystem();
    world.Step();

    std::vector<GameObject*> targets{back->gameObject()};
    InputLock::LockButtonInput(&targets);
    // The tap meets the blocked front button first. Because its blocker rejects the ray instead of
    // swallowing it, the click goes on to the back button.
    ASSERT_TRUE(Testing::Tap(back->gameObject()));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);

    InputLock::StopButtonLock();
    ASSERT_TRUE(Testing::Tap(front->gameObject()));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
}

} // namespace
