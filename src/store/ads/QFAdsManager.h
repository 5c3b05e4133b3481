// The game's one entry point to adverts: rewarded videos, the offer wall and interstitials. It keeps
// a load state per kind with the callers waiting for a load, shows the wait spinner while a show
// waits for its load, times out a video load and the reward after a video, mutes the audio while a
// video plays, and turns the server's reward grant into the reward popup and OnRewardsEarned. It
// decides nothing economic: the server grants and credits the reward.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/analytics/OrvAdsProvider.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"

class RewardEntry;

class QFAdsManager : public OrvCore::OrvSingleton<QFAdsManager> {
public:
    enum class LoadingState { NONE = 0, LOADING = 1, LOADED = 2, FAILED = 3 };

    // A caller waiting for a load. Two with the same non-empty key are the same caller.
    struct LoadCallback {
        std::string key;
        std::function<void()> run;
    };

    static constexpr double kLoadTimeoutSeconds = 5.0;
    static constexpr double kRewardTimeoutSeconds = 5.0;
    static constexpr long long kNoFillWindowSeconds = 240;

    OrvCore::OrvAdsProvider* adsProvider = nullptr;
    Engine::Event<> OnLoadStateChange;
    Engine::Event<bool> OnAdvertShowing;
    Engine::Event<> OnRewardsEarned;
    Engine::Event<> OnAdvertFinished;

    LoadingState videoLoadState = LoadingState::NONE;
    LoadingState offerLoadState = LoadingState::NONE;
    LoadingState interstitialLoadState = LoadingState::NONE;
    bool didLastVideoLoadSucceed = false;
    QFAdsPlacementType loadingVideoSource = QFAdsPlacementType::Invalid;
    QFAdsPlacementType loadingOfferWallSource = QFAdsPlacementType::Invalid;
    QFAdsPlacementType loadingInterstitialSource = QFAdsPlacementType::Invalid;
    QFAdsPlacementType lastVideoType = QFAdsPlacementType::Invalid;
    std::vector<LoadCallback> loadRewardedCallbacks;
    std::vector<LoadCallback> loadOfferWallCallbacks;
    std::vector<LoadCallback> loadInterstitialCallbacks;
    bool isInitialized = false;
    std::optional<float> musicVolume;
    std::optional<float> sfxVolume;
    bool didCallLoadRewardedVideo = false;
    Engine::RoutineHandle WaitingForVideoReward;
    Engine::RoutineHandle WaitingForVideoLoad;

    // Interstitials asked for by the loading screen, in order (its tests read them).
    static inline std::vector<QFAdsPlacementType> requested;
    // Records the request and shows the interstitial on the manager.
    static void RequestInterstitial(QFAdsPlacementType placement);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool isVideoLoading() const { return videoLoadState == LoadingState::LOADING; }
    bool isOfferLoading() const { return offerLoadState == LoadingState::LOADING; }
    bool isInterstitialLoading() const { return interstitialLoadState == LoadingState::LOADING; }
    bool isVideoLoaded() const { return videoLoadState == LoadingState::LOADED; }
    bool isOfferLoaded() const { return offerLoadState == LoadingState::LOADED; }
    bool isInterstitialLoaded() const { return interstitialLoadState == LoadingState::LOADED; }
    // The last video load failed, or a no-fill was seen less than 240 s ago.
    bool isVideoRequiringPreload() const;
    // Whether the last rewarded video shown earned its reward (it was watched to the end, not
    // closed early).
    bool LastVideoRewarded() const { return videoRewarded_; }
    bool isVideoExpectedToLoad() const;

    void Init();
    // The age gate's call once the player has confirmed an age.
    void InitFromAgeGate() { Init(); }

    void LoadRewardedVideo(LoadCallback callback = {});
    void LoadOfferWall(LoadCallback callback = {});
    void LoadInterstitial(LoadCallback callback = {});
    void ShowRewardedVideo(QFAdsPlacementType videoSource);
    void ShowOfferWall(QFAdsPlacementType source);
    void ShowInterstitial(QFAdsPlacementType source);
    // For placements that check the reward cooldown first (and open the bag screen when the
    // configured reward is a bag).
    void ShowRewardedVideoWithUI(QFAdsPlacementType adsPlacementType);

    // The configured video reward (MiscParams.AdvertVideoReward), or none.
    std::optional<RewardEntry> GetAdvertVideoReward() const;
    bool DoesAdvertVideoRewardGrabBag() const;
    static bool DoesAdvertVideoRewardGrabBag(const RewardEntry* reward);

    // Seconds until the server grants the next video reward (0 when it would now): the player's
    // last reward time plus MiscParams.AdvertVideoCooldownMinutes.
    static long long GetAdvertAvailableRewardTime();

    // The server answered a rewarded video: granted, or refused with an error code.
    void GrantVideoRewardCallback(bool granted);

    // Opens the bag screen in its advert mode for the bag of that currency; filled by the bag
    // popup's owner. Unset: the video is shown as for any other reward.
    static inline std::function<bool(const std::string& currencyId, QFAdsPlacementType placement)> OpenAdvertBag;

private:
    Engine::Routine PreloadAdverts();
    void SubscribeProvider();
    void UnsubscribeProvider();
    void MuteAudio();
    void RestoreAudio();
    void ShowRewardedVideoNow(QFAdsPlacementType placement);
    void ShowOfferWallNow(QFAdsPlacementType placement);
    void ShowInterstitialNow(QFAdsPlacementType placement);
    void LoadRewardedVideoDone();
    void LoadOfferWallDone();
    void LoadInterstitialDone();

    void OnRewardedVideoLoaded();
    void OnRewardedVideoLoadFailed(const std::string& reason);
    void OnRewardedVideoShown();
    void OnRewardedVideoShowFailed(const std::string& reason);
    void OnRewardedVideoFinished();
    void OnRewardedVideoRewarded();
    void OnRewardedVideoClosed();
    void OnOfferWallLoaded();
    void OnOfferWallLoadFailed(const std::string& reason);
    void OnOfferWallShown();
    void OnOfferWallShowFailed(const std::string& reason);
    void OnOfferWallFinished();
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const std::string& reason);
    void OnInterstitialShown();
    void OnInterstitialShowFailed(const std::string& reason);
    void OnInterstitialFinished();

    void WaitForVideoLoad(bool startOrStop);
    void WaitForVideoReward(bool startOrStop);
    Engine::Routine TimeoutWaitingForVideoLoad();
    Engine::Routine TimeoutWaitingForVideoReward();
    void OnLevelLoaded();

    // One journey line per show: how its load, its play and its reward ended.
    void JourneyLoad(QFAdsPlacementType placement, const char* result);
    void JourneyShowEnded(const char* result);

    Engine::Routine InitWithoutAgeRules();

    Engine::SubscriptionToken levelLoadedToken_{};
    std::vector<std::uint64_t> providerTokens_;
    Engine::Ref<OrvCore::OrvAdsProvider> subscribedProvider_;
    // The video being shown: its placement, and what the provider has reported of it.
    bool videoShowing_ = false;
    bool videoFinished_ = false;
    bool videoRewarded_ = false;
    // A show was requested and has not ended yet (its load, play or reward still to come).
    bool videoShowPending_ = false;
    // The load that ended last ended by its time-out.
    bool lastLoadTimedOut_ = false;
};
