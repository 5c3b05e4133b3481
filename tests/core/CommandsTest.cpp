#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Commands.h"
#include "core/EventDispatcher.h"
#include "core/MainThread.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"

using namespace Commands;

namespace {

// A world with the main-thread host that commands run their delays and routines on.
class CommandsTest : public ::testing::Test {
protected:
    CommandsTest() { Engine::GameObject::Create("MainThread")->AddComponent<OrvCore::MainThread>(); }

    std::shared_ptr<ActionCommand> Act(const std::string& name, float delay = 0) {
        return std::make_shared<ActionCommand>(delay, [this, name] { log.push_back(name); });
    }
    int completions = 0;
    void Count(Command& c) {
        c.onComplete.Add(Command::CompleteCallback([this](Command*) { ++completions; }));
    }

    Engine::Testing::World world;
    std::vector<std::string> log;
};

struct FakeTween : OrvCore::ITweenGroup {
    std::vector<std::string> calls;
    std::function<void()> finished;
    void PlayWithCallback(std::function<void()> onFinished, bool playSounds) override {
        calls.push_back(playSounds ? "PlayWithCallback+sounds" : "PlayWithCallback");
        finished = std::move(onFinished);
    }
    void Play() override { calls.push_back("Play"); }
    void ForceEnd() override { calls.push_back("ForceEnd"); }
    void StopAndReset() override { calls.push_back("StopAndReset"); }
};

} // namespace

TEST_F(CommandsTest, SerialGroupOfImmediateActionsCompletesInsideStart) {
    auto group = std::make_shared<SerialCommand>(SerialCommand::List{Act("a"), Act("b"), Act("c")});
    Count(*group);
    group->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(group->inProgress());
}

TEST_F(CommandsTest, GroupsUseTheGivenListAndRefuseAddWhileRunning) {
    auto list = std::make_shared<SerialCommand::List>();
    auto group = std::make_shared<SerialCommand>(list);
    list->push_back(Act("a"));
    EXPECT_EQ(group->Count(), 1); // the very list object, not a copy

    auto wait = std::make_shared<WaitCommand>(1.0f);
    EXPECT_TRUE(group->Add(wait));
    group->Start();
    EXPECT_FALSE(group->Add(Act("late")));
    EXPECT_EQ(group->Count(), 2);
    world.StepSeconds(1.1f);
    EXPECT_FALSE(group->inProgress());
    EXPECT_TRUE(group->Add(Act("late")));
    EXPECT_EQ(group->Count(), 3);
}

TEST_F(CommandsTest, ParallelAndEmptyGroupsCompleteAtOnce) {
    auto parallel = std::make_shared<ParallelCommand>(ParallelCommand::List{Act("a"), Act("b")});
    Count(*parallel);
    parallel->Start();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    auto empty = std::make_shared<SerialCommand>();
    Count(*empty);
    empty->Start();
    EXPECT_EQ(completions, 2);

    // After its own delay only.
    auto delayedEmpty = std::make_shared<ParallelCommand>(0.5f, ParallelCommand::List{});
    Count(*delayedEmpty);
    delayedEmpty->Start();
    EXPECT_EQ(completions, 2);
    world.StepSeconds(0.6f);
    EXPECT_EQ(completions, 3);
}

TEST_F(CommandsTest, StartTwiceRunsOnce) {
    auto cmd = Act("a", 0.5f);
    Count(*cmd);
    cmd->Start();
    cmd->Start();
    world.StepSeconds(1.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(CommandsTest, WaitCommandWaitsGameTimeAndFreezesAtTimeScaleZero) {
    auto wait = std::make_shared<WaitCommand>(2.0f);
    Count(*wait);
    wait->Start();
    world.StepSeconds(1.9f);
    EXPECT_EQ(completions, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(completions, 1);

    auto frozen = std::make_shared<WaitCommand>(2.0f);
    frozen->Start();
    Engine::Time::SetTimeScale(0.0f);
    world.StepSeconds(5.0f);
    EXPECT_TRUE(frozen->inProgress());
    Engine::Time::SetTimeScale(1.0f);
    world.StepSeconds(2.1f);
    EXPECT_FALSE(frozen->inProgress());
}

TEST_F(CommandsTest, SerialSkipToEndDoesNotRepeatFinishedChildren) {
    auto second = std::make_shared<WaitCommand>(5.0f);
    auto group = std::make_shared<SerialCommand>(SerialCommand::List{Act("first"), second, Act("third")});
    Count(*group);
    group->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(second->inProgress());
    group->SkipToEnd();
    // The first child's action is not run again; the rest run their skip behaviour.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(group->inProgress());
    world.StepSeconds(6.0f);
    EXPECT_EQ(completions, 1);

    // A group skipped during its own delay skips every child.
    log.clear();
    auto delayed = std::make_shared<SerialCommand>(1.0f, SerialCommand::List{Act("x"), Act("y")});
    delayed->Start();
    delayed->SkipToEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y"}));
}

TEST_F(CommandsTest, ParallelSkipToEndDoesNotRepeatFinishedChildren) {
    auto group = std::make_shared<ParallelCommand>(
        ParallelCommand::List{Act("now"), std::make_shared<WaitCommand>(3.0f), Act("later", 2.0f)});
    Count(*group);
    group->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    group->SkipToEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "later"}));
    EXPECT_EQ(completions, 1);
    world.StepSeconds(4.0f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(completions, 1);
}

TEST_F(CommandsTest, StopHaltsTheCurrentChildAndKeepsTheGroupInProgress) {
    auto first = std::make_shared<WaitCommand>(1.0f);
    auto group = std::make_shared<SerialCommand>(SerialCommand::List{first, Act("after")});
    Count(*group);
    group->Start();
    group->Stop();
    world.StepSeconds(2.0f);
    EXPECT_TRUE(group->inProgress());
    EXPECT_TRUE(first->inProgress()); // stopped, never completed
    EXPECT_TRUE(log.empty());
    group->Start(); // ignored while in progress
    world.StepSeconds(2.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(completions, 0);
    group->SkipToEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    EXPECT_EQ(completions, 1);

    // Stopped during its own delay: only the delay is cancelled.
    auto delayed = std::make_shared<SerialCommand>(1.0f, SerialCommand::List{Act("never")});
    delayed->Start();
    delayed->Stop();
    world.StepSeconds(2.0f);
    EXPECT_TRUE(delayed->inProgress());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CommandsTest, WaitForEventCompletesOnceAndUnhooksOnSkip) {
    EventDispatcher event;
    auto subscribe = [&](const OrvCore::Delegate<>& cb) { event.AddListener(cb); };
    auto unsubscribe = [&](const OrvCore::Delegate<>& cb) { event.RemoveListener(cb); };
    auto wait = std::make_shared<WaitForEventCommand>(subscribe, unsubscribe);
    Count(*wait);
    wait->Start();
    EXPECT_TRUE(event.HasListeners());
    event.FireEvent();
    event.FireEvent();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(event.HasListeners());

    auto skipped = std::make_shared<WaitForEventCommand>(subscribe, unsubscribe);
    Count(*skipped);
    skipped->Start();
    skipped->SkipToEnd();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(event.HasListeners());
    event.FireEvent();
    EXPECT_EQ(completions, 2);
}

TEST_F(CommandsTest, ConditionalRunsTheChosenBranch) {
    bool pass = false;
    auto cond = std::make_shared<ConditionalCommand>([&] { return pass; }, Act("pass"));
    Count(*cond);
    cond->Start(); // false and no fail branch: completes at once
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.empty());

    pass = true;
    cond->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"pass"}));
    EXPECT_EQ(completions, 2);

    auto slow = std::make_shared<ConditionalCommand>([] { return false; }, Act("p"), Act("fail", 1.0f));
    Count(*slow);
    slow->Start();
    EXPECT_TRUE(slow->inProgress());
    slow->SkipToEnd(); // the active branch's skip completes the branch command
    EXPECT_EQ(log.back(), "fail");
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(slow->inProgress());

    auto missing = std::make_shared<ConditionalCommand>([] { return true; }, nullptr);
    EXPECT_THROW(missing->Start(), MissingCommandError);
}

namespace {
Engine::Routine Steps(int* counter, int steps) {
    for (int i = 0; i < steps; ++i) {
        ++*counter;
        co_await Engine::NextFrame{};
    }
}
} // namespace

TEST_F(CommandsTest, CoroutineCommandCompletesWhenItsRoutineEnds) {
    int steps = 0;
    auto cmd = std::make_shared<CoroutineCommand>([&] { return Steps(&steps, 3); });
    Count(*cmd);
    cmd->Start();
    EXPECT_EQ(steps, 1); // the routine's first step runs at once
    world.Step(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(CommandsTest, CoroutineSkipWithActionStopsTheRoutine) {
    int steps = 0, skipped = 0;
    auto cmd = std::make_shared<CoroutineCommand>([&] { return Steps(&steps, 10); }, [&] { ++skipped; });
    Count(*cmd);
    cmd->Start();
    world.Step(2);
    cmd->SkipToEnd();
    int atSkip = steps;
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(completions, 1);
    world.Step(5);
    EXPECT_EQ(steps, atSkip);
    EXPECT_EQ(completions, 1);
}

TEST_F(CommandsTest, CoroutineSkipWithoutActionLetsTheRoutineRunOn) {
    int steps = 0;
    auto cmd = std::make_shared<CoroutineCommand>([&] { return Steps(&steps, 4); });
    Count(*cmd);
    cmd->Start();
    cmd->SkipToEnd();
    EXPECT_EQ(completions, 1);
    world.Step(6);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completions, 1);

    // Skipped before it started: the routine is started and runs on by itself.
    int steps2 = 0;
    auto delayed = std::make_shared<CoroutineCommand>(1.0f, [&] { return Steps(&steps2, 2); });
    delayed->Start();
    delayed->SkipToEnd();
    EXPECT_EQ(steps2, 1);
    world.Step(3);
    EXPECT_EQ(steps2, 2);

    // Stop keeps it in progress: the wrapper does not complete it afterwards.
    int steps3 = 0;
    auto stopped = std::make_shared<CoroutineCommand>([&] { return Steps(&steps3, 5); });
    stopped->Start();
    stopped->Stop();
    world.Step(5);
    EXPECT_TRUE(stopped->inProgress());
    EXPECT_EQ(steps3, 1);
}

TEST_F(CommandsTest, TweenCommandPlaysSkipsAndStops) {
    FakeTween tween;
    auto cmd = std::make_shared<UITweenCommand>(&tween);
    Count(*cmd);
    cmd->Start();
    EXPECT_EQ(tween.calls, (std::vector<std::string>{"PlayWithCallback+sounds"}));
    EXPECT_EQ(completions, 0);
    tween.finished();
    tween.finished(); // a late second callback does nothing
    EXPECT_EQ(completions, 1);

    tween.calls.clear();
    cmd->Start();
    cmd->SkipToEnd();
    EXPECT_EQ(tween.calls, (std::vector<std::string>{"PlayWithCallback+sounds", "Play", "ForceEnd"}));
    EXPECT_EQ(completions, 2);

    tween.calls.clear();
    cmd->Start();
    cmd->Stop();
    EXPECT_EQ(tween.calls.back(), "StopAndReset");
    EXPECT_TRUE(cmd->inProgress());
}

namespace {
struct TweenComponent : Engine::Behaviour, FakeTween {};
} // namespace

TEST_F(CommandsTest, TweenCommandCompletesAtOnceWhenTheTweenIsGone) {
    auto* tween = Engine::GameObject::Create("tween")->AddComponent<TweenComponent>();
    auto cmd = std::make_shared<UITweenCommand>(tween);
    Engine::Object::Destroy(tween->gameObject());
    world.Step();
    Count(*cmd);
    cmd->Start();
    EXPECT_EQ(completions, 1);
}

TEST_F(CommandsTest, LogCommandWritesAtItsLevel) {
    Engine::LogCapture capture;
    auto group = std::make_shared<SerialCommand>(
        SerialCommand::List{std::make_shared<LogCommand>(LogCommand::Level::Normal, "n"),
                            std::make_shared<LogCommand>(LogCommand::Level::Warning, "w"),
                            std::make_shared<LogCommand>(LogCommand::Level::Error, "e")});
    group->Start();
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0].type, Engine::LogType::Log);
    EXPECT_EQ(capture.lines[1].type, Engine::LogType::Warning);
    EXPECT_EQ(capture.lines[2].type, Engine::LogType::Error);
    EXPECT_EQ(capture.lines[2].message, "e");
}

TEST_F(CommandsTest, SubscriberMayRestartFromItsHandler) {
    auto cmd = Act("run", 0.5f);
    int runs = 0;
    cmd->onComplete.Add(Command::CompleteCallback([&](Command* c) {
        if (++runs < 3) {
            c->Start();
        }
    }));
    cmd->Start();
    world.StepSeconds(2.0f);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(log.size(), 3u);
}

// Sequences are started and dropped at once (the habit of the screens that use them): each must
// still run to its end, and be freed afterwards.
TEST_F(CommandsTest, StartedSequencesNobodyKeepsRunToTheirEnd) {
    EventDispatcher event;
    auto subscribe = [&](const OrvCore::Delegate<>& cb) { event.AddListener(cb); };
    auto unsubscribe = [&](const OrvCore::Delegate<>& cb) { event.RemoveListener(cb); };
    auto waitEvent = [&] { return std::make_shared<WaitForEventCommand>(subscribe, unsubscribe); };
    FakeTween tween;

    struct Case {
        const char* name;
        std::function<CommandPtr()> make;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"serial with a delayed child",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(SerialCommand::List{Act("a", 0.5f), Act("b")});
         },
         {"a", "b"}},
        {"serial after its own delay",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(0.5f, SerialCommand::List{Act("a"), Act("b", 0.5f)});
         },
         {"a", "b"}},
        {"parallel with delayed children",
         [&]() -> CommandPtr {
             return std::make_shared<ParallelCommand>(ParallelCommand::List{Act("a", 0.5f), Act("b", 1.0f)});
         },
         {"a", "b"}},
        {"serial waiting for an event",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(SerialCommand::List{waitEvent(), Act("after")});
         },
         {"after"}},
        {"nested groups",
         [&]() -> CommandPtr {
             auto inner = std::make_shared<ParallelCommand>(ParallelCommand::List{Act("in", 0.5f)});
             return std::make_shared<SerialCommand>(SerialCommand::List{inner, Act("out", 0.5f)});
         },
         {"in", "out"}},
        {"conditional with a delayed branch",
         [&]() -> CommandPtr {
             return std::make_shared<ConditionalCommand>([] { return true; }, Act("pass", 0.5f));
         },
         {"pass"}},
        {"serial with a tween",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(
                 SerialCommand::List{std::make_shared<UITweenCommand>(&tween), Act("after")});
         },
         {"after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        completions = 0;
        tween.finished = nullptr;
        std::weak_ptr<Command> weak;
        {
            CommandPtr command = c.make();
            Count(*command);
            weak = command;
            command->Start();
        }
        EXPECT_FALSE(weak.expired()) << "freed while running";
        world.StepSeconds(0.3f);
        event.FireEvent();
        if (tween.finished) {
            auto finished = std::move(tween.finished);
            finished();
        }
        world.StepSeconds(2.0f);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(weak.expired()) << "kept after completion";
        EXPECT_FALSE(event.HasListeners());
    }
}

// A command that is not shared and goes while it runs leaves nothing that calls into it.
TEST_F(CommandsTest, CommandsDroppedMidRunLeaveNoCallbackBehind) {
    EventDispatcher event;
    auto subscribe = [&](const OrvCore::Delegate<>& cb) { event.AddListener(cb); };
    auto unsubscribe = [&](const OrvCore::Delegate<>& cb) { event.RemoveListener(cb); };
    auto child = Act("child", 0.5f);
    auto waiting = std::make_shared<WaitForEventCommand>(subscribe, unsubscribe);
    FakeTween tween;
    {
        SerialCommand serial(SerialCommand::List{child, Act("never")});
        ParallelCommand parallel(ParallelCommand::List{waiting});
        ConditionalCommand branch([] { return true; }, Act("later", 0.5f));
        WaitForEventCommand onEvent(subscribe, unsubscribe);
        UITweenCommand tweened(&tween);
        ActionCommand delayed(0.5f, [this] { log.push_back("delayed"); });
        serial.Start();
        parallel.Start();
        branch.Start();
        onEvent.Start();
        tweened.Start();
        delayed.Start();
    }
    // Each late callback would reach freed memory (the sanitizer run catches it).
    world.StepSeconds(1.0f);
    event.FireEvent();
    tween.finished();
    EXPECT_EQ(log, (std::vector<std::string>{"child", "later"}));
    EXPECT_FALSE(event.HasListeners());

    // A shared group stopped and dropped mid-run is freed; its child's later end reaches nothing.
    auto slow = Act("slow", 0.5f);
    std::weak_ptr<Command> weak;
    {
        auto group = std::make_shared<SerialCommand>(SerialCommand::List{slow, Act("next")});
        weak = group;
        group->Start();
        group->Stop();
    }
    EXPECT_TRUE(weak.expired());
    slow->SkipToEnd();
    EXPECT_EQ(log.back(), "slow");
}

// Skipping a sequence that has already finished must not act again (a late "tap to skip" would
// show rewards twice).
TEST_F(CommandsTest, SkipAfterCompletionDoesNothing) {
    struct Case {
        const char* name;
        std::function<CommandPtr()> make;
    };
    const std::vector<Case> cases = {
        {"serial",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(SerialCommand::List{Act("a"), Act("b")});
         }},
        {"serial with delays",
         [&]() -> CommandPtr {
             return std::make_shared<SerialCommand>(SerialCommand::List{Act("a", 0.2f), Act("b", 0.2f)});
         }},
        {"parallel",
         [&]() -> CommandPtr {
             return std::make_shared<ParallelCommand>(ParallelCommand::List{Act("a"), Act("b", 0.2f)});
         }},
        {"conditional",
         [&]() -> CommandPtr { return std::make_shared<ConditionalCommand>([] { return true; }, Act("a")); }},
        {"nested",
         [&]() -> CommandPtr {
             auto inner = std::make_shared<ParallelCommand>(ParallelCommand::List{Act("a")});
             return std::make_shared<SerialCommand>(SerialCommand::List{inner, Act("b")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        completions = 0;
        CommandPtr command = c.make();
        Count(*command);
        command->Start();
        world.StepSeconds(1.0f);
        ASSERT_FALSE(command->inProgress());
        const std::vector<std::string> ran = log;
        command->SkipToEnd();
        command->SkipToEnd();
        EXPECT_EQ(log, ran);
        EXPECT_EQ(completions, 1);

        // Started again, it runs (and skips) as new.
        command->Start();
        command->SkipToEnd();
        EXPECT_GT(log.size(), ran.size());
        EXPECT_EQ(completions, 2);
    }
}
