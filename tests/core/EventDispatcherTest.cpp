#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"

using OrvCore::Delegate;

namespace {

struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Hit() { log->push_back(name); }
    void HitInt(int v) { log->push_back(name + std::to_string(v)); }
    void HitPair(int a, std::string b) { log->push_back(name + std::to_string(a) + b); }
};

} // namespace

TEST(EventDispatcher, IdenticalCallbackIsAddedOnceEqualOnesAreBoth) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    EventDispatcher d;
    auto cb = Delegate<>::Bind(&a, &Listener::Hit);
    d.AddListener(cb);
    d.AddListener(cb); // the very same object
    d.FireEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));

    log.clear();
    EventDispatcher e;
    e.AddListener(Delegate<>::Bind(&a, &Listener::Hit));
    e.AddListener(Delegate<>::Bind(&a, &Listener::Hit)); // made separately: registered too
    e.FireEvent();
    EXPECT_EQ(log.size(), 2u);

    // One removal takes away only one of the two equal listeners.
    log.clear();
    e.RemoveListener(Delegate<>::Bind(&a, &Listener::Hit));
    e.FireEvent();
    EXPECT_EQ(log.size(), 1u);
    e.RemoveListener(Delegate<>::Bind(&a, &Listener::Hit));
    EXPECT_FALSE(e.HasListeners());
}

TEST(EventDispatcher, RemovalTakesTheLastEqualRegistration) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    OrvCore::EventDispatcher<int> d;
    d.AddListener(Delegate<int>::Bind(&a, &Listener::HitInt));
    d.AddListener(Delegate<int>::Bind(&b, &Listener::HitInt));
    d.AddListener(Delegate<int>::Bind(&a, &Listener::HitInt));
    d.RemoveListener(Delegate<int>::Bind(&a, &Listener::HitInt));
    d.FireEvent(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));

    // Removing what is not registered changes nothing; a none callback is never added.
    Listener c{&log, "c"};
    d.RemoveListener(Delegate<int>::Bind(&c, &Listener::HitInt));
    d.AddListener(nullptr);
    EXPECT_EQ(d.GetListener().Count(), 2u);
}

TEST(EventDispatcher, FiringWalksTheSnapshotTakenAtItsStart) {
    std::vector<std::string> log;
    EventDispatcher d;
    Delegate<> self;
    Delegate<> late([&] { log.push_back("late"); });
    Delegate<> second([&] { log.push_back("second"); });
    self = Delegate<>([&] {
        log.push_back("self");
        d.RemoveListener(self);   // removes itself
        d.RemoveListener(second); // and one not yet reached: still called this time
        d.AddListener(late);      // added during the firing: not called this time
    });
    d.AddListener(self);
    d.AddListener(second);
    d.FireEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
    log.clear();
    d.FireEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(EventDispatcher, ListenerErrorStopsTheWalkAndReachesTheCaller) {
    std::vector<std::string> log;
    OrvCore::EventDispatcher<int, std::string> d;
    EXPECT_TRUE(d.GetInvocationList().empty());
    d.FireEvent(1, "x"); // no listeners: nothing happens
    d.AddListener(Delegate<int, std::string>([](int, std::string) { throw std::runtime_error("boom"); }));
    Listener a{&log, "a"};
    d.AddListener(Delegate<int, std::string>::Bind(&a, &Listener::HitPair));
    EXPECT_EQ(d.GetInvocationList().size(), 2u);
    EXPECT_THROW(d.FireEvent(1, "x"), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST(EventDispatcher, SetListenerReplacesAllWithACombination) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    OrvCore::EventDispatcher<int> d;
    d.AddListener(Delegate<int>::Bind(&a, &Listener::HitInt));
    auto combo = Delegate<int>::Combine(Delegate<int>::Bind(&b, &Listener::HitInt),
                                        Delegate<int>::Bind(&b, &Listener::HitInt));
    d.SetListener(combo);
    d.FireEvent(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "b2"}));
    d.SetListener(nullptr);
    EXPECT_FALSE(d.GetListener());
}

TEST(EventDispatcher, ConcurrentAddsAndRemovesLoseNoUpdate) {
    OrvCore::EventDispatcher<int> d;
    std::atomic<int> calls{0};
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::vector<Delegate<int>>> made(kThreads);
    for (auto& m : made) {
        for (int i = 0; i < kPerThread; ++i) {
            m.emplace_back([&calls](int) { ++calls; });
        }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (auto& cb : made[std::size_t(t)]) {
                d.AddListener(cb);
            }
            for (int i = 0; i < kPerThread / 2; ++i) {
                d.RemoveListener(made[std::size_t(t)][std::size_t(i)]);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    d.FireEvent(0);
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

TEST(ReadyEventDispatcher, FiresOnceThenCallsNewListenersAtOnce) {
    int stored = 0, late = 0;
    OrvCore::ReadyEventDispatcher d;
    d.AddListener(Delegate<>([&] { ++stored; }));
    EXPECT_FALSE(d.IsReady());
    d.FireEvent();
    EXPECT_TRUE(d.IsReady());
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(d.HasListeners());
    d.AddListener(Delegate<>([&] { ++late; }));
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(d.HasListeners());
    d.FireEvent(); // nothing is stored any more
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(late, 1);
}

TEST(ReadyEventDispatcher, ErrorLeavesItReadyWithListenersKept) {
    OrvCore::ReadyEventDispatcher d;
    d.AddListener(Delegate<>([] { throw std::runtime_error("x"); }));
    EXPECT_THROW(d.FireEvent(), std::runtime_error);
    EXPECT_TRUE(d.IsReady());
    EXPECT_TRUE(d.HasListeners());
}

TEST(GlobalEvent, PostsToListenersWithOneSharedInfo) {
    Engine::LogCapture capture;
    std::vector<const OrvCore::EventInfo*> seen;
    std::string text;
    auto first = OrvCore::GlobalEvent::Callback([&](OrvCore::EventInfo& info) {
        seen.push_back(&info);
        text = info.Get<std::string>(1);
    });
    auto second = OrvCore::GlobalEvent::Callback([&](OrvCore::EventInfo& info) { seen.push_back(&info); });
    OrvCore::GlobalEvent::AddListener("ge.post", first);
    OrvCore::GlobalEvent::AddListener("ge.post", second);
    OrvCore::GlobalEvent::Invoke("ge.post", 7, "hello");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(text, "hello");

    // No duplicate test: the same callback added twice runs twice.
    seen.clear();
    OrvCore::GlobalEvent::AddListener("ge.post", second);
    OrvCore::GlobalEvent::Invoke("ge.post");
    EXPECT_EQ(seen.size(), 3u);
    capture.Clear(); // the first listener read an argument that this post did not have

    // The entry goes when its last listener goes.
    OrvCore::GlobalEvent::RemoveListener("ge.post", second);
    OrvCore::GlobalEvent::RemoveListener("ge.post", second);
    OrvCore::GlobalEvent::RemoveListener("ge.post", first);
    EXPECT_FALSE(OrvCore::GlobalEvent::HasEntry("ge.post"));
    EXPECT_TRUE(capture.lines.empty());

    OrvCore::GlobalEvent::RemoveListener("ge.post", first);
    EXPECT_TRUE(capture.Contains("Unable to find Event [ge.post]"));
}

TEST(GlobalEvent, UnknownNameDoesNothingAndListenerErrorIsLogged) {
    Engine::LogCapture capture;
    OrvCore::GlobalEvent::Invoke("ge.nobody", 1);
    EXPECT_TRUE(capture.lines.empty());

    int after = 0;
    auto failing =
        OrvCore::GlobalEvent::Callback([](OrvCore::EventInfo&) { throw std::runtime_error("bad data"); });
    auto next = OrvCore::GlobalEvent::Callback([&](OrvCore::EventInfo&) { ++after; });
    OrvCore::GlobalEvent::AddListener("ge.fail", failing);
    OrvCore::GlobalEvent::AddListener("ge.fail", next);
    EXPECT_NO_THROW(OrvCore::GlobalEvent::Invoke("ge.fail"));
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(capture.Contains("Post [ge.fail] ERROR [bad data]"));
    OrvCore::GlobalEvent::RemoveListener("ge.fail", failing);
    OrvCore::GlobalEvent::RemoveListener("ge.fail", next);
}

TEST(EventInfo, BadAccessIsLoggedAndAnswersNone) {
    Engine::LogCapture capture;
    OrvCore::EventInfo info("name", {std::any(5), std::any()});
    EXPECT_EQ(info.Count(), 2);
    EXPECT_EQ(std::any_cast<int>(info.Get(0)), 5);
    EXPECT_FALSE(info.Get(-1).has_value());
    EXPECT_TRUE(capture.Contains("invalid index [-1]"));
    EXPECT_FALSE(info.Get(2).has_value());
    EXPECT_TRUE(capture.Contains("invalid index [2]"));
    EXPECT_EQ(info.Get<std::string>(0), ""); // wrong type
    EXPECT_EQ(info.Get<int>(1), 0);          // none
    EXPECT_EQ(info.Get<int>(9), 0);          // out of range
    EXPECT_TRUE(capture.Contains("Invalid propery at index [0]"));
    EXPECT_TRUE(capture.Contains("Invalid propery at index [1]"));
    EXPECT_TRUE(capture.Contains("Invalid propery at index [9]"));
}

namespace {
int counterCalls = 0;
struct Counter : Engine::Behaviour {
    void Hit() { ++counterCalls; }
};
} // namespace

TEST(Delegate, CallsToADestroyedEngineObjectAreSkipped) {
    Engine::Testing::World world;
    counterCalls = 0;
    auto* counter = Engine::GameObject::Create("c")->AddComponent<Counter>();
    EventDispatcher d;
    d.AddListener(Delegate<>::Bind(counter, &Counter::Hit));
    d.FireEvent();
    EXPECT_EQ(counterCalls, 1);
    Engine::Object::Destroy(counter->gameObject());
    world.Step();
    d.FireEvent(); // the receiver is gone: nothing is called
    EXPECT_EQ(counterCalls, 1);
}
