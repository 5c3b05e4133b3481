/*
 * Carries a command from Start through an optional delay to Execute and on to Complete, which
 * raises onComplete. Execute either calls Complete itself or leaves that to a later callback: an
 * outside event, the chosen branch's onComplete, the routine that awaits another routine, or the
 * tween's finished callback. Complete acts only while the command is in progress, so the skip
 * paths can call it even where a callback may already have done so. The Stop methods do not call
 * Complete themselves, so a stopped command stays marked in progress and a further Start is
 * ignored.
 */
#include "core/Commands.h"

#include "core/MainThread.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Commands {

// --- Command ---------------------------------------------------------------------------------

Engine::Behaviour* Command::Host() {
    Engine::Behaviour* host = OrvCore::MainThread::Instance();
    if (!host) {
        throw std::logic_error("Commands need the MainThread component to run delays and routines");
    }
    return host;
}

void Command::StopHandle(Engine::RoutineHandle& handle) {
    // Forgotten first: stopping releases the routine's frame, which may hold the last reference
    // to the command that owns this handle.
    auto state = handle.State();
    handle = {};
    // With no current runtime, as may happen at shutdown, the handle is only forgotten.
    if (state && Engine::Runtime::Current()) {
        Engine::Runtime::Get().StopRoutine(state);
    }
}

Command::~Command() {
    // Only a command that is not shared can go while its delay runs; the delay must not call it.
    SkipWait();
}

// keep is never read: as a parameter it lives in the routine's frame, and so holds a shared
// command until that frame is released. It is null for a command that is not shared.
Engine::Routine Command::DelayRoutine(Command* self, std::shared_ptr<Command> keep) {
    (void)keep;
    co_await Engine::WaitForSeconds{self->seconds};
    // Forgotten first, so that a restart from inside Execute keeps its own delay.
    self->waitRoutine = {};
    self->Execute();
}

void Command::Start() {
    if (inProgress_) {
        return;
    }
    // Both flags are set before any work, because Execute may call Complete inside this call, and
    // Complete does nothing unless inProgress_ is set.
    inProgress_ = true;
    finished_ = false;
    // With 0.5 the work waits in a routine; with 0 or a negative value it runs here and needs no
    // host.
    if (seconds > 0) {
        waitRoutine = Host()->StartRoutine(DelayRoutine(this, Keep()));
    } else {
        Execute();
    }
}

void Command::Complete() {
    if (!inProgress_) {
        return;
    }
    // The flags change before the callbacks run, so a listener may Start this command again from
    // inside onComplete.
    inProgress_ = false;
    finished_ = true;
    onComplete.Invoke(this);
}

// Performs the work now, without its delay. On a command that was never started the work still
// runs, but Complete then raises nothing.
void Command::SkipToEnd() {
    SkipWait();
    Execute();
}

void Command::Stop() {
    SkipWait();
}

void Command::SkipWait() {
    if (waitRoutine.State()) {
        StopHandle(waitRoutine);
    }
}

// --- simple kinds ------------------------------------------------------------------------------

void ActionCommand::Execute() {
    if (action) {
        action();
    }
    Complete();
}

void LogCommand::Execute() {
    switch (level) {
    case Level::Normal:
        Engine::Debug::Log(text);
        break;
    case Level::Warning:
        Engine::Debug::LogWarning(text);
        break;
    case Level::Error:
        Engine::Debug::LogError(text);
        break;
    }
    Complete();
}

WaitForEventCommand::~WaitForEventCommand() {
    // Listener is a plain binding, which needs no shared owner and still equals the keeping one
    // that Execute added.
    if (subscribed_) {
        Unhook();
    }
}

void WaitForEventCommand::Execute() {
    if (subscribe) {
        // The event holds the command while it waits, so a command nobody keeps still completes.
        subscribed_ = true;
        // The flag is set first: if subscribe fires the event at once, OnEvent clears it, and
        // setting it afterwards would leave it wrongly on.
        subscribe(KeepingBind(this, &WaitForEventCommand::OnEvent));
    }
}

void WaitForEventCommand::Unhook() {
    subscribed_ = false;
    if (unsubscribe) {
        unsubscribe(Listener());
    }
}

void WaitForEventCommand::OnEvent() {
    Unhook();
    Complete();
}

void WaitForEventCommand::SkipToEnd() {
    Unhook();
    Complete();
}

void WaitForEventCommand::Stop() {
    Unhook();
}

// --- ConditionalCommand --------------------------------------------------------------------------

void ConditionalCommand::StartBranch(const CommandPtr& branch) {
    if (!branch) {
        throw MissingCommandError("ConditionalCommand has no pass command");
    }
    // Set before Start, since a branch without a delay can finish inside it; OnSubcommandComplete
    // then clears activeCommand, and a later assignment would bring the finished branch back.
    activeCommand = branch;
    branch->onComplete.Add(KeepingBind(this, &ConditionalCommand::OnSubcommandComplete));
    branch->Start();
}

ConditionalCommand::~ConditionalCommand() {
    if (activeCommand) {
        activeCommand->onComplete.Remove(Listener());
    }
}

void ConditionalCommand::Execute() {
    // An empty condition counts as false.
    bool pass = condition && condition();
    if (pass) {
        StartBranch(onPassCommand);
    } else if (onFailCommand) {
        StartBranch(onFailCommand);
    } else {
        Complete();
    }
}

void ConditionalCommand::OnSubcommandComplete(Command* target) {
    if (target) {
        // Without the removal, a branch run again would report to this command once for every
        // earlier run too.
        target->onComplete.Remove(Listener());
    }
    activeCommand = nullptr;
    Complete();
}

void ConditionalCommand::SkipToEnd() {
    // A branch that has finished has done its work; skipping again must not repeat it.
    if (!inProgress() && finished()) {
        return;
    }
    if (activeCommand) {
        // Its completion completes this command.
        CommandPtr branch = activeCommand;
        // The local copy keeps the branch alive, as OnSubcommandComplete clears activeCommand
        // during this call.
        branch->SkipToEnd();
        return;
    }
    // No branch is active, so one is chosen here and skipped without a listener; that is why
    // Complete is called directly below.
    bool pass = condition && condition();
    if (pass) {
        if (!onPassCommand) {
            throw MissingCommandError("ConditionalCommand has no pass command");
        }
        onPassCommand->SkipToEnd();
    } else if (onFailCommand) {
        onFailCommand->SkipToEnd();
    }
    Complete();
}

void ConditionalCommand::Stop() {
    if (activeCommand) {
        activeCommand->Stop();
    }
}

// --- CoroutineCommand ----------------------------------------------------------------------------

Engine::Routine CoroutineCommand::Wrapper(CoroutineCommand* self, std::shared_ptr<Command> keep) {
    (void)keep;
    Engine::Routine routine = self->createRoutine ? self->createRoutine() : Engine::Routine();
    self->routineStarted_ = true;
    if (routine) {
        self->runningRoutine = Host()->StartRoutine(std::move(routine));
    }
    // Awaited through a copy in the frame, because Stop and OnCoroutineComplete reset the member.
    Engine::RoutineHandle running = self->runningRoutine;
    co_await running;
    self->Complete();
}

CoroutineCommand::~CoroutineCommand() {
    // The wrapper reaches the command through a raw pointer, so it must not resume once the
    // command is gone.
    StopHandle(wrapper_);
}

void CoroutineCommand::Execute() {
    wrapper_ = Host()->StartRoutine(Wrapper(this, Keep()));
}

void CoroutineCommand::SkipToEnd() {
    SkipWait();
    // With a skip callback, the routine is cancelled and the callback stands in for its remaining
    // work. Without one, the routine runs on while the command completes now.
    if (onSkipToEnd) {
        StopHandle(runningRoutine);
        routineStarted_ = false;
        StopHandle(wrapper_);
        onSkipToEnd();
    } else if (!routineStarted_) {
        // Nothing started yet: start the routine and let it run on by itself.
        Execute();
    }
    // Left waiting, the wrapper would call Complete when the routine ends, and could cut short a
    // later run of this command.
    StopHandle(wrapper_);
    Complete();
}

void CoroutineCommand::Stop() {
    SkipWait();
    StopHandle(runningRoutine);
    routineStarted_ = false;
    StopHandle(wrapper_);
}

void CoroutineCommand::OnCoroutineComplete() {
    runningRoutine = {};
    routineStarted_ = false;
    Complete();
}

// --- UITweenCommand ------------------------------------------------------------------------------

UITweenCommand::UITweenCommand(float seconds, OrvCore::ITweenGroup* tween) : Command(seconds), tween(tween) {
    // A group that is not an engine object cannot be checked for destruction, so its owner must
    // keep it alive as long as this command may use it.
    if (auto* object = dynamic_cast<Engine::Object*>(tween)) {
        isEngineObject_ = true;
        tweenObject_.Reset(object);
    }
}

bool UITweenCommand::TweenAlive() const {
    return tween && (!isEngineObject_ || tweenObject_);
}

void UITweenCommand::Execute() {
    if (!TweenAlive()) {
        Complete();
        return;
    }
    // The tween holds a shared command until it finishes; one that is not shared is reached only
    // while it lives.
    std::shared_ptr<Command> keep = Keep();
    std::weak_ptr<UITweenCommand*> self = self_;
    tween->PlayWithCallback(
        [keep, self] {
            if (keep) {
                keep->Complete();
            } else if (auto alive = self.lock()) {
                (*alive)->Complete();
            }
        },
        true);
}

UITweenCommand::~UITweenCommand() = default;

void UITweenCommand::SkipToEnd() {
    SkipWait();
    if (TweenAlive()) {
        // A skip during the delay comes before Execute has played the group, so it is played here
        // before being forced to its end.
        tween->Play();
        tween->ForceEnd();
    }
    // Has no effect if ForceEnd has already completed the command through the finished callback.
    Complete();
}

void UITweenCommand::Stop() {
    SkipWait();
    if (TweenAlive()) {
        tween->StopAndReset();
    }
}

} // namespace Commands
