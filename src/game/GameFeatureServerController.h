// Lives in the composition root: it joins the game features to the server client's message bus.
// The base of a game feature's server access. Requests go to the server address followed by
// "<FeatureID>/<endpoint>/", signed like every server request; reply messages are named
// "<FeatureID>/<type>" and reach the controller's handler methods through the message bus.
//
// Handler methods are declared in a table the derived controller hands to this constructor: each
// entry names the method, carries its CommMessageHandler markers and binds it. Only methods of the
// signature (message type, payload cursor) can be bound; an entry made from any other member
// function keeps its markers but gets no handler, and is reported when the controller is built.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/features/GameFeature.h"
#include "engine/util/JsonFwd.h"
#include "server/ServerCallbacks.h"
#include "server/bus/CommMessageHandler.h"
#include "server/bus/KQMultiplayer.h"

namespace OrvCore {
class RJServerOp;
}

namespace Orv::GameFeatures {

class GameFeatureServerController {
public:
    struct HandlerMethod {
        std::string methodName;
        std::vector<CommMessageHandler> markers;
        OrvCore::CommMessageHandlerAction action; // empty: the method's parameters do not fit
    };

    // A marked method of the handler signature, bound to self.
    template <class C>
    static HandlerMethod Handler(C* self, std::string methodName, std::vector<CommMessageHandler> markers,
                                 void (C::*method)(const std::string&, OrvCore::MessageCursor)) {
        return HandlerMethod{std::move(methodName), std::move(markers),
                             [self, method](const std::string& type, OrvCore::MessageCursor payload) {
                                 (self->*method)(type, std::move(payload));
                             }};
    }
    // A marked method of any other signature: it cannot be bound.
    template <class C, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
    static HandlerMethod Handler(C*, std::string methodName, std::vector<CommMessageHandler> markers, M) {
        return HandlerMethod{std::move(methodName), std::move(markers), nullptr};
    }

    // Keeps the feature and registers the handler methods on the message bus.
    GameFeatureServerController(GameFeature* feature, std::vector<HandlerMethod> handlerMethods = {});
    virtual ~GameFeatureServerController() = default;
    GameFeatureServerController(const GameFeatureServerController&) = delete;
    GameFeatureServerController& operator=(const GameFeatureServerController&) = delete;

    // The server address joined by "/" with PrefixString of the endpoint, the endpoint first
    // given a trailing "/".
    std::string GetURL(std::string_view endpoint) const;
    // The signed POST of the parameters to GetURL(endpointId), not executed. None when there is
    // no session to sign and send with (logged).
    std::shared_ptr<OrvCore::RJServerOp> RequestFromServer(std::string_view endpointId,
                                                           const Engine::Json::Object* parameters,
                                                           OrvCore::MessageCallback callback);
    // Builds the operation; with a block message, first blocks the UI until that message of this
    // feature arrives; then executes it.
    void RequestFromServer(std::string_view endpointId, const Engine::Json::Object* parameters,
                           OrvCore::MessageCallback messageCallback,
                           std::optional<std::string> blockTillMessage,
                           OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblockCallback = nullptr);
    void BlockTillMessage(std::string_view blockMessage,
                          OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblockCallback,
                          std::shared_ptr<OrvCore::RJServerOp> op);
    // False when the bus's last response for the type has an error code of 0 or more; otherwise
    // the error is logged through the bus and the answer is true.
    bool CheckMessageResponseError(const std::string& messageType) const;

    GameFeature* Feature;

private:
    void LoadCommMessageHandlers(std::vector<HandlerMethod> handlerMethods);
};

} // namespace Orv::GameFeatures
