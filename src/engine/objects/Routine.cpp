/*
 * Runs coroutines across frames on behalf of a behaviour. Starting one moves its frame into a
 * shared RoutineState, lists that state with both the owner and the runtime, and runs the first
 * step at once. Each co_await puts its wait in the promise, and await_suspend hands it to the
 * state, where RunRoutines and RunWaiting test it on later passes and call Resume. Finish and
 * StopRoutine lead to ReleaseRoutine, which destroys the frame. A routine stopped from inside its
 * own step is only marked, and Resume releases it once it has suspended.
 */
#include "engine/objects/Routine.h"

#include <algorithm>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine {

// A second call returns at the flag, which is already set while the callback runs. The callback is
// moved to a local, so what it captured is released when this call returns.
void AsyncOperation::Complete() {
    if (isDone) {
        return;
    }
    isDone = true;
    progress = 1.0f;
    if (completed) {
        auto cb = std::move(completed);
        cb(*this);
    }
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

RoutineState::~RoutineState() {
    if (handle) {
        handle.destroy();
    }
}

// Keeps the exception for a routine that waits on this one. Control then reaches the final suspend
// point, so Resume sees a done frame and calls Finish as after a normal return.
void Routine::promise_type::unhandled_exception() {
    if (state) {
        state->error = std::current_exception();
    }
    try {
        throw;
    } catch (const std::exception& e) {
        std::string owner = state && state->owner && !state->ownerLife.expired() ? state->owner->TypeFullName() : "?";
        Debug::LogError("Exception in routine of " + owner + ": " + e.what());
    } catch (...) {
        Debug::LogError("Unknown exception in a routine");
    }
}

// Starts the child on the same owner, which runs its first step before the parent has suspended. A
// child that ends in that step makes await_ready true, and the parent goes on without losing a
// frame. With no child the wait holds null, and a parent that was not stopped goes straight on.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine nested) {
    std::shared_ptr<RoutineState> child;
    // No nested routine starts for a routine already stopped (its object went inactive mid-step).
    if (state && !state->stopped && state->owner && !state->ownerLife.expired() &&
        state->owner->gameObject() && state->owner->gameObject()->activeInHierarchy()) {
        child = Runtime::Get().StartRoutineState(state->owner, std::move(nested), {});
    }
    pending.routine = std::move(child);
    return Wait(WaitKind::Routine);
}

void Routine::promise_type::Awaiter::await_resume() {
    std::shared_ptr<RoutineState> awaited = std::move(promise->pending.routine);
    promise->pending = {};
    if (kind == WaitKind::Routine && awaited && awaited->error) {
        std::rethrow_exception(awaited->error);
    }
}

bool Routine::promise_type::Awaiter::await_ready() {
    if (promise->state && promise->state->stopped) {
        return false; // stopped during this step: suspend now and be released
    }
    const PendingWait& p = promise->pending;
    switch (kind) {
    case WaitKind::Until: return !p.predicate || p.predicate(); // a throw here ends the routine's step
    case WaitKind::Operation: return !p.operation || p.operation->isDone;
    case WaitKind::Routine: return !p.routine || p.routine->finished || p.routine->stopped;
    // Time and frame waits suspend in every case, even for zero seconds.
    default: return false;
    }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineState* s = promise->state;
    if (!s) {
        return;
    }
    Runtime& rt = Runtime::Get();
    PendingWait& p = promise->pending;
    s->kind = kind;
    // RunRoutines leaves alone a wait begun in the current frame: one begun in frame 10 is first
    // tested in frame 11.
    s->waitFrame = rt.clock().frameCount();
    s->predicate = std::move(p.predicate);
    s->operation = std::move(p.operation);
    // The awaited routine stays in the frame too, for the rethrow when this one resumes.
    s->waitingOn = p.routine;
    if (kind == WaitKind::Seconds) {
        // Counted in game time: at 12.0 a wait of 1.5 seconds is due at 13.5.
        s->until = rt.clock().time() + seconds;
    } else if (kind == WaitKind::Realtime) {
        s->until = rt.Realtime() + seconds;
    }
    if (p.routine) {
        p.routine->waiters.push_back(s->weak_from_this());
    }
}

// --- the scheduler, on the runtime ------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine, std::string routineName) {
    // A refusal gives an empty handle, which reports not running. A disabled component on an
    // active object may still start routines.
    if (!owner->gameObject_ || !owner->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" +
                        (owner->gameObject_ ? owner->gameObject_->name : std::string()) + "' is inactive!");
        return {};
    }
    return RoutineHandle(StartRoutineState(owner, std::move(routine), std::move(routineName)));
}

// Takes the frame over from the Routine and enters the state in both lists before the first step,
// since that step may already stop the routine or start others. An empty Routine gives null.
std::shared_ptr<RoutineState> Runtime::StartRoutineState(Behaviour* owner, Routine routine, std::string routineName) {
    if (!routine) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->ownerLife = owner->Life();
    state->name = std::move(routineName);
    state->ownerIndex = owner->routines_.size();
    owner->routines_.push_back(state);
    routines_.push_back(state);
    Resume(state);
    return state;
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->stopped || !state->handle) {
        return;
    }
    auto keep = state;
    state->kind = WaitKind::None;
    // While this is set StopRoutine only marks the routine, because a coroutine frame must not be
    // destroyed while it executes.
    state->running = true;
    state->handle.resume();
    state->running = false;
    // The frame has suspended by now, so it can be destroyed. Routines waiting on it find the
    // stopped flag in a RunRoutines pass.
    if (state->stopped) {
        ReleaseRoutine(state);
        return;
    }
    if (state->handle.done()) {
        Finish(state);
    }
}

void Runtime::ReleaseRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->handle) {
        // The handle is emptied before the destroy, since destructors of the frame's locals may
        // lead back here for the same routine.
        auto h = std::exchange(state->handle, {});
        h.destroy();
    }
    state->keepAlive.reset();
    if (!state->ownerLife.expired() && state->owner) {
        auto& list = state->owner->routines_;
        std::size_t i = state->ownerIndex;
        // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C, and D's index
        // becomes 1. The comparison makes a second release leave the list alone.
        if (i < list.size() && list[i] == state) {
            list[i] = list.back();
            list[i]->ownerIndex = i;
            list.pop_back();
        }
    }
}

// Resumes the waiters within this call, so a chain of nested routines unwinds in one frame. An
// error must be stored before the call, since a waiter rethrows it as soon as it resumes.
void Runtime::Finish(const std::shared_ptr<RoutineState>& state) {
    state->finished = true;
    ReleaseRoutine(state);
    auto waiters = std::move(state->waiters);
    for (auto& w : waiters) {
        if (auto waiter = w.lock(); waiter && waiter->kind == WaitKind::Routine && waiter->waitingOn == state) {
            waiter->waitingOn.reset();
            Resume(waiter);
        }
    }
}

void Runtime::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished || state->stopped) {
        return;
    }
    state->stopped = true;
    if (state->running) {
        return; // released when it next suspends
    }
    ReleaseRoutine(state);
    // A routine waiting on this one goes on at the next routine pass instead of waiting forever.
    for (auto& w : state->waiters) {
        if (auto waiter = w.lock(); waiter && waiter->waitingOn == state) {
            waiter->waitingOn.reset();
            waiter->kind = WaitKind::NextFrame;
            // One frame back makes the wait due already: in frame 20 this is 19, and the
            // next-frame test 20 > 19 holds.
            waiter->waitFrame = clock_.frameCount() - 1;
        }
    }
}

// A null name stops all the owner's routines, a given one those started under it. The walk uses a
// copy because each release reorders the owner's list.
void Runtime::StopRoutines(Behaviour* owner, const std::string* routineName) {
    auto list = owner->routines_;
    for (auto& state : list) {
        if (!routineName || state->name == *routineName) {
            StopRoutine(state);
        }
    }
}

void Runtime::Suspended(RoutineState&) {}

// The routine passes walk a copy of the list, since a routine may start others. The copy's
// storage is kept for the next pass, so a frame allocates nothing for it; a pass that runs
// inside another (a frame stepped from a routine) makes its own.
Runtime::RoutineSnapshot::RoutineSnapshot(Runtime& runtime)
    : owner_(runtime.routineSnapshotBusy_ ? nullptr : &runtime), list(owner_ ? owner_->routineSnapshot_ : local_) {
    list.assign(runtime.routines_.begin(), runtime.routines_.end());
    if (owner_) {
        owner_->routineSnapshotBusy_ = true;
    }
}

Runtime::RoutineSnapshot::~RoutineSnapshot() {
    list.clear();
    if (owner_) {
        owner_->routineSnapshotBusy_ = false;
    }
}

// Waits for the end of the frame or a fixed update fall to the default case here and are left to
// RunWaiting.
void Runtime::RunRoutines() {
    if (routines_.empty()) {
        return;
    }
    RoutineSnapshot snapshot(*this);
    for (auto& state : snapshot.list) {
        if (state->finished || state->stopped || state->running) {
            continue;
        }
        // Life is tested first, as the owner pointer dangles once the behaviour is gone.
        if (state->ownerLife.expired() || !state->owner->gameObject_->activeInHierarchy_) {
            StopRoutine(state);
            continue;
        }
        if (state->waitFrame >= clock_.frameCount() && state->kind != WaitKind::NextFrame) {
            continue; // waits begun this frame are checked from the next one
        }
        bool ready = false;
        switch (state->kind) {
        case WaitKind::NextFrame:
            ready = clock_.frameCount() > state->waitFrame;
            break;
        case WaitKind::Seconds:
            ready = clock_.time() >= state->until;
            break;
        case WaitKind::Realtime: ready = Realtime() >= state->until; break;
        case WaitKind::Until:
            if (!PredicateHolds(state)) {
                continue;
            }
            ready = true;
            break;
        case WaitKind::Operation: ready = !state->operation || state->operation->isDone; break;
        case WaitKind::Routine:
            ready = !state->waitingOn || state->waitingOn->finished || state->waitingOn->stopped;
            break;
        default: break;
        }
        if (ready) {
            Resume(state);
        }
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; });
}

// A wait predicate that throws ends its routine, as a throw from a routine step does; routines
// waiting for it get the exception at their wait.
bool Runtime::PredicateHolds(const std::shared_ptr<RoutineState>& state) {
    if (!state->predicate) {
        return true;
    }
    try {
        return state->predicate();
    } catch (...) {
        state->error = std::current_exception();
        std::string owner = !state->ownerLife.expired() && state->owner ? state->owner->TypeFullName() : "?";
        try {
            throw;
        } catch (const std::exception& e) {
            Debug::LogError("Exception in a wait condition of a routine of " + owner + ": " + e.what());
        } catch (...) {
            Debug::LogError("Unknown exception in a wait condition of a routine of " + owner);
        }
        Finish(state);
        return false;
    }
}

void Runtime::RunWaiting(WaitKind kind) {
    // Checked every frame, and most frames no routine waits for this point of it.
    if (std::none_of(routines_.begin(), routines_.end(),
                     [kind](const std::shared_ptr<RoutineState>& state) { return state->kind == kind; })) {
        return;
    }
    // Each routine stands once in the copy, so one that waits for the same point again is not
    // resumed twice in this pass. With two fixed steps in a frame it runs twice, once for each
    // step.
    RoutineSnapshot snapshot(*this);
    for (auto& state : snapshot.list) {
        if (state->kind != kind || state->finished || state->stopped || state->running) {
            continue;
        }
        if (state->ownerLife.expired() || !state->owner->gameObject_->activeInHierarchy_) {
            StopRoutine(state);
            continue;
        }
        // A routine that waits for the end of the frame again from this pass waits for the next.
        if (kind == WaitKind::EndOfFrame && state->waitFrame > clock_.frameCount()) {
            continue;
        }
        Resume(state);
    }
}

} // namespace Engine
