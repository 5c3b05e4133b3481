// The ads provider's raises reach their listeners on the main thread, in the order raised, whatever
// thread raised them; a raise from the main thread waits for the next pass too.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/MainThread.h"
#include "core/analytics/OrvAdsProvider.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

class ScriptedProvider : public OrvCore::OrvAdsProvider {
public:
    bool available = false;
    void Initialize(const std::string&) override {}
    // As a mediation kit answers a load request: by the current availability.
    void LoadRewardedVideo() override {
        if (available) {
            RaiseOnRewardedVideoLoaded();
        } else {
            RaiseOnRewardedVideoLoadFailed("");
        }
    }
    bool IsRewardedVideoAvailable() override { return available; }
    void ShowRewardedVideo(const std::string&) override { RaiseOnRewardedVideoShown(); }
    void LoadOfferwall() override {}
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall(const std::string&) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
    // What a kit's own thread does.
    void KitFinishesOnItsThread() {
        std::thread kit([this] {
            RaiseOnRewardedVideoFinished();
            RaiseOnRewardedVideoRewarded();
        });
        kit.join();
    }
};

TEST(AdsProvider, RaisesReachTheListenersOnTheMainThreadInOrder) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Ads");
    root->AddComponent<OrvCore::MainThread>();
    auto* provider = root->AddComponent<ScriptedProvider>();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool offMainThread = false;
    auto note = [&](std::string what) {
        offMainThread |= std::this_thread::get_id() != mainThread;
        heard.push_back(std::move(what));
    };
    provider->OnRewardedVideoLoadFailed.Add([&](const std::string& error) { note("load failed '" + error + "'"); });
    provider->OnRewardedVideoFinished.Add([&] { note("finished"); });
    provider->OnRewardedVideoRewarded.Add([&] { note("rewarded"); });

    provider->LoadRewardedVideo();
    EXPECT_TRUE(heard.empty()); // deferred even from the main thread
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"load failed ''"}));

    const auto removedLater = provider->OnRewardedVideoRewarded.Add([&] { note("removed later"); });
    provider->KitFinishesOnItsThread();
    // A listener added after a raise is not called for it; one removed after it still is.
    provider->OnRewardedVideoFinished.Add([&] { note("late"); });
    provider->OnRewardedVideoRewarded.Remove(removedLater);
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"load failed ''", "finished", "rewarded", "removed later"}));
    EXPECT_FALSE(offMainThread);
}

} // namespace
