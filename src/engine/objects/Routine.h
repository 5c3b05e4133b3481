// Routines: C++20 coroutines that run across frames on a behaviour.
//
// StartRoutine runs the routine at once up to its first wait. A routine stops when its owner is
// destroyed or its object deactivated (disabling the component alone does not stop it); a stopped
// routine's frame is destroyed at once, so the destructors of its locals run (scoped guards
// release). Stopping a routine does not stop the routines it started or waits on.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {

class Behaviour;
struct RoutineState;

// Something a routine can wait on until it reports done (scene loads, web requests...).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone = false;
    float progress = 0.0f;
    // Called once when isDone becomes true, on the main thread.
    std::function<void(AsyncOperation&)> completed;
    void Complete();
};

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
// A predicate that captures what it owns (a string, a shared pointer) is best given to a named
// wait, `WaitUntil wait{[text] {...}}; co_await std::move(wait);`: GCC 12 destroys the temporaries
// of a co_await twice when a routine is stopped while suspended on it.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

// A handle to a started routine: it can be stopped, tested and awaited by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }
    bool operator==(const RoutineHandle& other) const { return State() == other.State(); }

private:
    std::weak_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, Operation, Routine };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // What the current wait holds lives here, in the frame, not in the awaiter: GCC 12
        // destroys the temporaries of a co_await twice when a suspended frame is destroyed, so
        // the awaiter must own nothing (it is trivially destructible).
        struct PendingWait {
            std::function<bool()> predicate;
            std::shared_ptr<AsyncOperation> operation;
            std::shared_ptr<RoutineState> routine;
        };
        PendingWait pending;

        struct Awaiter {
            WaitKind kind;
            float seconds = 0;
            promise_type* promise = nullptr;
            bool await_ready();
            void await_suspend(std::coroutine_handle<>) noexcept;
            // A routine that ended by an exception passes it on to the routine waiting for it.
            void await_resume();
        };
        static_assert(std::is_trivially_destructible_v<Awaiter>);

        Awaiter Wait(WaitKind kind, float seconds = 0) { return {kind, seconds, this}; }
        Awaiter await_transform(NextFrame) { return Wait(WaitKind::NextFrame); }
        Awaiter await_transform(WaitForEndOfFrame) { return Wait(WaitKind::EndOfFrame); }
        Awaiter await_transform(WaitForFixedUpdate) { return Wait(WaitKind::FixedUpdate); }
        Awaiter await_transform(WaitForSeconds w) { return Wait(WaitKind::Seconds, w.seconds); }
        Awaiter await_transform(WaitForSecondsRealtime w) { return Wait(WaitKind::Realtime, w.seconds); }
        Awaiter await_transform(WaitUntil w) {
            pending.predicate = std::move(w.predicate);
            return Wait(WaitKind::Until);
        }
        Awaiter await_transform(WaitWhile w) {
            if (w.predicate) {
                pending.predicate = [p = std::move(w.predicate)] { return !p(); };
            } else {
                pending.predicate = nullptr;
            }
            return Wait(WaitKind::Until);
        }
        Awaiter await_transform(std::shared_ptr<AsyncOperation> op) {
            pending.operation = std::move(op);
            return Wait(WaitKind::Operation);
        }
        template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
        Awaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(std::shared_ptr<AsyncOperation>(std::move(op)));
        }
        // Runs the nested routine on the same owner and waits for it to finish.
        Awaiter await_transform(Routine nested);
        // Waits for a routine that is already running.
        Awaiter await_transform(const RoutineHandle& handle) {
            pending.routine = handle.State();
            return Wait(WaitKind::Routine);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    Handle handle_;
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<LifeState> ownerLife;
    std::string name;
    WaitKind kind = WaitKind::None;
    double until = 0;
    long long waitFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineState> waitingOn;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    // What the routine's code refers to and must outlive it (a lambda's closure).
    std::shared_ptr<void> keepAlive;
    // Set when the routine ended by an exception; rethrown in a routine that waits for it.
    std::exception_ptr error;
    std::size_t ownerIndex = 0; // position in the owner's list, for constant-time removal
    bool running = false;
    bool finished = false;
    bool stopped = false;
    ~RoutineState();
};

} // namespace Engine
