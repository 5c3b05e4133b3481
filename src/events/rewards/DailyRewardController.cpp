/*
 * Fills the login calendar popup, opens and closes it, and runs the day's rewarded video. Notices
 * reach it through hooks and menus through a static call; both queue the screen with an info bag,
 * from which PushRoutine picks the day and the closing button. The panel is then rebuilt from the
 * calendar table, one tile per day. The video runs beside this: a tap subscribes to three ads
 * events under one request flag, and the finished event uses the button up, saves the player and
 * starts the reveal. The claim button and the back key share one guarded way out.
 */
#include "events/rewards/DailyRewardController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/ads/QFAdsManager.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

// The pointer is borrowed from the save data and is null while there is no PlayerInfoScript, so
// each caller checks it before reading.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// A day id as a number; none for an id that is no integer.
std::optional<int> DayNumber(const DailyRewardData* reward) {
    // An id "4" gives 4; a null reward or an id that does not parse gives none, which the callers
    // turn into 0.
    int day = 0;
    return reward && Engine::TryParseInt(reward->ID(), day) ? std::optional<int>(day) : std::nullopt;
}

// What the day's rewarded video gives, from the advert table's "Daily" row.
std::vector<RewardEntry> AdRewards() {
    const OrvAdRewardsData* row = OrvAdRewardsDataManager::Instance().GetRewards("Daily");
    // Without the row the list is empty: the button's count then has no number and the reveal
    // makes no tile.
    if (!row) {
        return {};
    }
    // A table row holds its rewards as text; a row made in code holds them made.
    return row->Rewards().empty() ? OrvAdRewardsData::ParseRewards(row->RewardString()) : row->Rewards();
}

using Opening = DailyRewardNoticeNode::CalendarOpening;

// Opens the popup for a notice and reports how that went. The day is looked up before the state of
// the screens, so a missing day is NoDay even during a start-up.
Opening OpenForNotice(DailyRewardNoticeNode& node) {
    const int day = node.DayCount();
    DailyRewardData* reward = DailyRewardDataManager::Instance().GetRewardData(day);
    if (!reward) {
        Engine::Debug::LogError("daily reward: the calendar has no day " + std::to_string(day));
        return Opening::NoDay;
    }
    // A start-up or a jump would cover the popup: the notice waits until they are over.
    if (LoadingScreenController::HasInstance() || DeepLinkHooks::JumpActive() || !UIManager::HasInstance()) {
        return Opening::NotNow;
    }
    // The notice comes in as a plain reference, but the popup outlives this call and needs a share
    // in it. The player's list is searched by address for the owner; for a notice that is not in
    // the list this stays null, and the popup opens without giving a reward.
    std::shared_ptr<GameNoticeNode> owned;
    if (QFPlayerData* player = Player()) {
        for (const auto& notice : player->Notices) {
            if (notice.get() == &node) {
                owned = notice;
            }
        }
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>(3);
    // The types added here have to match the ones PushRoutine asks TryGet for: a DailyRewardData
    // pointer and a shared GameNoticeNode, not the derived notice type.
    info->Add(DailyRewardController::INFO_REWARD, reward);
    info->Add(DailyRewardController::INFO_NOTICE, owned);
    // PushRoutine tests only that this key exists, so the value itself is not read.
    info->Add(DailyRewardController::INFO_CLAIM, true);
    UIManager::Instance()->QueuePush(DailyRewardController::PREFAB_NAME, std::move(info));
    return Opening::Opened;
}

} // namespace

// ---- the day tile -------------------------------------------------------------------------------

void DailyRewardTileScript::Populate(DailyRewardData* reward, bool today) {
    mReward = reward;
    // Ids count from zero and the label from one: id "4" reads 5. The label is set before the null
    // check, so a tile without a reward reads 1.
    UIUtils::SetText(mTextDay, std::to_string(DayNumber(reward).value_or(0) + 1));
    if (!reward) {
        return;
    }
    // Each reward writes to the same title and item holder, so the last one stays on show: sets
    // {A, B} and {C} leave C.
    for (const DailyRewardEntry& entry : reward->DailyRewardEntries) {
        for (const auto& rewardEntry : entry.RewardEntries) {
            if (!rewardEntry) {
                continue;
            }
            UIUtils::SetText(mTextTitle, rewardEntry->GetItemName());
            if (mTextDay) {
                mTextDay->SetColor(today ? HighlightDayColor : DefaultDayColor);
            }
            if (mTextTitle) {
                mTextTitle->SetColor(today ? HighlightTextColor : DefaultTextColor);
            }
            UIUtils::SetShown(HighlightBG, today);
            UIUtils::SetShown(DefaultBG, !today);
            // The item of the reward before is cleared first, or the tiles would pile up under the
            // one holder.
            UIUtils::DestroyChildren(mNodeRoot);
            if (mNodeRoot) {
                if (ItemTileScript* tile = ItemTileScript::CreateItemTile(mNodeRoot->transform())) {
                    tile->FitToParent(); // under the day's number, not over it
                    tile->Populate(rewardEntry, ItemNumberOrientation::RewardFrame);
                    // A tap on the day's reward is the day tile's, which hands it to the reward.
                    tile->gameObject()->GetOrAddComponent<Engine::Button>()->onClick.AddPersistentListener(
                        this, "OnClickTile");
                    itemScript.Reset(tile);
                }
            }
        }
    }
}

// A day whose item tile was not made has nothing to hand the tap to, and the tap does nothing.
void DailyRewardTileScript::OnClickTile() {
    if (itemScript) {
        itemScript->OnClickItem();
    }
}

// ---- the popup ----------------------------------------------------------------------------------

void DailyRewardController::RegisterNoticeHook() {
    // The notice class calls the calendar through these two static hooks, so they have to be set
    // before a notice is to open it. The second one answers false as long as the table is not
    // loaded.
    DailyRewardNoticeNode::ShowCalendar = &OpenForNotice;
    DailyRewardNoticeNode::calendarHasDay = [](int day) {
        return DailyRewardDataManager::Instance().GetRewardData(day) != nullptr;
    };
}

// Unlike the notice's opening, this one carries neither a notice nor the claim key, so no reward
// is given and the popup gets the ordinary close button.
void DailyRewardController::Show(int dayCount) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>(1);
    if (dayCount >= 0) {
        info->Add(INFO_REWARD, DailyRewardDataManager::Instance().GetRewardData(dayCount));
    }
    UIManager::Instance()->QueuePush(PREFAB_NAME, std::move(info));
}

// Sets up the whole panel first and awaits the base routine as its last step. With an info bag the
// day comes from the reward in it; without one it is the player's notification progress, or 0 when
// there is no player.
Engine::Routine DailyRewardController::PushRoutine(InfoPtr info) {
    if (info) {
        if (info->KeyExists("debugTest")) {
            Engine::Debug::LogWarning("daily reward popup: debugTest");
        }
        DailyRewardData* reward = info->TryGet<DailyRewardData*>(INFO_REWARD);
        std::shared_ptr<GameNoticeNode> notice = info->TryGet<std::shared_ptr<GameNoticeNode>>(INFO_NOTICE);
        // The notice's popup is left through the claim button; other openings get the frame's
        // close button where there is a frame.
        if (info->KeyExists(INFO_CLAIM)) {
            showCloseButton = false;
            UIUtils::SetShown(claimCloseButton, true);
        } else {
            ShowCloseButton();
        }
        ShowReward(std::move(notice), reward, nullptr);
    } else {
        QFPlayerData* player = Player();
        ShowReward(player ? player->DailyRewardNotificationProgress : 0, nullptr);
    }
    QFPlayerData* player = Player();
    // No player counts as viewed, so the button comes up disabled, in line with OnClickWatchAd,
    // which refuses the tap without a player.
    const bool viewed = !player || player->DailyRewardAdvertViewed;
    SetAdButtonUsed(viewed);
    if (!viewed) {
        const std::vector<RewardEntry> rewards = AdRewards();
        // Only the first reward's amount is shown: rewards of 5 and 2 read "x 5".
        UIUtils::SetText(watchAdText, "x " + (rewards.empty() ? std::string() : std::to_string(rewards.front().Amount)));
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAdSurfaced("Daily", QFAdsPlacementType::Daily, OrvCore::AnalyticsKeySet());
        }
    }
    titleString = "!!DAILY_REWARD";
    Engine::Journey::Log("popup \"" + OrvCore::OrvLocalization::Get(titleString) + "\"");
    // Started beside the base routine, not after it, so its one second counts from here.
    StartRoutine(PlayShimmer(), "PlayShimmer");
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine DailyRewardController::PlayShimmer() {
    co_await Engine::WaitForSeconds(1.0f);
    // Looked up only after the wait, since the panel may have been filled again by then and have
    // another first tile.
    if (firstTile && firstTile->CollectTween) {
        firstTile->CollectTween->Play();
    }
}

void DailyRewardController::ShowCloseButton() {
    // Before the frame is attached the flag decides; once it is, its close button shows at once.
    showCloseButton = true;
    if (popupFrame && popupFrame->buttonClose) {
        UIUtils::SetShown(popupFrame->buttonClose->gameObject(), true);
    }
    // Without a frame (the layout has none in front of it) the claim button stays: it only
    // closes, and hiding it would leave the popup without a way out but the back key.
    const bool frameCloses = frameRoot || popupFrame;
    UIUtils::SetShown(claimCloseButton, !frameCloses);
}

void DailyRewardController::PlayErrorSound() {
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

// Touch, colour and glow are switched together here, both when the popup opens and when the video
// has ended.
void DailyRewardController::SetAdButtonUsed(bool used) {
    UIUtils::SetInteractable(adButton, !used);
    if (adButton && adButton->targetGraphic()) {
        adButton->targetGraphic()->SetColor(used ? disabledButton : Engine::Color(0.25f, 0.55f, 0.35f));
    }
    UIUtils::SetShown(adButtonVFX, !used);
}

// Takes a share in the notice, gives its reward and draws the calendar from the reward's day. A
// null reward starts the calendar at day 0.
void DailyRewardController::ShowReward(std::shared_ptr<GameNoticeNode> node, DailyRewardData* reward,
                                       std::function<void()> callback) {
    mNoticeNode = std::move(node);
    mReward = reward;
    mCallback = std::move(callback);
    // The cast is null for a missing notice and for one of another kind; in both cases the
    // calendar is only shown.
    if (auto* daily = dynamic_cast<DailyRewardNoticeNode*>(mNoticeNode.get())) {
        daily->GiveReward();
    }
    PopulatePanel(DayNumber(reward).value_or(0));
}

// Shows the calendar at a day number without a notice, so nothing is given; the share in an
// earlier notice is dropped.
void DailyRewardController::ShowReward(int dayCount, std::function<void()> callback) {
    mNoticeNode.reset();
    mCallback = std::move(callback);
    PopulatePanel(dayCount);
}

// Rebuilds the tiles from the given day on. Days are looked up one after another and the first
// missing one ends the list: starting at day 5, a table that ends with day 9 gives five tiles,
// while a gap at day 7 leaves only 5 and 6.
void DailyRewardController::PopulatePanel(int day) {
    UIUtils::DestroyChildren(mTileNodeRoot);
    // The old tiles have just been cleared away, so the shimmer must not reach one of them through
    // this reference.
    firstTile.Reset(nullptr);
    DailyRewardDataManager& table = DailyRewardDataManager::Instance();
    for (int i = 0; i < kMaxDays && mTileNodeRoot && mRewardTilePrefab; ++i) {
        DailyRewardData* data = table.GetRewardData(day + i);
        if (!data) {
            break;
        }
        Engine::GameObject* tileObject = ScenicExtensions::InstantiateAsChild(mTileNodeRoot.Get(), mRewardTilePrefab.Get());
        if (!tileObject) {
            break;
        }
        // The layout keeps the tile template inactive, so a copy has to be switched on.
        tileObject->SetActive(true);
        auto* tile = tileObject->GetComponent<DailyRewardTileScript>();
        if (!tile) {
            continue;
        }
        // The starting day counts as today: it is highlighted, and the shimmer plays on it.
        if (i == 0) {
            firstTile.Reset(tile);
        }
        tile->Populate(data, i == 0);
        if (auto* autoHide = tileObject->GetComponent<ScrollerTileAutoHide>()) {
            autoHide->Init(scrollRect.Get());
        }
    }
    mActive = true;
}

int DailyRewardController::TileCount() const {
    return mTileNodeRoot ? mTileNodeRoot->transform()->childCount() : 0;
}

// The flag is set by the first call and stays set, so more taps or the back key during the hide
// cannot run the callback twice.
void DailyRewardController::OnClickClaim() {
    if (mIsClaiming) {
        return;
    }
    mIsClaiming = true;
    // The tween ends later, when the popup may be gone, so the completion tests this reference
    // first.
    Engine::Ref<DailyRewardController> self(this);
    // The frame's hide is preferred; without a frame, or with a frame that has no hide, the
    // screen's own outro is used.
    UITweenController* hide =
        popupFrame && popupFrame->hidePopupTween ? popupFrame->hidePopupTween.Get() : OutroTween.Get();
    UITweenController::PlayThen(hide, this, [self] {
        if (!self) {
            return;
        }
        // The callback runs between the two steps: it finds the popup marked inactive, but the
        // screen not yet closed.
        self->mActive = false;
        if (self->mCallback) {
            self->mCallback();
        }
        // The hide has played: the screen goes without playing it again.
        self->OutroTween.Reset(nullptr);
        self->CloseScreen();
    });
}

// The back key takes the same way out as the claim button, so the hide and the callback are not
// skipped.
void DailyRewardController::Back() {
    OnClickClaim();
}

void DailyRewardController::OnClickWatchAd() {
    QFPlayerData* player = Player();
    // A refused tap sounds the error, so that it does not pass for a video on its way.
    if (!player || player->DailyRewardAdvertViewed) {
        Engine::Debug::Log("daily reward: the day's video was watched already");
        PlayErrorSound();
        return;
    }
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    if (!ads) {
        Engine::Debug::Log("daily reward: no rewarded video can be shown");
        PlayErrorSound();
        return;
    }
    // One video at a time: a second tap before the first ends asks for nothing.
    if (adRequested_) {
        return;
    }
    adRequested_ = true;
    // A failed request clears the flag but keeps its subscriptions. They are dropped here, or one
    // finished video would call OnAdShown once for each attempt.
    StopListeningForAdvert();
    Engine::Ref<DailyRewardController> self(this);
    // The events are subscribed to before the video is asked for, so that one raised during that
    // call is not missed.
    advertFinishedToken_ = ads->OnAdvertFinished.Subscribe([self] {
        if (self) {
            self->OnAdShown();
        }
    });
    // A show that fails, or a load that fails, ends the request without the video.
    advertShowingToken_ = ads->OnAdvertShowing.Subscribe([self](bool showing) {
        if (self && !showing) {
            // Only the flag is cleared: the day's video is not used up, and the player can tap
            // again.
            self->adRequested_ = false;
        }
    });
    loadStateToken_ = ads->OnLoadStateChange.Subscribe([self, ads] {
        if (self && ads->videoLoadState == QFAdsManager::LoadingState::FAILED) {
            self->adRequested_ = false;
        }
    });
    ads->ShowRewardedVideo(QFAdsPlacementType::Daily);
}

// The three subscriptions are made and dropped together, so the first token stands for them all
// and 0 means there are none. The tokens are zeroed even when there is no ads manager, which makes
// a second call do nothing.
void DailyRewardController::StopListeningForAdvert() {
    if (advertFinishedToken_ == 0) {
        return;
    }
    if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
        ads->OnAdvertFinished.Unsubscribe(advertFinishedToken_);
        ads->OnAdvertShowing.Unsubscribe(advertShowingToken_);
        ads->OnLoadStateChange.Unsubscribe(loadStateToken_);
    }
    advertFinishedToken_ = advertShowingToken_ = loadStateToken_ = 0;
}

// Unsubscribes before the base class tears the screen down, so that no ads event stays bound to a
// popup that is gone.
void DailyRewardController::OnDestroy() {
    StopListeningForAdvert();
    PopupContentScreen::OnDestroy();
}

void DailyRewardController::OnAdShown() {
    StopListeningForAdvert();
    adRequested_ = false;
    SetAdButtonUsed(true);
    // The mark is set before the save so that the save carries it; PushRoutine reads it to show
    // the button as used.
    if (QFPlayerData* player = Player()) {
        player->DailyRewardAdvertViewed = true;
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    Engine::Journey::Log("daily reward video watched");
    StartRoutine(RevealAdReward());
}

// Shows the video's rewards one by one over the popup, then hides them. Nothing is added to the
// player here. Two rewards take 1 + 2 x 0.15 + 1 = 2.3 seconds.
Engine::Routine DailyRewardController::RevealAdReward() {
    UIUtils::SetShown(adRewardBackground, true);
    // The routine keeps its own list, since it goes on reading it across several waits.
    const std::vector<RewardEntry> rewards = AdRewards();
    co_await Engine::WaitForSeconds(1.0f);
    for (const RewardEntry& reward : rewards) {
        if (!adRewardHolder || !reward.ItemRewarded) {
            continue;
        }
        Engine::Ref<ItemTileScript> tile(ItemTileScript::CreateItemTile(adRewardHolder->transform()));
        if (!tile) {
            continue;
        }
        tile->gameObject()->name = reward.GetItemID();
        tile->transform()->SetLocalScale({1, 1, 1});
        UIUtils::SetShown(tile->mainRoot, false);
        co_await Engine::WaitForSeconds(0.15f);
        // The popup may close during the wait and take the tile with it.
        if (!tile) {
            continue;
        }
        // Filled once shown, so that its icon loads; the reveal fades it in.
        UIUtils::SetShown(tile->mainRoot, true);
        tile->Populate(std::make_shared<RewardEntry>(reward), ItemNumberOrientation::RewardFrame, reward.Amount);
        if (tile->RevealRewardFrameTween) {
            tile->RevealRewardFrameTween->Play();
        }
    }
    co_await Engine::WaitForSeconds(1.0f);
    UIUtils::SetShown(adRewardBackground, false);
}

int DailyRewardController::AdRewardTileCount() const {
    return adRewardHolder ? adRewardHolder->transform()->childCount() : 0;
}
