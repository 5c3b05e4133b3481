/*
 * Connects the game's advert provider to the network's kit. Start configures the kit and
 * subscribes its callbacks, and Initialize later starts it for a user. The load, availability and
 * show methods ask the kit directly, while its callbacks are logged and turned into the provider's
 * Raise calls. Each subscription shares a KitGuard between the provider and the callbacks, so a
 * late callback can tell that the provider has gone. OnDestroy cuts that link.
 */
#include "services/ads/OrvIronSourceManager.h"

#include "engine/platform/AdServiceKit.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"

namespace {

namespace Kit = Engine::AdServiceKit;
using Kit::Kind;

void Got(const std::string& what) {
    Engine::Debug::Log("IronSource: I got " + what);
}

// The name begins the callback log lines; the empty text covers a value outside the three kinds.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::RewardedVideo: return "RewardedVideo";
        case Kind::OfferWall: return "OfferWall";
        case Kind::Interstitial: return "Interstitial";
    }
    return "";
}

} // namespace

void OrvIronSourceManager::Start() {
    Engine::Debug::Log("IronSource: MyAppStart Start called");
    Kit::SetClientSideCallbacks(true);
    // The network's reward calls reach the game server of this subdomain.
    const Kit::Parameters parameters{{"subdomain", OrvCore::HXSettings::SERVER_SUBDOMAIN_NAME().value_or("")}};
    // All three settings get the same parameters; the subdomain is empty text when the settings
    // have none.
    Kit::SetOfferwallCustomParams(parameters);
    Kit::SetRewardedVideoCustomParams(parameters);
    Kit::SetRewardedVideoServerParams(parameters);
    // The advertising id identifies the device: the log says only whether there is one.
    Engine::Debug::Log(std::string("IronSource: advertiser id ") +
                       (Kit::AdvertiserId().empty() ? "not given" : "given"));
    Kit::ValidateIntegration();
#ifndef NDEBUG
    // Runs only in builds that leave NDEBUG undefined.
    Kit::SetAdaptersDebug(true);
#endif
    Engine::Debug::Log("IronSource: kit version " + Kit::Version());
    SubscribeKitCallbacks();
}

void OrvIronSourceManager::OnApplicationPause(bool paused) {
    Engine::Debug::Log(std::string("IronSource: OnApplicationPause = ") + (paused ? "True" : "False"));
    Kit::OnApplicationPause(paused);
}

void OrvIronSourceManager::OnDestroy() {
    // Must happen while the object still exists, since the callbacks reach it through a plain
    // pointer.
    RemoveKitCallbacks();
}

void OrvIronSourceManager::SubscribeKitCallbacks() {
    // The kit calls back on its own thread: log there, raise to the main thread.
    auto guard = std::make_shared<KitGuard>();
    guard->target = this;
    {
        // Two locks with separate jobs: guardMutex_ covers the pointer guard_, and the guard's own
        // mutex covers target.
        std::lock_guard lock(guardMutex_);
        guard_ = guard;
    }
    // Runs f on the provider unless it has gone; a callback in flight holds the guard's lock, so
    // the provider is not destroyed under it.
    auto on = [guard](auto&& f) {
        // The mutex is not recursive, so f must not lead back to RemoveKitCallbacks on this
        // thread. Listeners run later on the main thread, outside this lock.
        std::lock_guard lock(guard->mutex);
        if (guard->target) {
            f(*guard->target);
        }
    };
    Kit::Callbacks cb;
    cb.availability = [on](Kind kind, bool available, const std::string& reason) {
        // An interstitial reports ready or failed, the other kinds a changed value. A failed
        // interstitial with reason "no fill" logs "InterstitialLoadFailedEvent, description: no
        // fill"; an available video logs "RewardedVideoAvailabilityChangedEvent, value = True".
        Got(std::string(KindName(kind)) + (kind == Kind::Interstitial ? (available ? "ReadyEvent" : "LoadFailedEvent, description: " + reason)
                                                                      : std::string("AvailabilityChangedEvent, value = ") + (available ? "True" : "False")));
        // The reason is passed on only for an interstitial; the other two kinds raise their
        // failure with empty text.
        switch (kind) {
            case Kind::RewardedVideo:
                available ? on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoLoaded(); }) : on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoLoadFailed(""); });
                break;
            case Kind::OfferWall:
                available ? on([&](OrvIronSourceManager& p) { p.RaiseOnOfferWallLoaded(); }) : on([&](OrvIronSourceManager& p) { p.RaiseOnOfferWallLoadFailed(""); });
                break;
            case Kind::Interstitial:
                available ? on([&](OrvIronSourceManager& p) { p.RaiseOnInterstitialLoaded(); }) : on([&](OrvIronSourceManager& p) { p.RaiseOnInterstitialLoadFailed(reason); });
                break;
        }
    };
    cb.opened = [on](Kind kind) {
        Got(std::string(KindName(kind)) + "OpenedEvent");
        // Opening counts as shown only for the offer wall. The other kinds raise their shown event
        // from the started callback, so raising it here too would report them twice.
        if (kind == Kind::OfferWall) {
            on([&](OrvIronSourceManager& p) { p.RaiseOnOfferWallShown(); });
        }
    };
    cb.started = [on](Kind kind) {
        Got(std::string(KindName(kind)) + (kind == Kind::Interstitial ? "ShowSucceededEvent" : "StartedEvent"));
        if (kind == Kind::RewardedVideo) {
            on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoShown(); });
        } else if (kind == Kind::Interstitial) {
            on([&](OrvIronSourceManager& p) { p.RaiseOnInterstitialShown(); });
        }
    };
    cb.ended = [on](Kind kind) {
        Got(std::string(KindName(kind)) + "EndedEvent");
        // Only a rewarded video finishes here; the offer wall and the interstitial finish when
        // they close.
        if (kind == Kind::RewardedVideo) {
            on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoFinished(); });
        }
    };
    cb.showFailed = [on](Kind kind, const std::string& reason) {
        Got(std::string(KindName(kind)) + "ShowFailedEvent, code: 1, description: " + reason);
        switch (kind) {
            case Kind::RewardedVideo: on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoShowFailed(reason); }); break;
            case Kind::OfferWall: on([&](OrvIronSourceManager& p) { p.RaiseOnOfferWallShowFailed(reason); }); break;
            case Kind::Interstitial: on([&](OrvIronSourceManager& p) { p.RaiseOnInterstitialShowFailed(reason); }); break;
        }
    };
    cb.rewarded = [on](const std::string& placement, const std::string& rewardName, int amount) {
        Got("RewardedVideoAdRewardedEvent, amount = " + std::to_string(amount) + " name = " + rewardName +
            " placement = " + placement);
        // Placement, reward name and amount go to the log only; the raised event carries none of
        // them.
        on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoRewarded(); });
    };
    cb.closed = [on](Kind kind) {
        Got(std::string(KindName(kind)) + "ClosedEvent");
        // A rewarded video has a closed event of its own, apart from the finished event raised
        // when it ends.
        switch (kind) {
            case Kind::RewardedVideo: on([&](OrvIronSourceManager& p) { p.RaiseOnRewardedVideoClosed(); }); break;
            case Kind::OfferWall: on([&](OrvIronSourceManager& p) { p.RaiseOnOfferWallFinished(); }); break;
            case Kind::Interstitial: on([&](OrvIronSourceManager& p) { p.RaiseOnInterstitialFinished(); }); break;
        }
    };
    // Credits of the offer wall earn nothing in the game.
    cb.credited = [](int credits, int totalCredits) {
        Got("OfferwallAdCreditedEvent, credits = " + std::to_string(credits) +
            " totalCredits = " + std::to_string(totalCredits));
    };
    // Handed over last, when the set is complete and the guard already has its target.
    Kit::SetCallbacks(std::move(cb));
}

void OrvIronSourceManager::RemoveKitCallbacks() {
    std::shared_ptr<KitGuard> guard;
    {
        std::lock_guard lock(guardMutex_);
        // Moving the pointer out makes a second call find nothing and do nothing. guardMutex_ is
        // released before the guard's own lock is taken, so the two are never held together.
        guard = std::move(guard_);
    }
    if (guard) {
        // The guard's lock is not held yet, so a callback already running can still finish.
        Kit::SetCallbacks({});
        // Waits for a callback that is using the provider; one that gets the lock afterwards finds
        // no target and skips its work.
        std::lock_guard lock(guard->mutex);
        guard->target = nullptr;
    }
}

void OrvIronSourceManager::Initialize(const std::string& userId) {
    Engine::Debug::Log("IronSource: Initialize for user " + userId);
    // The user id is given before Init, so the kit has it when it starts.
    Kit::SetUserId(userId);
    Kit::Init(appKey);
}

void OrvIronSourceManager::LoadRewardedVideo() {
    if (Kit::IsAvailable(Kind::RewardedVideo)) {
        // Raised directly, since no load is requested here and so no availability callback would
        // follow from one.
        RaiseOnRewardedVideoLoaded();
    } else {
        Kit::Load(Kind::RewardedVideo);
    }
}

bool OrvIronSourceManager::IsRewardedVideoAvailable() {
    return Kit::IsAvailable(Kind::RewardedVideo);
}

void OrvIronSourceManager::ShowRewardedVideo(const std::string& placementName) {
    // With no video the call ends in a log line: no show-failed event is raised, so a caller that
    // waits for one should ask for availability first.
    if (!Kit::IsAvailable(Kind::RewardedVideo)) {
        Engine::Debug::Log("IronSource: ShowRewardedVideo: no video available");
        return;
    }
    Kit::Show(Kind::RewardedVideo, placementName);
}

void OrvIronSourceManager::LoadOfferwall() {
    if (Kit::IsAvailable(Kind::OfferWall)) {
        RaiseOnOfferWallLoaded();
    } else {
        Kit::Load(Kind::OfferWall);
    }
}

bool OrvIronSourceManager::IsOfferwallAvailable() {
    return Kit::IsAvailable(Kind::OfferWall);
}

void OrvIronSourceManager::ShowOfferwall(const std::string& placementName) {
    // As with the video, a missing offer wall is logged and raises no event.
    if (!Kit::IsAvailable(Kind::OfferWall)) {
        Engine::Debug::Log("IronSource: ShowOfferwall: no offer wall available");
        return;
    }
    Kit::Show(Kind::OfferWall, placementName);
}

void OrvIronSourceManager::LoadInterstitial() {
    // Asks the kit every time, even when an interstitial is ready; the answer comes through the
    // availability callback.
    Kit::Load(Kind::Interstitial);
}

bool OrvIronSourceManager::IsInterstitialReady() {
    return Kit::IsAvailable(Kind::Interstitial);
}

void OrvIronSourceManager::ShowInterstitial(const std::string& placementName) {
    // Not being ready is logged only, without a show-failed event.
    if (!Kit::IsAvailable(Kind::Interstitial)) {
        Engine::Debug::Log("IronSource: ShowInterstitial: no interstitial ready");
        return;
    }
    Kit::Show(Kind::Interstitial, placementName);
}
