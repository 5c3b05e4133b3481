// A web file client whose callbacks run on the main thread in a frame-stepped routine, a frame or
// more after their response arrived, in arrival order. The routine runs only while calls are
// pending or deliveries wait, and a later call starts a new one.
#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/objects/Routine.h"
#include "server/web/RJWebFileServer.h"

namespace OrvCore {

class HXScenicWebFileClient : public RJWebFileServer {
public:
    // Runs the delivery routine on the main thread; the component that owns the client fills it.
    class RoutineExecutor {
    public:
        virtual ~RoutineExecutor() = default;
        virtual Engine::RoutineHandle StartRoutine(Engine::Routine routine) = 0;
        virtual void StopRoutine(const Engine::RoutineHandle& handle) = 0;
    };

    // No cookie jar: its requests carry no cookies.
    explicit HXScenicWebFileClient(RoutineExecutor& executor);
    ~HXScenicWebFileClient() override;

    void GetFile(const std::string& uri, const Engine::Http::Headers& headers, bool decrypt,
                 FileCallbackHandler callback, std::any userData = {}) override;
    void SaveFile(const std::string& uri, const std::string& contents, const Engine::Http::Headers& headers,
                  FileCallbackHandler callback, std::any userData = {}) override;
    void DeleteFile(const std::string& uri, const Engine::Http::Headers& headers,
                    FileCallbackHandler callback, std::any userData = {}) override;

    // Calls started whose response has not been delivered yet.
    int OpCount() const { return state_->opCount; }
    // Whether the delivery routine runs.
    bool Delivering() const { return state_->callbackProcessor.has_value(); }
    std::size_t QueuedCount() const;

private:
    struct Delivery {
        FileCallbackHandler callback;
        RJWebFileResponse response;
    };
    // Shared with the routine and the wrapped callbacks, so that neither outlives what it touches.
    struct State {
        mutable std::mutex lock; // held only to add or take deliveries
        std::deque<Delivery> callbackQueue;
        int opCount = 0;                                        // main thread only
        std::optional<Engine::RoutineHandle> callbackProcessor; // main thread only
    };

    FileCallbackHandler Begin(FileCallbackHandler callback);
    static Engine::Routine ProcessCallbacks(std::shared_ptr<State> state);

    RoutineExecutor& executor_;
    std::shared_ptr<State> state_;
};

} // namespace OrvCore
