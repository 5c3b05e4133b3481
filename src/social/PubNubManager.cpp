#include "social/PubNubManager.h"

#include "engine/util/Log.h"

void PubNubManager::InitPubNub(std::unique_ptr<Engine::PubSub::Service> service) {
    service_ = std::move(service);
    if (!service_) {
        return;
    }
    service_->SetHandlers([this](const Engine::PubSub::Message& m) { OnMessage(m); },
                          [this](const std::string& channel) { OnConnect(channel); });
    for (const auto& [name, channel] : channels_) {
        service_->Subscribe(name);
    }
}

void PubNubManager::ChangeUUID(const std::string& id) {
    if (service_) {
        service_->SetUserId(id);
    }
}

void PubNubManager::Subscribe(const std::string& channel, MessageHandler messageHandler,
                              ConnectHandler connectHandler, double threshold,
                              UnsubscribeHandler unsubscribeHandler) {
    if (channels_.count(channel)) {
        Engine::Debug::LogWarning("PubNub: Already subscribed to channel: " + channel);
        return;
    }
    channels_[channel] = Channel{std::move(messageHandler), std::move(connectHandler), threshold,
                                 std::move(unsubscribeHandler)};
    if (service_) {
        service_->Subscribe(channel);
    }
}

void PubNubManager::Unsubscribe(const std::string& channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) {
        return;
    }
    UnsubscribeHandler done = std::move(it->second.onUnsubscribe);
    channels_.erase(it);
    if (service_) {
        service_->Unsubscribe(channel);
    }
    if (done) {
        done(channel);
    }
}

void PubNubManager::Update() {
    if (service_) {
        service_->Pump();
    }
}

void PubNubManager::OnMessage(const Engine::PubSub::Message& message) {
    auto it = channels_.find(message.channel);
    if (it == channels_.end()) {
        return;
    }
    if (it->second.threshold > 0 && double(message.timetoken) < it->second.threshold) {
        Engine::Debug::Log("PubNub: stale message discarded: " + message.text);
        return;
    }
    MessageHandler handler = it->second.onMessage;
    if (handler) {
        handler(message.text, double(message.timetoken));
    }
}

void PubNubManager::OnConnect(const std::string& channel) {
    auto it = channels_.find(channel);
    if (it != channels_.end() && it->second.onConnect) {
        ConnectHandler handler = it->second.onConnect;
        handler("connected " + channel);
    }
}
