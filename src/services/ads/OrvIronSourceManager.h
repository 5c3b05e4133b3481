// The ads provider on the advert network's client kit (Engine::AdServiceKit): it configures the
// kit when it starts, turns the kit's callbacks into the provider's seventeen events (which reach
// their listeners on the main thread, a frame later) and answers load, availability and show.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "core/analytics/OrvAdsProvider.h"

class OrvIronSourceManager : public OrvCore::OrvAdsProvider {
public:
    // The mediation application key.
    static constexpr const char* appKey = "qf7a2k9m4";

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void Initialize(const std::string& userId) override;
    // Answers from the kit's availability when it has an advert; otherwise asks the kit to load,
    // whose answer arrives as the availability callback.
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placementName) override;
    void LoadOfferwall() override;
    bool IsOfferwallAvailable() override;
    void ShowOfferwall(const std::string& placementName) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(const std::string& placementName) override;

    // Subscribes the kit's callbacks (done by Start; tests may call it on a provider not started).
    void SubscribeKitCallbacks();
    // Unsubscribes them again; nothing in the game calls it.
    void RemoveKitCallbacks();

private:
    struct KitGuard {
        std::mutex mutex;
        OrvIronSourceManager* target = nullptr;
    };
    std::mutex guardMutex_;
    std::shared_ptr<KitGuard> guard_;
};
