/*
 * Loads and shows rewarded videos, the offer wall and interstitials through an ads provider
 * component, and tells listeners when load states change and adverts start, end or earn. A show
 * request plays at once when its kind is LOADED; otherwise it puts up the wait indicator and
 * queues a keyed callback, which the provider's load answer runs. Init subscribes to the provider,
 * so none of its events are heard before that. Rewarded videos also mute the audio and use two
 * time-outs, one for the load and one for the server's grant, which arrives apart from the
 * provider's events.
 */
#include "store/ads/QFAdsManager.h"

#include <algorithm>
#include <exception>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "core/OrvSceneManager.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/AdServiceKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/TopMenuController.h"
#include "services/ads/OrvIronSourceManager.h"
#include "services/ads/QFAdsPlacementInfo.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/AdRewardMessages.h"
#include "store/offers/OffersManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

constexpr const char* kVideoDoneKey = "QFAdsManager.LoadRewardedVideoDone";
constexpr const char* kOfferDoneKey = "QFAdsManager.LoadOfferWallDone";
constexpr const char* kInterstitialDoneKey = "QFAdsManager.LoadInterstitialDone";

using Callbacks = std::vector<QFAdsManager::LoadCallback>;

// A callback whose key is already waiting is dropped, so asking twice to show a video during one
// load shows it once. Callbacks with an empty key are not compared, and an empty function is
// ignored, which lets preloads pass none.
void AddWaiting(Callbacks& list, QFAdsManager::LoadCallback callback) {
    if (!callback.run) {
        return;
    }
    const bool waiting = !callback.key.empty() && std::any_of(list.begin(), list.end(), [&](const auto& c) {
        return c.key == callback.key;
    });
    if (!waiting) {
        list.push_back(std::move(callback));
    }
}

// Runs every waiting callback in order and leaves the list empty (a callback may queue anew).
void RunWaiting(Callbacks& list) {
    // The list is moved out before the loop because a callback that starts another load appends to
    // the member, which would invalidate iterators into it.
    Callbacks run = std::move(list);
    list.clear();
    for (auto& c : run) {
        c.run();
    }
}

void Popup(const char* title, const char* body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        // An ad's outcome can arrive mid-lesson; the message waits until the lesson lets it show.
        OrvCore::SimplePopupController::Instance()->ShowMessageAfterTutorial(
            OrvCore::OrvLocalization::Get(title), OrvCore::OrvLocalization::Get(body), false);
    }
}

// Null until the player singleton exists and holds player data, so callers must check the result.
QFPlayerData* AdsPlayer() {
    if (PlayerInfoScript::HasInstance()) {
        return PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    }
    return nullptr;
}

// Seconds on the server clock, the unit of the saved advert times that are compared with it.
long long NowSeconds() {
    return OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
}

// The no-fill time the preload window counts from; the offers may have changed with the ads
// the network can fill, so they and their displays are fetched again.
void TrackAdNoFillSeen() {
    if (QFPlayerData* player = AdsPlayer()) {
        player->TrackAdNoFillSeen();
    } else {
        OffersManager::UpdateOffersAndDisplays();
    }
}

void SaveState() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

OrvCore::OrvMusicController* Music() {
    return OrvCore::OrvMusicController::HasInstance() ? OrvCore::OrvMusicController::Instance() : nullptr;
}

bool UsingAssetBundles() {
    return OrvCore::OrvResourceManager::HasInstance() &&
           OrvCore::OrvResourceManager::Instance()->IsUsingAssetBundles();
}

} // namespace

// The placement is recorded even when there is no manager to show it.
void QFAdsManager::RequestInterstitial(QFAdsPlacementType placement) {
    requested.push_back(placement);
    if (QFAdsManager* ads = GetInstance(false, false)) {
        ads->ShowInterstitial(placement);
    }
}

void QFAdsManager::Awake() {
    OrvSingleton<QFAdsManager>::Awake();
    // A provider already attached to the object is kept; the ironSource one is added only when
    // there is none.
    if (!gameObject()->GetComponent<OrvCore::OrvAdsProvider>()) {
        gameObject()->AddComponent<OrvIronSourceManager>();
    }
    // The hook is static and can outlive this object, so it looks the manager up on each call
    // instead of capturing it. A grant that arrives with no manager is dropped.
    AdRewardMessages::GrantVideoRewardCallback = [](bool granted) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->GrantVideoRewardCallback(granted);
        }
    };
}

void QFAdsManager::Start() {
    // The presence of the key is what counts here, whatever its value: it means the age answer is
    // known. PreloadAdverts reads the value itself.
    if (Engine::SettingsStore::HasKey(AgeFeaturesDataManager::UNDERAGE_FOR_ADS_KEY)) {
        Init();
        return;
    }
    StartRoutine(InitWithoutAgeRules());
}

Engine::Routine QFAdsManager::InitWithoutAgeRules() {
    // Without the age rules no age is ever asked, so there is no answer to wait for: start once
    // the segment's gates are known. With them, the age gate's answer starts the manager.
    while (!isInitialized && !FeatureGateManager::IsReady()) {
        co_await Engine::NextFrame{};
    }
    // Checked again after the wait, because Init may have been run from elsewhere while this
    // routine was suspended.
    if (!isInitialized && !FeatureGateManager::IsFeatureActive(FeatureGate::age_gate)) {
        Init();
    }
}

void QFAdsManager::OnDestroy() {
    // The scene callback captures a bare this pointer, so it has to be removed before the object
    // dies. The scene manager may already be gone at that point, hence the HasInstance test.
    if (levelLoadedToken_ && OrvSceneManager::HasInstance()) {
        OrvSceneManager::Instance()->levelLoadedCallback.Unsubscribe(levelLoadedToken_);
    }
    levelLoadedToken_ = {};
    UnsubscribeProvider();
    OrvSingleton<QFAdsManager>::OnDestroy();
}

// True after a failed load, or while a no-fill seen by the player is younger than
// kNoFillWindowSeconds. A seen time of 0 means none was recorded.
bool QFAdsManager::isVideoRequiringPreload() const {
    if (!didLastVideoLoadSucceed) {
        return true;
    }
    const QFPlayerData* player = AdsPlayer();
    const long long seen = player ? player->AdvertNoFillSeenTime : 0;
    return seen >= 1 && NowSeconds() < seen + kNoFillWindowSeconds;
}

// With no recent failure a video counts as expected even when none is loaded, since
// ShowRewardedVideo can load one on demand.
bool QFAdsManager::isVideoExpectedToLoad() const {
    return isVideoLoaded() || !isVideoRequiringPreload();
}

void QFAdsManager::Init() {
    if (isInitialized) {
        return;
    }
    // Set before anything else so that a second call cannot subscribe to the provider twice or
    // start a second preload.
    isInitialized = true;
    adsProvider = gameObject()->GetComponent<OrvCore::OrvAdsProvider>();
    SubscribeProvider();
    StartRoutine(PreloadAdverts());
    OnLoadStateChange.Invoke();
    levelLoadedToken_ = OrvSceneManager::Instance()->levelLoadedCallback.Subscribe([this] { OnLevelLoaded(); });
}

void QFAdsManager::SubscribeProvider() {
    OrvCore::OrvAdsProvider* p = adsProvider;
    if (!p) {
        return;
    }
    // Remembered apart from adsProvider so that UnsubscribeProvider removes the listeners from the
    // very provider they were added to.
    subscribedProvider_.Reset(p);
    // The provider raises on the main thread; a listener outliving the manager finds it gone.
    Engine::Ref<QFAdsManager> self(this);
    auto on = [self](void (QFAdsManager::*handler)()) {
        return [self, handler] {
            if (self) {
                (self.Get()->*handler)();
            }
        };
    };
    auto onText = [self](void (QFAdsManager::*handler)(const std::string&)) {
        return [self, handler](const std::string& reason) {
            if (self) {
                (self.Get()->*handler)(reason);
            }
        };
    };
    // The order is a contract with UnsubscribeProvider, which removes by position: the first token
    // belongs to OnRewardedVideoLoaded, the last, at index 16, to OnInterstitialFinished.
    providerTokens_ = {
        p->OnRewardedVideoLoaded.Add(on(&QFAdsManager::OnRewardedVideoLoaded)),
        p->OnRewardedVideoLoadFailed.Add(onText(&QFAdsManager::OnRewardedVideoLoadFailed)),
        p->OnRewardedVideoShown.Add(on(&QFAdsManager::OnRewardedVideoShown)),
        p->OnRewardedVideoShowFailed.Add(onText(&QFAdsManager::OnRewardedVideoShowFailed)),
        p->OnRewardedVideoFinished.Add(on(&QFAdsManager::OnRewardedVideoFinished)),
        p->OnRewardedVideoRewarded.Add(on(&QFAdsManager::OnRewardedVideoRewarded)),
        p->OnRewardedVideoClosed.Add(on(&QFAdsManager::OnRewardedVideoClosed)),
        p->OnOfferWallLoaded.Add(on(&QFAdsManager::OnOfferWallLoaded)),
        p->OnOfferWallLoadFailed.Add(onText(&QFAdsManager::OnOfferWallLoadFailed)),
        p->OnOfferWallShown.Add(on(&QFAdsManager::OnOfferWallShown)),
        p->OnOfferWallShowFailed.Add(onText(&QFAdsManager::OnOfferWallShowFailed)),
        p->OnOfferWallFinished.Add(on(&QFAdsManager::OnOfferWallFinished)),
        p->OnInterstitialLoaded.Add(on(&QFAdsManager::OnInterstitialLoaded)),
        p->OnInterstitialLoadFailed.Add(onText(&QFAdsManager::OnInterstitialLoadFailed)),
        p->OnInterstitialShown.Add(on(&QFAdsManager::OnInterstitialShown)),
        p->OnInterstitialShowFailed.Add(onText(&QFAdsManager::OnInterstitialShowFailed)),
        p->OnInterstitialFinished.Add(on(&QFAdsManager::OnInterstitialFinished)),
    };
}

void QFAdsManager::UnsubscribeProvider() {
    OrvCore::OrvAdsProvider* p = subscribedProvider_.Get();
    // Guards the fixed indexes below. With any other count no listener is removed, so a new event
    // means changing the token list, this number and the Remove lines together.
    if (p && providerTokens_.size() == 17) {
        const auto& t = providerTokens_;
        p->OnRewardedVideoLoaded.Remove(t[0]);
        p->OnRewardedVideoLoadFailed.Remove(t[1]);
        p->OnRewardedVideoShown.Remove(t[2]);
        p->OnRewardedVideoShowFailed.Remove(t[3]);
        p->OnRewardedVideoFinished.Remove(t[4]);
        p->OnRewardedVideoRewarded.Remove(t[5]);
        p->OnRewardedVideoClosed.Remove(t[6]);
        p->OnOfferWallLoaded.Remove(t[7]);
        p->OnOfferWallLoadFailed.Remove(t[8]);
        p->OnOfferWallShown.Remove(t[9]);
        p->OnOfferWallShowFailed.Remove(t[10]);
        p->OnOfferWallFinished.Remove(t[11]);
        p->OnInterstitialLoaded.Remove(t[12]);
        p->OnInterstitialLoadFailed.Remove(t[13]);
        p->OnInterstitialShown.Remove(t[14]);
        p->OnInterstitialShowFailed.Remove(t[15]);
        p->OnInterstitialFinished.Remove(t[16]);
    }
    providerTokens_.clear();
    subscribedProvider_.Reset();
}

Engine::Routine QFAdsManager::PreloadAdverts() {
    // After two seconds the user id is polled once a second, because the provider is initialized
    // with the player's id. The routine ends after one round of preloads; later loads are started
    // by the event handlers and the show calls.
    co_await Engine::WaitForSeconds{2.0f};
    for (;;) {
        if (SessionManager::HasInstance() && SessionManager::Instance()->IsUserIdSet()) {
            // A missing key reads as 0 and so as "false". The flag is handed over before
            // Initialize so that it is already in place when the provider starts.
            const bool child = Engine::SettingsStore::GetInt(AgeFeaturesDataManager::UNDERAGE_FOR_ADS_KEY, 0) == 1;
            Engine::AdServiceKit::SetMetaData("is_child_directed", child ? "true" : "false");
            if (adsProvider) {
                adsProvider->Initialize(SessionManager::Instance()->PlayerID());
            }
            LoadRewardedVideo();
            LoadOfferWall();
            co_return;
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// ---- loads ------------------------------------------------------------------------------------

void QFAdsManager::LoadRewardedVideo(LoadCallback callback) {
    // LOADED runs the callback at once, LOADING only queues it, and NONE or FAILED queues it and
    // starts a new load.
    if (videoLoadState == LoadingState::LOADED) {
        if (callback.run) {
            callback.run();
        }
        return;
    }
    AddWaiting(loadRewardedCallbacks, std::move(callback));
    if (videoLoadState == LoadingState::LOADING) {
        return;
    }
    // Set before the listeners and the provider are called: a nested call then only queues, and an
    // answer given during the provider call is not overwritten afterwards.
    videoLoadState = LoadingState::LOADING;
    OnLoadStateChange.Invoke();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdRequested(adsProvider ? adsProvider->gameObject()->name : std::string(), loadingVideoSource,
                                    OrvCore::AnalyticsKeySet());
    } else {
        Engine::Debug::LogError("QFAdsManager: no analytics manager for the advert request");
    }
    // The time-out and the flag both precede the provider call. OnRewardedVideoLoaded ignores
    // events until the flag is set and stops the time-out, so an immediate answer would otherwise
    // be lost or leave a timer running.
    WaitForVideoLoad(true);
    didCallLoadRewardedVideo = true;
    if (adsProvider) {
        adsProvider->LoadRewardedVideo();
    } else {
        Engine::Debug::LogError("QFAdsManager: no ads provider; the video load will time out");
    }
}

void QFAdsManager::LoadOfferWall(LoadCallback callback) {
    // The same three cases as in LoadRewardedVideo, but without the time-out and the analytics.
    if (offerLoadState == LoadingState::LOADED) {
        if (callback.run) {
            callback.run();
        }
        return;
    }
    AddWaiting(loadOfferWallCallbacks, std::move(callback));
    if (offerLoadState == LoadingState::LOADING) {
        return;
    }
    offerLoadState = LoadingState::LOADING;
    OnLoadStateChange.Invoke();
    if (adsProvider) {
        adsProvider->LoadOfferwall();
    }
}

void QFAdsManager::LoadInterstitial(LoadCallback callback) {
    // Has its own state and queue, so a pending video or offer wall does not hold up an
    // interstitial.
    if (interstitialLoadState == LoadingState::LOADED) {
        if (callback.run) {
            callback.run();
        }
        return;
    }
    AddWaiting(loadInterstitialCallbacks, std::move(callback));
    if (interstitialLoadState == LoadingState::LOADING) {
        return;
    }
    interstitialLoadState = LoadingState::LOADING;
    OnLoadStateChange.Invoke();
    if (adsProvider) {
        adsProvider->LoadInterstitial();
    }
}

// ---- shows ------------------------------------------------------------------------------------

void QFAdsManager::ShowRewardedVideo(QFAdsPlacementType videoSource) {
    // Muting starts with the request, not with the picture, so the ways out must undo it:
    // LoadRewardedVideoDone after a failed load, OnRewardedVideoShowFailed, and
    // OnRewardedVideoClosed.
    MuteAudio();
    videoShowPending_ = true;
    if (videoLoadState == LoadingState::LOADED) {
        JourneyLoad(videoSource, "ok");
        ShowRewardedVideoNow(videoSource);
        return;
    }
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
    }
    // Stored before the load starts, because the request analytics and the queued callback read
    // it. If a load is already running, the newer source replaces the older one while the keyed
    // callback stays single, so the last request decides the placement.
    loadingVideoSource = videoSource;
    LoadRewardedVideo({kVideoDoneKey, [this] { LoadRewardedVideoDone(); }});
}

void QFAdsManager::ShowOfferWall(QFAdsPlacementType source) {
    if (offerLoadState == LoadingState::LOADED) {
        ShowOfferWallNow(source);
        return;
    }
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
    }
    // Kept in a member because the queued callback carries no placement; LoadOfferWallDone reads
    // it when the answer comes.
    loadingOfferWallSource = source;
    LoadOfferWall({kOfferDoneKey, [this] { LoadOfferWallDone(); }});
}

void QFAdsManager::ShowInterstitial(QFAdsPlacementType source) {
    if (interstitialLoadState == LoadingState::LOADED) {
        ShowInterstitialNow(source);
        return;
    }
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Show();
    }
    // As with the offer wall, a later request during the same load replaces this placement.
    loadingInterstitialSource = source;
    LoadInterstitial({kInterstitialDoneKey, [this] { LoadInterstitialDone(); }});
}

void QFAdsManager::LoadRewardedVideoDone() {
    // Runs from the queue on success and failure alike, so the load state tells them apart. The
    // handlers must therefore set videoLoadState before they run the queue.
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Hide();
    }
    if (videoLoadState == LoadingState::LOADED) {
        JourneyLoad(loadingVideoSource, "ok");
        ShowRewardedVideoNow(loadingVideoSource);
        loadingVideoSource = QFAdsPlacementType::Invalid;
        return;
    }
    // The show is over before it began: nothing will close it, so the audio comes back here.
    JourneyLoad(loadingVideoSource, lastLoadTimedOut_ ? "timeout" : "failed");
    videoShowPending_ = false;
    RestoreAudio();
}

void QFAdsManager::LoadOfferWallDone() {
    // A failed load only takes the wait indicator down here; the error popup comes from
    // OnOfferWallLoadFailed once the queue has run.
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Hide();
    }
    if (offerLoadState == LoadingState::LOADED) {
        ShowOfferWallNow(loadingOfferWallSource);
        loadingOfferWallSource = QFAdsPlacementType::Invalid;
    }
}

void QFAdsManager::LoadInterstitialDone() {
    // Hidden in both outcomes, since this callback is what ends the wait begun in
    // ShowInterstitial.
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->Hide();
    }
    if (interstitialLoadState == LoadingState::LOADED) {
        ShowInterstitialNow(loadingInterstitialSource);
        loadingInterstitialSource = QFAdsPlacementType::Invalid;
    }
}

void QFAdsManager::ShowRewardedVideoNow(QFAdsPlacementType placement) {
    lastVideoType = placement;
    // The loaded video is used up by this show, so a further request has to load a new one instead
    // of finding LOADED.
    videoLoadState = LoadingState::NONE;
    OnLoadStateChange.Invoke();
    // Stays off while the advert covers the game; OnRewardedVideoFinished and
    // OnRewardedVideoShowFailed switch it back on.
    SessionManager::useResumeAnalytics = false;
    (void)QFAdsPlacementInfo::getZoneId("Android");
    // Reset for each show, so that JourneyShowEnded does not report the previous video's outcome.
    videoShowing_ = true;
    videoFinished_ = false;
    videoRewarded_ = false;
    if (adsProvider) {
        adsProvider->ShowRewardedVideo(Engine::EnumToString(placement));
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdWatchBegin(true, "Incentivized", placement);
    }
}

void QFAdsManager::ShowOfferWallNow(QFAdsPlacementType placement) {
    // The load state is left alone here; OnOfferWallShown takes it from LOADED to NONE.
    // Interstitials work the same way.
    if (adsProvider) {
        adsProvider->ShowOfferwall(Engine::EnumToString(placement));
    }
}

void QFAdsManager::ShowInterstitialNow(QFAdsPlacementType placement) {
    if (adsProvider) {
        adsProvider->ShowInterstitial(Engine::EnumToString(placement));
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdWatchBegin(false, "Interstitial", placement);
    }
}

// ---- provider events: rewarded video ----------------------------------------------------------

void QFAdsManager::OnRewardedVideoLoaded() {
    // Drops loads that were never asked for and repeated loaded events, so an event arriving twice
    // in the LOADED state does not run the queue or the analytics again.
    if (!didCallLoadRewardedVideo || videoLoadState == LoadingState::LOADED) {
        return;
    }
    // Must come before RunWaiting, because LoadRewardedVideoDone shows the video only in this
    // state.
    videoLoadState = LoadingState::LOADED;
    didLastVideoLoadSucceed = true;
    WaitForVideoLoad(false);
    RunWaiting(loadRewardedCallbacks);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdArrived(adsProvider ? adsProvider->gameObject()->name : std::string(), loadingVideoSource,
                                  OrvCore::AnalyticsKeySet());
    }
    // If a waiting callback has shown the video, listeners find the state already back at NONE
    // here.
    OnLoadStateChange.Invoke();
}

void QFAdsManager::OnRewardedVideoLoadFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: rewarded video load failed: " + reason);
    // Raised only while the queue runs, so that LoadRewardedVideoDone can log "timeout" apart from
    // "failed". The text must match the one TimeoutWaitingForVideoLoad passes.
    lastLoadTimedOut_ = reason == "timeout";
    videoLoadState = LoadingState::FAILED;
    didLastVideoLoadSucceed = false;
    WaitForVideoLoad(false);
    // Read before RunWaiting empties the list. A silent preload that fails has nobody waiting, so
    // it shows no popup and records no no-fill time.
    const bool waited = !loadRewardedCallbacks.empty();
    RunWaiting(loadRewardedCallbacks);
    lastLoadTimedOut_ = false;
    OnLoadStateChange.Invoke();
    if (waited) {
        Popup("!!STORE_ADS_VIDEO_ERROR_TITLE", "!!STORE_ADS_VIDEO_ERROR_BODY");
        TrackAdNoFillSeen();
    }
}

void QFAdsManager::OnRewardedVideoShown() {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdWatchEnd(true, "Incentivized");
    }
    SaveState();
    videoLoadState = LoadingState::NONE;
    WaitForVideoLoad(false);
    OnLoadStateChange.Invoke();
    // For a video that finishes, the matching false comes from the end of the reward wait, not
    // from the close event.
    OnAdvertShowing.Invoke(true);
}

void QFAdsManager::OnRewardedVideoShowFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: rewarded video show failed: " + reason);
    SessionManager::useResumeAnalytics = true;
    // FAILED lets the LoadRewardedVideo call below start a fresh load, as LOADED or LOADING would
    // make it return early. The old time-out is stopped before that call; stopping it afterwards
    // would cancel the new load's timer.
    videoLoadState = LoadingState::FAILED;
    didLastVideoLoadSucceed = false;
    WaitForVideoLoad(false);
    LoadRewardedVideo();
    OnLoadStateChange.Invoke();
    Popup("!!STORE_ADS_VIDEO_ERROR_TITLE", "!!STORE_ADS_VIDEO_ERROR_BODY");
    TrackAdNoFillSeen();
    JourneyShowEnded("failed");
    RestoreAudio();
    OnAdvertShowing.Invoke(false);
}

void QFAdsManager::OnRewardedVideoFinished() {
    SessionManager::useResumeAnalytics = true;
    videoFinished_ = true;
    // Fetches the next video while the grant for this one is still awaited. It passes no callback,
    // so a failure stays silent unless a show request joins the queue meanwhile.
    LoadRewardedVideo();
    // The wait ends with the server's grant or refusal, with its own time-out, or with a scene
    // load, whichever comes first.
    WaitForVideoReward(true);
}

void QFAdsManager::OnRewardedVideoRewarded() {
    // The reward itself comes from the server.
    videoRewarded_ = true;
}

void QFAdsManager::OnRewardedVideoClosed() {
    // The strongest outcome wins: a reward event gives "rewarded" even if the video also finished,
    // a finish alone gives "unrewarded", and neither gives "closed".
    JourneyShowEnded(videoRewarded_ ? "rewarded" : videoFinished_ ? "unrewarded" : "closed");
    RestoreAudio();
    OnAdvertFinished.Invoke();
}

// ---- provider events: offer wall and interstitial ---------------------------------------------

void QFAdsManager::OnOfferWallLoaded() {
    // Set before the queue runs, since LoadOfferWallDone shows the wall only when it finds LOADED.
    offerLoadState = LoadingState::LOADED;
    RunWaiting(loadOfferWallCallbacks);
    OnLoadStateChange.Invoke();
}

void QFAdsManager::OnOfferWallLoadFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: offer wall load failed: " + reason);
    offerLoadState = LoadingState::FAILED;
    // Taken before the queue is emptied, so that only a load somebody waited for raises the popup.
    // Unlike the video, no no-fill time is recorded.
    const bool waited = !loadOfferWallCallbacks.empty();
    RunWaiting(loadOfferWallCallbacks);
    OnLoadStateChange.Invoke();
    if (waited) {
        Popup("!!STORE_ADS_OFFER_ERROR_TITLE", "!!STORE_ADS_OFFER_ERROR_BODY");
    }
}

void QFAdsManager::OnOfferWallShown() {
    offerLoadState = LoadingState::NONE;
    OnLoadStateChange.Invoke();
    OnAdvertShowing.Invoke(true);
}

void QFAdsManager::OnOfferWallShowFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: offer wall show failed: " + reason);
    // A failed show can leave the state at LOADED, and LoadOfferWall would then return without
    // asking the provider; FAILED makes it load again.
    offerLoadState = LoadingState::FAILED;
    LoadOfferWall();
    OnLoadStateChange.Invoke();
    Popup("!!STORE_ADS_OFFER_ERROR_TITLE", "!!STORE_ADS_OFFER_ERROR_BODY");
    OnAdvertShowing.Invoke(false);
}

void QFAdsManager::OnOfferWallFinished() {
    Popup("!!STORE_ADS_OFFER_VIEW_TITLE", "!!STORE_ADS_OFFER_VIEW_BODY");
    // OnOfferWallShown left the state at NONE, so this starts a new load for the next visit.
    LoadOfferWall();
    OnAdvertShowing.Invoke(false);
}

void QFAdsManager::OnInterstitialLoaded() {
    // As with the offer wall, the state has to be LOADED before LoadInterstitialDone runs from the
    // queue.
    interstitialLoadState = LoadingState::LOADED;
    RunWaiting(loadInterstitialCallbacks);
    OnLoadStateChange.Invoke();
}

void QFAdsManager::OnInterstitialLoadFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: interstitial load failed: " + reason);
    interstitialLoadState = LoadingState::FAILED;
    // Remembered before RunWaiting clears the queue; a failed preload stays silent. The popup
    // shares the offer wall's texts.
    const bool waited = !loadInterstitialCallbacks.empty();
    RunWaiting(loadInterstitialCallbacks);
    OnLoadStateChange.Invoke();
    if (waited) {
        Popup("!!STORE_ADS_OFFER_ERROR_TITLE", "!!STORE_ADS_OFFER_ERROR_BODY");
    }
}

void QFAdsManager::OnInterstitialShown() {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdWatchEnd(false, "Interstitial");
    }
    SaveState();
    interstitialLoadState = LoadingState::NONE;
    OnLoadStateChange.Invoke();
    OnAdvertShowing.Invoke(true);
}

void QFAdsManager::OnInterstitialShowFailed(const std::string& reason) {
    Engine::Debug::Log("QFAdsManager: interstitial show failed: " + reason);
    // Replaces a LOADED state left over from before the show, so that the next line really
    // requests another interstitial.
    interstitialLoadState = LoadingState::FAILED;
    LoadInterstitial();
    OnLoadStateChange.Invoke();
    Popup("!!STORE_ADS_OFFER_ERROR_TITLE", "!!STORE_ADS_OFFER_ERROR_BODY");
    OnAdvertShowing.Invoke(false);
}

void QFAdsManager::OnInterstitialFinished() {
    // Preloads the next one before listeners hear that the advert is over.
    LoadInterstitial();
    OnAdvertShowing.Invoke(false);
}

// ---- time-outs --------------------------------------------------------------------------------

void QFAdsManager::WaitForVideoLoad(bool startOrStop) {
    if (startOrStop) {
        // A running time-out is kept, so a second start does not push the deadline back.
        if (!WaitingForVideoLoad.IsRunning()) {
            WaitingForVideoLoad = StartRoutine(TimeoutWaitingForVideoLoad());
        }
        return;
    }
    if (WaitingForVideoLoad.IsRunning()) {
        StopRoutine(WaitingForVideoLoad);
    }
    WaitingForVideoLoad = {};
}

void QFAdsManager::WaitForVideoReward(bool startOrStop) {
    if (startOrStop) {
        if (!WaitingForVideoReward.IsRunning()) {
            WaitingForVideoReward = StartRoutine(TimeoutWaitingForVideoReward());
        }
        return;
    }
    // Only a running wait reports the end of the advert. A grant that comes after the time-out or
    // a scene load finds none, so listeners do not hear false twice.
    if (WaitingForVideoReward.IsRunning()) {
        StopRoutine(WaitingForVideoReward);
        WaitingForVideoReward = {};
        OnAdvertShowing.Invoke(false);
    }
}

namespace {
// The network and the server answer in real time: while a wait for them runs, a fast run's game
// time may not outrun real time, or the time-outs would end the waits before any answer could come.
struct RealTimeHold {
    const void* holder;
    explicit RealTimeHold(const void* h) : holder(h) { Engine::Time::HoldRealTime(holder, true); }
    // The release sits in the destructor, so it happens whenever the routine's frame is destroyed,
    // not just when its last line is reached. Copying is deleted because a copy would release the
    // same hold a second time.
    ~RealTimeHold() { Engine::Time::HoldRealTime(holder, false); }
    RealTimeHold(const RealTimeHold&) = delete;
    RealTimeHold& operator=(const RealTimeHold&) = delete;
};
} // namespace

Engine::Routine QFAdsManager::TimeoutWaitingForVideoLoad() {
    // The address of the handle member serves as the holder's identity, which keeps this wait's
    // hold distinct from the reward wait's when both run together.
    RealTimeHold hold(&WaitingForVideoLoad);
    co_await Engine::WaitForSeconds{float(kLoadTimeoutSeconds)};
    // Cleared first because OnRewardedVideoLoadFailed calls WaitForVideoLoad(false), which would
    // otherwise try to stop the very routine it is running in.
    WaitingForVideoLoad = {};
    OnRewardedVideoLoadFailed("timeout");
}

Engine::Routine QFAdsManager::TimeoutWaitingForVideoReward() {
    RealTimeHold hold(&WaitingForVideoReward);
    co_await Engine::WaitForSeconds{float(kRewardTimeoutSeconds)};
    // With the handle cleared, a late answer finds no running wait, and the false sent below stays
    // the only one for this advert.
    WaitingForVideoReward = {};
    Engine::Journey::Log("ad reward " + Engine::EnumToString(lastVideoType) + " refused");
    Popup("!!STORE_ADS_VIDEO_VIEW_DELAY_TITLE", "!!STORE_ADS_VIDEO_VIEW_DELAY_BODY");
    OnAdvertShowing.Invoke(false);
}

void QFAdsManager::OnLevelLoaded() {
    // The reward wait ends with the scene; a load still waiting keeps its time-out, which is what
    // takes the spinner down when the load never answers.
    WaitForVideoReward(false);
}

// ---- audio ------------------------------------------------------------------------------------

// Through the mixer only: the player's volume settings are never written here. The effects
// level is the bundled mixer's, so it is touched only while the resources come from bundles.
void QFAdsManager::MuteAudio() {
    Engine::AudioMixer& mixer = Engine::AudioMixer::Master();
    if (UsingAssetBundles()) {
        // The stored level also marks the channel as muted, which is how RestoreAudio knows there
        // is something to undo. It comes from the settings, not the mixer, so a repeated mute
        // cannot store the silence as the player's level.
        if (!sfxVolume) {
            sfxVolume = Engine::SettingsStore::GetFloat("SFX_Volume", 1.0f);
        }
        mixer.SetFloat("sfxVol", Engine::AudioMixer::LinearToDecibel(0.0f));
    }
    if (!musicVolume) {
        musicVolume = Engine::SettingsStore::GetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, 1.0f);
    }
    // The music controller sets the volume when it exists; the mixer is driven directly only
    // without one. RestoreAudio makes the same choice.
    if (OrvCore::OrvMusicController* music = Music()) {
        music->ApplyMusicVolume(0.0f);
    } else {
        mixer.SetFloat("musicVol", Engine::AudioMixer::LinearToDecibel(0.0f));
    }
}

void QFAdsManager::RestoreAudio() {
    Engine::AudioMixer& mixer = Engine::AudioMixer::Master();
    // If bundles are not in use at this moment, the stored level is kept for a later restore. Once
    // reset, another call changes nothing, so several endings of one show may each call this.
    if (sfxVolume && UsingAssetBundles()) {
        mixer.SetFloat("sfxVol", Engine::AudioMixer::LinearToDecibel(*sfxVolume));
        sfxVolume.reset();
    }
    if (musicVolume) {
        if (OrvCore::OrvMusicController* music = Music()) {
            music->ApplyMusicVolume(*musicVolume);
        } else {
            mixer.SetFloat("musicVol", Engine::AudioMixer::LinearToDecibel(*musicVolume));
        }
        musicVolume.reset();
    }
}

// ---- the server's grant -----------------------------------------------------------------------

void QFAdsManager::GrantVideoRewardCallback(bool granted) {
    // The grant names no placement, so it is credited to the last video shown, as set in
    // ShowRewardedVideoNow.
    const std::string placement = Engine::EnumToString(lastVideoType);
    if (!granted) {
        // Refused: the advert is over and nothing was earned. The end is reported by the reward
        // wait, as for a grant: once it ran out or a scene load ended it, it was reported already.
        Engine::Journey::Log("ad reward " + placement + " refused");
        WaitForVideoReward(false);
        return;
    }
    Engine::Journey::Log("ad reward " + placement + " granted");
    // A bag token reward skips both the popup and the currency hold. Daily and PreRace skip only
    // the popup; the top menu still stops updating its currencies for them.
    if (OrvCore::SimplePopupController::HasInstance() && !DoesAdvertVideoRewardGrabBag()) {
        if (lastVideoType != QFAdsPlacementType::Daily && lastVideoType != QFAdsPlacementType::PreRace) {
            Popup("!!STORE_ADS_VIDEO_VIEW_TITLE", "!!STORE_ADS_VIDEO_VIEW_BODY");
        }
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->StopUpdatingCurrenciesForAnimation();
        }
    }
    // Ends the wait before the earned event, so listeners hear that the advert is over first. A
    // grant that arrives after the time-out still raises OnRewardsEarned.
    WaitForVideoReward(false);
    OnRewardsEarned.Invoke();
}

std::optional<RewardEntry> QFAdsManager::GetAdvertVideoReward() const {
    // A missing or empty setting means no reward. A text RewardEntry refuses is logged and treated
    // the same way, so callers need to handle just the empty optional.
    const std::optional<std::string>& text = MiscParams::AdvertVideoReward();
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        return RewardEntry(*text);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("DATA ERROR: db_MiscParams.json row 'AdvertVideoReward' names no reward: " +
                                std::string(e.what()));
        return std::nullopt;
    }
}

bool QFAdsManager::DoesAdvertVideoRewardGrabBag(const RewardEntry* reward) {
    // Each link may be null: no reward, a reward without an item, and an item without a currency
    // all give false.
    return reward && reward->ItemRewarded && reward->ItemRewarded->Currency &&
           reward->ItemRewarded->Currency->CurrencyCategory() == CurrencyCategoryEnum::BagToken;
}

bool QFAdsManager::DoesAdvertVideoRewardGrabBag() const {
    const std::optional<RewardEntry> reward = GetAdvertVideoReward();
    return DoesAdvertVideoRewardGrabBag(reward ? &*reward : nullptr);
}

long long QFAdsManager::GetAdvertAvailableRewardTime() {
    const QFPlayerData* player = AdsPlayer();
    const long long last = player ? player->AdvertLastRewardedTime : 0;
    // Seconds left, never below 0. With a last reward at 10000, a cooldown of 30 minutes and now
    // at 11000, this gives 10000 + 1800 - 11000 = 800; from 11800 on it gives 0.
    return std::max<long long>(0, last + 60LL * MiscParams::AdvertVideoCooldownMinutes() - NowSeconds());
}

void QFAdsManager::ShowRewardedVideoWithUI(QFAdsPlacementType adsPlacementType) {
    const std::optional<RewardEntry> reward = GetAdvertVideoReward();
    // A bag reward is offered to the OpenAdvertBag hook before the cooldown is looked at. If the
    // hook is unset or returns false, the normal path below applies. The first test passes only
    // with a reward present, so the dereference that follows is valid.
    if (DoesAdvertVideoRewardGrabBag(reward ? &*reward : nullptr) && OpenAdvertBag &&
        OpenAdvertBag(reward->ItemRewarded->Currency->ID(), adsPlacementType)) {
        return;
    }
    const long long seconds = GetAdvertAvailableRewardTime();
    if (seconds < 1) {
        ShowRewardedVideo(adsPlacementType);
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        std::string body = OrvCore::OrvLocalization::Get("!!WATCH_VIDEO_COOLDOWN");
        // The remaining time is capped at INT32_MAX before the cast, since the text builder takes
        // an int.
        Engine::ReplaceAll(body, "{0}", PlayerInfoScript::BuildSeasonDaysString(int(std::min<long long>(seconds, INT32_MAX))));
        OrvCore::SimplePopupController::Instance()->ShowMessage(OrvCore::OrvLocalization::Get("!!STORE_ADS_VIDEO_ERROR_TITLE"), body);
    }
}

// ---- journey ----------------------------------------------------------------------------------

void QFAdsManager::JourneyLoad(QFAdsPlacementType placement, const char* result) {
    Engine::Journey::Log("ad load " + Engine::EnumToString(placement) + " " + result);
}

void QFAdsManager::JourneyShowEnded(const char* result) {
    // One show logs one ending: the first call clears the flag, so a close event after a failed
    // show adds no second line.
    if (!videoShowing_) {
        return;
    }
    videoShowing_ = false;
    videoShowPending_ = false;
    Engine::Journey::Log("ad show " + Engine::EnumToString(lastVideoType) + " " + result);
}
