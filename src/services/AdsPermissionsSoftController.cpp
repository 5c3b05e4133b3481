#include "services/AdsPermissionsSoftController.h"

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Log.h"
#include "ui/screens/UIManager.h"

bool AdsPermissionsSoftController::OpenAdsPermissionsSoftPopup(bool upgrade, std::function<void()> callback) {
    if (!UIManager::HasInstance() || !UIManager::Instance()->GetScreenPrefab(kScreenShortName)) {
        std::string text = "no screen to ask for the ads permission: ";
        text += kScreenShortName;
        Engine::Debug::LogWarning(text);
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("upgrade", upgrade);
    if (callback) {
        info->Add("callback", std::move(callback));
    }
    UIManager::Instance()->QueuePush(kScreenShortName, info);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdTrackingPermission("prompt");
    }
    return true;
}
