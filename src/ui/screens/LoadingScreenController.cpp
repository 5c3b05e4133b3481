/*
 * Carries the game from one scene to the next behind a loading screen. Start launches LoadLevelCo,
 * which brings up the slide show and a frame later starts DisplayLoadingScreen; that routine loads
 * the target scene additively and waits for the preloads. For the front end it then closes the
 * screen itself, while for a battle it raises waitShowCount and leaves the closing to
 * HideWaitIndicator. Closing goes through StopSlideShow, whose callback ends in DestroySelf.
 */
#include "ui/screens/LoadingScreenController.h"

#include <algorithm>
#include <cmath>

#include "content/OrvResourceManager.h"
#include "core/OrvLogger.h"
#include "core/OrvSceneManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/util/Format.h"
#include "engine/objects/Time.h"
#include "menus/SlideShowController.h"
#include "server/bus/KQWaitIndicator.h"
#include "services/QFAnalyticsManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"
#include "store/ads/QFAdsManager.h"
#include "ui/widgets/BusyIcon3DController.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/text/OrvRichGlyphLabel.h"

using Scene = OrvCore::SceneFlowManager::Scene;

namespace {
float Now() {
    return Engine::Time::realtimeSinceStartup();
}

// Half to even, to two decimals.
double RoundTwoDecimals(double value) {
    // 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5, then 38, and gives
    // 0.38. nearbyint follows the current rounding mode, which is half to even by default.
    return std::nearbyint(value * 100.0) / 100.0;
}
} // namespace

void LoadingScreenController::Start() {
    if (KQWaitIndicator::HasInstance()) {
        // Paired with the HideNative in DestroySelf.
        KQWaitIndicator::Instance()->ShowNative();
    }
    StartRoutine(LoadLevelCo(), "LoadLevelCo");
    if (!BusyIcon3DController::HasInstance() && !Engine::FindObjectOfType<BusyIcon3DController>()) {
        if (Engine::GameObject* panel = OrvCore::OrvResourceManager::LoadResource("ZRA_LogoPanel")) {
            Engine::Instantiate(panel);
        }
    }
}

void LoadingScreenController::Update() {
    if (!mInitializedVersionInfo && SessionManager::HasInstance() && SessionManager::Instance()->IsReady()) {
        // Set even when there is no label, so this block runs once per screen.
        mInitializedVersionInfo = true;
        if (mBuildVersion) {
            mBuildVersion->SetText("");
        }
    }
    if (LoadNextSceneManually) {
        // The request is cleared before it is served, so one setting of the flag starts one load;
        // LoadBattleDirectly works the same way.
        LoadNextSceneManually = false;
        LoadLevelForLowEnd();
    }
    if (LoadBattleDirectly) {
        LoadBattleDirectly = false;
        LoadBattleSceneDirectly();
    }
}

void LoadingScreenController::StartSlideShow(TipsType tipType) {
    if (!Engine::FindObjectOfType<SlideShowController>()) {
        if (Engine::GameObject* slides =
                OrvCore::OrvResourceManager::LoadResource("UI/All/UI_All_Slide_Show")) {
            Engine::Instantiate(slides);
        }
    }
    // Searched again so that a slide show already present and one just created are triggered the
    // same way. If the resource is missing, the slides are skipped and the busy icon still comes
    // on.
    if (auto* slides = Engine::FindObjectOfType<SlideShowController>()) {
        slides->TriggerSlideShow(tipType);
    }
    if (auto* busy = Engine::FindObjectOfType<BusyIcon3DController>()) {
        busy->EnableBusyIcon(true);
    }
}

void LoadingScreenController::StopSlideShow() {
    Engine::Debug::LogWarning("GGGGG 1 StopSlideShow called");
    // The slide show may call back after this screen has been destroyed; the reference then tests
    // false and nothing is touched.
    Engine::Ref<LoadingScreenController> self(this);
    StopSlideShow([self] {
        if (self) {
            self->DestroySelf();
        }
    });
}

void LoadingScreenController::StopSlideShow(const std::function<void()>& callback) {
    if (auto* slides = Engine::FindObjectOfType<SlideShowController>()) {
        slides->StopSlideShow(callback);
    } else if (callback) {
        // With no slide show to wait for, the callback runs at once, so the screen still closes.
        // The callback may destroy this object, and the lines after it use no member.
        callback();
    }
    if (auto* busy = Engine::FindObjectOfType<BusyIcon3DController>()) {
        busy->EnableBusyIcon(false);
    }
}

void LoadingScreenController::DestroySelf() {
    Engine::Debug::LogWarning("GGGGG DestroySelf called");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->OnSceneFullyLoaded();
    }
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->HideNative();
    }
    if (LoadingCamera) {
        // The camera's object is destroyed separately, so it goes even when it does not sit under
        // this one.
        Destroy(LoadingCamera->gameObject());
    }
    Destroy(gameObject());
}

// Gives back one count taken by DisplayLoadingScreen for a battle. From 2, the first call only
// lowers the count to 1, and the second hides the indicator and closes the screen. At 0 the call
// is ignored, so a surplus one cannot close a screen that is still loading.
void LoadingScreenController::HideWaitIndicator() {
    if (waitShowCount < 1) {
        return;
    }
    waitShowCount = std::max(0, waitShowCount - 1);
    if (waitShowCount == 0) {
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->Hide();
        }
        if (HasInstance()) {
            Instance()->StopSlideShow();
        }
    }
}

bool LoadingScreenController::AddToLoadList(const std::string& name) {
    // A duplicate must not raise shouldLoadCount: it would be counted twice but arrive once, and
    // WaitForPreloads would then sit until its timeout.
    if (std::find(shouldLoadList.begin(), shouldLoadList.end(), name) != shouldLoadList.end()) {
        return false;
    }
    shouldLoadList.push_back(name);
    ++shouldLoadCount;
    return true;
}

void LoadingScreenController::PreloadDoneCallback(const std::string& param) {
    doneLoadList.push_back(param);
    // Every call counts, whether or not the name is in shouldLoadList, so an item should be
    // reported once; a second report would end the wait one item early.
    ++doneLoadingCount;
    const double elapsed = RoundTwoDecimals(double(Now() - preloadStartTime));
    QFAnalyticsManager::ReportStartupTime("ODB_PRELOAD_DONE:" + param, false, LoadTimerReportType::Initial);
    OrvLogger::Log("EO", Engine::Format("EO : preload done : {0}/{1}\t{2}\t{3}", doneLoadingCount,
                                        shouldLoadCount, elapsed, param));
}

std::string LoadingScreenController::GetUndone() const {
    std::string out;
    for (const std::string& name : shouldLoadList) {
        // Compared by name, not by the counts. With a and b listed and only b done, the result is
        // a line break followed by a, ready to append to a message.
        if (std::find(doneLoadList.begin(), doneLoadList.end(), name) == doneLoadList.end()) {
            out += "\n" + name;
        }
    }
    return out;
}

void LoadingScreenController::PrintLoadingScreenState() const {
    Engine::Debug::LogWarning(
        Engine::Format("LoadingScreenController: doneLoadingCount={0} shouldLoadCount={1}", doneLoadingCount,
                       shouldLoadCount));
}

void LoadingScreenController::LoadLevelForLowEnd() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    OrvSceneManager::Instance()->LoadLevel(flow->GetNameFromScene(flow->GetCurrentScene()).value_or(""));
}

void LoadingScreenController::LoadBattleSceneDirectly() {
    OrvCore::SceneFlowManager::Instance()->LoadBattleScene(true, false);
}

Engine::Routine LoadingScreenController::LoadLevelCo() {
    startTime = Now();
    StartSlideShow(TipsType::Common);
    // Gives the slide show a frame to appear before the loading work begins. The routine started
    // next is not awaited, so this one ends right after it.
    co_await Engine::NextFrame{};
    StartRoutine(DisplayLoadingScreen(), "DisplayLoadingScreen");
}

// Adds nothing to the load list, so WaitForPreloads passes at once unless AddToLoadList was called
// from elsewhere.
void LoadingScreenController::PreloadAssetBundles(Scene target) {
    QFAnalyticsManager::ReportStartupTime("ODB_PRELOAD_START", false, LoadTimerReportType::Initial);
    preloadStartTime = Now();
    // Characters come from on-demand bundles only in a bundle build; the packed build has their
    // models at hand, so a battle needs nothing fetched first.
    (void)target;
    isDoneGeneratingLoadList = true;
}

Engine::Routine LoadingScreenController::WaitForPreloads() {
    const float waitStart = Now();
    while (doneLoadingCount < shouldLoadCount) {
        if (Now() - waitStart >= preloadTimeoutSeconds) {
            Engine::Debug::LogError("LoadingScreenController: preloads did not arrive in time:" +
                                    GetUndone());
            // Loading goes on without the missing items, and the counts are levelled so that later
            // readers see the preload as finished. A late arrival may lift the done count above
            // the other, which the less-than test allows.
            doneLoadingCount = shouldLoadCount;
            break;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine LoadingScreenController::DisplayLoadingScreen() {
    // Shows left over from a battle load whose match never started belong to that load: release
    // them, but leave this screen's own slide show running.
    while (waitShowCount > 0) {
        --waitShowCount;
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->Hide();
        }
    }
    // Lets the slide show finish its running tweens before loading starts; without a slide show
    // there is no wait.
    co_await Engine::WaitWhile{[] {
        auto* slides = Engine::FindObjectOfType<SlideShowController>();
        return slides && slides->AnyTweenPlaying();
    }};

    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    // Both scenes are copied before the load is awaited, so a later change in the flow cannot
    // switch branches halfway through.
    const Scene target = flow->GetCurrentScene();
    const Scene leaving = flow->mPreviousScene;

    if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
        // Done before PreloadAssetBundles, so it stops only work begun earlier and nothing this
        // screen asks for.
        resources->ForceStopAllResourceCoroutine(true);
    }
    PreloadAssetBundles(target);

    if (leaving == Scene::Battle && target == Scene::FrontEnd &&
        FeatureGateManager::IsFeatureActive(FeatureGate::gate_interstitial_ads) &&
        GameSegmentationManager::Instance().IsAdvertPlacementActive(int(QFAdsPlacementType::Interstitial))) {
        // Shown only on the way from a battle to the front end, with both the feature gate and the
        // placement active. It is not awaited, so the scene load starts meanwhile.
        QFAdsManager::ShowInterstitial(QFAdsPlacementType::Interstitial);
    }

    if (auto operation = OrvSceneManager::Instance()->LoadLevelAdditiveAsync(
            flow->GetNameFromScene(target).value_or(""))) {
        co_await operation;
    }

    if (target == Scene::FrontEnd || target == Scene::Battle) {
        // Holds the screen for as long as mIsLocked is set; unlike the preload wait, this one has
        // no timeout.
        co_await Engine::WaitWhile{[this] { return mIsLocked; }};
        Engine::Debug::LogWarning(
            Engine::Format("EEEEE : preload is NOT done yet. Done count is {0}:shouldLoad count is {1}",
                           doneLoadingCount, shouldLoadCount));
        co_await WaitForPreloads();
        Engine::Debug::LogWarning(
            Engine::Format("EEEEE : preload is Done. Done count is {0}:shouldLoad count is {1}",
                           doneLoadingCount, shouldLoadCount));
        if (target == Scene::Battle) {
            // Counted even when there is no indicator, because HideWaitIndicator needs the count
            // to close the screen.
            ++waitShowCount;
            if (KQWaitIndicator::HasInstance()) {
                KQWaitIndicator::Instance()->Show();
            }
        }
        ReadyToMoveForward = true;
        if (target == Scene::FrontEnd) {
            StopSlideShow();
        }
        if (auto* panel = Engine::FindObjectOfType<LoadingAnimPanelController>()) {
            panel->DestroyAnimPanel();
        }
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->TrackLoadingEnds(Now() - startTime, "LoadingScreen_" + Engine::EnumToString(target));
    }
}
