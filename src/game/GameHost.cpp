// core/'s host in the game: analytics, the resource manager, the content downloader and the
// screen stack.
#include "core/GameHost.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "services/QFAnalyticsManager.h"
#include "ui/screens/UIManager.h"

namespace OrvCore {

namespace {

class GameCoreHost final : public GameHost {
public:
    void TrackFramerate(const std::string& scene, float average, float low, float high, int samples,
                        float stddev) override {
        if (auto* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackFramerate(scene, average, low, high, samples, stddev);
        }
    }
    void ReportStartupTime(const std::string& label, bool sendInternally, LoadTimerReportType type) override {
        QFAnalyticsManager::ReportStartupTime(label, sendInternally, type);
    }
    void ApplyFastUIShaderToChildren(Engine::GameObject* parent) override {
        OrvResourceManager::ApplyFastUIShaderToChildren(parent);
    }
    void FixPrefabInstance(Engine::Object* instance) override {
        if (auto* manager = OrvResourceManager::Instance()) {
            manager->FixPrefabInstance(instance);
        }
    }
    bool HasContentDownloader() override { return QFAssetBundleDownloader::HasInstance(); }
    void ClearScreenStack(SceneFlowManager::Scene next) override {
        if (UIManager::HasInstance()) {
            UIManager::Instance()->ClearStackImmediate(next);
        }
    }
};

} // namespace

GameHost& GetGameHost() {
    static GameCoreHost host;
    return host;
}

} // namespace OrvCore
