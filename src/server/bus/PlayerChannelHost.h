// What the bus needs to listen on the player's own channel: whether the session and the
// publish/subscribe kit are ready, the player's id, and the subscription. Both live above the
// server client; the composition root implements this once. Without a host the bus never
// subscribes.
#pragma once
#include <functional>
#include <string>

namespace OrvCore {

class PlayerChannelHost {
public:
    // (message text, time token) -> whether it was handled.
    using MessageHandler = std::function<bool(const std::string& text, double time)>;
    using ConnectHandler = std::function<void(const std::string& result)>;

    virtual ~PlayerChannelHost() = default;

    // A session is ready and the publish/subscribe kit is initialised.
    virtual bool Ready() = 0;
    // The player id of the ready session.
    virtual std::string PlayerId() = 0;
    // Makes playerId the kit's user and subscribes to channel.
    virtual void Subscribe(const std::string& playerId, const std::string& channel, MessageHandler onMessage,
                           ConnectHandler onConnect) = 0;
};

} // namespace OrvCore
