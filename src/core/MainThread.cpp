/*
 * Hands work from any thread to the main thread through two queues guarded by invokeLock. Call,
 * CallCoroutine and CallAndBlock append to the queues and set pending; Update then has RunBatch
 * swap both out and run them with the lock released. Batch numbers tie a blocked caller to the
 * frame that runs its action.
 */
#include "core/MainThread.h"

#include <stdexcept>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"

namespace OrvCore {

void MainThread::Call(Action action) {
    std::lock_guard lock(invokeLock);
    actions.push_back(std::move(action));
    pending = true;
}

void MainThread::CallCoroutine(Coroutine coroutine) {
    std::lock_guard lock(invokeLock);
    coroutines.push_back(std::move(coroutine));
    pending = true;
}

void MainThread::CallAndBlock(Action action) {
    if (!action) {
        throw std::invalid_argument("action");
    }
    if (mainThreadId.load() == std::this_thread::get_id()) {
        throw std::logic_error("CallAndBlock on the main thread would wait for itself");
    }
    std::unique_lock lock(invokeLock);
    actions.push_back(std::move(action));
    pending = true;
    // Read under the same lock as the push, so it is the number of the batch that holds this
    // action. If it is 1, the wait ends once completedBatch reaches 1. An action that throws still
    // releases the caller; the error is only logged.
    long long batch = collectingBatch;
    batchDone.wait(lock, [batch] { return completedBatch >= batch; });
}

void MainThread::Update() {
    mainThreadId = std::this_thread::get_id();
    RunBatch(this);
}

void MainThread::RunBatch(Engine::Behaviour* host) {
    // The common case, nothing queued, takes no lock.
    if (!pending.load()) {
        lastFrameTookLock = false;
        return;
    }
    lastFrameTookLock = true;
    std::vector<Action> taken;
    std::vector<Coroutine> takenRoutines;
    long long batch;
    {
        // Swapping, numbering and clearing pending happen under one lock, so work queued later
        // sets pending again and joins the next batch. The queued code runs after the lock is
        // released and may therefore call Call itself; its new action waits for the next frame.
        std::lock_guard lock(invokeLock);
        taken.swap(actions);
        takenRoutines.swap(coroutines);
        batch = collectingBatch++;
        pending = false;
    }
    // A throwing action or factory, whatever it throws, must not cost the rest of the batch or
    // the release of blocked callers.
    for (auto& action : taken) {
        if (!action) {
            continue;
        }
        try {
            action();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("MainThread action failed: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("MainThread action failed");
        }
    }
    for (auto& coroutine : takenRoutines) {
        if (!coroutine.make) {
            continue;
        }
        try {
            Engine::Behaviour* owner = coroutine.owner.Get();
            // An owner that is unset, gone or inactive in the hierarchy does not cancel the
            // routine; it runs on host instead.
            Engine::Behaviour* runOn =
                owner && owner->gameObject() && owner->gameObject()->activeInHierarchy() ? owner : host;
            runOn->StartRoutine(coroutine.make());
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("MainThread routine failed: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("MainThread routine failed");
        }
    }
    {
        // Written under the lock so that a caller cannot miss the change between testing its
        // condition and going to sleep.
        std::lock_guard lock(invokeLock);
        completedBatch = batch;
    }
    batchDone.notify_all();
}

} // namespace OrvCore
