/*
 * Takes server replies and pushes that arrive on other threads and plays them, message by message,
 * on the thread that runs the frame. Other threads only append to two locked queues; ProcessQueues
 * drains the replies, then the completions, and then looks at the UI block. Whatever way a message
 * came in, it ends in the UpdateMessagesHandler that takes a cursor, which records the error code
 * before it calls a handler, so handlers and ProcessReply can read the code by type. The awaited
 * type, its check, its request, the pending ending and the retry time form one block state, which
 * ClearBlock resets together. Waking also registers the handlers and installs the certificate
 * check.
 */
#include "server/bus/KQMultiplayer.h"

#include "core/analytics/QFAnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/DisconnectPrompt.h"
#include "server/bus/PlayerChannelHost.h"
#include "server/bus/QuillfenErrorCode.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace OrvCore {

// One queued reply. It owns its message list and its callback: ProcessReply moves the list out and
// empties mCallback once the caller has been told. No mData, or an empty list, means that mSuccess
// alone is the outcome.
struct MultiplayerCallback {
    std::optional<Engine::Json::Array> mData;
    MessageCallback mCallback;
    bool mSuccess = false;
    // The request's path, for the journey log; empty for none.
    std::string mPath;
};

namespace {
// The process's queues of replies and of completions, filled from any thread.
std::mutex handlersLock;
std::deque<MultiplayerCallback> mHandlers;
std::mutex responseLock;
std::deque<ResponseCallback> mResponseCallbacks;

// The bus's text key of a message type: the decimal digits of a number, a text unchanged.
std::string TypeText(const Engine::Json::Value& v) {
    if (v.is_string()) {
        return std::string(v.as_string());
    }
    return Engine::Json::ToText(v);
}

// The one clock behind the due times of endings and of retries, which are compared with each other
// and with later readings.
float Now() {
    return Engine::Time::unscaledTime();
}

// The registrars every bus runs as it wakes, in the order they were added.
std::vector<KQMultiplayer::HandlerRegistrar>& HandlerRegistrars() {
    // Built on first use, so a registrar added while other static objects are still being
    // constructed finds a live list.
    static std::vector<KQMultiplayer::HandlerRegistrar> registrars;
    return registrars;
}
} // namespace

// Sorts the element by its JSON kind, and an empty result means unreadable, which differs from
// code 0. For example, null gives 0, the text "-24" gives -24, the number 3.0 gives 3, and 2.5 or
// 3000000000 gives none.
std::optional<int> KQMultiplayer::ReadErrorCode(const Engine::Json::Value* v) {
    constexpr double kMin = double(std::numeric_limits<int>::min());
    constexpr double kMax = double(std::numeric_limits<int>::max());
    if (!v || v->is_null()) {
        return 0;
    }
    if (v->is_int64()) {
        const std::int64_t n = v->as_int64();
        // The range is tested before the narrowing: 4294967297 cut to 32 bits would be 1 and pass
        // for a success.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return int(n);
    }
    if (v->is_uint64()) {
        // An unsigned value needs the upper bound only. The limit is widened to 64 bits, so the
        // comparison mixes no signs.
        const std::uint64_t n = v->as_uint64();
        return n <= std::uint64_t(std::numeric_limits<int>::max()) ? std::optional<int>(int(n))
                                                                   : std::nullopt;
    }
    if (v->is_double()) {
        const double d = v->as_double();
        // Converting a double outside the int range is undefined, so this test must come before
        // the cast. Both limits are exact as doubles, which lets -2147483648.0 through and stops
        // 2147483648.0.
        if (!std::isfinite(d) || d != std::trunc(d) || d < kMin || d > kMax) {
            return std::nullopt;
        }
        return int(d);
    }
    if (v->is_string()) {
        int code = 0;
        if (Engine::TryParseInt(std::string_view(v->as_string()), code)) {
            return code;
        }
    }
    return std::nullopt;
}

// Only queues the reply; the callback runs later, inside ProcessReply, on the thread that calls
// ProcessQueues.
void KQMultiplayer::AddMultiplayerCallback(MessageCallback callback, std::optional<Engine::Json::Array> data,
                                           bool success, std::string path) {
    std::lock_guard lock(handlersLock);
    mHandlers.push_back(MultiplayerCallback{std::move(data), std::move(callback), success, std::move(path)});
}

void KQMultiplayer::AddResponseCallback(ResponseCallback callback) {
    std::lock_guard lock(responseLock);
    mResponseCallbacks.push_back(std::move(callback));
}

void KQMultiplayer::AddCommMessageHandlerAction(const std::string& messageType,
                                                CommMessageHandlerAction action) {
    // Because the first mapping stays, the order of registration decides which handler a type
    // gets.
    if (mCommMessageHandlers.count(messageType)) {
        Engine::Debug::LogError(
            "'" + messageType +
            "' message has multiple processor methods. Keeping first method mapped only...");
        return;
    }
    mCommMessageHandlers.emplace(messageType, std::move(action));
}

void KQMultiplayer::AddCommMessageHandlerMethods(const std::vector<CommMessageHandlerMethod>& methods) {
    for (const CommMessageHandlerMethod& method : methods) {
        // A method without a usable action is reported once for each type it declares, so the log
        // names every type this entry leaves unmapped.
        if (std::holds_alternative<std::monostate>(method.action)) {
            for (const CommMessageHandler& declaration : method.declarations) {
                for (const std::string& type : declaration.messageTypes) {
                    Engine::Debug::LogError("'" + type + "' message processor method '" + method.name +
                                            "' does not have parameter signature (KQMPMessageType | string, "
                                            "List<object>.Enumerator). Ignoring...");
                }
            }
            continue;
        }
        // One method has one shape, so it is settled here and then compared with each declaration.
        // A mismatch skips that declaration's types only; the method's other declarations are
        // still mapped.
        const bool takesInt = std::holds_alternative<CommMessageHandlerActionLegacy>(method.action);
        for (const CommMessageHandler& declaration : method.declarations) {
            for (const std::string& type : declaration.messageTypes) {
                if (declaration.isLegacyIntType != takesInt) {
                    Engine::Debug::LogError("'" + type + "' message processor method '" + method.name +
                                            "' parameter mismatch; expecting string or legacy int in both "
                                            "CommMessageHandler and method.");
                    continue;
                }
                if (!takesInt) {
                    // The action is copied, not moved, since the same method may serve several
                    // types.
                    AddCommMessageHandlerAction(type, std::get<CommMessageHandlerAction>(method.action));
                    continue;
                }
                // The map is keyed by text; a numbered method gets the type back as its number.
                AddCommMessageHandlerAction(
                    type, [legacy = std::get<CommMessageHandlerActionLegacy>(method.action)](
                              const std::string& messageType, MessageCursor payload) {
                        // The number is parsed when a message arrives, not at registration. Type
                        // text "15" calls the method with 15; text that is no number throws, and
                        // the dispatch that called this handler catches and logs it.
                        int number = 0;
                        if (!Engine::TryParseInt(std::string_view(messageType), number)) {
                            throw std::invalid_argument(
                                "CommMessageHandler using string message type with an int parameter.\n"
                                "'" +
                                messageType + "' is not a number");
                        }
                        legacy(number, std::move(payload));
                    });
            }
        }
    }
}

bool KQMultiplayer::HasCommMessageHandler(const std::string& messageType) const {
    return mCommMessageHandlers.count(messageType) != 0;
}

// The pointer leads into the map. It stays valid when other types are added, but the next message
// of the same type overwrites what it points to, so read it before dispatching further.
const KQMessageResponse* KQMultiplayer::GetMessageResponse(const std::string& messageType) const {
    auto it = messageResponses.find(messageType);
    return it == messageResponses.end() ? nullptr : &it->second;
}

void KQMultiplayer::SetMessageResponse(const std::string& messageType, int errorCode, bool moveNext) {
    messageResponses[messageType] = KQMessageResponse{errorCode, moveNext};
}

// Running a handler does not take it out of the map. It stays until it is replaced or an empty one
// is set, as ProcessReply does at the end of a reply.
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
        QFAnalyticsManager::Instance()->TrackErrorNotification(
            "server_response_with_errorcode", std::to_string(response.errorCode), messageType, "");
    }
}

std::string KQMultiplayer::TranslateErrorCode(int errorCode) {
    if (HasInstance()) {
        // The local pointer keeps this table alive through the lookup even if UserChannelReady
        // swaps in a new one meanwhile.
        auto table = Instance()->ErrorCodes();
        if (auto it = table->find(errorCode); it != table->end()) {
            return it->second;
        }
    }
    if (auto name = QuillfenErrorCodeName(errorCode)) {
        return std::string(*name);
    }
    return std::to_string(errorCode);
}

void KQMultiplayer::UserChannelReady(const std::string&) {
    mUserChannelReady.store(true);
    // Built whole, then swapped in one step: readers on the main thread never see half a table.
    auto table = std::make_shared<const std::map<int, std::string>>(QuillfenErrorTexts());
    // Pairs with the atomic load in ErrorCodes. The member is a plain shared_ptr, so both sides
    // have to go through the atomic functions while another thread may be reading.
    std::atomic_store(&errorCodes_, std::shared_ptr<const std::map<int, std::string>>(std::move(table)));
}

// Called on each pass of ProcessQueues, so a host that is not ready yet is simply tried again on
// the next one.
void KQMultiplayer::SetupPlayerChannel() {
    if (subscribedPlayerChannel || !playerChannelHost || !playerChannelHost->Ready()) {
        return;
    }
    // Set before Subscribe is called, so nothing that happens during that call can lead to a
    // second subscription.
    subscribedPlayerChannel = true;
    const std::string playerId = playerChannelHost->PlayerId();
    // The callbacks hold this reference and test it on each call, because the channel may report
    // after the bus is gone.
    Engine::Ref<KQMultiplayer> self(this);
    playerChannelHost->Subscribe(
        playerId, "user_" + playerId,
        [self](const std::string& text, double time) {
            return self ? self->UpdateMessagesHandler(text, time) : false;
        },
        [self](const std::string& result) {
            if (self) {
                self->UserChannelReady(result);
            }
        });
}

bool KQMultiplayer::UpdateMessagesHandler(const std::string& message, double time) {
    if (!allowMessageProcessing) {
        return false;
    }
    auto value = Engine::Json::TryParse(message);
    if (!value) {
        Engine::Debug::LogWarning("pushed message is no JSON: " + message.substr(0, 200));
        return false;
    }
    return UpdateMessagesHandler(&*value, time);
}

// The first element decides the shape: [[3,0],[4,0]] is a list of two messages, while [3,0,"x"] is
// one message. In a list, elements that are empty or no arrays are skipped, and the result is
// still true. The time is not used.
bool KQMultiplayer::UpdateMessagesHandler(const Engine::Json::Value* obj, double) {
    if (!allowMessageProcessing || !obj || !obj->is_array() || obj->as_array().empty()) {
        return false;
    }
    const Engine::Json::Array& list = obj->as_array();
    if (list[0].is_array()) {
        for (const Engine::Json::Value& message : list) {
            if (message.is_array() && !message.as_array().empty()) {
                DispatchMessage(message.as_array());
            }
        }
    } else {
        DispatchMessage(list);
    }
    return true;
}

// A type that has no record yet counts as not refused.
bool KQMultiplayer::IsRefused(const std::string& messageType) const {
    const KQMessageResponse* response = GetMessageResponse(messageType);
    if (response && response->errorCode < 0) {
        LogErrorToConsole(*response, messageType);
        return true;
    }
    return false;
}

// Replies that are dropped here never reach their callers: their callbacks are destroyed without
// being run. The queue belongs to the process and not to one bus, and completions already queued
// stay in theirs.
void KQMultiplayer::DestroyDerived() {
    {
        std::lock_guard lock(handlersLock);
        mHandlers = std::deque<MultiplayerCallback>();
    }
    Destroy();
}

void KQMultiplayer::Reset() {
    sessionToken.clear();
    sessionTokenTime = 0;
}

// The order matters: the code is recorded first so the handler can ask IsRefused, the handler runs
// next, and the block ends last, when the handler's changes are in place. For ["t", -24, {...}]
// the record is -24 with a payload, and the handler's cursor stands at the object. A message of a
// type alone reads as code 0.
void KQMultiplayer::UpdateMessagesHandler(const std::string& messageType, MessageCursor cursor) {
    const std::optional<int> code = ReadErrorCode(cursor.Current());
    if (!code) {
        // The cursor can be dereferenced here: a missing element reads as 0, so an unreadable code
        // means that there is an element.
        Engine::Debug::LogError("Message '" + messageType + "' carries an unreadable error code: " +
                                Engine::Json::Write(*cursor.Current()));
    }
    const int errorCode = code ? *code : KQMessageResponse::UNREADABLE_CODE;
    cursor.MoveNext();
    SetMessageResponse(messageType, errorCode, cursor.Current() != nullptr);

    bool ignoreBlockedCallback = false;
    // A handler that fails on a malformed payload stops there; the rest of the reply goes on.
    try {
        // A handler set for the type takes the place of the registered one, which is then not
        // called for this message.
        if (auto one = messageHandlers.find(messageType); one != messageHandlers.end()) {
            OnMessageReceived handler = one->second; // the handler may remove itself
            ignoreBlockedCallback = handler(messageType, cursor);
            // This only logs. The returned flag has an effect below just when the block waits for
            // this very type.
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
    // Reached after a failed handler too, so a malformed payload does not keep the UI blocked. The
    // flag is still false in that case, and the block's own check has its say.
    if (IsBlocked() && blockedTillMessageV2 == messageType) {
        EndBlock(ignoreBlockedCallback, 0.0f);
    }
}

// Copies the message, because the caller keeps ownership of a pushed list and a cursor may outlive
// it.
void KQMultiplayer::DispatchMessage(const Engine::Json::Array& message) {
    DispatchMessage(std::make_shared<const Engine::Json::Array>(message));
}

// Element 0 is the type, so the cursor starts at 1, the error code. An empty message is dispatched
// with an empty type.
void KQMultiplayer::DispatchMessage(std::shared_ptr<const Engine::Json::Array> message) {
    const std::string type = message->empty() ? std::string() : TypeText((*message)[0]);
    UpdateMessagesHandler(type, MessageCursor(std::move(message), 1));
}

// Tells the caller the outcome once. A CALLBACK_DATA message answers at its place in the list,
// with its payload; otherwise the answer comes after the last message, with no payload. An empty
// mCallback marks the caller as already told.
void KQMultiplayer::ProcessReply(MultiplayerCallback& reply) {
    if (!reply.mData || reply.mData->empty()) {
        if (reply.mCallback) {
            reply.mCallback(reply.mSuccess, nullptr);
        }
        return;
    }
    // Held once for the whole reply; each message's cursor shares it instead of copying.
    auto held = std::make_shared<const Engine::Json::Array>(std::move(*reply.mData));
    reply.mData.reset();
    const Engine::Json::Array& list = *held;
    // Only the first element is tested for the shape of the whole reply; the loop below checks
    // each message for itself.
    if (!list[0].is_array()) {
        // The caller still hears of it, once, as a failure.
        Engine::Debug::LogError("wrong format for callback response");
        if (reply.mCallback) {
            MessageCallback callback = std::move(reply.mCallback);
            reply.mCallback = nullptr;
            callback(false, nullptr);
        }
        return;
    }
    if (reply.mCallback) {
        // The handler refers to the local reply, so it has to be removed before this method
        // returns, which the empty handler after the loop does.
        SetMessageHandler(MessageTypeText(KQMPMessageType::CALLBACK_DATA),
                          [this, &reply](const std::string&, MessageCursor payload) {
                              if (!reply.mCallback) {
                                  return true;
                              }
                              // The callback is moved out and the member emptied before the call.
                              // If the callback throws, the dispatch logs it, and the end of
                              // ProcessReply does not call it a second time.
                              MessageCallback callback = std::move(reply.mCallback);
                              reply.mCallback = nullptr;
                              const Engine::Json::Value* item = payload.Current();
                              const Engine::Json::Object* data =
                                  item && item->is_object() ? &item->as_object() : nullptr;
                              const KQMessageResponse* r = GetMessageResponse(KQMPMessageType::CALLBACK_DATA);
                              // The caller is judged by the CALLBACK_DATA code and the request's
                              // own success, not by the reply's other messages. With code 0 and a
                              // successful request it hears true, even if an earlier message
                              // carried -24.
                              callback((r ? r->errorCode >= 0 : true) && reply.mSuccess, data);
                              return true;
                          });
    }
    bool success = reply.mSuccess;
    for (const Engine::Json::Value& message : list) {
        if (!message.is_array() || message.as_array().empty()) {
            Engine::Debug::LogError("wrong format for message: " + Engine::Json::Write(message));
            // One malformed message fails the reply as a whole, but the messages after it are
            // still dispatched.
            success = false;
            continue;
        }
        const std::string type = TypeText(message.as_array()[0]);
        Engine::Debug::Log("PLAYER CHANNEL UPDATE: " + type);
        // This pointer shares ownership of the whole list while pointing at one message, so a
        // cursor that a handler keeps holds the reply in memory.
        DispatchMessage(std::shared_ptr<const Engine::Json::Array>(held, &message.as_array()));
        // Read straight after the dispatch, before a later message of the same type can replace
        // the record. Codes 0, -24, 0 give a failed reply, since success never turns true again. A
        // handler that calls SetMessageResponse for the type changes what is read here.
        const KQMessageResponse* r = GetMessageResponse(type);
        success = success && r && r->errorCode >= 0;
        if (r && r->errorCode < 0 && !reply.mPath.empty()) {
            Engine::Journey::Log("reply " + reply.mPath + " " + std::to_string(r->errorCode));
        }
    }
    SetMessageHandler(MessageTypeText(KQMPMessageType::CALLBACK_DATA), nullptr);
    if (reply.mCallback) {
        MessageCallback callback = std::move(reply.mCallback);
        reply.mCallback = nullptr;
        callback(success, nullptr);
    }
}

// Replies go before completions, so a completion sees the state its replies left. Each loop runs
// until its queue is empty, so work queued by a callback is still done in this pass.
void KQMultiplayer::ProcessQueues() {
    SetupPlayerChannel();
    while (true) {
        MultiplayerCallback reply;
        {
            // The lock covers only the removal. A callback may queue another reply, and taking
            // this non-recursive mutex again on the same thread would deadlock.
            std::lock_guard lock(handlersLock);
            if (mHandlers.empty()) {
                break;
            }
            reply = std::move(mHandlers.front());
            mHandlers.pop_front();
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
            mResponseCallbacks.pop_front();
        }
        if (callback) {
            // A completion that throws is logged, and those behind it still run.
            try {
                callback();
            } catch (const std::exception& e) {
                Engine::Debug::LogError(std::string("A server completion failed: ") + e.what());
            }
        }
    }
    // Endings run before the request check, so a delayed ending set by CheckBlockedOp is looked at
    // no sooner than the next pass. They also run while message processing is off.
    RunEndings();
    if (allowMessageProcessing) {
        CheckBlockedOp();
    }
    OrvHttpHealthMonitor::Update();
}

void KQMultiplayer::OnDestroy() {
    // Releases the hold that a pending retry may have taken in this object's name.
    Engine::Time::HoldRealTime(this, false);
    Singleton::OnDestroy();
}

void KQMultiplayer::AddHandlerRegistrar(HandlerRegistrar registrar) {
    HandlerRegistrars().push_back(std::move(registrar));
}

void KQMultiplayer::Awake() {
    Singleton::Awake();
    // The account handlers come first, and as the first mapping of a type stays, no registrar can
    // replace one of them.
    Multiplayer::Multiplayer::RegisterAccountHandlers(*this);
    for (const HandlerRegistrar& registrar : HandlerRegistrars()) {
        registrar(*this);
    }
    InitSslPinning();
}

void KQMultiplayer::InitSslPinning() {
    static std::once_flag once;
    // Each bus calls this as it wakes; the check belongs to the process, so it is installed a
    // single time.
    std::call_once(once,
                   [] { Engine::Http::SetCertificateCheck(&KQMultiplayer::ValidateServerCertificate); });
}

bool KQMultiplayer::ValidateServerCertificate(const Engine::Http::CertificateCheckInput& input) {
    if (input.chain.empty()) {
        return false;
    }
    const std::string& domain = HXSettings::SERVER_DOMAIN_NAME;
    // Matches the domain itself or a name that ends in a dot and the domain. With domain "b.c",
    // host "x.b.c" has the dot at index 5 - 3 - 1 = 1 and matches, while "xb.c" has an x at index
    // 0 and does not. The length test keeps that index from running below zero.
    const bool gameHost =
        !domain.empty() &&
        (input.host == domain ||
         (input.host.size() > domain.size() &&
          input.host.compare(input.host.size() - domain.size(), domain.size(), domain) == 0 &&
          input.host[input.host.size() - domain.size() - 1] == '.'));
    if (!gameHost) {
        return input.policyOk;
    }
    // A pin adds to the ordinary validation and does not stand in for it.
    if (!input.policyOk) {
        return false;
    }
    // One matching pin is enough; with no pins listed, connections to the game's host are refused.
    for (const PinnedCertificate& pin : HXSettings::PINNED_CERTIFICATES) {
        if (IsValidPinnedCertificate(pin, input)) {
            return true;
        }
    }
    return false;
}

bool KQMultiplayer::IsValidPinnedCertificate(const PinnedCertificate& pin,
                                             const Engine::Http::CertificateCheckInput& input) {
    if (input.chain.empty()) {
        return false;
    }
    // Either the key of the chain's first certificate or the authority's key satisfies a pin. A
    // pin without a certificate key can match through the authority only.
    if (!pin.certPublicKey.empty() && input.chain.front().publicKeyHex == pin.certPublicKey) {
        return true;
    }
    return FindValidCertCA(input.chain, pin.caPublicKey) != nullptr;
}

const Engine::Http::Certificate*
KQMultiplayer::FindValidCertCA(const std::vector<Engine::Http::Certificate>& chain,
                               const std::string& caPublicKey) {
    const std::string& name = HXSettings::CA_CERTIFICATE_CN;
    if (name.empty() || caPublicKey.empty()) {
        return nullptr;
    }
    for (const auto& cert : chain) {
        // The first certificate whose subject contains the name decides. If its key differs, the
        // search ends with none, and later certificates are not tried.
        if (cert.subject.find(name) != std::string::npos) {
            return cert.publicKeyHex == caPublicKey ? &cert : nullptr;
        }
    }
    return nullptr;
}

void KQMultiplayer::Update() {
    ProcessQueues();
    ProcessPendingNotifyAcks();
}

// ---- UI block -------------------------------------------------------------------------------------

bool KQMultiplayer::IsBlocked() const {
    // Both an empty text and the text of NONE mean that nothing is blocked.
    return !blockedTillMessageV2.empty() && blockedTillMessageV2 != MessageTypeText(KQMPMessageType::NONE);
}

void KQMultiplayer::BlockTillMessage(const std::string& blockMessage, OnShouldUnblockUIV2 callback,
                                     std::shared_ptr<RJServerOp> serverOp) {
    if (blockedOp && !blockedOp->Completed()) {
        Engine::Debug::LogWarning("Already blocked on in progress: " + blockedTillMessageV2 +
                                  " when requested: " + blockMessage);
    }
    // The former block ends here without its check being asked. This must come before the new
    // values are stored, since ClearBlock would wipe them. The former request is let go, not
    // stopped.
    EndBlock(true, 0.0f);
    Engine::Debug::Log("Adding UI block - " + blockMessage);
    blockedTillMessageV2 = blockMessage;
    blockedCallbackV2 = std::move(callback);
    blockedOp = std::move(serverOp);
    if (blockedOp) {
        blockedOp->SetBlocking();
    }
    ShowBlockSpinner(true);
}

void KQMultiplayer::BlockTillMessage(int blockMessage, OnShouldUnblockUI callback,
                                     std::shared_ptr<RJServerOp> serverOp) {
    OnShouldUnblockUIV2 check;
    // An empty callback has to stay empty: wrapped in a lambda it would look set, and asking it
    // would throw.
    if (callback) {
        check = [callback = std::move(callback), blockMessage](const std::string&) {
            return callback(blockMessage);
        };
    }
    BlockTillMessage(std::to_string(blockMessage), std::move(check), std::move(serverOp));
}

void KQMultiplayer::ForceEndBlockTillMessage() {
    EndBlock(true, 0.0f);
    if (DisconnectPrompt* prompt = DisconnectPrompt::Current()) {
        prompt->Hide();
    }
}

int KQMultiplayer::blockedTillMessage() const {
    if (!IsBlocked()) {
        return Number(KQMPMessageType::NONE);
    }
    int number = 0;
    if (!Engine::TryParseInt(std::string_view(blockedTillMessageV2), number)) {
        throw std::invalid_argument(
            "deprecated 'blockedTillMessage' is used for string value. Please switch to "
            "blockedTillMessageV2.\n'" +
            blockedTillMessageV2 + "' is not a number");
    }
    return number;
}

void KQMultiplayer::set_blockedTillMessage(int messageType) {
    // Changes the awaited type and nothing else; the check, the request and the spinner stay as
    // they are. An ending prepared for the former type no longer matches, and RunEndings drops it
    // once it is due.
    blockedTillMessageV2 = messageType == Number(KQMPMessageType::NONE)
                               ? MessageTypeText(KQMPMessageType::NONE)
                               : std::to_string(messageType);
}

KQMultiplayer::OnShouldUnblockUI KQMultiplayer::blockedCallback() const {
    if (!blockedCallbackV2) {
        return nullptr;
    }
    return [check = blockedCallbackV2](int messageType) { return check(std::to_string(messageType)); };
}

void KQMultiplayer::set_blockedCallback(OnShouldUnblockUI callback) {
    if (!callback) {
        blockedCallbackV2 = nullptr;
        return;
    }
    blockedCallbackV2 = [callback = std::move(callback)](const std::string& messageType) {
        int number = 0;
        if (!Engine::TryParseInt(std::string_view(messageType), number)) {
            throw std::invalid_argument(
                "deprecated 'blockedCallback' is used for string value. Please switch to "
                "blockedCallbackV2.\n'" +
                messageType + "' is not a number");
        }
        return callback(number);
    };
}

void KQMultiplayer::ShowBlockSpinner(bool show) {
    // The block holds at most one show of the spinner, so that a block ended while its failure
    // popup is up gives back nothing it no longer holds.
    if (show == blockSpinner || !waitSpinner || !waitSpinner(show)) {
        return;
    }
    // Set only when the spinner took the request. If a show was declined, the later hide is not
    // passed on, so shows and hides stay paired.
    blockSpinner = show;
}

void KQMultiplayer::ClearBlock() {
    if (!IsBlocked()) {
        return;
    }
    Engine::Debug::Log("Clearing UI block");
    blockedTillMessageV2 = MessageTypeText(KQMPMessageType::NONE);
    blockedCallbackV2 = nullptr;
    blockedOp.reset();
    ending.reset();
    retryAt.reset();
    // A retry wait may have been holding real time, and without a block CheckBlockedOp returns
    // before it could release it.
    Engine::Time::HoldRealTime(this, false);
    ShowBlockSpinner(false);
}

// With no delay and the check ignored, the block ends at once. Otherwise an ending is stored, and
// with no delay it is also tried right away; if the check says no, it stays stored and is asked
// again in later frames.
void KQMultiplayer::EndBlock(bool ignoreBlockedCallback, float delaySecs) {
    if (!IsBlocked()) {
        return;
    }
    if (delaySecs <= 0.0f && ignoreBlockedCallback) {
        ClearBlock();
        return;
    }
    const float due = Now() + std::max(0.0f, delaySecs);
    // Calls for the same block merge and keep the earliest due time. After a success
    // CheckBlockedOp asks for a one-second ending every frame: asked at 10.0 it is due at 11.0,
    // and the call at 10.5 must not move it to 11.5, or it would never come due.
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
    bool mayEnd = ending->noWaitBlockCallback || !blockedCallbackV2;
    if (!mayEnd) {
        const long long frame = Engine::Time::frameCount();
        // RunEndings can run several times in a frame, from EndBlock as well as from
        // ProcessQueues. The frame is noted before the check is called, so a check that leads back
        // here is not asked twice.
        if (ending->askedFrame == frame) {
            return;
        }
        ending->askedFrame = frame;
        mayEnd = blockedCallbackV2(ending->message);
    }
    if (mayEnd) {
        ending.reset();
        ClearBlock();
    }
}

// Goes through the request's states in a fixed order: a prompt on screen, a retry being waited
// for, a request still running, and then the result. A failure is retried by itself if the request
// allows it, else put to the player, else given up.
void KQMultiplayer::CheckBlockedOp() {
    if (!IsBlocked() || !blockedOp) {
        return;
    }
    if (DisconnectPrompt* prompt = DisconnectPrompt::Current(); prompt && prompt->IsShowing()) {
        // The player decides first. Nothing waits on the outside world meanwhile, so a fast run
        // need not keep to real time while the prompt is up.
        Engine::Time::HoldRealTime(this, false);
        return;
    }
    if (retryAt) {
        // When the wait is over, the retry time is cleared before the request is sent again, so
        // that later frames look at its result instead of repeating the send.
        if (Now() >= *retryAt) {
            retryAt.reset();
            Engine::Time::HoldRealTime(this, false);
            blockedOp->Execute();
        } else {
            Engine::Time::HoldRealTime(this, true); // again, after a prompt that let it go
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
        // The block counts as in progress during the wait. A failure seen at 20.0 is sent again in
        // the first frame at or after 21.0.
        blockedOp->SetNotCompleted();
        retryAt = Now() + 1.0f;
        Engine::Time::HoldRealTime(this, true);
    } else if (DisconnectPrompt* prompt = DisconnectPrompt::Current(); prompt && prompt->CanBeShown()) {
        ShowBlockSpinner(false);
        Engine::Ref<KQMultiplayer> self(this);
        // The retry action owns the request, so the button still works if the block has let go of
        // it meanwhile.
        std::shared_ptr<RJServerOp> op = blockedOp;
        prompt->Show(op, [self, op] {
            op->Execute();
            // Only the block still waiting for this request shows the spinner again; one that has
            // gone meanwhile would never hide it.
            if (self && self->blockedOp == op) {
                self->ShowBlockSpinner(true);
            }
        });
    } else {
        // Nobody can ask the player: report the failure and let the UI go rather than leave it
        // blocked for good.
        Engine::Debug::LogError("Server request failed with status " + std::to_string(blockedOp->Status()) +
                                " while blocked on " + blockedTillMessageV2);
        // The block's check is not asked here, because it could keep the UI blocked after a
        // request that has already failed.
        ClearBlock();
    }
}

} // namespace OrvCore
