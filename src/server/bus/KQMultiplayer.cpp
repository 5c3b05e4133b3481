#include "server/bus/KQMultiplayer.h"

#include "services/QFAnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "server/requests/RJServerOp.h"

namespace OrvCore {

namespace {
// The bus's text key of a message type: the decimal digits of a number, a text unchanged.
std::string TypeText(const Engine::Json::Value& v) {
    if (v.is_string()) {
        return std::string(v.as_string());
    }
    return Engine::Json::ToText(v);
}

// The error code of a message: a number or a numeric text; absent, null or anything else 0.
int ErrorCodeOf(const Engine::Json::Value* v) {
    if (!v) {
        return 0;
    }
    if (v->is_int64()) {
        return int(v->as_int64());
    }
    if (v->is_uint64()) {
        return int(v->as_uint64());
    }
    if (v->is_double()) {
        return int(std::nearbyint(v->as_double()));
    }
    if (v->is_string()) {
        int code = 0;
        if (Engine::TryParseInt(std::string_view(v->as_string()), code)) {
            return code;
        }
    }
    return 0;
}

float Now() {
    return Engine::Time::unscaledTime();
}
} // namespace

void KQMultiplayer::AddMultiplayerCallback(MessageCallback callback, std::optional<Engine::Json::Array> data,
                                           bool success) {
    std::lock_guard lock(handlersLock);
    mHandlers.push_back(MultiplayerCallback{std::move(data), std::move(callback), success});
}

void KQMultiplayer::AddResponseCallback(ResponseCallback callback) {
    std::lock_guard lock(responseLock);
    mResponseCallbacks.push_back(std::move(callback));
}

void KQMultiplayer::AddCommMessageHandlerAction(const std::string& messageType,
                                                CommMessageHandlerAction action) {
    if (mCommMessageHandlers.count(messageType)) {
        Engine::Debug::LogError(
            "'" + messageType +
            "' message has multiple processor methods. Keeping first method mapped only...");
        return;
    }
    mCommMessageHandlers.emplace(messageType, std::move(action));
}

bool KQMultiplayer::HasCommMessageHandler(const std::string& messageType) const {
    return mCommMessageHandlers.count(messageType) != 0;
}

const KQMessageResponse* KQMultiplayer::GetMessageResponse(const std::string& messageType) const {
    auto it = messageResponses.find(messageType);
    return it == messageResponses.end() ? nullptr : &it->second;
}

void KQMultiplayer::SetMessageResponse(const std::string& messageType, int errorCode, bool moveNext) {
    messageResponses[messageType] = KQMessageResponse{errorCode, moveNext};
}

void KQMultiplayer::SetMessageHandler(const std::string& messageType, OnMessageReceived handler) {
    if (handler) {
        messageHandlers[messageType] = std::move(handler);
    } else {
        messageHandlers.erase(messageType);
    }
}

void KQMultiplayer::LogErrorToConsole(const KQMessageResponse& response, const std::string& messageType) {
    Engine::Debug::LogWarning("Error Code" + std::to_string(response.errorCode) + " : " + messageType);
    if (QFAnalyticsManager::HasInstance()) {
        QFAnalyticsManager::Instance()->TrackErrorNotification("server_response_with_errorcode",
                                                               std::to_string(response.errorCode), messageType, "");
    }
}

void KQMultiplayer::Reset() {
    sessionToken.clear();
    sessionTokenTime = 0;
}

void KQMultiplayer::UpdateMessagesHandler(const std::string& messageType, MessageCursor cursor) {
    const int errorCode = ErrorCodeOf(cursor.Current());
    cursor.MoveNext();
    SetMessageResponse(messageType, errorCode, cursor.Current() != nullptr);

    bool ignoreBlockedCallback = false;
    // A handler that fails on a malformed payload stops there; the rest of the reply goes on.
    try {
        if (auto one = messageHandlers.find(messageType); one != messageHandlers.end()) {
            OnMessageReceived handler = one->second; // the handler may remove itself
            ignoreBlockedCallback = handler(messageType, cursor);
            if (ignoreBlockedCallback && IsBlocked() && blockedTillMessageV2 != messageType) {
                Engine::Debug::LogError("Trying to unblock UI for message " + messageType +
                                        " while blocked on " + blockedTillMessageV2);
            }
        } else if (auto it = mCommMessageHandlers.find(messageType); it != mCommMessageHandlers.end()) {
            CommMessageHandlerAction action = it->second;
            action(messageType, cursor);
        } else {
            Engine::Debug::LogWarning("Received message type '" + messageType +
                                      "' has no message processor.");
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Message '" + messageType + "' could not be handled: " + e.what());
    }
    if (IsBlocked() && blockedTillMessageV2 == messageType) {
        EndBlock(ignoreBlockedCallback, 0.0f);
    }
}

void KQMultiplayer::DispatchMessage(const Engine::Json::Array& message) {
    auto shared = std::make_shared<const Engine::Json::Array>(message);
    const std::string type = shared->empty() ? std::string() : TypeText((*shared)[0]);
    UpdateMessagesHandler(type, MessageCursor(shared, 1));
}

void KQMultiplayer::ProcessReply(MultiplayerCallback& reply) {
    if (!reply.mData || reply.mData->empty()) {
        if (reply.mCallback) {
            reply.mCallback(reply.mSuccess, nullptr);
        }
        return;
    }
    const Engine::Json::Array& list = *reply.mData;
    if (!list[0].is_array()) {
        Engine::Debug::LogError("wrong format for callback response");
        return;
    }
    if (reply.mCallback) {
        SetMessageHandler(CALLBACK_DATA, [this, &reply](const std::string&, MessageCursor payload) {
            if (!reply.mCallback) {
                return true;
            }
            MessageCallback callback = std::move(reply.mCallback);
            reply.mCallback = nullptr;
            const Engine::Json::Value* item = payload.Current();
            const Engine::Json::Object* data = item && item->is_object() ? &item->as_object() : nullptr;
            const KQMessageResponse* r = GetMessageResponse(CALLBACK_DATA);
            callback((r ? r->errorCode >= 0 : true) && reply.mSuccess, data);
            return true;
        });
    }
    bool success = reply.mSuccess;
    for (const Engine::Json::Value& message : list) {
        if (!message.is_array() || message.as_array().empty()) {
            Engine::Debug::LogError("wrong format for message: " + Engine::Json::Write(message));
            success = false;
            continue;
        }
        const std::string type = TypeText(message.as_array()[0]);
        Engine::Debug::Log("PLAYER CHANNEL UPDATE: " + type);
        DispatchMessage(message.as_array());
        const KQMessageResponse* r = GetMessageResponse(type);
        success = success && r && r->errorCode >= 0;
    }
    SetMessageHandler(CALLBACK_DATA, nullptr);
    if (reply.mCallback) {
        MessageCallback callback = std::move(reply.mCallback);
        reply.mCallback = nullptr;
        callback(success, nullptr);
    }
}

void KQMultiplayer::ProcessQueues() {
    while (true) {
        MultiplayerCallback reply;
        {
            std::lock_guard lock(handlersLock);
            if (mHandlers.empty()) {
                break;
            }
            reply = std::move(mHandlers.front());
            mHandlers.erase(mHandlers.begin());
        }
        ProcessReply(reply);
    }
    while (true) {
        ResponseCallback callback;
        {
            std::lock_guard lock(responseLock);
            if (mResponseCallbacks.empty()) {
                break;
            }
            callback = std::move(mResponseCallbacks.front());
            mResponseCallbacks.erase(mResponseCallbacks.begin());
        }
        if (callback) {
            callback();
        }
    }
    RunEndings();
    CheckBlockedOp();
}

void KQMultiplayer::Update() {
    ProcessQueues();
}

// ---- UI block -------------------------------------------------------------------------------------

bool KQMultiplayer::IsBlocked() const {
    return !blockedTillMessageV2.empty() && blockedTillMessageV2 != NONE;
}

void KQMultiplayer::BlockTillMessage(const std::string& blockMessage, OnShouldUnblockUIV2 callback,
                                     std::shared_ptr<RJServerOp> serverOp) {
    if (blockedOp && !blockedOp->Completed()) {
        Engine::Debug::LogWarning("Already blocked on in progress: " + blockedTillMessageV2 +
                                  " when requested: " + blockMessage);
    }
    EndBlock(true, 0.0f);
    Engine::Debug::Log("Adding UI block - " + blockMessage);
    blockedTillMessageV2 = blockMessage;
    blockedCallbackV2 = std::move(callback);
    blockedOp = std::move(serverOp);
    if (blockedOp) {
        blockedOp->SetBlocking();
    }
}

void KQMultiplayer::ClearBlock() {
    if (!IsBlocked()) {
        return;
    }
    Engine::Debug::Log("Clearing UI block");
    blockedTillMessageV2 = NONE;
    blockedCallbackV2 = nullptr;
    blockedOp.reset();
    ending.reset();
    retryAt.reset();
}

void KQMultiplayer::EndBlock(bool ignoreBlockedCallback, float delaySecs) {
    if (!IsBlocked()) {
        return;
    }
    if (delaySecs <= 0.0f && ignoreBlockedCallback) {
        ClearBlock();
        return;
    }
    const float due = Now() + std::max(0.0f, delaySecs);
    if (ending && ending->message == blockedTillMessageV2 && ending->op == blockedOp) {
        ending->noWaitBlockCallback = ending->noWaitBlockCallback || ignoreBlockedCallback;
        ending->dueTime = std::min(ending->dueTime, due);
    } else {
        ending = PendingEnding{blockedTillMessageV2, blockedOp, ignoreBlockedCallback, due};
    }
    if (delaySecs <= 0.0f) {
        RunEndings();
    }
}

void KQMultiplayer::RunEndings() {
    if (!ending || Now() < ending->dueTime) {
        return;
    }
    // The block it was meant for is gone.
    if (ending->message != blockedTillMessageV2 || ending->op != blockedOp) {
        ending.reset();
        return;
    }
    const bool mayEnd =
        ending->noWaitBlockCallback || !blockedCallbackV2 || blockedCallbackV2(ending->message);
    if (mayEnd) {
        ending.reset();
        ClearBlock();
    }
}

void KQMultiplayer::CheckBlockedOp() {
    if (!IsBlocked() || !blockedOp) {
        return;
    }
    if (retryAt) {
        if (Now() >= *retryAt) {
            retryAt.reset();
            blockedOp->Execute();
        }
        return;
    }
    if (!blockedOp->Completed()) {
        return;
    }
    if (blockedOp->Succeeded()) {
        // Ends the block a second after success even when the awaited message never came.
        EndBlock(false, 1.0f);
    } else if (blockedOp->ShouldAutoRetry()) {
        blockedOp->SetNotCompleted();
        retryAt = Now() + 1.0f;
    } else {
        // No disconnect popup exists yet: report the failure and let the UI go rather than
        // leave it blocked for good.
        Engine::Debug::LogError("Server request failed with status " + std::to_string(blockedOp->Status()) +
                                " while blocked on " + blockedTillMessageV2);
        ClearBlock();
    }
}

} // namespace OrvCore
