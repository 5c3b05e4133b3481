/*
 * Fills the home's row of event tiles and keeps it moving. Update drives it while the home is on
 * top of the stack: PopulateWhenReady builds the row, and on later frames CheckEventAvailability
 * runs at intervals. Builds, drops and additions end in RefreshEventCarouselPosition, which lays
 * out mAdTileScripts, sets up the loop again and restarts the rest between steps. mEventList holds
 * entries and mAdTileScripts holds tiles, so their lengths can differ: two entries make four
 * tiles. Steps and settling share the handle mAutoScroll and both move the content, so one must be
 * stopped before the other starts. Late answers hold an Engine::Ref and test it, as the carousel
 * may be gone by then.
 */
#include "home/HomeEventCarousel.h"

#include <algorithm>
#include <cmath>

#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/features/MenuType.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/pvp/PVPRequests.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "home/MainMenuController.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/BottomMenuController.h"
#include "server/requests/Multiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "social/GameNoticeManager.h"
#include "store/StoreMain.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/ScrollLoopController.h"

namespace {
// A quarter of a sine wave eases the moves: the sine climbs from 0 to 1 over mAdScrollSec, quick
// at first and slowing into the tile.
constexpr float kHalfPi = 1.5707964f;

QFAdsManager* Ads() {
    return QFAdsManager::HasInstance() ? QFAdsManager::Instance() : nullptr;
}

// On top is not enough: the home object must be active too, which the home's focus includes.
bool HomeFocused() {
    return MainMenuController::HasInstance() && MainMenuController::Instance()->mFocused;
}

// With no notice manager this is false, so PopulateWhenReady builds nothing until one exists.
// LiveEventGetTournamentEvent differs: without a manager it does not wait.
bool NoticesReceived() {
    return GameNoticeManager::HasInstance() && GameNoticeManager::Instance()->IsGameNoticeReceiveDone();
}
} // namespace

// ---- building --------------------------------------------------------------------------------------

bool HomeEventCarousel::CheckEventCarouselLoadingStates() {
    if (mEventCarouselGrabBagState == EventCarouselLoadState::Uninitialized) {
        // Set before the request, so an answer that comes within the call can move the state to
        // Loaded without being overwritten, and later calls do not ask again while one is pending.
        mEventCarouselGrabBagState = EventCarouselLoadState::Loading;
        Engine::Ref<HomeEventCarousel> self(this);
        GrabBagManager::Instance().RequestPurchasableBags(
            GrabBagManager::Currency,
            [self](bool) {
                // The request's result is ignored: a failed one also counts as Loaded, so the rest
                // of the carousel is still built.
                if (self) {
                    self->mEventCarouselGrabBagState = EventCarouselLoadState::Loaded;
                    // Building under a hidden home is harmless: the scroll start checks it is shown.
                    self->PopulateEventAdvertisement();
                }
            },
            false);
    }
    // Read again after the request, so an answer that came within the call already gives true
    // here.
    return mEventCarouselGrabBagState == EventCarouselLoadState::Loaded;
}

std::vector<std::string> HomeEventCarousel::ListedEventIds() {
    std::vector<std::string> ids;
    for (const auto& event : RBEManager::Instance().lastRBEEvents) {
        if (event) {
            ids.push_back(event->ID());
        }
    }
    return ids;
}

void HomeEventCarousel::RefreshEventCarousel() {
    if (CheckEventCarouselLoadingStates()) {
        PopulateEventAdvertisement();
    }
}

void HomeEventCarousel::PopulateEventAdvertisement() {
    // Remembered at each build for Update, which compares it with the current ids to notice a
    // changed list.
    listedEvents_ = ListedEventIds();
    mEventList = EventCarousel::GetLimitedTimeEventList();
    EventCarousel::SortLimitedTimeEvent(mEventList);
    RefreshEventAdvertisement();
    // Tested after the rebuild, when mEventList holds only entries that got a tile. The handle
    // keeps a second build from starting another fetch while one is still waiting.
    if (!EventCarousel::IsPvPTournamentExist(mEventList) && BottomMenuController::IsMenuUnlocked(MenuType::PVPHub) &&
        !tournamentFetch_.IsRunning()) {
        tournamentFetch_ = StartRoutine(LiveEventGetTournamentEvent(), "LiveEventGetTournamentEvent");
    }
}

void HomeEventCarousel::RefreshEventAdvertisement() {
    if (mAdvertisementNodeRoot) {
        Engine::Transform* root = mAdvertisementNodeRoot->transform();
        ScenicExtensions::DestroyAllChildren(root);
    }
    mAdTileScripts.clear();
    // Entries without a tile leave mEventList here, so the count below is of entries shown: of
    // three entries with one left out, the other two are laid out twice. The second pass appends
    // to mAdTileScripts, giving the tiles A B A B, while mEventList stays at A B.
    mEventList = FinishPopulate(mEventList);
    // Two entries are laid out twice: the loop needs more than two tiles to wrap.
    if (mEventList.size() == 2) {
        mEventList = FinishPopulate(mEventList);
    }
    if (mScrollRect) {
        // A single tile cannot be dragged, as there is nothing to scroll to.
        mScrollRect->SetEnabled(mEventList.size() != 1);
    }
}

std::vector<std::shared_ptr<LimitedTimeEventItem>> HomeEventCarousel::FinishPopulate(
    const std::vector<std::shared_ptr<LimitedTimeEventItem>>& events) {
    std::vector<std::shared_ptr<LimitedTimeEventItem>> made;
    // Cleared on each pass, while mAdTileScripts is not: the second pass over two entries adds
    // tiles but must not list an advert twice.
    mAdvertEventList.clear();
    for (const auto& item : events) {
        if (!item) {
            continue;
        }
        if (mAdvertisementNodeRoot) {
            if (LiveEventAdvertisementTileScript* tile = LimitedTimeEventItem::SpawnAdvertisementTile(
                    item, mAdvertisementNodeRoot->transform(), mScrollRect.Get())) {
                mAdTileScripts.emplace_back(tile);
                made.push_back(item);
            }
        }
        // Stands outside the tile test on purpose: an advert that got no tile is still remembered,
        // and LoadIncentivizedVideoDoneForEventCarousel can spawn it later.
        if (item->isAdvert) {
            mAdvertEventList.push_back(item);
        }
    }
    RefreshEventCarouselPosition();
    return made;
}

void HomeEventCarousel::RefreshEventCarouselPosition() {
    // References to destroyed tiles go first, since the loop below dereferences each one and the
    // index i must count only living tiles to leave no gaps.
    std::erase_if(mAdTileScripts, [](const auto& tile) { return !tile; });
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    for (std::size_t i = 0; i < mAdTileScripts.size(); ++i) {
        Engine::GameObject* go = mAdTileScripts[i]->gameObject();
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform())) {
            const Engine::Vector2 at = rect->anchoredPosition();
            // With cells 600 wide and a spacing of 40, the tiles stand at x 300, 940, 1580 and so
            // on. GetAdPosition gives the same values negated, so a change here must be made there
            // too.
            rect->SetAnchoredPosition(
                {CarouselCellSize.x / 2 + float(i) * (CarouselCellSize.x + CarouselSpacing.x), at.y});
        }
        objects.emplace_back(go);
    }
    if (ScrollLoopHandler) {
        ScrollLoopHandler->CellSize = CarouselCellSize;
        ScrollLoopHandler->Spacing = CarouselSpacing;
        ScrollLoopHandler->Objs = objects;
        ScrollLoopHandler->Init();
    }
    // A hidden carousel starts stepping when it shows again.
    if (mAdTileScripts.size() > 1 && gameObject()->activeInHierarchy()) {
        StopScrollCoroutine();
        mAutoScroll = StartRoutine(AdScrollSequence(RegularAdCycleSec), "AdScrollSequence");
    }
    // Set even when no tile was made, so an empty carousel is not built again every frame.
    mAdvertisementPopulated = true;
    Engine::Journey::Log("carousel tiles " + std::to_string(mAdTileScripts.size()));
}

// The content's local x that brings a tile to the resting place, the tile's own x negated: -300
// for index 0, -940 for index 1 with the default sizes.
float HomeEventCarousel::GetAdPosition(int index) const {
    return -(float(index) * CarouselCellSize.x + CarouselCellSize.x / 2 + float(index) * CarouselSpacing.x);
}

void HomeEventCarousel::MoveContent(float x) {
    if (mScrollRectTransform) {
        const Engine::Vector3 at = mScrollRectTransform->localPosition();
        mScrollRectTransform->SetLocalPosition({x, at.y, at.z});
    }
}

float HomeEventCarousel::ContentX() const {
    return mScrollRectTransform ? mScrollRectTransform->localPosition().x : 0.0f;
}

// ---- scrolling -------------------------------------------------------------------------------------

Engine::Routine HomeEventCarousel::AdScrollSequence(float wait) {
    elapsedTime = 0;
    while (elapsedTime < wait) {
        co_await Engine::NextFrame{};
        elapsedTime += Engine::Time::deltaTime();
    }
    // Cuts off the last frame's overshoot. A drag during the move after a full rest of 9 then
    // leaves 9 - 9 = 0 seconds, not a negative wait, and the next step follows at once.
    elapsedTime = wait;
    const int next = mCurrentAd + 1;
    const float start = GetAdPosition(mCurrentAd);
    const float end = start - (CarouselCellSize.x + CarouselSpacing.x);
    for (float t = 0; t < mAdScrollSec; t += Engine::Time::deltaTime()) {
        // With the default sizes, the move from tile 0 runs from -300 to -940. Halfway through the
        // time the sine is about 0.707, so the content is already near -753.
        MoveContent(start + (end - start) * std::sin(t / mAdScrollSec * kHalfPi));
        co_await Engine::NextFrame{};
    }
    mCurrentAd = next;
    // The loop stops before t reaches mAdScrollSec, so the exact end is set here.
    MoveContent(end);
    if (ScrollLoopHandler) {
        // The loop handler may move the content back to wrap, so its index replaces the one
        // counted above.
        mCurrentAd = ScrollLoopHandler->ResetPosition();
    } else if (!mAdTileScripts.empty()) {
        // Without a handler the row wraps by a jump: after tile 3 of four, index 4 becomes 0 and
        // the content goes from -2860 back to -300.
        mCurrentAd %= int(mAdTileScripts.size());
        MoveContent(GetAdPosition(mCurrentAd));
    }
    Engine::Journey::Log("carousel step " + std::to_string(mCurrentAd));
    mAutoScroll = StartRoutine(AdScrollSequence(RegularAdCycleSec), "AdScrollSequence");
}

// Lets a released drag coast until it is slow, eases to the nearest tile and then resumes the
// steps: with refreshOnComplete after a full rest, otherwise after what was left of the
// interrupted one.
Engine::Routine HomeEventCarousel::AdRecoverySequence(bool refreshOnComplete) {
    while (mScrollRect && mScrollRect->velocity().magnitude() > mAdRecoveryMinVelocity) {
        co_await Engine::NextFrame{};
    }
    if (mScrollRect) {
        // Ends the remaining glide, which would otherwise go on moving the content against the
        // easing below.
        mScrollRect->StopMovement();
    }
    int target = mCurrentAd;
    if (ScrollLoopHandler) {
        target = ScrollLoopHandler->GetCurrentIndex();
    } else if (CarouselCellSize.x + CarouselSpacing.x > 0) {
        // The inverse of GetAdPosition, rounded to the nearest tile: at x -1000 it is (1000 - 300)
        // / 640, about 1.09, so tile 1 and a move to -940.
        target = int(std::lround((-ContentX() - CarouselCellSize.x / 2) / (CarouselCellSize.x + CarouselSpacing.x)));
    }
    const float start = ContentX();
    const float end = GetAdPosition(target);
    for (float t = 0; t < mAdScrollSec; t += Engine::Time::deltaTime()) {
        MoveContent(start + (end - start) * std::sin(t / mAdScrollSec * kHalfPi));
        co_await Engine::NextFrame{};
    }
    mCurrentAd = target;
    MoveContent(end);
    if (ScrollLoopHandler) {
        mCurrentAd = ScrollLoopHandler->ResetPosition();
    }
    if (refreshOnComplete) {
        RestartScrollCoroutine();
    } else if (mAdTileScripts.size() > 1) {
        // The interrupted rest goes on where it stopped.
        mAutoScroll = StartRoutine(AdScrollSequence(RegularAdCycleSec - elapsedTime), "AdScrollSequence");
    }
}

void HomeEventCarousel::OnBeginDrag() {
    StopScrollCoroutine();
}

// Stops whatever mAutoScroll still holds before settling, so two routines do not move the content
// together. While hidden nothing is started, and OnEnable begins the steps anew.
void HomeEventCarousel::OnEndDrag() {
    StopScrollCoroutine();
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    mAutoScroll = StartRoutine(AdRecoverySequence(false), "AdRecoverySequence");
}

void HomeEventCarousel::OnEndDragAndRefresh() {
    StopScrollCoroutine();
    // A hidden carousel settles when it shows again.
    if (mAdTileScripts.empty() || !gameObject()->activeInHierarchy()) {
        return;
    }
    mAutoScroll = StartRoutine(AdRecoverySequence(true), "AdRecoverySequence");
}

void HomeEventCarousel::StopScrollCoroutine() {
    StopRoutine(mAutoScroll);
    mAutoScroll = {};
}

void HomeEventCarousel::RestartScrollCoroutine() {
    StopScrollCoroutine();
    if (mAdTileScripts.size() > 1 && gameObject()->activeInHierarchy()) {
        mAutoScroll = StartRoutine(AdScrollSequence(RegularAdCycleSec), "AdScrollSequence");
    }
}

// ---- availability ----------------------------------------------------------------------------------

std::shared_ptr<LimitedTimeEventItem> HomeEventCarousel::ItemOf(const Engine::Ref<LiveEventAdvertisementTileScript>& tile) const {
    return tile ? tile->mEvent : nullptr;
}

void HomeEventCarousel::CheckEventAvailability() {
    if (StoreMain::IsStoreMenuActive() || !HomeFocused()) {
        return;
    }
    // Tiles are collected first and erased after the loop, because erasing from mAdTileScripts
    // inside it would invalidate the iteration.
    std::vector<Engine::Ref<LiveEventAdvertisementTileScript>> dropped;
    bool advertDropped = false;
    for (const auto& tile : mAdTileScripts) {
        if (!tile) {
            continue;
        }
        if (!tile->IsEventActive()) {
            UpdateOffers(false);
            const auto item = ItemOf(tile);
            Engine::Journey::Log("carousel expired " + (item ? item->LogName() : std::string("entry")));
            // The tile says which offer it showed; an ended offer leaves the segmentation's list.
            if (const std::string offerId = tile->GetOfferID();
                !offerId.empty() && GameSegmentationManager::HasInstance()) {
                std::erase(GameSegmentationManager::Instance().allOfferIds, offerId);
            }
            tile->StopAllRoutines();
            dropped.push_back(tile);
        }
        if (tile->IsAdvert() && !tile->IsAdvertActive()) {
            tile->StopAllRoutines();
            dropped.push_back(tile);
            advertDropped = true;
        }
    }
    if (!dropped.empty()) {
        for (const auto& tile : dropped) {
            if (tile) {
                std::erase(mAdTileScripts, tile);
                Engine::Object::Destroy(tile->gameObject());
            }
        }
        // Needed although RefreshEventCarouselPosition also stops the steps: it does so only with
        // more than one tile, so with one left the old routine would go on.
        StopScrollCoroutine();
        if (mAdTileScripts.size() >= 2) {
            // The old index counted tiles of the longer row, so the shortened row starts from its
            // first tile.
            mCurrentAd = 0;
        }
        RefreshEventCarouselPosition();
    }
    if (advertDropped) {
        StartAdvertLoadRetryCoroutine();
    }
}

// Keeps at most one retry running through mAdvertRetry, and starts none when the home is hidden
// and there is no adverts manager.
void HomeEventCarousel::StartAdvertLoadRetryCoroutine() {
    if (mAdvertRetry.IsRunning()) {
        return;
    }
    // Other screens (the store's video tile) ask for the retry while the home is hidden under
    // them, and a hidden object runs no routines: then the adverts manager, which lives for the
    // whole run, carries it.
    Engine::Behaviour* host = this;
    if (!gameObject()->activeInHierarchy()) {
        host = Ads();
    }
    if (host) {
        mAdvertRetry = host->StartRoutine(AdvertRetryCoroutine(Engine::Ref<HomeEventCarousel>(this)),
                                          "AdvertRetryCoroutine");
    }
}

// Static, with the carousel passed as a reference held by the routine, because the adverts manager
// may host it and outlive the carousel. A video already loaded ends the loop without a wait;
// otherwise each round waits first and asks for a load only when none is under way.
Engine::Routine HomeEventCarousel::AdvertRetryCoroutine(Engine::Ref<HomeEventCarousel> self) {
    while (!(Ads() && Ads()->isVideoLoaded())) {
        co_await Engine::WaitForSecondsRealtime{kAdvertRetrySeconds};
        if (QFAdsManager* ads = Ads(); ads && !ads->isVideoLoading()) {
            ads->LoadRewardedVideo();
        }
    }
    if (HomeEventCarousel* carousel = self.Get()) {
        // Cleared before the adverts are spawned, so the finished retry does not block a new one.
        carousel->mAdvertRetry = {};
        carousel->LoadIncentivizedVideoDoneForEventCarousel();
    }
}

void HomeEventCarousel::LoadIncentivizedVideoDoneForEventCarousel() {
    if (!mAdvertisementNodeRoot) {
        return;
    }
    for (const auto& item : mAdvertEventList) {
        // Only the adverts that left the carousel come back: one still shown is not spawned twice.
        const bool shown = std::any_of(mAdTileScripts.begin(), mAdTileScripts.end(),
                                       [&](const auto& tile) { return tile && tile->mEvent == item; });
        if (shown) {
            continue;
        }
        if (LiveEventAdvertisementTileScript* tile = LimitedTimeEventItem::SpawnAdvertisementTile(
                item, mAdvertisementNodeRoot->transform(), mScrollRect.Get())) {
            mAdTileScripts.emplace_back(tile);
        }
    }
    // Returning adverts stand at the end of the row, not in their former place, and the new layout
    // also restarts the rest.
    RefreshEventCarouselPosition();
}

// ---- the tournament --------------------------------------------------------------------------------

Engine::Routine HomeEventCarousel::LiveEventGetTournamentEvent() {
    while (GameNoticeManager::HasInstance() && !GameNoticeManager::Instance()->IsGameNoticeReceiveDone()) {
        co_await Engine::NextFrame{};
    }
    while (PVPRequests::Bus() && PVPRequests::Bus()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    Engine::Ref<HomeEventCarousel> self(this);
    LiveEventAdvertisementTileScript::GetPvPTournamentEvent([self](bool, const Engine::Json::Object*) {
        if (self) {
            self->GetPvPTournamentCallback();
        }
    });
}

void HomeEventCarousel::GetPvPTournamentCallback() {
    OrvCore::KQMultiplayer* bus = PVPRequests::Bus();
    std::shared_ptr<PVPTournamentEntry> entry = bus ? bus->lastActiveTournamentEntry : nullptr;
    if (!entry) {
        Engine::Debug::Log("GetPvPTournamentCallback  success = false");
        return;
    }
    std::shared_ptr<LimitedTimeEventItem> item = EventCarousel::CreatePVPTournamentItem(entry);
    if (!item || !mAdvertisementNodeRoot) {
        return;
    }
    // The tile order stays: the tournament goes to the end of the row.
    std::vector<std::shared_ptr<LimitedTimeEventItem>> row;
    for (const auto& tile : mAdTileScripts) {
        // Each entry counts once however many tiles it has: the tiles A B A B give a row of two,
        // and the tournament makes it three, which needs no doubling.
        if (tile && tile->mEvent && std::find(row.begin(), row.end(), tile->mEvent) == row.end()) {
            row.push_back(tile->mEvent);
        }
    }
    row.push_back(item);
    mEventList.push_back(item);
    // Only the entry list is sorted. The tiles on show keep their order until the next full build.
    EventCarousel::SortLimitedTimeEvent(mEventList);
    if (row.size() == 2) {
        // Two entries are laid out twice, as at a build.
        for (const auto& tile : mAdTileScripts) {
            if (tile) {
                Engine::Object::Destroy(tile->gameObject());
            }
        }
        mAdTileScripts.clear();
        // The inner call spawns the first two tiles and returns their entries, and the outer call
        // spawns the second two.
        FinishPopulate(FinishPopulate(row));
    } else {
        if (LiveEventAdvertisementTileScript* tile = LimitedTimeEventItem::SpawnAdvertisementTile(
                item, mAdvertisementNodeRoot->transform(), mScrollRect.Get())) {
            mAdTileScripts.emplace_back(tile);
        }
        RefreshEventCarouselPosition();
    }
    if (mScrollRect) {
        mScrollRect->SetEnabled(mEventList.size() != 1);
    }
}

void HomeEventCarousel::RemoveEventAdvertisement(const std::string& eventID) {
    const auto it = std::find_if(mEventList.begin(), mEventList.end(), [&](const auto& item) {
        return item && item->EventCarousel && item->EventCarousel->ID() == eventID;
    });
    if (it == mEventList.end()) {
        return;
    }
    // Taking the entry out of the list and rebuilding all tiles removes both copies of a doubled
    // entry and settles anew whether the row is doubled or can be dragged.
    mEventList.erase(it);
    RefreshEventAdvertisement();
}

// Marks the layout as stale without destroying anything: the old tiles stay on show until the bags
// have been asked for again and the next build replaces them.
void HomeEventCarousel::ForgetLayout() {
    mAdvertisementPopulated = false;
    mEventCarouselGrabBagState = EventCarouselLoadState::Uninitialized;
}

void HomeEventCarousel::UpdateOffers(bool) {
    MainMenuController* home = MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
    if (home && home->sidebarLinkButton) {
        home->sidebarLinkButton->ForceDataReset();
    }
    ForgetLayout();
    if (home) {
        home->LoadSidebarLinkButtons();
    }
}

void HomeEventCarousel::SetCountdownSec(double seconds) {
    if (mAdTileScripts.size() < 2 || !mAdTileScripts[1]) {
        return;
    }
    mAdTileScripts[1]->DebugSetEndTime(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(seconds));
}

void HomeEventCarousel::OnEnable() {
    RestartScrollCoroutine();
}

// The flag is tested twice because CheckEventCarouselLoadingStates can build the carousel itself
// when the bags' answer comes within the call; without the second test it would be built twice.
// The frame that builds here returns false, so Update leaves the availability check to a later
// frame.
bool HomeEventCarousel::PopulateWhenReady() {
    if (!mAdvertisementPopulated && NoticesReceived() && CheckEventCarouselLoadingStates() &&
        !mAdvertisementPopulated) {
        PopulateEventAdvertisement();
        return false;
    }
    return mAdvertisementPopulated;
}

void HomeEventCarousel::Update() {
    if (!MainMenuStackRoot::isTop()) {
        return;
    }
    // The rules-based events arrive with the home's notices, after the carousel may have been
    // built: a new list builds it again.
    if (mAdvertisementPopulated && ListedEventIds() != listedEvents_) {
        ForgetLayout();
    }
    if (!PopulateWhenReady()) {
        return;
    }
    checkEventElapsed += Engine::Time::deltaTime();
    if (checkEventElapsed >= checkEventInterval) {
        checkEventElapsed = 0;
        CheckEventAvailability();
    }
}
