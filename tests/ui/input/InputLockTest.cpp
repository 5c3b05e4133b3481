/*
 * Checks the counted input lock: plain locking and unlocking, the scope object that releases its
 * own count, routines that hold a scope, and pointer events that must not arrive while a count is
 * held. The count and the bypass flag are static and outlive a test, so both fixtures clear them
 * before and after. The later tests drive the lock through a stepped world, since routines and
 * touches only move on with frames.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Runtime.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/Selectable.h"
#include "ui/input/InputLock.h"

using namespace Engine;

namespace {

class InputLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
    }
    void TearDown() override {
        // Clearing here as well keeps a test that fails midway from leaving input locked for
        // whatever runs next.
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
    }
};

TEST_F(InputLockTest, CountsWithAFloorAtZero) {
    InputLock::Lock();
    InputLock::Lock();
    InputLock::Unlock();
    EXPECT_TRUE(InputLock::IsLocked());
    InputLock::Unlock();
    EXPECT_FALSE(InputLock::IsLocked());
    // One unlock too many. If the count went to -1, the Lock below would only bring it back to 0
    // and input would stay open.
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

TEST_F(InputLockTest, BypassOnlyCountsForTheInputModulesQuestion) {
    InputLock::Lock();
    InputLock::mLockInputBypass = true;
    // The argument marks the question as the input module's; without it the bypass is ignored and
    // the count alone decides.
    EXPECT_FALSE(InputLock::IsLocked(true));
    EXPECT_TRUE(InputLock::IsLocked());
    InputLock::Unlock();
    EXPECT_FALSE(InputLock::IsLocked());
    // The logs are empty again once the count is back at 0.
    EXPECT_TRUE(InputLock::stackLogs().empty());
}

TEST_F(InputLockTest, ScopeReleasesOnceAndNotAfterAForceUnlock) {
    {
        InputLock::Scope a;
        // Moving hands the hold over without taking a second count, so only b releases at the end
        // of the block.
        InputLock::Scope b = std::move(a);
        EXPECT_FALSE(a.held());
        EXPECT_EQ(InputLock::lockInputCount(), 1);
    }
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // A sequence abandoned before a ForceUnlock must not take back the count a later one holds.
    auto stale = std::make_unique<InputLock::Scope>();
    // Drops the count held by the stale scope. The Lock that follows belongs to someone else, so
    // resetting the scope must leave 1, not 0.
    InputLock::ForceUnlock();
    InputLock::Lock();
    stale.reset();
    EXPECT_EQ(InputLock::lockInputCount(), 1);
}

// A routine that holds the lock for its whole length, as transitions and reveals do.
struct Sequence : Behaviour {
    bool finished = false;
    Routine Run(float seconds) {
        // A local of the routine, so it is released when the routine's frame is destroyed, whether
        // it ran to its end or was stopped at the wait.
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
    // The routine runs up to its first wait inside StartRoutine, so the lock is held before any
    // frame passes.
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(seq->finished);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Stopped from outside.
    auto handle = seq->StartRoutine(seq->Run(5.0f));
    auto other = seq->StartRoutine(seq->Run(5.0f));
    // Two runs of the same routine hold one count each, and stopping one must release only its
    // own.
    EXPECT_EQ(InputLock::lockInputCount(), 2);
    seq->StopRoutine(handle);
    EXPECT_EQ(InputLock::lockInputCount(), 1);

    // Its object deactivated, then destroyed.
    go->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    // Activating the object again does not resume the routine it ended: the count is 1 after the
    // next start, not 2.
    go->SetActive(true);
    seq->StartRoutine(seq->Run(5.0f));
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    Object::Destroy(go);
    // Destroy is followed by a step before the count is read, so the removal has taken place.
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(other.IsRunning());
}

} // namespace

// --- the lock holds the UI input ------------------------------------------------------------------

namespace {

// Counts every pointer event that reaches it.
struct PointerCounter : Behaviour,
                        IPointerEnterHandler,
                        IPointerDownHandler,
                        IPointerUpHandler,
                        IPointerClickHandler,
                        IBeginDragHandler,
                        IDragHandler,
                        IEndDragHandler {
    int events = 0, clicks = 0;
    void OnPointerEnter(PointerEventData&) override { ++events; }
    void OnPointerDown(PointerEventData&) override { ++events; }
    void OnPointerUp(PointerEventData&) override { ++events; }
    void OnPointerClick(PointerEventData&) override {
        ++events;
        // A click is counted in both, so events is never below clicks.
        ++clicks;
    }
    void OnBeginDrag(PointerEventData&) override { ++events; }
    void OnDrag(PointerEventData&) override { ++events; }
    void OnEndDrag(PointerEventData&) override { ++events; }
};

class InputLockHoldsTheUi : public UiTest::UiFixture {
protected:
    void SetUp() override {
        // The base comes first because root() is used below. TearDown goes the other way round and
        // finishes with the base.
        UiTest::UiFixture::SetUp();
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        GameObject* box = UiTest::MakeBox("box", root(), {0, 0}, {400, 400});
        UiTest::AddImage(box);
        counter = box->AddComponent<PointerCounter>();
        Frame();
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        UiTest::UiFixture::TearDown();
    }
    // The middle of the box, which reaches 200 to each side. The drag to y 1150 therefore stays
    // inside its upper limit of 1200, and a missing event cannot be put down to missing the box.
    // Being static, it can be used by the gesture lambdas, which capture nothing so that they
    // convert to plain function pointers.
    static constexpr Vector2 kCentre{500, 1000};
    PointerCounter* counter = nullptr;
};

} // namespace

TEST_F(InputLockHoldsTheUi, NoPointerEventGetsThroughWhileACountIsHeld) {
    struct Case {
        const char* name;
        bool bypass;
        // What the finger does; the lock is held from the start and released where the case says.
        void (*gesture)();
        int clicks; // -1: any number of events but no click; 0: no event at all
    };
    const Case cases[] = {
        {"tap", false, [] { Testing::TapAt(kCentre); }, 0},
        {"drag", false, [] { Testing::Drag(kCentre, {500, 1150}, 3); }, 0},
        {"press while locked, release after the unlock", false,
         [] {
             // The finger goes down under the lock and stays down across the unlock. The press was
             // never delivered, so the rest of that touch must not arrive either.
             Input::BeginTouch(0, kCentre);
             Runtime::Get().Step(Testing::World::kFrame);
             InputLock::Unlock();
             Runtime::Get().Step(Testing::World::kFrame);
             Input::EndTouch(0);
             Runtime::Get().Step(Testing::World::kFrame);
         },
         0},
        {"a modal popup's bypass lets the tap through", true, [] { Testing::TapAt(kCentre); }, 1},
    };
    for (const Case& c : cases) {
        counter->events = counter->clicks = 0;
        InputLock::Lock();
        InputLock::mLockInputBypass = c.bypass;
        c.gesture();
        EXPECT_EQ(counter->clicks, c.clicks) << c.name;
        // Events are checked only where none may arrive; a tap let through raises more than the
        // click.
        if (c.clicks == 0) {
            EXPECT_EQ(counter->events, 0) << c.name;
        }
        // Works for each case, including the one whose gesture has already brought the count to 0.
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        Frame();
    }
    // Once the count is back at 0 taps arrive again.
    counter->clicks = 0;
    Testing::TapAt(kCentre);
    EXPECT_EQ(counter->clicks, 1);
}
