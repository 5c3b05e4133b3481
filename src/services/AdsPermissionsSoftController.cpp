/*
 * Runs the popup from queueing to closing and reports the prompt and the player's choice to the
 * journey log and analytics. OpenAdsPermissionsSoftPopup packs its arguments into a ScreenInfo,
 * and PushRoutine reads them back into the members. A decline finishes at once; an accept sets
 * waitingOnAdust, and Update then polls the native status until it is no longer 0. Both ways end
 * in Finish.
 */
#include "services/AdsPermissionsSoftController.h"

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "services/OrvAdjustManager.h"
#include "ui/screens/UIManager.h"

namespace {

void Report(const char* action) {
    Engine::Journey::Log(std::string("ad permission ") + action);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdTrackingPermission(action);
    }
}

} // namespace

bool AdsPermissionsSoftController::OpenAdsPermissionsSoftPopup(bool upgrade, std::function<void()> callback) {
    if (!UIManager::HasInstance() || !UIManager::Instance()->GetScreenPrefab(kScreenShortName)) {
        std::string text = "no screen to ask for the ads permission: ";
        text += kScreenShortName;
        Engine::Debug::LogWarning(text);
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoUpgrade, upgrade);
    if (callback) {
        info->Add(infoCallback, std::move(callback));
    }
    UIManager::Instance()->QueuePush(kScreenShortName, info);
    Report("prompt");
    return true;
}

Engine::Routine AdsPermissionsSoftController::PushRoutine(InfoPtr info) {
    if (info) {
        // Both values must be read before info is moved into the base routine below.
        updata = info->TryGet<bool>(infoUpgrade);
        callback = info->TryGet<std::function<void()>>(infoCallback);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void AdsPermissionsSoftController::OnTapAccept() {
    if (!OrvAdjustManager::HasInstance() || waitingOnAdust) {
        return;
    }
    Engine::Debug::Log("OnTapAccept calling Adjust");
    // Set before the request, because RequestNativeAuthorization runs its callback before it
    // returns. That callback does not close the popup; Update does, once it sees a status.
    waitingOnAdust = true;
    OrvAdjustManager* adjust = OrvAdjustManager::Instance();
    Engine::Ref<OrvAdjustManager> attribution(adjust);
    // The stand-in platform keeps its status only through the answer it gives.
    adjust->RequestNativeAuthorization([attribution](int status) {
        if (attribution) {
            attribution.Get()->adjustStatusCallback(status);
            attribution.Get()->OnNativeAuthorizationStatus(status);
        }
    });
    Report("accept");
}

void AdsPermissionsSoftController::OnTapReject() {
    // After an accept, a decline is ignored, so the popup stays open for the answer.
    if (waitingOnAdust) {
        return;
    }
    Report("reject");
    Finish();
}

void AdsPermissionsSoftController::Update() {
    UIScreen::Update();
    if (!waitingOnAdust || !OrvAdjustManager::HasInstance()) {
        return;
    }
    const int status = OrvAdjustManager::Instance()->GetNativeAppTrackingStatus();
    if (status == 0) {
        return;
    }
    Engine::Debug::Log("Got actual Adjust Native Permissions Status result " + std::to_string(status));
    waitingOnAdust = false;
    Finish();
}

void AdsPermissionsSoftController::Finish() {
    // The member is emptied before the call, so a callback that leads back to Finish is not run a
    // second time.
    if (auto done = std::exchange(callback, nullptr)) {
        done();
    }
    CloseScreen();
}
