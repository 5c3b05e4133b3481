#include "game/AdvertHooks.h"

#include "engine/platform/AdServiceKit.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Log.h"
#include "engine/util/Uri.h"
#include "server/HXSettings.h"
#include "store/ads/QFAdsManager.h"

namespace GameAdverts {

void InstallAdvertHooks() {
    // The network's server-to-server call, made on the kit's own thread as the real one is made
    // outside the client. What it grants reaches the client through the server's push.
    Engine::AdServiceKit::SetServerReward([](const std::string& userId, const std::string& placement) {
        Engine::Http::Request request;
        request.url = OrvCore::HXSettings::serverUrl() + "dev/advert_reward";
        request.body = "user=" + Engine::EscapeUriPath(userId) + "&placement=" + Engine::EscapeUriPath(placement);
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        request.timeoutSeconds = 10.0;
        const Engine::Http::Response response = Engine::Http::Fetch(request);
        if (response.status != 200) {
            Engine::Debug::LogWarning("the advert reward call was not answered: " +
                                      (response.HasReply() ? std::to_string(response.status) : response.error));
        }
    });
    QFAdsManager::GetInstance(true, true);
}

} // namespace GameAdverts
