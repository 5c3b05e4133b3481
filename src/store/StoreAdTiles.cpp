/*
 * Keeps two store tiles in step with the advert manager. The video tile asks the manager for its
 * state on every update, while the offer wall tile refreshes on setup and then on load-state
 * events, which it hears only between enable and disable. Both setups let the base find the button
 * first, then ask for the advert to load and set the button. Each tile holds a subscription token,
 * and an empty token means it is not listening.
 */
#include "store/StoreAdTiles.h"

#include "content/audio/OrvMusicController.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "store/AdTileButton.h"
#include "store/StoreFeatureHooks.h"
#include "store/ads/QFAdsManager.h"
#include "ui/lists/UIUtils.h"

void StoreAdTile::Setup(OnProcess process, int idx) {
    StoreTile::Setup(std::move(process), idx);
    AdTileButton::Find(gameObject(), button, canvasGroup);
}

void StoreAdTile::EnableButton(bool b) {
    AdTileButton::Enable(button, canvasGroup, b);
}

// ---- video ------------------------------------------------------------------------------------

void StoreVideoTile::Setup(OnProcess process, int idx) {
    StoreAdTile::Setup(std::move(process), idx);
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->LoadRewardedVideo();
    }
    UpdateVideoButton();
}

void StoreVideoTile::Update() {
    UpdateVideoButton();
}

void StoreVideoTile::UpdateVideoButton() {
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    const bool loaded = ads && ads->isVideoLoaded();
    EnableButton(loaded);
    if (loaded) {
        // Sent once per tile, the first time a loaded video is seen; without the flag each frame
        // would report it again. The flag is set even when there is no analytics manager to tell.
        if (!analytics_sent) {
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackAdSurfaced("Store", QFAdsPlacementType::Store, OrvCore::AnalyticsKeySet());
            }
            analytics_sent = true;
        }
    } else if (ads) {
        // Reached on each update while the manager has no video loaded; without a manager no retry
        // is asked for.
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::startAdvertLoadRetry) {
            StoreFeatureHooks::startAdvertLoadRetry();
        }
    }
}

void StoreVideoTile::TileClicked() {
    QFAdsManager* ads = QFAdsManager::Instance();
    if (!ads) {
        return;
    }
    // Drops the token of an earlier tap, which would otherwise be overwritten below and its
    // subscription could no longer be removed.
    StopListening();
    ads->ShowRewardedVideo(QFAdsPlacementType::Store);
    Engine::Ref<StoreVideoTile> self(this);
    showingToken_ = ads->OnAdvertShowing.Subscribe([self](bool showing) {
        // Only the end of the showing counts: the tile stops listening and asks for the next
        // video. The tile may be destroyed while the video plays, hence the test of self.
        if (!showing && self) {
            self.Get()->StopListening();
            if (QFAdsManager* manager = QFAdsManager::GetInstance(false, false)) {
                manager->LoadRewardedVideo();
            }
        }
    });
}

void StoreVideoTile::StopListening() {
    if (showingToken_) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnAdvertShowing.Unsubscribe(showingToken_);
        }
        // Emptied even when the manager is gone, so a second call, such as the one from OnDestroy,
        // does nothing.
        showingToken_ = {};
    }
}

void StoreVideoTile::OnDestroy() {
    StopListening();
}

// ---- offer wall -------------------------------------------------------------------------------

void StoreCompleteOfferTile::Setup(OnProcess process, int idx) {
    StoreAdTile::Setup(std::move(process), idx);
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->LoadOfferWall();
    }
    UpdateOfferButton();
}

void StoreCompleteOfferTile::UpdateOfferButton() {
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    EnableButton(ads && ads->isOfferLoaded());
}

void StoreCompleteOfferTile::TileClicked() {
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->ShowOfferWall(QFAdsPlacementType::Store);
    }
    // The wall plays over the game: the game's music stops at once.
    if (OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance()) {
        music->StopMusic(true);
    }
}

void StoreCompleteOfferTile::OnEnable() {
    // The token test keeps a repeated enable from subscribing twice, as only one token can be
    // given back in OnDisable.
    if (QFAdsManager* ads = QFAdsManager::Instance(); ads && !loadStateToken_) {
        Engine::Ref<StoreCompleteOfferTile> self(this);
        loadStateToken_ = ads->OnLoadStateChange.Subscribe([self] {
            if (self) {
                self.Get()->UpdateOfferButton();
            }
        });
    }
}

void StoreCompleteOfferTile::OnDisable() {
    if (loadStateToken_) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnLoadStateChange.Unsubscribe(loadStateToken_);
        }
        loadStateToken_ = {};
    }
}
