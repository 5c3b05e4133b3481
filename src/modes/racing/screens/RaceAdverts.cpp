/*
 * Answers whether a rewarded video can be offered at a placement and follows one video from its
 * show to its end. The free functions turn the placement into its enum name, which keys the reward
 * row, the view record and the analytics event alike. Offering and recording both read the
 * player's AdData with the same server-based clock. Watch only reports the outcome through its
 * callback; it neither records the view nor pays the rewards, so that is left to its caller.
 */
#include "modes/racing/screens/RaceAdverts.h"

#include <utility>

#include "core/RJUtilsClock.h"
#include "core/ScenicUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Enum.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/ads/QFAdsManager.h"
#include "session/tutorial/TutorialHooks.h"

namespace RaceAdverts {

namespace {

std::string Name(QFAdsPlacementType placement) {
    return Engine::EnumToString(placement);
}

QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Whole seconds since the Unix epoch by server time; the division drops the fraction, so 1.5 s
// counts as 1.
long long Now() {
    const Engine::DateTime epoch = OrvCore::ScenicUtils::UnixTimeStampToDateTime(0, false);
    return (OrvCore::RJClockUtils::ServerTimeUtc() - epoch).Ticks() / Engine::TimeSpan::TicksPerSecond;
}

} // namespace

std::vector<RewardEntry> Rewards(QFAdsPlacementType placement) {
    if (!OrvAdRewardsDataManager::HasInstance()) {
        return {};
    }
    const OrvAdRewardsData* row = OrvAdRewardsDataManager::Instance().GetRewards(Name(placement));
    if (!row) {
        return {};
    }
    // A row whose parsed list is empty has its reward string parsed here instead.
    return row->Rewards().empty() ? OrvAdRewardsData::ParseRewards(row->RewardString()) : row->Rewards();
}

bool IsAdReady(QFAdsPlacementType placement) {
    QFPlayerData* player = Player();
    // The player's segment offers the placement (and its view limits allow one more), the
    // advert manager runs and the row pays something.
    if (!player || !GameSegmentationManager::Instance().IsAdvertPlacementActive(placement) ||
        !QFAdsManager::GetInstance(false, false) || Rewards(placement).empty()) {
        return false;
    }
    // The non-empty rewards checked above also prove that the rewards manager exists, so
    // Instance() needs no check of its own.
    return OrvAdRewardsDataManager::Instance().IsAdReady(player->AdData, Name(placement), Now());
}

bool IsFTUEComplete() {
    return TutorialHooks::IsFTUEComplete();
}

void TrackSurfaced(QFAdsPlacementType placement) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAdSurfaced(Name(placement), placement, OrvCore::AnalyticsKeySet());
    }
}

void RecordAdView(QFAdsPlacementType placement) {
    if (QFPlayerData* player = Player(); player && OrvAdRewardsDataManager::HasInstance()) {
        OrvAdRewardsDataManager::Instance().RecordAdView(player->AdData, Name(placement), Now());
        PlayerInfoScript::Instance()->SaveQF();
    }
}

Watch::~Watch() {
    Stop();
}

bool Watch::Show(QFAdsPlacementType placement, std::function<void(bool)> done) {
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    if (!ads) {
        return false;
    }
    // A watch still running is replaced, and its callback is dropped without being called.
    Stop();
    done_ = std::move(done);
    finished_ = ads->OnAdvertFinished.Subscribe([this, ads] { End(ads->LastVideoRewarded()); });
    // A show that fails, or a load that fails, ends the watch without the video.
    showing_ = ads->OnAdvertShowing.Subscribe([this](bool showing) {
        if (!showing) {
            End(false);
        }
    });
    loading_ = ads->OnLoadStateChange.Subscribe([this, ads] {
        if (ads->videoLoadState == QFAdsManager::LoadingState::FAILED) {
            End(false);
        }
    });
    // Comes after the subscriptions, so a failure raised during this call still reaches End; done
    // may therefore have run before Show returns true.
    ads->ShowRewardedVideo(placement);
    return true;
}

void Watch::End(bool watched) {
    // Several events can report the same video's end; the first one takes the callback and later
    // ones stop here.
    if (!done_) {
        return;
    }
    std::function<void(bool)> done = std::move(done_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly for
    // Running() and the check above.
    done_ = nullptr;
    Stop();
    // Called last, with the watch already idle, so the callback can start a new Show on it.
    done(watched);
}

void Watch::Stop() {
    // Show sets the three tokens together, so this one stands for them all.
    if (finished_ == 0) {
        return;
    }
    if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
        ads->OnAdvertFinished.Unsubscribe(finished_);
        ads->OnAdvertShowing.Unsubscribe(showing_);
        ads->OnLoadStateChange.Unsubscribe(loading_);
    }
    finished_ = showing_ = loading_ = 0;
}

} // namespace RaceAdverts
