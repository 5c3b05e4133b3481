// The client of the hosted publish/subscribe service: the player's own channel and the other
// channels the game listens on. Channel messages reach their handlers on the main thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/platform/PubSub.h"

class PubNubManager : public OrvCore::Singleton<PubNubManager> {
public:
    // (message text, time token) -> whether it was handled.
    using MessageHandler = std::function<bool(const std::string& text, double time)>;
    using ConnectHandler = std::function<void(const std::string& result)>;
    using UnsubscribeHandler = std::function<void(const std::string& channel)>;

    // A service has been given.
    bool Initialized() const { return service_ != nullptr; }
    void InitPubNub(std::unique_ptr<Engine::PubSub::Service> service);
    void ChangeUUID(const std::string& id);
    // A second subscription of the same channel is refused with a log line. A positive threshold
    // drops messages whose time token is below it.
    void Subscribe(const std::string& channel, MessageHandler messageHandler, ConnectHandler connectHandler,
                   double threshold, UnsubscribeHandler unsubscribeHandler);
    void Unsubscribe(const std::string& channel);
    Engine::PubSub::Service* Service() { return service_.get(); }

    void Update() override;

private:
    struct Channel {
        MessageHandler onMessage;
        ConnectHandler onConnect;
        double threshold = 0;
        UnsubscribeHandler onUnsubscribe;
    };
    void OnMessage(const Engine::PubSub::Message& message);
    void OnConnect(const std::string& channel);

    std::unique_ptr<Engine::PubSub::Service> service_;
    std::map<std::string, Channel> channels_;
};
