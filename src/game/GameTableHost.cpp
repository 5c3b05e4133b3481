// The table framework's host in the game: the session manager's zip and the asset downloader's
// start-up screen.
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/TableHost.h"
#include "session/SessionManager.h"

namespace OrvCore {

namespace {

class GameTableHost final : public TableHost {
public:
    // False until a session manager exists, so an answer taken too early can change later.
    bool UsesZipBlueprints() override {
        return SessionManager::HasInstance() && SessionManager::Instance()->UseZipBlueprints;
    }
    // No value when there is no session manager to read the zip.
    std::optional<std::string> ReadBlueprintText(const std::string& path) override {
        return SessionManager::HasInstance() ? SessionManager::Instance()->GetJsonStringFromZip(path)
                                             : std::nullopt;
    }
    void ReleaseBlueprints() override {
        if (SessionManager::HasInstance()) {
            SessionManager::Instance()->UnloadBlueprint();
        }
    }
    // A static call, so unlike the zip methods it works before any session manager exists.
    std::string StreamingAssetsPath(const std::string& path) override {
        return SessionManager::GetStreamingAssetsPath(path);
    }
    // True means the downloader has taken the message and its button callback. False means nothing
    // was shown and onButton will not be called, so the caller must not wait for it.
    bool ShowMessage(const std::string& title, const std::string& body, std::function<void()> onButton,
                     const std::string& buttonText) override {
        if (!QFAssetBundleDownloader::HasInstance()) {
            return false;
        }
        QFAssetBundleDownloader::Instance()->ShowMessage(title, body, std::move(onButton), buttonText);
        return true;
    }
    bool ReloadGame() override {
        // Both are needed: the manager can exist while it has no session to reload.
        if (!SessionManager::HasInstance() || !SessionManager::Instance()->session) {
            return false;
        }
        SessionManager::Instance()->session->ReloadGame();
        return true;
    }
    // Reports nothing back: without a downloader the text is simply lost.
    void SetStepProgression(const std::string& text, bool append) override {
        if (!QFAssetBundleDownloader::HasInstance()) {
            return;
        }
        QFAssetBundleDownloader::Instance()->SetStepProgression(text, append);
    }
};

} // namespace

TableHost& GetTableHost() {
    static GameTableHost host;
    return host;
}

} // namespace OrvCore
