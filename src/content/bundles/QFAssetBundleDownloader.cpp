#include "content/bundles/QFAssetBundleDownloader.h"

#include "engine/Journey.h"
#include "engine/Log.h"

namespace OrvCore {

void QFAssetBundleDownloader::ShowMessage(const std::string& titleText, const std::string& bodyText,
                                          std::function<void()> retryCallback,
                                          const std::string& retryButtonText) {
    Engine::Debug::LogError(titleText + " - " + bodyText);
    Engine::Journey::Log("popup \"" + titleText + "\"");
    messages_.push_back({titleText, bodyText, retryButtonText, std::move(retryCallback)});
}

void QFAssetBundleDownloader::PressButton() {
    if (pressed_ >= messages_.size()) {
        return;
    }
    auto callback = messages_[pressed_++].callback;
    if (callback) {
        callback();
    }
}

} // namespace OrvCore
