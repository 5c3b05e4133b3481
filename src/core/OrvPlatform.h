// The native side of the app: deep links that open the app, kept until someone is ready for
// them, and the switch for local push notifications.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/util/Enum.h"
#include "engine/objects/Event.h"
#include "engine/util/Uri.h"

namespace Orv {

class OrvPlatformConfig {};

class OrvPlatformEnums {
public:
    enum class Store { Apple = 0, Google = 1, Amazon = 2 };
    // The names are values of the "gender" user attribute.
    enum class Gender { Unknown = 0, Male = 1, Female = 2, Other = 3 };
};

class OrvPlatform : public OrvCore::Singleton<OrvPlatform> {
public:
    using DeepLinkCallback = std::function<void(const Engine::Uri&)>;

    // Subscribing and unsubscribing may come from any thread.
    Engine::SubscriptionToken SubscribeDeepLinkRequested(DeepLinkCallback callback);
    bool UnsubscribeDeepLinkRequested(Engine::SubscriptionToken token);

    // The device's links.txt (one link a line) arrives as links that opened the app.
    void Awake() override;
    // Called by the native side, by method name, when the app is opened with a URL.
    void HandleNativeOpenUrl(const std::string& uriString);
    // Delivers the pending links to the subscribers, then stops keeping new ones.
    void SetReadyForDeepLinks();
    static void EnableLocalPushNotification();
    // Opens the app's page in the platform's store ("!!STORE_URL_APPLE" or "!!STORE_URL_GOOGLE");
    // false when the text is empty or not a web address.
    static bool OpenStorePage();

    // Deep links that arrived while nobody was subscribed; dropped once ready.
    const std::vector<Engine::Uri>* PendingDeepLinkRequests() const {
        return pendingDeepLinkRequests ? &*pendingDeepLinkRequests : nullptr;
    }

private:
    void Raise(const Engine::Uri& uri);

    mutable std::mutex subscribersLock_;
    Engine::Event<const Engine::Uri&> OnDeepLinkRequested;
    std::optional<std::vector<Engine::Uri>> pendingDeepLinkRequests = std::vector<Engine::Uri>{};
};

} // namespace Orv

template <> struct Engine::EnumTraits<Orv::OrvPlatformEnums::Gender> {
    using Gender = Orv::OrvPlatformEnums::Gender;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Gender> members[] = {{"Unknown", Gender::Unknown},
                                                             {"Male", Gender::Male},
                                                             {"Female", Gender::Female},
                                                             {"Other", Gender::Other}};
};
