// Runs work queued from any thread on the main thread at the next frame: actions in queueing
// order, then routine factories.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"

namespace OrvCore {

class MainThread : public Singleton<MainThread> {
public:
    using Action = std::function<void()>;
    // Makes the routine to run; with an owner that is live and active the routine runs on it
    // (and stops with it), else on the MainThread component.
    struct Coroutine {
        std::function<Engine::Routine()> make;
        Engine::Ref<Engine::Behaviour> owner;
    };

    // Callable from any thread.
    static void Call(Action action);
    static void CallCoroutine(Coroutine coroutine);
    static void CallCoroutine(std::function<Engine::Routine()> make) { CallCoroutine(Coroutine{std::move(make), {}}); }
    // Queues the action and waits until the main thread has run its batch. An empty action is an
    // argument error naming "action"; a call on the main thread is refused with a logic error, as
    // the main thread would wait for itself for good.
    static void CallAndBlock(Action action);

    void Update() override;

    // Test hook: whether the last frame found work (and so took the lock).
    static bool LastFrameTookLock() { return lastFrameTookLock; }

private:
    static void RunBatch(Engine::Behaviour* host);

    static inline std::mutex invokeLock;
    static inline std::vector<Action> actions;
    static inline std::vector<Coroutine> coroutines;
    // Batches are numbered; a blocked caller waits for the batch it joined to be run. Every caller
    // of a batch is released, however many there are (an auto-reset event per batch would wake
    // only one of them and leave the others waiting for good).
    static inline long long collectingBatch = 1;
    static inline long long completedBatch = 0;
    static inline std::condition_variable batchDone;
    static inline std::atomic<bool> pending{false};
    static inline bool lastFrameTookLock = false;
    // The thread that runs the batches, known from the first frame on.
    static inline std::atomic<std::thread::id> mainThreadId{};
};

} // namespace OrvCore
