// The message bus: every server reply and push arrives as a list of typed messages
// [type, errorCode, payload...]. The bus records each message's error code by type, hands the
// message to the handler registered for the type, and then tells the request's caller whether the
// whole reply succeeded. Replies reach the main thread through its queues and are processed once
// per frame. It also holds the one UI block that waits for a message type.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "engine/Json.h"
#include "server/ServerCallbacks.h"
#include "server/bus/CommMessageHandler.h"
#include "server/bus/MessageCursor.h"

namespace OrvCore {

class RJServerOp;

// The last message of a type: its error code (negative for a failure) and whether it had a payload.
struct KQMessageResponse {
    int errorCode = 0;
    bool moveNext = false;
};

// A reply waiting to be dispatched.
struct MultiplayerCallback {
    std::optional<Engine::Json::Array> mData;
    MessageCallback mCallback;
    bool mSuccess = false;
};

class KQMultiplayer : public Singleton<KQMultiplayer> {
public:
    static constexpr const char* CALLBACK_DATA = "1000";
    static constexpr const char* NONE = "2000";

    // A one-shot handler; true lets a block on its type end without asking the unblock check.
    using OnMessageReceived = std::function<bool(const std::string& messageType, MessageCursor payload)>;
    using OnShouldUnblockUIV2 = std::function<bool(const std::string& messageType)>;

    // ---- queues (any thread) --------------------------------------------------------------------
    static void AddMultiplayerCallback(MessageCallback callback, std::optional<Engine::Json::Array> data,
                                       bool success);
    static void AddResponseCallback(ResponseCallback callback);

    // ---- dispatch -------------------------------------------------------------------------------
    // The first handler registered for a type stays; a later one is refused with an error.
    void AddCommMessageHandlerAction(const std::string& messageType, CommMessageHandlerAction action);
    bool HasCommMessageHandler(const std::string& messageType) const;
    // Dispatches one message; the cursor stands at its error code.
    void UpdateMessagesHandler(const std::string& messageType, MessageCursor cursor);
    // The last record of a type, or none.
    const KQMessageResponse* GetMessageResponse(const std::string& messageType) const;
    void SetMessageResponse(const std::string& messageType, int errorCode, bool moveNext);
    // Installs a one-shot handler for a type; an empty handler removes it.
    void SetMessageHandler(const std::string& messageType, OnMessageReceived handler);
    // Logs a failed message ("Error Code" + code + " : " + type).
    static void LogErrorToConsole(const KQMessageResponse& response, const std::string& messageType);

    // ---- UI block -------------------------------------------------------------------------------
    void BlockTillMessage(const std::string& blockMessage, OnShouldUnblockUIV2 callback,
                          std::shared_ptr<RJServerOp> serverOp);
    // Blocked on any type but "2000".
    bool IsBlocked() const;
    const std::string& BlockedTillMessage() const { return blockedTillMessageV2; }
    void EndBlock(bool ignoreBlockedCallback, float delaySecs);
    void ClearBlock();

    // Clears the stored session token and its time.
    static void Reset();
    static inline std::string sessionToken;
    static inline long long sessionTokenTime = 0;

    // Replies, then queued completions, then the block check.
    void Update() override;
    // The same work outside the frame loop (tests that drive the bus by hand).
    void ProcessQueues();

private:
    struct PendingEnding {
        std::string message;
        std::shared_ptr<RJServerOp> op;
        bool noWaitBlockCallback = false;
        float dueTime = 0.0f;
    };

    void ProcessReply(MultiplayerCallback& reply);
    void DispatchMessage(const Engine::Json::Array& message);
    void RunEndings();
    void CheckBlockedOp();

    static inline std::mutex handlersLock;
    static inline std::vector<MultiplayerCallback> mHandlers;
    static inline std::mutex responseLock;
    static inline std::vector<ResponseCallback> mResponseCallbacks;

    std::unordered_map<std::string, CommMessageHandlerAction> mCommMessageHandlers;
    std::unordered_map<std::string, OnMessageReceived> messageHandlers;
    std::unordered_map<std::string, KQMessageResponse> messageResponses;

    std::string blockedTillMessageV2 = NONE;
    OnShouldUnblockUIV2 blockedCallbackV2;
    std::shared_ptr<RJServerOp> blockedOp;
    std::optional<PendingEnding> ending;
    std::optional<float> retryAt;
};

} // namespace OrvCore
