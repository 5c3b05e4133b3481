#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/FPSRecorder.h"
#include "core/MainThread.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "support/Serving.h"

using namespace Engine;
using OrvCore::MainThread;

namespace {
class MainThreadTest : public ::testing::Test {
protected:
    Engine::Testing::World world;
    MainThread* mainThread = GameObject::Create("PersistentManagers")->AddComponent<MainThread>();
};

struct Owner : Behaviour {};
} // namespace

TEST_F(MainThreadTest, NothingQueuedTakesNoLock) {
    world.Step();
    EXPECT_FALSE(MainThread::LastFrameTookLock());
}

TEST_F(MainThreadTest, ActionsFromTwoThreadsRunInOneFrameInQueueOrder) {
    std::vector<int> order;
    std::thread a([&] {
        MainThread::Call([&] { order.push_back(1); });
    });
    a.join();
    std::thread b([&] {
        MainThread::Call([&] { order.push_back(2); });
        MainThread::Call([&] { order.push_back(3); });
    });
    b.join();
    EXPECT_TRUE(order.empty());
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(MainThread::LastFrameTookLock());
}

TEST_F(MainThreadTest, CallAndBlockReturnsAfterItsBatchRan) {
    ::Testing::Counter released;
    std::atomic<bool> ran{false};
    std::vector<std::thread> callers;
    // Two callers in one batch: both must be released.
    for (int i = 0; i < 2; ++i) {
        callers.emplace_back([&] {
            MainThread::CallAndBlock([&] { ran = true; });
            released.Add();
        });
    }
    for (int i = 0; i < 200 && released.Count() < 2; ++i) {
        world.Step();
        released.WaitFor(2, std::chrono::milliseconds(2));
    }
    for (auto& t : callers) {
        t.join();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(released.Count(), 2);
    EXPECT_THROW(MainThread::CallAndBlock(nullptr), std::invalid_argument);
}

// The main thread blocking on its own queue would hang the game for good: the call is refused and
// nothing is queued.
TEST_F(MainThreadTest, CallAndBlockOnTheMainThreadIsRefused) {
    world.Step();
    bool ran = false;
    EXPECT_THROW(MainThread::CallAndBlock([&] { ran = true; }), std::logic_error);
    world.Step();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(MainThread::LastFrameTookLock()) << "nothing was queued";
}

// Whatever an action or a routine factory throws, the rest of the batch runs and a blocked caller
// is released; an empty action is simply nothing to do.
TEST_F(MainThreadTest, NothingThrownLosesTheBatchOrABlockedCaller) {
    struct NotAStandardError {};
    struct Case {
        const char* name;
        std::function<void()> queueFailure;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"standard exception", [] { MainThread::Call([] { throw std::runtime_error("bad"); }); }, true},
        {"other thrown value", [] { MainThread::Call([] { throw NotAStandardError{}; }); }, true},
        {"thrown int", [] { MainThread::Call([] { throw 7; }); }, true},
        {"empty action", [] { MainThread::Call(MainThread::Action{}); }, false},
        {"factory throws",
         [] { MainThread::CallCoroutine([]() -> Engine::Routine { throw std::logic_error("f"); }); }, true},
        {"factory throws other",
         [] { MainThread::CallCoroutine([]() -> Engine::Routine { throw NotAStandardError{}; }); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        int after = 0;
        ::Testing::Signal released;
        c.queueFailure();
        MainThread::Call([&] { ++after; });
        std::thread caller([&] {
            MainThread::CallAndBlock([&] { ++after; });
            released.Notify();
        });
        for (int i = 0; i < 500 && !released.IsSet(); ++i) {
            world.Step();
            released.WaitFor(std::chrono::milliseconds(1));
        }
        caller.join();
        EXPECT_TRUE(released.IsSet());
        EXPECT_EQ(after, 2);
        EXPECT_EQ(capture.Count(Engine::LogType::Error), c.logged ? 1 : 0);
    }
}

TEST_F(MainThreadTest, AThrowingActionDoesNotLoseTheRestOfTheBatch) {
    LogCapture capture;
    int after = 0;
    MainThread::Call([] { throw std::runtime_error("bad action"); });
    MainThread::Call([&] { ++after; });
    world.Step();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains("bad action"));
}

TEST_F(MainThreadTest, RoutinesRunOnALiveActiveOwnerElseOnTheMainThread) {
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    auto* inactive = GameObject::Create("inactive")->AddComponent<Owner>();
    inactive->gameObject()->SetActive(false);
    int onOwner = 0, onFallback = 0;
    auto forever = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    MainThread::CallCoroutine({[&] { return forever(&onOwner); }, Ref<Behaviour>(owner)});
    MainThread::CallCoroutine({[&] { return forever(&onFallback); }, Ref<Behaviour>(inactive)});
    world.Step();
    EXPECT_EQ(owner->RunningRoutineCount(), 1);
    EXPECT_EQ(mainThread->RunningRoutineCount(), 1) << "the deactivated owner's routine runs on the main thread";
    Object::DestroyImmediate(owner->gameObject());
    int before = onOwner;
    world.Step(2);
    EXPECT_EQ(onOwner, before);
    EXPECT_GT(onFallback, 1);
}

TEST(FrameSlicing, ShouldYieldAfterOneSixtiethOfASecond) {
    Engine::Testing::World world;
    OrvCore::OrvCoroutineManager::ResetForTests();
    auto* m = OrvCore::OrvCoroutineManager::Instance();
    world.AdvanceRealtime(100.0); // long since start-up: the first call still only marks
    EXPECT_FALSE(m->ShouldYield());
    EXPECT_FALSE(m->ShouldYield());
    world.AdvanceRealtime(0.010);
    EXPECT_FALSE(m->ShouldYield());
    world.AdvanceRealtime(0.007);
    EXPECT_TRUE(m->ShouldYield());
    EXPECT_FALSE(m->ShouldYield()) << "the next slice is measured from the yield";
    // The next frame moves the mark to the frame's start.
    world.AdvanceRealtime(0.5);
    world.Step();
    EXPECT_FALSE(m->ShouldYield());
    EXPECT_FLOAT_EQ(OrvCore::OrvCoroutineManager::COROUTINE_YIELD_INTERVAL(), 0.016666668f);
}

namespace {
class FPSRecorderTest : public ::testing::Test {
protected:
    Engine::Testing::World world;
    GameObject* root = GameObject::Create("PersistentManagers");
    QFAnalyticsManager* analytics = root->AddComponent<QFAnalyticsManager>();
    OrvCore::FPSRecorder* recorder = root->AddComponent<OrvCore::FPSRecorder>();

    std::vector<OrvCore::OrvAnalyticsEvent> Framerates() const {
        std::vector<OrvCore::OrvAnalyticsEvent> out;
        for (auto& e : analytics->TrackedEvents()) {
            if (e.name == "framerate") {
                out.push_back(e);
            }
        }
        return out;
    }
    static double Num(const OrvCore::OrvAnalyticsEvent& e, const std::string& key) {
        const OrvCore::AnalyticsValue* v = e.parameters.Find(key);
        return v && v->Number() ? *v->Number() : -1;
    }
};
} // namespace

TEST_F(FPSRecorderTest, SixtyOneSecondsAtThirtyFpsGiveOneSteadyReport) {
    world.StepSeconds(61.0f, 1.0f / 30.0f);
    auto reports = Framerates();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(Num(reports[0], "fps_average"), 30.0, 0.01);
    EXPECT_NEAR(Num(reports[0], "fps_low"), 30.0, 0.01);
    EXPECT_NEAR(Num(reports[0], "fps_high"), 30.0, 0.01);
    EXPECT_NEAR(Num(reports[0], "fps_stddev"), 0.0, 0.01);
    EXPECT_GT(Num(reports[0], "fps_samples"), 1790);
}

TEST_F(FPSRecorderTest, AnEarlyRecordWithOneFrameReportsNothingAndGoesOn) {
    world.Step();
    recorder->RecordAndReset();
    EXPECT_TRUE(Framerates().empty());
    EXPECT_EQ(recorder->m_n, 1);
    world.Step(9);
    recorder->RecordAndReset();
    ASSERT_EQ(Framerates().size(), 1u);
    EXPECT_EQ(Num(Framerates()[0], "fps_samples"), 10);
    EXPECT_EQ(recorder->m_n, 0);
}

TEST_F(FPSRecorderTest, FramesAtTimeScaleZeroAreIgnored) {
    Time::SetTimeScale(0);
    world.Step(5);
    EXPECT_EQ(recorder->m_n, 0);
    Time::SetTimeScale(1);
}
