/*
 * Ties one game feature to the server: it binds the feature's handler methods to message names on
 * the bus and builds, signs and sends its requests. Handler names, request paths and block
 * messages all pass through Feature->PrefixString, which keeps the two directions under one
 * prefix. A request runs from RequestFromServer through signing to an operation, which the
 * overload with a block message also executes.
 */
#include "game/GameFeatureServerController.h"

#include "core/features/GameFeature.h"
#include "engine/util/Log.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Orv::GameFeatures {

GameFeatureServerController::GameFeatureServerController(GameFeature* feature,
                                                         std::vector<HandlerMethod> handlerMethods)
    : Feature(feature) {
    // Runs after Feature is initialised, because registration calls Feature->PrefixString. The
    // feature is held by plain pointer and must stay valid while the controller is in use.
    LoadCommMessageHandlers(std::move(handlerMethods));
}

void GameFeatureServerController::LoadCommMessageHandlers(std::vector<HandlerMethod> handlerMethods) {
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    for (HandlerMethod& method : handlerMethods) {
        // An unbound method is reported once here and again for each message type below, so one
        // marker with two types logs three errors.
        if (!method.action) {
            Engine::Debug::LogError("Could not bind message processor method '" + method.methodName +
                                    "' to the message handler signature");
        }
        for (const CommMessageHandler& marker : method.markers) {
            for (const std::string& name : marker.messageTypes) {
                const std::string fullName = Feature->PrefixString(name);
                if (!method.action) {
                    Engine::Debug::LogError("'" + fullName + "' message processor method '" +
                                            method.methodName +
                                            "' does not have parameter signature (string, "
                                            "List<object>.Enumerator). Ignoring...");
                } else if (bus) {
                    // The action is passed without a move because the same method may serve
                    // further types and markers.
                    bus->AddCommMessageHandlerAction(fullName, method.action);
                }
            }
        }
    }
}

// With SERVER_URL "S", feature ID "F" and endpoint "claim", path becomes "claim/", the prefixed
// form "F/claim/" and the result "S/F/claim/". The emptiness tests come first because back() on an
// empty string is undefined.
std::string GameFeatureServerController::GetURL(std::string_view endpoint) const {
    std::string path(endpoint);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    std::string url = OrvCore::HXSettings::SERVER_URL;
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    return url + Feature->PrefixString(path);
}

std::shared_ptr<OrvCore::RJServerOp> GameFeatureServerController::RequestFromServer(
    std::string_view endpointId, const Engine::Json::Object* parameters, OrvCore::MessageCallback callback) {
    auto handler = Multiplayer::Multiplayer::GetMessageHandler(std::move(callback));
    // A copy, so adding the signature leaves the caller's parameters untouched; null parameters
    // give an empty object, which is still signed and sent.
    Engine::Json::Object payload = parameters ? *parameters : Engine::Json::Object();
    HXServer* server = HXServer::ForCurrentSession();
    if (!server) {
        Engine::Debug::LogError("No session to send " + Feature->PrefixString(endpointId) + " with");
        // The caller still hears the request failed: a load step or a screen waits on it.
        handler(nullptr, 0);
        return nullptr;
    }
    // Computed before the "signature" key is written, so it covers the parameters as passed and
    // not itself.
    std::string signature = server->SignDictionary(payload);
    payload["signature"] = signature;
    return std::make_shared<OrvCore::RJServerOpPostJson>(&server->tfServer, GetURL(endpointId),
                                                         std::move(payload), std::move(handler));
}

void GameFeatureServerController::RequestFromServer(
    std::string_view endpointId, const Engine::Json::Object* parameters,
    OrvCore::MessageCallback messageCallback, std::optional<std::string> blockTillMessage,
    OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblockCallback) {
    std::shared_ptr<OrvCore::RJServerOp> op =
        RequestFromServer(endpointId, parameters, std::move(messageCallback));
    // The builder has already reported the failure to the callback. Blocking now would make the UI
    // wait for a reply to a request that was not sent.
    if (!op) {
        return;
    }
    // The block is set up before Execute, so a fast reply cannot arrive ahead of it. Without a
    // block message, unblockCallback goes unused.
    if (blockTillMessage) {
        BlockTillMessage(*blockTillMessage, std::move(unblockCallback), op);
    }
    op->Execute();
}

void GameFeatureServerController::BlockTillMessage(
    std::string_view blockMessage, OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblockCallback,
    std::shared_ptr<OrvCore::RJServerOp> op) {
    // Without a bus nothing is blocked, and the caller still executes the request.
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(Feature->PrefixString(blockMessage), std::move(unblockCallback), std::move(op));
    }
}

// Looks messageType up exactly as given, with no prefix added, unlike BlockTillMessage; a missing
// bus or response counts as an error.
bool GameFeatureServerController::CheckMessageResponseError(const std::string& messageType) const {
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(messageType) : nullptr;
    if (!response) {
        Engine::Debug::LogError("No response recorded for message " + messageType);
        return true;
    }
    if (response->errorCode >= 0) {
        return false;
    }
    OrvCore::KQMultiplayer::LogErrorToConsole(*response, messageType);
    return true;
}

} // namespace Orv::GameFeatures
