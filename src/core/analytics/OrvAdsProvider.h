// The base of an ad-mediation provider: what the ads logic may ask of any network, and the
// seventeen events with which the provider reports back. Whatever thread the network's kit calls
// back on, the listeners run on the main thread, in the order the events were raised; a raise from
// the main thread is deferred too.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/MainThread.h"
#include "engine/objects/Component.h"

namespace OrvCore {

// A list of listeners that any thread may add to or remove from: each change swaps in a new list,
// so a raise calls the list as it stood when it was raised.
template <class... Args>
class AdsProviderEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Listener listener) {
        const Token token = ++lastToken_;
        Change([&](List& list) { list.push_back({token, listener}); });
        return token;
    }
    void Remove(Token token) {
        Change([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.token == token; }); });
    }
    // Queues one call of the listeners as they stand now on the main thread's next pass.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = Current();
        MainThread::Call([snapshot, args...] {
            for (const Entry& e : *snapshot) {
                e.listener(args...);
            }
        });
    }
    std::size_t Count() const { return Current()->size(); }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Current() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    // A raise in flight keeps the list it took; a change makes a new one.
    template <class F>
    void Change(F&& change) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        change(*next);
        list_ = std::move(next);
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    std::atomic<Token> lastToken_{0};
};

class OrvAdsProvider : public Engine::Behaviour {
public:
    virtual void Initialize(const std::string& userId) = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;
    virtual void LoadOfferwall() = 0;
    virtual bool IsOfferwallAvailable() = 0;
    virtual void ShowOfferwall(const std::string& placementName) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;

    AdsProviderEvent<> OnRewardedVideoLoaded;
    AdsProviderEvent<std::string> OnRewardedVideoLoadFailed;
    AdsProviderEvent<> OnRewardedVideoShown;
    AdsProviderEvent<std::string> OnRewardedVideoShowFailed;
    AdsProviderEvent<> OnRewardedVideoFinished;
    AdsProviderEvent<> OnRewardedVideoRewarded;
    AdsProviderEvent<> OnRewardedVideoClosed;
    AdsProviderEvent<> OnOfferWallLoaded;
    AdsProviderEvent<std::string> OnOfferWallLoadFailed;
    AdsProviderEvent<> OnOfferWallShown;
    AdsProviderEvent<std::string> OnOfferWallShowFailed;
    AdsProviderEvent<> OnOfferWallFinished;
    AdsProviderEvent<> OnInterstitialLoaded;
    AdsProviderEvent<std::string> OnInterstitialLoadFailed;
    AdsProviderEvent<> OnInterstitialShown;
    AdsProviderEvent<std::string> OnInterstitialShowFailed;
    AdsProviderEvent<> OnInterstitialFinished;

protected:
    void RaiseOnRewardedVideoLoaded() { OnRewardedVideoLoaded.Raise(); }
    void RaiseOnRewardedVideoLoadFailed(const std::string& error) { OnRewardedVideoLoadFailed.Raise(error); }
    void RaiseOnRewardedVideoShown() { OnRewardedVideoShown.Raise(); }
    void RaiseOnRewardedVideoShowFailed(const std::string& error) { OnRewardedVideoShowFailed.Raise(error); }
    void RaiseOnRewardedVideoFinished() { OnRewardedVideoFinished.Raise(); }
    void RaiseOnRewardedVideoRewarded() { OnRewardedVideoRewarded.Raise(); }
    void RaiseOnRewardedVideoClosed() { OnRewardedVideoClosed.Raise(); }
    void RaiseOnOfferWallLoaded() { OnOfferWallLoaded.Raise(); }
    void RaiseOnOfferWallLoadFailed(const std::string& error) { OnOfferWallLoadFailed.Raise(error); }
    void RaiseOnOfferWallShown() { OnOfferWallShown.Raise(); }
    void RaiseOnOfferWallShowFailed(const std::string& error) { OnOfferWallShowFailed.Raise(error); }
    void RaiseOnOfferWallFinished() { OnOfferWallFinished.Raise(); }
    void RaiseOnInterstitialLoaded() { OnInterstitialLoaded.Raise(); }
    void RaiseOnInterstitialLoadFailed(const std::string& error) { OnInterstitialLoadFailed.Raise(error); }
    void RaiseOnInterstitialShown() { OnInterstitialShown.Raise(); }
    void RaiseOnInterstitialShowFailed(const std::string& error) { OnInterstitialShowFailed.Raise(error); }
    void RaiseOnInterstitialFinished() { OnInterstitialFinished.Raise(); }
};

} // namespace OrvCore
