/*
 * Lets game features talk to the server through KQMultiplayer without knowing it. Install
 * registers a factory that gives a feature its own BusTransport, which holds the feature's reply
 * handlers and sends requests through a GameFeatureServerController. Connect hands the handlers to
 * the current bus, at construction and again before a request.
 */
#include "game/FeatureServerTransports.h"

#include "game/GameFeatureServerController.h"
#include "server/bus/KQMultiplayer.h"
#include "fightcard/loadouts/LoadoutServerController.h"

namespace {

using Orv::GameFeatures::FeatureServerTransport;
using Orv::GameFeatures::GameFeature;
using Orv::GameFeatures::GameFeatureServerController;

class BusTransport : public FeatureServerTransport {
public:
    BusTransport(GameFeature& feature, Handlers handlers)
        : feature_(feature), handlers_(std::move(handlers)), controller_(&feature) {
        Connect();
    }
    void Request(std::string_view endpoint, const Engine::Json::Object* parameters, OrvCore::MessageCallback callback,
                 std::optional<std::string> blockTillMessage) override {
        // The bus may have appeared or been replaced since the last call, so the handlers are
        // attached before the request can be answered.
        Connect();
        controller_.RequestFromServer(endpoint, parameters, std::move(callback), std::move(blockTillMessage));
    }
    bool CheckMessageResponseError(const std::string& messageType) const override {
        return controller_.CheckMessageResponseError(messageType);
    }
    int MessageErrorCode(const std::string& messageType) const override {
        const OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
        const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(messageType) : nullptr;
        // 0 covers a missing bus and a missing response as well as a response whose own code is 0.
        return response ? response->errorCode : 0;
    }

private:
    // The handlers go to the running bus, again when a new bus replaced the one they were given to.
    void Connect() {
        OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
        if (!bus || bus == connected_) {
            return;
        }
        // Handlers are registered under the feature's prefixed name. They are copied, not moved,
        // because a later bus needs them again.
        for (const auto& [name, action] : handlers_) {
            bus->AddCommMessageHandlerAction(feature_.PrefixString(name), action);
        }
        connected_ = bus;
    }

    GameFeature& feature_;
    Handlers handlers_;
    GameFeatureServerController controller_;
    // The bus that last received the handlers, kept for comparison and not dereferenced; null
    // until the first connection.
    OrvCore::KQMultiplayer* connected_ = nullptr;
};

} // namespace

namespace GameFeatureTransports {

void Install() {
    FeatureServerTransport::RegisterFactory([](GameFeature& feature, FeatureServerTransport::Handlers handlers) {
        return std::make_unique<BusTransport>(feature, std::move(handlers));
    });
}

} // namespace GameFeatureTransports
