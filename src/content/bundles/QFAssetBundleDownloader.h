// The start-up bundle downloader of "AssetLoaderScene". Only what the table loading needs exists
// yet: the progress text of its start-up screen and its one-button message.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace OrvCore {

class QFAssetBundleDownloader : public OrvSingleton<QFAssetBundleDownloader> {
public:
    // The text the start-up screen shows under its progress bar.
    std::string StepProgressionString;

    struct Message {
        std::string title;
        std::string body;
        std::string buttonText;
        std::function<void()> callback;
    };

    // Shows a one-button message and logs title + " - " + body as an error. Messages shown while
    // another is up queue behind it.
    void ShowMessage(const std::string& titleText, const std::string& bodyText,
                     std::function<void()> retryCallback, const std::string& retryButtonText);
    // Every message shown, in order (the front one is on screen).
    const std::vector<Message>& Messages() const { return messages_; }
    // Taps the button of the message on screen: it closes and its callback runs.
    void PressButton();

private:
    std::vector<Message> messages_;
    std::size_t pressed_ = 0;
};

} // namespace OrvCore
