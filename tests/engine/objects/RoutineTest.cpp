/*
 * Tests how routines run on a host behaviour: when each kind of wait resumes, what stops a
 * routine, and when its frame lets go of what it holds. StartRoutine runs the body up to its first
 * wait, and stepping the world carries it on from there. The tests watch from outside the routine,
 * through logs, counters and shared_ptr use counts, because a stopped routine never reaches its
 * later lines to report anything.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
struct Host : Behaviour {};

// Counts its live instances: a stopped routine's locals must be destroyed with its frame.
struct Guard {
    // Points to a counter outside the routine, so it can still be read once the frame holding the
    // Guard is gone.
    int* live;
    explicit Guard(int* l) : live(l) { ++*live; }
    ~Guard() { --*live; }
};

class Routines : public ::testing::Test {
protected:
    Testing::World world;
    // Declared after world, since members are initialised in order of declaration and the world
    // must stand before an object is created.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};
} // namespace

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    // The log comes in as a parameter because the coroutine frame keeps its parameters, whereas a
    // capture would stay in the lambda object, which would then have to outlive the routine.
    auto r = [](std::vector<std::string>& log) -> Routine {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
        co_await NextFrame{};
        log.push_back("c");
    };
    host->StartRoutine(r(log));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    world.Step();
    EXPECT_EQ(log.back(), "c");
}

TEST_F(Routines, WaitKinds) {
    struct Case {
        const char* what;
        std::function<Routine(bool&)> make;
        float timeScale;
        // At 1/60 s a frame, a wait of 0.5 s takes 30 frames.
        int framesBeforeDone; // frames of 1/60 s stepped before done is expected
    };
    // Static so that the capture-free predicate below can read it.
    static bool flag = false;
    std::vector<Case> cases = {
        {"seconds", [](bool& done) -> Routine { co_await WaitForSeconds{0.5f}; done = true; }, 1.0f, 30},
        {"realtime", [](bool& done) -> Routine { co_await WaitForSecondsRealtime{0.5f}; done = true; }, 1.0f, 30},
        {"realtime ignores time scale 0",
         [](bool& done) -> Routine { co_await WaitForSecondsRealtime{0.5f}; done = true; }, 0.0f, 30},
        {"zero seconds waits one frame", [](bool& done) -> Routine { co_await WaitForSeconds{0}; done = true; }, 1.0f, 1},
        {"until", [](bool& done) -> Routine { co_await WaitUntil{[] { return flag; }}; done = true; }, 1.0f, 6},
    };
    for (const auto& c : cases) {
        flag = false;
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        host->StartRoutine(c.make(done));
        int frames = 0;
        // The cap turns a wait that never ends into a failed check instead of a hang.
        while (!done && frames < 200) {
            world.Step();
            ++frames;
            // Raised after the fifth step, so the predicate can first see it on the sixth, the
            // count expected for that case. The other cases don't read it.
            if (frames == 5) {
                flag = true;
            }
        }
        EXPECT_TRUE(done) << c.what;
        // One frame of tolerance, as summed float steps may reach the limit a frame early or late.
        EXPECT_NEAR(frames, c.framesBeforeDone, 1) << c.what;
    }
    // The time scale is set through a static function, not on the fixture's world, so normal speed
    // is put back at the end.
    Time::SetTimeScale(1);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZero) {
    bool done = false;
    auto r = [](bool& d) -> Routine {
        co_await WaitForSeconds{0.1f};
        d = true;
    };
    Time::SetTimeScale(0);
    host->StartRoutine(r(done));
    // Twenty times the length of the wait, so the routine is held by the scale alone.
    world.StepSeconds(2);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(done);
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    struct Late : Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    // LateUpdate writes through this pointer, so it must be set before the first step.
    GameObject::Create("l")->AddComponent<Late>()->log = &log;
    auto r = [](std::vector<std::string>& log) -> Routine {
        co_await WaitForEndOfFrame{};
        log.push_back("eof");
    };
    host->StartRoutine(r(log));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(Routines, NestedRoutineIsAwaited) {
    auto child = [](std::vector<std::string>& log) -> Routine {
        log.push_back("child start");
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("child end");
    };
    // Captures child by reference, which holds because both lambdas live until the test ends.
    auto parent = [&](std::vector<std::string>& log) -> Routine {
        log.push_back("parent start");
        co_await child(log);
        log.push_back("parent end");
    };
    host->StartRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    world.Step();
    // The first step only takes the child from its first wait to its second, so nothing is logged.
    // The second step ends the child and resumes the parent within the same frame, adding both
    // last entries.
    EXPECT_EQ(log.size(), 2u);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(Routines, StopConditions) {
    struct Case {
        const char* what;
        // Gets both the host and the handle, so that each case can stop the routine in its own way
        // through one signature.
        std::function<void(Host*, RoutineHandle)> act;
        bool stops;
    };
    std::vector<Case> cases = {
        {"owner destroyed", [](Host* h, RoutineHandle) { Object::DestroyImmediate(h->gameObject()); }, true},
        {"owner component destroyed", [](Host* h, RoutineHandle) { Object::DestroyImmediate(h); }, true},
        {"object deactivated", [](Host* h, RoutineHandle) { h->gameObject()->SetActive(false); }, true},
        {"parent deactivated",
         [](Host* h, RoutineHandle) { h->transform()->parent()->gameObject()->SetActive(false); }, true},
        {"component disabled only", [](Host* h, RoutineHandle) { h->SetEnabled(false); }, false},
        {"stopped by handle", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }, true},
        {"stopped by name", [](Host* h, RoutineHandle) { h->StopRoutine("named"); }, true},
        {"stop all", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }, true},
    };
    for (const auto& c : cases) {
        // A parent of its own gives each case something to deactivate above the host, and nothing
        // carries over to the next case.
        auto* parent = GameObject::Create("parent");
        auto* h = GameObject::Create("h", parent->transform())->AddComponent<Host>();
        int live = 0, steps = 0;
        auto r = [](int* live, int* steps) -> Routine {
            // Raises live when the routine starts and lowers it only when the frame is destroyed.
            // The loop below has no end, so the routine can't finish by itself and hide a stop
            // that failed.
            Guard g(live);
            for (;;) {
                ++*steps;
                co_await NextFrame{};
            }
        };
        // Started under the name that the case stopping by name looks for.
        RoutineHandle handle = h->StartRoutine(r(&live, &steps), "named");
        world.Step();
        EXPECT_EQ(live, 1);
        c.act(h, handle);
        // Read after the action: over the next two frames a routine still running must raise steps
        // above this, and a stopped one must leave it as it is.
        int before = steps;
        world.Step(2);
        EXPECT_EQ(live, c.stops ? 0 : 1) << c.what << ": locals of a stopped routine are destroyed at once";
        EXPECT_EQ(steps > before, !c.stops) << c.what;
        // In the destroyed cases the host no longer exists, yet the handle must still answer.
        EXPECT_EQ(handle.IsRunning(), !c.stops) << c.what;
        Object::DestroyImmediate(parent);
        // For the disabled component this is what ends the routine. For the others live was
        // already 0 and must stay there; a local destroyed twice would bring it to -1.
        EXPECT_EQ(live, 0) << c.what;
    }
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    host->gameObject()->SetActive(false);
    auto r = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartRoutine(r()).IsRunning());
}

TEST_F(Routines, StoppingAParentDoesNotStopWhatItWaitsOn) {
    int childSteps = 0;
    auto child = [](int* steps) -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++*steps;
            co_await NextFrame{};
        }
    };
    auto parent = [&](int* steps) -> Routine { co_await child(steps); };
    auto handle = host->StartRoutine(parent(&childSteps));
    // Starting the parent has already run the child's first pass, so childSteps is 1 here. The
    // child goes on by itself and reaches 3 two frames later, though nothing waits on it any more.
    host->StopRoutine(handle);
    world.Step(3);
    EXPECT_EQ(childSteps, 3);
}

TEST_F(Routines, RoutineCanDestroyItsOwnObject) {
    auto r = [](Host* h, bool* after) -> Routine {
        co_await NextFrame{};
        // The routine destroys its owner while its own code is running, so its frame has to last
        // until the next co_await suspends it. From there it must not be resumed.
        Object::DestroyImmediate(h->gameObject());
        co_await NextFrame{};
        *after = true;
    };
    bool after = false;
    host->StartRoutine(r(host, &after));
    world.Step(3);
    EXPECT_FALSE(after);
    // The routine has been dropped altogether, not left suspended with nobody to resume it.
    EXPECT_EQ(world.runtime().RoutineCount(), 0u);
}

// What a wait holds (a capturing predicate, an operation, a routine waited on) is released exactly
// once when the waiting routine is stopped, its object deactivated or destroyed. GCC 12 destroys
// the temporaries of a suspended co_await twice when the frame goes: the awaiters own nothing,
// and a capturing predicate is written as a named wait (see Routine.h).
TEST_F(Routines, WhatAWaitHoldsIsReleasedOnceWhenTheRoutineEnds) {
    struct Case {
        const char* what;
        std::function<Routine(std::shared_ptr<int>)> make;
    };
    const std::vector<Case> cases = {
        {"until, capture",
         [](std::shared_ptr<int> held) -> Routine {
             // The predicate owns a share of held and a string of 64 characters, so its
             // destruction has something to release. The text is not empty, so the condition stays
             // false and the wait never ends by itself.
             WaitUntil wait{[held, text = std::string(64, 'x')] { return text.empty(); }};
             co_await std::move(wait);
         }},
        {"while, capture",
         [](std::shared_ptr<int> held) -> Routine {
             // The opposite test on the same kind of text: it stays true, so this wait doesn't end
             // by itself either.
             WaitWhile wait{[held, text = std::string(64, 'y')] { return !text.empty(); }};
             co_await std::move(wait);
         }},
        {"operation",
         [](std::shared_ptr<int> held) -> Routine {
             auto op = std::make_shared<AsyncOperation>();
             // The callback keeps a share of held inside the operation, which nothing completes,
             // so the share is freed only when the operation itself goes.
             op->completed = [held](AsyncOperation&) {};
             co_await op;
         }},
        {"nested routine",
         [](std::shared_ptr<int> held) -> Routine {
             // The inner routine takes held as a parameter, so its own frame owns a share as well
             // as the outer one, and both frames have to go before the count returns to 1.
             co_await [](std::shared_ptr<int> inner) -> Routine {
                 WaitUntil wait{[inner] { return false; }};
                 co_await std::move(wait);
             }(held);
         }},
    };
    // The trace below prints these as numbers: 0 for Stop, 1 for Deactivate, 2 for Destroy.
    enum class End { Stop, Deactivate, Destroy };
    for (const auto& c : cases) {
        for (End end : {End::Stop, End::Deactivate, End::Destroy}) {
            SCOPED_TRACE(std::string(c.what) + " / " + std::to_string(static_cast<int>(end)));
            auto held = std::make_shared<int>(7);
            Host* owner = GameObject::Create("owner")->AddComponent<Host>();
            owner->StartRoutine(c.make(held));
            world.Step();
            // More than the test's own share, which proves that the suspended routine really holds
            // it before it is ended.
            EXPECT_GT(held.use_count(), 1);
            if (end == End::Stop) {
                // Stops all routines rather than one by its handle, because a routine that is
                // waited on keeps running when only the waiting one is stopped.
                owner->StopAllRoutines();
            } else if (end == End::Deactivate) {
                owner->gameObject()->SetActive(false);
            } else {
                Object::Destroy(owner->gameObject());
            }
            // Object::Destroy doesn't act at once, so the world steps before the count is read.
            world.Step();
            world.Step();
            // Only the test's own share is left: a higher count would be a leak, a lower one a
            // double release.
            EXPECT_EQ(held.use_count(), 1);
        }
    }
}
