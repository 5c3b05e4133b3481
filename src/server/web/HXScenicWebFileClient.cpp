#include "server/web/HXScenicWebFileClient.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/util/Log.h"

namespace OrvCore {

namespace {

// An address the base client refuses before sending gets no callback, so it must not count as
// pending either: the routine would wait for it for ever.
bool Sendable(const std::string& uri) {
    return uri.find("://") != std::string::npos;
}

} // namespace

HXScenicWebFileClient::HXScenicWebFileClient(RoutineExecutor& executor)
    : executor_(executor), state_(std::make_shared<State>()) {
    useCookieJar_ = false;
}

HXScenicWebFileClient::~HXScenicWebFileClient() {
    // The routine holds the state itself; deliveries still queued go nowhere once it is stopped.
    if (state_->callbackProcessor) {
        executor_.StopRoutine(*state_->callbackProcessor);
    }
    state_->callbackProcessor.reset();
}

std::size_t HXScenicWebFileClient::QueuedCount() const {
    std::lock_guard guard(state_->lock);
    return state_->callbackQueue.size();
}

RJWebFileServer::FileCallbackHandler HXScenicWebFileClient::Begin(FileCallbackHandler callback) {
    ++state_->opCount;
    // A routine its owner stopped (deactivated) is started again rather than waited on.
    if (!state_->callbackProcessor || !state_->callbackProcessor->IsRunning()) {
        state_->callbackProcessor = executor_.StartRoutine(ProcessCallbacks(state_));
    }
    std::weak_ptr<State> weak = state_;
    // Whatever thread completes the request only queues the delivery.
    return [weak, callback = std::move(callback)](const RJWebFileResponse& response) {
        if (auto state = weak.lock()) {
            std::lock_guard guard(state->lock);
            state->callbackQueue.push_back({callback, response});
        }
    };
}

Engine::Routine HXScenicWebFileClient::ProcessCallbacks(std::shared_ptr<State> state) {
    co_await Engine::NextFrame{};
    while (true) {
        bool empty = false;
        {
            std::lock_guard guard(state->lock);
            empty = state->callbackQueue.empty();
        }
        if (state->opCount < 1 && empty) {
            state->callbackProcessor.reset();
            co_return;
        }
        co_await Engine::NextFrame{};
        std::deque<Delivery> ready;
        {
            std::lock_guard guard(state->lock);
            ready.swap(state->callbackQueue);
        }
        // Delivered outside the lock; one failing callback does not hold back the others.
        for (Delivery& delivery : ready) {
            --state->opCount;
            try {
                if (delivery.callback) {
                    delivery.callback(delivery.response);
                }
            } catch (const std::exception& e) {
                Engine::Debug::LogError(std::string("web file delivery failed: ") + e.what());
            }
        }
    }
}

void HXScenicWebFileClient::GetFile(const std::string& uri, const Engine::Http::Headers& headers,
                                    bool decrypt, FileCallbackHandler callback, std::any userData) {
    if (!Sendable(uri)) {
        RJWebFileServer::GetFile(uri, headers, decrypt, nullptr);
        return;
    }
    RJWebFileServer::GetFile(uri, headers, decrypt, Begin(std::move(callback)), std::move(userData));
}

void HXScenicWebFileClient::SaveFile(const std::string& uri, const std::string& contents,
                                     const Engine::Http::Headers& headers, FileCallbackHandler callback,
                                     std::any userData) {
    // The upload form is checked before the call counts, so that a refused text leaves no
    // delivery pending for ever.
    UploadForm(contents);
    if (!Sendable(uri)) {
        RJWebFileServer::SaveFile(uri, contents, headers, nullptr);
        return;
    }
    RJWebFileServer::SaveFile(uri, contents, headers, Begin(std::move(callback)), std::move(userData));
}

void HXScenicWebFileClient::DeleteFile(const std::string& uri, const Engine::Http::Headers& headers,
                                       FileCallbackHandler callback, std::any userData) {
    if (!Sendable(uri)) {
        RJWebFileServer::DeleteFile(uri, headers, nullptr);
        return;
    }
    RJWebFileServer::DeleteFile(uri, headers, Begin(std::move(callback)), std::move(userData));
}

} // namespace OrvCore
