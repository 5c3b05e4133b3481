/*
 * Holds callbacks until their due time on the runtime's real-time clock and runs them from its
 * frame-begin event. Post and Pending both go through Live, which finds the state of the current
 * runtime or creates and subscribes one, so even asking for the count can set it up.
 */
#include "engine/platform/PlatformAnswers.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine::PlatformAnswers {

namespace {

struct Waiting {
    double due;
    std::function<void()> answer;
};

struct State {
    Runtime* runtime = nullptr;
    std::vector<Waiting> waiting;

    void BeginFrame() {
        const double now = runtime->Realtime();
        // An answer may post another; it waits for a later frame.
        std::vector<Waiting> due;
        // Due answers are moved out before the first one runs, because an answer that calls Post
        // appends to waiting and could invalidate the iterators. Erasing in place keeps posting
        // order.
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : due) {
            try {
                w.answer();
            } catch (const std::exception& e) {
                // One failing answer is logged and the rest of the batch still runs.
                Debug::LogError(std::string("platform answer failed: ") + e.what());
            }
        }
    }
};

std::weak_ptr<State>& Slot() {
    static std::weak_ptr<State> slot;
    return slot;
}

// The state lives as long as its runtime: its frame-begin subscription owns it.
State* Live() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    // A state left from another runtime fails the comparison and is replaced in the slot.
    if (auto s = Slot().lock(); s && s->runtime == runtime) {
        return s.get();
    }
    auto state = std::make_shared<State>();
    state->runtime = runtime;
    Slot() = state;
    runtime->frameBegin().Subscribe([state] { state->BeginFrame(); });
    return state.get();
}

} // namespace

void Post(double delaySeconds, std::function<void()> answer) {
    State* state = Live();
    if (!state || !answer) {
        return;
    }
    // A negative delay counts as zero, so the answer is due at the next frame begin.
    state->waiting.push_back(
        {state->runtime->Realtime() + (delaySeconds > 0 ? delaySeconds : 0), std::move(answer)});
}

std::size_t Pending() {
    State* state = Live();
    return state ? state->waiting.size() : 0;
}

} // namespace Engine::PlatformAnswers
