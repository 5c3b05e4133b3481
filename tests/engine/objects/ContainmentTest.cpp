/*
 * Checks that a failure or an ended lifetime in game code stays within its own bounds and leaves
 * the frame loop running. Tests put small behaviours into a stepped world, let them throw, be
 * destroyed or be switched off, and then read counters, captured logs and the number of routines.
 * Many tests walk a table of cases in one world, so a case has to remove what it added before the
 * next begins. Further tests cover calls by name, the clock seen in fixed steps, how long captures
 * live, and, at compile time, which engine members game code can reach.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
// Carries the routines and the delayed call. Boom is reached by name, so it has to be registered
// before Invoke can find it.
struct Host : Behaviour {
    void Boom() { throw std::runtime_error("boom from a delayed call"); }
};

// LateUpdate runs after Update, so this counter rises only in frames that got past a throwing
// hook.
struct Witness : Behaviour {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom from a hook"); }
};

// Raises its event from within Update, so an exception from a listener passes through the event
// and the hook.
struct Emitter : Behaviour {
    Event<> event;
    void Update() override { event.Invoke(); }
};

class Containment : public ::testing::Test {
public:
    // Declared first because members are built in order and the two objects below need a running
    // world. It is public because the install lambdas reach it through a Containment reference,
    // which protected access would refuse even inside a derived test.
    Testing::World world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Witness* witness = GameObject::Create("witness")->AddComponent<Witness>();
};
} // namespace

TEST_F(Containment, AThrowingCallbackEndsOnlyItselfAndTheFrameGoesOn) {
    Methods::Register("Boom", &Host::Boom);
    struct Case {
        const char* what;
        std::function<void(Containment&, Host*)> install;
        // True where the failure should also remove the routine. The other cases start none, so
        // the routine count says nothing about them.
        bool endsARoutine;
        int errors; // over three frames: a per-frame callback throws each frame, a one-shot once
    };
    const std::vector<Case> cases = {
        {"hook", [](Containment&, Host*) { GameObject::Create("t")->AddComponent<Thrower>(); }, false, 3},
        {"routine step",
         [](Containment&, Host* h) {
             // Waiting a frame first moves the throw out of StartRoutine and into the world's
             // step, which is the place being tested.
             h->StartRoutine([]() -> Routine {
                 co_await NextFrame{};
                 throw std::runtime_error("boom from a routine");
             });
         },
         true, 1},
        {"wait-until predicate",
         [](Containment&, Host* h) {
             h->StartRoutine([]() -> Routine {
                 co_await NextFrame{};
                 co_await WaitUntil{[]() -> bool { throw std::runtime_error("boom from a predicate"); }};
             });
         },
         true, 1},
        {"wait-while predicate checked on a later frame",
         [](Containment&, Host* h) {
             auto calls = std::make_shared<int>(0);
             h->StartRoutine([calls]() -> Routine {
                 // A named wait: GCC 12 destroys a co_await temporary twice when the frame is
                 // destroyed while suspended on it, and this owning capture would be freed twice.
                 WaitWhile wait{[calls]() -> bool {
                     // The first check returns true and keeps the routine waiting. The throw comes
                     // with a later check, once the wait is already parked.
                     if (++*calls > 1) {
                         throw std::runtime_error("boom from a predicate");
                     }
                     return true;
                 }};
                 co_await std::move(wait);
             });
         },
         true, 1},
        {"event listener",
         [](Containment&, Host*) {
             auto* e = GameObject::Create("e")->AddComponent<Emitter>();
             e->event.Subscribe([] { throw std::runtime_error("boom from a listener"); });
         },
         false, 3},
        {"scene-loaded listener",
         [](Containment& t, Host*) {
             SceneManager::sceneLoaded().Subscribe(
                 [](Scene*, LoadSceneMode) { throw std::runtime_error("boom from a scene listener"); });
             t.world.AddScene("Extra", [](Scene&) {});
             // Additive, because host and witness must survive for the case that follows.
             SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
         },
         false, 1},
        {"delayed call", [](Containment&, Host* h) { h->Invoke("Boom", 0.0f); }, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        // Taken before the install, so an equal count after the steps means that the failed
        // routine was removed and not left suspended.
        std::size_t routinesBefore = world.runtime().RoutineCount();
        c.install(*this, host);
        // Read after the install and before the steps, so the difference is exactly the three
        // frames run next.
        int lates = witness->lates;
        EXPECT_NO_THROW(world.Step(3));
        EXPECT_EQ(witness->lates, lates + 3) << "every frame finished";
        EXPECT_EQ(capture.Count(LogType::Error), c.errors);
        EXPECT_TRUE(capture.Contains("boom"));
        if (c.endsARoutine) {
            EXPECT_EQ(world.runtime().RoutineCount(), routinesBefore);
        }
        // This list belongs to no object of the case, so destroying objects would not empty it,
        // and the listener could throw again in a later case.
        SceneManager::sceneLoaded().Clear();
        // Removed at once, before the next case steps. A Thrower left behind would add three
        // errors to that case's count.
        for (auto* go : {GameObject::Find("t"), GameObject::Find("e")}) {
            Object::DestroyImmediate(go);
        }
    }
}

TEST_F(Containment, AFailedRoutineFailsTheRoutineWaitingForIt) {
    struct Case {
        const char* what;
        std::function<Routine(Host*)> waiter; // must rethrow what it waited for
    };
    // Fails one frame after its start, when the waiting routine is already suspended on it.
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("step failed");
    };
    auto failingPredicate = []() -> Routine {
        co_await NextFrame{};
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("step failed"); }};
    };
    const std::vector<Case> cases = {
        {"nested routine", [failing](Host*) -> Routine { co_await failing(); }},
        {"nested routine failing at once",
         [](Host*) -> Routine {
             co_await []() -> Routine {
                 throw std::runtime_error("step failed");
                 // Never reached, but it makes the lambda a coroutine. Without it the exception
                 // would leave the plain call, before there is a routine to wait for.
                 co_return;
             }();
         }},
        {"running routine by handle",
         [failing](Host* h) -> Routine {
             // Started on its own and awaited through its handle, so the error has to travel from
             // one independent routine to another.
             RoutineHandle other = h->StartRoutine(failing());
             co_await other;
         }},
        {"nested routine whose wait condition throws", [failingPredicate](Host*) -> Routine { co_await failingPredicate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        // Three outcomes are kept apart: this text stays if the waiter is never resumed,
        // "finished" means the error was lost, and "failed" carries its message.
        std::string outcome = "still waiting";
        host->StartRoutine([&outcome, &c, this]() -> Routine {
            try {
                co_await c.waiter(host);
                outcome = "finished";
            } catch (const std::exception& e) {
                outcome = std::string("failed: ") + e.what();
            }
        });
        world.Step(3);
        EXPECT_EQ(outcome, "failed: step failed");
    }
}

TEST_F(Containment, ABoundSubscriptionDiesWithItsObject) {
    struct Listener : Behaviour {
        int heard = 0;
        void Hear() { ++heard; }
    };
    struct Case {
        const char* what;
        std::function<void(Listener*)> destroy;
    };
    // The first two cases destroy only the component, the others its object or the parent above
    // it. The subscription has to end in all four.
    const std::vector<Case> cases = {
        {"deferred destroy", [](Listener* l) { Object::Destroy(l); }},
        {"immediate destroy", [](Listener* l) { Object::DestroyImmediate(l); }},
        {"object destroyed", [](Listener* l) { Object::Destroy(l->gameObject()); }},
        {"parent destroyed", [](Listener* l) { Object::Destroy(l->transform()->parent()->gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = GameObject::Create("parent");
        auto* listener = GameObject::Create("listener", parent->transform())->AddComponent<Listener>();
        // One case destroys the parent itself, so the cleanup at the end goes through a Ref and
        // not through the raw pointer.
        Ref<GameObject> parentRef(parent);
        Event<> event;
        event.Subscribe(listener, &Listener::Hear);
        event.Invoke();
        // Proves that the subscription worked, otherwise silence after the destruction would mean
        // nothing.
        ASSERT_EQ(listener->heard, 1);
        c.destroy(listener);
        // Gives a deferred destroy the frame it needs to take effect.
        world.Step();
        EXPECT_NO_FATAL_FAILURE(event.Invoke()); // would call into freed memory
        Object::DestroyImmediate(parentRef.Get());
    }
}

TEST_F(Containment, CallsByNameCheckTheArgumentType) {
    struct Target : Behaviour {
        std::vector<std::string> calls;
        void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
        void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
        void TakeText(std::string v) { calls.push_back("text " + v); }
    };
    Methods::Register("TakeFloat", &Target::TakeFloat);
    Methods::Register("TakeInt", &Target::TakeInt);
    Methods::Register("TakeText", &Target::TakeText);
    struct Case {
        const char* method;
        // An any keeps the exact type of its literal: 3 is an int, 1.5 a double and 2.5f a float.
        std::any arg;
        std::string call;     // empty: not called
        std::string logged;   // part of the error, empty: no error
    };
    // Numbers may widen or narrow to float, so 3 arrives as 3.000000. A float is refused where an
    // int is wanted, not cut from 4.5 to 4, and a number is not turned into text.
    const std::vector<Case> cases = {
        {"TakeFloat", 2.5f, "float 2.500000", ""},
        {"TakeFloat", 3, "float 3.000000", ""},
        {"TakeFloat", 1.5, "float 1.500000", ""},
        {"TakeFloat", std::string("x"), "", "TakeFloat"},
        {"TakeInt", 4, "int 4", ""},
        {"TakeInt", 4.5f, "", "float"},
        {"TakeInt", std::any(), "", "no argument"},
        {"TakeText", 7, "", "int"},
        {"TakeText", std::string("hi"), "text hi", ""},
    };
    auto* target = GameObject::Create("target")->AddComponent<Target>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.arg.has_value() ? TypeFullName(c.arg.type()) : "none"));
        target->calls.clear();
        LogCapture capture;
        target->SendMessage(c.method, c.arg);
        // Compares the whole list, so a refused call must leave it empty and an accepted one must
        // run exactly once.
        EXPECT_EQ(target->calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        if (c.logged.empty()) {
            EXPECT_EQ(capture.Count(LogType::Error), 0);
        } else {
            EXPECT_EQ(capture.Count(LogType::Error), 1);
            EXPECT_TRUE(capture.Contains(c.logged));
            EXPECT_TRUE(capture.Contains(c.method));
        }
    }
}

namespace {
// The hooks are virtual, and access is checked against the class through which a call is made. The
// engine can therefore call them although they are private here.
class PrivateHooks : public Behaviour {
public:
    int updates = 0, lates = 0, fixeds = 0;

private:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixeds; }

protected:
    void LateUpdate() override { ++lates; }
};
class InheritsPrivateHooks : public PrivateHooks {};
} // namespace

TEST_F(Containment, PerFrameHooksMayBePrivateOrProtected) {
    auto* a = GameObject::Create("a")->AddComponent<PrivateHooks>();
    auto* b = GameObject::Create("b")->AddComponent<InheritsPrivateHooks>();
    // The frame is as long as the fixed step of 0.02 s, so each frame holds one fixed step and all
    // three counters reach 5.
    world.Step(5, 0.02f);
    // The cast gives both list elements the same pointer type, which a braced list in a range loop
    // requires.
    for (PrivateHooks* p : {a, static_cast<PrivateHooks*>(b)}) {
        EXPECT_EQ(p->updates, 5);
        EXPECT_EQ(p->lates, 5);
        EXPECT_EQ(p->fixeds, 5);
    }
}

TEST_F(Containment, FixedStepCodeSeesTheFixedClock) {
    struct Physics : Behaviour {
        std::vector<std::pair<float, float>> seen; // (deltaTime, time)
        void FixedUpdate() override { seen.emplace_back(Time::deltaTime(), Time::time()); }
    };
    auto* p = GameObject::Create("p")->AddComponent<Physics>();
    std::vector<std::pair<float, float>> fromRoutine;
    p->StartRoutine([&fromRoutine]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate{};
            fromRoutine.emplace_back(Time::deltaTime(), Time::time());
        }
    });
    world.Step(1, 0.05f); // two fixed steps of 0.02 in a frame of 0.05
    world.Step(1, 0.05f);
    // Two frames of 0.05 s hold five steps of 0.02 s. Asking for at least four leaves room for
    // rounding at the last one.
    ASSERT_GE(p->seen.size(), 4u);
    for (std::size_t i = 0; i < p->seen.size(); ++i) {
        EXPECT_FLOAT_EQ(p->seen[i].first, 0.02f);
        // Time advances with the fixed steps, 0.02, 0.04, 0.06 and so on, instead of showing the
        // frame's time to several steps at once.
        EXPECT_FLOAT_EQ(p->seen[i].second, 0.02f * float(i + 1));
    }
    ASSERT_FALSE(fromRoutine.empty());
    // A routine resumed by WaitForFixedUpdate runs inside the fixed step and has to see the same
    // delta as the hook.
    EXPECT_FLOAT_EQ(fromRoutine[0].first, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f) << "outside the fixed step, the frame's delta";
}

TEST_F(Containment, DeactivationStopsEveryRoutineOfTheObject) {
    struct Case {
        const char* what;
        bool deactivateInsideTheStep;
    };
    for (const Case& c : {Case{"deactivated from outside", false}, Case{"deactivated inside the step", true}}) {
        SCOPED_TRACE(c.what);
        auto* go = GameObject::Create("runner");
        auto* h = go->AddComponent<Host>();
        int childSteps = 0, parentSteps = 0;
        auto child = [&childSteps]() -> Routine {
            // Runs for ever, so parentSteps can rise only if stopping the child were mistaken for
            // its normal end.
            for (;;) {
                ++childSteps;
                co_await NextFrame{};
            }
        };
        h->StartRoutine([&, go]() -> Routine {
            co_await NextFrame{};
            if (c.deactivateInsideTheStep) {
                // Here the routine stops itself while its own code is still running, and then goes
                // on to await the child.
                go->SetActive(false);
            }
            co_await child();
            ++parentSteps;
        });
        world.Step();
        if (!c.deactivateInsideTheStep) {
            go->SetActive(false);
        }
        // Read after both ways of deactivating, so a step the child took before that point is not
        // held against it.
        int stepsAtDeactivation = childSteps;
        world.Step(3);
        // Activating the object again must not bring the stopped routines back, hence three more
        // frames before the check.
        go->SetActive(true);
        world.Step(3);
        EXPECT_EQ(childSteps, stepsAtDeactivation);
        EXPECT_EQ(parentSteps, 0);
        EXPECT_EQ(h->RunningRoutineCount(), 0);
        Object::DestroyImmediate(go);
    }
}

TEST_F(Containment, ARoutineKeepsItsLambdasCapturesAlive) {
    std::vector<std::string> seen;
    {
        std::string word = "kept";
        auto big = std::make_shared<std::vector<int>>(1000, 7);
        // Captures live in the lambda object, not in the coroutine frame, and this lambda is a
        // temporary that ends with the statement. StartRoutine has to keep it, or the reads after
        // each wait would touch freed memory.
        host->StartRoutine([word, big, &seen]() -> Routine {
            co_await NextFrame{};
            seen.push_back(word + std::to_string((*big)[999]));
            co_await WaitForSeconds{0.1f};
            seen.push_back(word);
        });
    }
    world.Step(20);
    // The first entry joins the word to the last element of the vector, which holds 7, so both
    // captures were intact after the first wait.
    EXPECT_EQ(seen, (std::vector<std::string>{"kept7", "kept"}));
}

namespace {
// Game code reaches the engine through its public API only.
template <class R>
constexpr bool kReachesSceneLists = requires(R& r) { r.scenes; };
// Access is checked as part of the requires expression, so a private member gives false instead of
// a compile error. This works only in a template, where the type is still open. A name that does
// not exist gives false too, so these names must follow any renaming in the engine.
template <class R>
constexpr bool kReachesPendingLoads = requires(R& r) { r.pendingLoads; };
template <class R>
constexpr bool kReachesClock = requires(R& r) { r.deltaTime; };
template <class C>
constexpr bool kReachesOwner = requires(C& c) { c.gameObject_; };
template <class B>
constexpr bool kReachesHookSlots = requires(B& b) { b.slots_; };
// Checked by the compiler: making one of these members public stops the build here, before a test
// runs.
static_assert(!kReachesSceneLists<Runtime>);
static_assert(!kReachesPendingLoads<Runtime>);
static_assert(!kReachesClock<Runtime>);
static_assert(!kReachesOwner<Component>);
static_assert(!kReachesHookSlots<Behaviour>);
} // namespace
