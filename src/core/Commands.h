// Scripted sequences that run across frames: an optional delay, then an action, a routine, a
// tween, a wait for an event, a branch, or a group of child commands run one after another or all
// together. Each command reports its end through onComplete, once per Start.
//
// Commands are shared objects (std::shared_ptr); delays and routines run on OrvCore::MainThread
// and keep their command alive while they wait, and a child, a subscription or a tween that can
// still call a command back keeps it alive too, so a sequence that is started and not kept runs to
// its end. A command that is not shared (made on the stack) unhooks itself when it is destroyed.
// Everything here is for the main thread, except adding to and removing from onComplete.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Delegate.h"
#include "core/ITweenGroup.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Behaviour;
}

namespace Commands {

class Command : public std::enable_shared_from_this<Command> {
public:
    using CompleteCallback = OrvCore::Delegate<Command*>;

    explicit Command(float seconds = 0.0f) : seconds(seconds) {}
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Ignored while in progress. With a delay the work starts when it has passed (game time);
    // without one, Execute runs inside this call.
    void Start();
    // Ignored unless in progress; clears inProgress, then raises onComplete with this command.
    void Complete();
    virtual void SkipToEnd();
    virtual void Stop();
    virtual void Execute() = 0;
    // Cancels a running delay.
    void SkipWait();

    bool inProgress() const { return inProgress_; }
    void SetInProgress(bool value) { inProgress_ = value; }

    OrvCore::AtomicDelegate<Command*> onComplete;
    float seconds;

protected:
    Engine::RoutineHandle waitRoutine;

    // The component that hosts delays and routines; an error when there is none.
    static Engine::Behaviour* Host();
    static void StopHandle(Engine::RoutineHandle& handle);
    // Keeps this command alive for as long as a routine of it runs.
    std::shared_ptr<Command> Keep() { return weak_from_this().lock(); }
    // A callback to self's method that keeps self alive while it is held (a plain binding when
    // self is not shared); equal to the plain binding, so removing either removes it.
    template <class D, class... A>
    static OrvCore::Delegate<A...> KeepingBind(D* self, void (D::*method)(A...)) {
        if (std::shared_ptr<Command> owner = self->weak_from_this().lock()) {
            return OrvCore::Delegate<A...>::Bind(std::shared_ptr<D>(std::move(owner), self), method);
        }
        return OrvCore::Delegate<A...>::Bind(self, method);
    }
    // Whether the command completed since its last Start.
    bool finished() const { return finished_; }

private:
    static Engine::Routine DelayRoutine(Command* self, std::shared_ptr<Command> keep);
    bool inProgress_ = false;
    bool finished_ = false;
};

using CommandPtr = std::shared_ptr<Command>;

// Thrown where a group or branch meets a missing command.
struct MissingCommandError : std::logic_error {
    using std::logic_error::logic_error;
};

class ActionCommand : public Command {
public:
    ActionCommand(float seconds, std::function<void()> action)
        : Command(seconds), action(std::move(action)) {}
    explicit ActionCommand(std::function<void()> action) : action(std::move(action)) {}
    void Execute() override;
    std::function<void()> action;
};

class LogCommand : public Command {
public:
    enum class Level { Normal = 0, Warning = 1, Error = 2 };
    LogCommand(Level level, std::string text) : text(std::move(text)), level(level) {}
    void Execute() override;
    std::string text;
    Level level;
};

// Waits its delay, then completes.
class WaitCommand : public Command {
public:
    explicit WaitCommand(float seconds) : Command(seconds) {}
    void Execute() override { Complete(); }
};

// Completes when an outside event fires. subscribe hooks the command's callback to the event and
// unsubscribe unhooks it; the callback is equal on every use, so unsubscribe removes what
// subscribe added.
class WaitForEventCommand : public Command {
public:
    using Callback = OrvCore::Delegate<>;
    using Hook = std::function<void(const Callback&)>;

    WaitForEventCommand(Hook subscribe, Hook unsubscribe)
        : subscribe(std::move(subscribe)), unsubscribe(std::move(unsubscribe)) {}
    ~WaitForEventCommand() override;
    void Execute() override;
    void SkipToEnd() override;
    void Stop() override;

    Hook subscribe;
    Hook unsubscribe;

private:
    void OnEvent();
    void Unhook();
    Callback Listener() { return Callback::Bind(this, &WaitForEventCommand::OnEvent); }
    bool subscribed_ = false;
};

class ConditionalCommand : public Command {
public:
    ConditionalCommand(std::function<bool()> condition, CommandPtr onPassCommand,
                       CommandPtr onFailCommand = nullptr)
        : condition(std::move(condition)), onPassCommand(std::move(onPassCommand)),
          onFailCommand(std::move(onFailCommand)) {}
    ~ConditionalCommand() override;
    void Execute() override;
    void SkipToEnd() override;
    void Stop() override;
    virtual void OnSubcommandComplete(Command* target);

    std::function<bool()> condition;
    CommandPtr onPassCommand;
    CommandPtr onFailCommand;
    CommandPtr activeCommand;

private:
    void StartBranch(const CommandPtr& branch);
    CompleteCallback Listener() {
        return CompleteCallback::Bind(this, &ConditionalCommand::OnSubcommandComplete);
    }
};

// Runs a routine made on demand and completes when it ends.
class CoroutineCommand : public Command {
public:
    using RoutineFactory = std::function<Engine::Routine()>;

    CoroutineCommand(float seconds, RoutineFactory createRoutine, std::function<void()> onSkipToEnd = {})
        : Command(seconds), createRoutine(std::move(createRoutine)), onSkipToEnd(std::move(onSkipToEnd)) {}
    explicit CoroutineCommand(RoutineFactory createRoutine, std::function<void()> onSkipToEnd = {})
        : createRoutine(std::move(createRoutine)), onSkipToEnd(std::move(onSkipToEnd)) {}
    ~CoroutineCommand() override;
    void Execute() override;
    void SkipToEnd() override;
    void Stop() override;
    void OnCoroutineComplete();

    RoutineFactory createRoutine;
    Engine::RoutineHandle runningRoutine;
    std::function<void()> onSkipToEnd;

private:
    static Engine::Routine Wrapper(CoroutineCommand* self, std::shared_ptr<Command> keep);
    // The routine that waits for runningRoutine and then completes the command. It is stopped by
    // SkipToEnd and Stop, so a finished or stopped run is never completed again from it.
    Engine::RoutineHandle wrapper_;
    // Whether runningRoutine was set (it is kept after the routine ends, until forgotten).
    bool routineStarted_ = false;
};

// Plays a tween group (see OrvCore::ITweenGroup). A group that is an engine object and has been
// destroyed counts as missing: the command then completes at once.
class UITweenCommand : public Command {
public:
    UITweenCommand(float seconds, OrvCore::ITweenGroup* tween);
    explicit UITweenCommand(OrvCore::ITweenGroup* tween) : UITweenCommand(0.0f, tween) {}
    ~UITweenCommand() override;
    void Execute() override;
    void SkipToEnd() override;
    void Stop() override;

    OrvCore::ITweenGroup* tween;

private:
    bool TweenAlive() const;
    bool isEngineObject_ = false;
    Engine::Ref<Engine::Object> tweenObject_;
    // What the finished-callback of a command that is not shared reaches it through; cleared when
    // the command goes.
    std::shared_ptr<UITweenCommand*> self_ = std::make_shared<UITweenCommand*>(this);
};

// What the serial and parallel groups share: the child list, its construction and the count of
// children that completed in this run.
template <class T> class CommandGroup : public Command {
    static_assert(std::is_base_of_v<Command, T>, "children are commands");

public:
    using List = std::vector<std::shared_ptr<T>>;

    // A list is used as it is (the same object); an array is copied into a new list.
    CommandGroup(float seconds, std::shared_ptr<List> commands)
        : Command(seconds), commands(std::move(commands)) {
        if (!this->commands) {
            this->commands = std::make_shared<List>();
        }
    }
    CommandGroup(float seconds, List commands)
        : CommandGroup(seconds, std::make_shared<List>(std::move(commands))) {}
    explicit CommandGroup(std::shared_ptr<List> commands) : CommandGroup(0.0f, std::move(commands)) {}
    explicit CommandGroup(List commands = {}) : CommandGroup(0.0f, std::move(commands)) {}

    int Count() const { return int(commands->size()); }

    // Refused while the group is in progress.
    bool Add(std::shared_ptr<T> command) {
        if (inProgress()) {
            return false;
        }
        commands->push_back(std::move(command));
        return true;
    }

    std::shared_ptr<List> commands;
    int completeCount = 0;

protected:
    // A group that has finished and not been started again ignores a skip: its children have
    // already acted. (A group never started still performs its children's skip.)
    bool SkipIsIgnored() const { return !inProgress() && finished(); }

    Command& At(int index) {
        T* child = (*commands)[std::size_t(index)].get();
        if (!child) {
            throw MissingCommandError("a command group holds a null command");
        }
        return *child;
    }
    bool childrenStarted_ = false;
};

// Children run one after another; a child that completes inside its own Start runs the next one at
// once, within the same call.
template <class T> class GenericSerialCommand : public CommandGroup<T> {
    using Group = CommandGroup<T>;
    using Group::At;
    using Group::childrenStarted_;

public:
    using Command::Complete;
    using Command::SkipWait;
    using CompleteCallback = Command::CompleteCallback;
    using Command::inProgress;
    using Group::CommandGroup;
    using Group::commands;
    using Group::completeCount;
    using Group::Count;
    using typename Group::List;

    ~GenericSerialCommand() override {
        if (childrenStarted_ && completeCount < Count()) {
            if (T* child = (*commands)[std::size_t(completeCount)].get()) {
                child->onComplete.Remove(Listener());
            }
        }
    }

    void Execute() override {
        completeCount = 0;
        if (Count() == 0) {
            Complete();
            return;
        }
        childrenStarted_ = true;
        StartChild(0);
    }

    virtual void OnSubcommandComplete(Command* target) {
        if (target) {
            target->onComplete.Remove(Listener());
        }
        ++completeCount;
        if (completeCount >= Count()) {
            childrenStarted_ = false;
            Complete();
        } else {
            StartChild(completeCount);
        }
    }

    // Skips the current child and those after it (children already finished are not performed
    // again), then completes.
    void SkipToEnd() override {
        if (Group::SkipIsIgnored()) {
            return;
        }
        SkipWait();
        int from = childrenStarted_ ? completeCount : 0;
        childrenStarted_ = false;
        for (int i = from; i < Count(); ++i) {
            Command& child = At(i);
            child.onComplete.Remove(Listener());
            child.SkipToEnd();
        }
        Complete();
    }

    // Stops the current child only; the group stays in progress.
    void Stop() override {
        if (!inProgress()) {
            return;
        }
        SkipWait();
        if (childrenStarted_ && completeCount < Count()) {
            Command& child = At(completeCount);
            child.onComplete.Remove(Listener());
            child.Stop();
        }
    }

protected:
    CompleteCallback Listener() {
        return CompleteCallback::Bind(this, &GenericSerialCommand::OnSubcommandComplete);
    }

private:
    void StartChild(int index) {
        Command& child = At(index);
        child.onComplete.Add(Command::KeepingBind(this, &GenericSerialCommand::OnSubcommandComplete));
        child.Start();
    }
};

class SerialCommand : public GenericSerialCommand<Command> {
public:
    using GenericSerialCommand<Command>::GenericSerialCommand;
};

// Children start together, in list order; the group completes when the last of them has.
template <class T> class GenericParallelCommand : public CommandGroup<T> {
    using Group = CommandGroup<T>;
    using Group::At;
    using Group::childrenStarted_;

public:
    using Command::Complete;
    using Command::SkipWait;
    using CompleteCallback = Command::CompleteCallback;
    using Command::inProgress;
    using Group::CommandGroup;
    using Group::commands;
    using Group::completeCount;
    using Group::Count;
    using typename Group::List;

    ~GenericParallelCommand() override {
        if (childrenStarted_) {
            for (const auto& child : *commands) {
                if (child) {
                    child->onComplete.Remove(Listener());
                }
            }
        }
    }

    void Execute() override {
        completeCount = 0;
        if (Count() == 0) {
            Complete();
            return;
        }
        childrenStarted_ = true;
        for (int i = 0; i < Count(); ++i) {
            Command& child = At(i);
            child.onComplete.Add(Command::KeepingBind(this, &GenericParallelCommand::OnSubcommandComplete));
            child.Start();
        }
    }

    void OnSubcommandComplete(Command* target) {
        if (target) {
            target->onComplete.Remove(Listener());
        }
        ++completeCount;
        if (completeCount >= Count()) {
            childrenStarted_ = false;
            Complete();
        }
    }

    // Skips every child still running (or not started), then completes. Children that already
    // finished in this run are not performed again.
    void SkipToEnd() override {
        if (Group::SkipIsIgnored()) {
            return;
        }
        SkipWait();
        bool running = childrenStarted_;
        childrenStarted_ = false;
        for (int i = 0; i < Count(); ++i) {
            Command& child = At(i);
            bool finished = running && !child.inProgress();
            child.onComplete.Remove(Listener());
            if (!finished) {
                child.SkipToEnd();
            }
        }
        Complete();
    }

    void Stop() override {
        if (!inProgress()) {
            return;
        }
        SkipWait();
        for (int i = 0; i < Count(); ++i) {
            Command& child = At(i);
            child.onComplete.Remove(Listener());
            child.Stop();
        }
    }

protected:
    CompleteCallback Listener() {
        return CompleteCallback::Bind(this, &GenericParallelCommand::OnSubcommandComplete);
    }
};

class ParallelCommand : public GenericParallelCommand<Command> {
public:
    using GenericParallelCommand<Command>::GenericParallelCommand;
};

} // namespace Commands
