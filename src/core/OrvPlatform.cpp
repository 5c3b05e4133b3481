/*
 * Passes URLs that open the app to subscribers, or holds them while there are none. Links reach
 * HandleNativeOpenUrl from the native side or from links.txt during Awake. SetReadyForDeepLinks
 * delivers the held links and gives up the list, after which a link that finds no subscriber is
 * only logged. The mutex guards the subscriber event and is released before callbacks run. Opening
 * the store page and enabling local notifications are separate services that share none of this
 * state.
 */
#include "core/OrvPlatform.h"

#include <fstream>

#include "core/GameHost.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/platform/Application.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"

namespace Orv {

namespace {
// Initialising this constant is what registers the method. The string is the name callers use, so
// it has to change together with them.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<OrvPlatform, const std::string&>("HandleNativeOpenUrl",
                                                               &OrvPlatform::HandleNativeOpenUrl);
    return true;
}();
} // namespace

void OrvPlatform::Awake() {
    Singleton::Awake();
    // Once a run: a reload of the game makes the platform object anew, but the app was opened once.
    static bool read = false;
    const std::string folder = Engine::Application::persistentDataPath();
    // An empty folder returns before the flag is set, so a later Awake can still read the links.
    if (read || folder.empty()) {
        return;
    }
    read = true;
    // If the file can't be opened, the first getline fails and the loop body never runs.
    std::ifstream links(folder + "/links.txt");
    for (std::string line; std::getline(links, line);) {
        // getline removes only the line feed, so a file with CRLF line ends would otherwise leave
        // a carriage return at the end of the URL.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            HandleNativeOpenUrl(line);
        }
    }
}

Engine::SubscriptionToken OrvPlatform::SubscribeDeepLinkRequested(DeepLinkCallback callback) {
    std::lock_guard<std::mutex> lock(subscribersLock_);
    return OnDeepLinkRequested.Subscribe(std::move(callback));
}

bool OrvPlatform::UnsubscribeDeepLinkRequested(Engine::SubscriptionToken token) {
    std::lock_guard<std::mutex> lock(subscribersLock_);
    return OnDeepLinkRequested.Unsubscribe(token);
}

void OrvPlatform::Raise(const Engine::Uri& uri) {
    Engine::Event<const Engine::Uri&> snapshot;
    {
        std::lock_guard<std::mutex> lock(subscribersLock_);
        snapshot = OnDeepLinkRequested;
    }
    // Invoked after the lock is released: std::mutex is not recursive, so a callback that
    // subscribes or unsubscribes would otherwise block on its own thread.
    snapshot.Invoke(uri);
}

void OrvPlatform::HandleNativeOpenUrl(const std::string& uriString) {
    Engine::Debug::Log(Engine::Format("### Deeplink ###   Deeplink Received!!  [{0}]", uriString));
    try {
        Engine::Uri uri(uriString);
        bool subscribed = false;
        {
            std::lock_guard<std::mutex> lock(subscribersLock_);
            subscribed = !OnDeepLinkRequested.Empty();
        }
        if (subscribed) {
            Raise(uri);
        } else if (pendingDeepLinkRequests) {
            pendingDeepLinkRequests->push_back(std::move(uri));
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(
            Engine::Format("Failed to handle deep link uri [{0}]: {1} ", uriString, e.what()));
    }
}

void OrvPlatform::SetReadyForDeepLinks() {
    if (!pendingDeepLinkRequests) {
        return;
    }
    // The list is taken out and the member cleared before any callback runs. A callback that
    // brings in another link therefore can't grow the vector being walked, and a nested or later
    // call returns at once.
    auto pending = std::move(*pendingDeepLinkRequests);
    pendingDeepLinkRequests.reset();
    for (const Engine::Uri& uri : pending) {
        Raise(uri);
    }
}

bool OrvPlatform::OpenStorePage() {
    // Every platform other than IPhonePlayer takes the Google text.
    const bool apple = Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer;
    const std::string url = OrvCore::OrvLocalization::Get(apple ? "!!STORE_URL_APPLE" : "!!STORE_URL_GOOGLE");
    Engine::Journey::Log(std::string("deeplink open store ") + (apple ? "apple" : "google"));
    // A missing text comes back as its key, which is no address.
    if (url.empty() || url.starts_with("!!")) {
        Engine::Debug::LogWarning("store page: no address for this platform");
        return false;
    }
    return Engine::Application::OpenURL(url);
}

void OrvPlatform::EnableLocalPushNotification() {
    OrvCore::GetGameHost().EnableLocalNotifications();
}

} // namespace Orv
