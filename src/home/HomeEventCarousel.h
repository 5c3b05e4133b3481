// The home's looping carousel of event tiles: built from the carousel entries once the bags on
// offer are known (two entries are laid out twice, so the loop has enough tiles to wrap), it
// steps one tile every RegularAdCycleSec eased over mAdScrollSec, settles on the nearest tile
// after a drag, drops expired entries and adverts without a video each second (adverts come back
// once a video has loaded), and appends the tournament's tile once the tournament is fetched.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Math.h"

#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "ui/lists/ScrollLoopController.h"

class LimitedTimeEventItem;

class HomeEventCarousel : public OrvCore::Singleton<HomeEventCarousel>,
                          public Engine::IBeginDragHandler,
                          public Engine::IEndDragHandler {
public:
    enum class EventCarouselLoadState { Uninitialized = 0, Loading = 1, Loaded = 2 };
    static constexpr float kAdvertRetrySeconds = 5.0f;

    Engine::Ref<ScrollLoopController> ScrollLoopHandler;
    Engine::Vector2 CarouselCellSize{600, 240};
    Engine::Vector2 CarouselSpacing{40, 0};
    Engine::Ref<Engine::GameObject> mAdvertisementNodeRoot;
    Engine::Ref<Engine::RectTransform> mScrollRectTransform;
    Engine::Ref<Engine::ScrollRect> mScrollRect;
    float mAdScrollSec = 1;
    float mAdRecoveryMinVelocity = 10;
    float RegularAdCycleSec = 9;
    float checkEventInterval = 1;
    float checkEventElapsed = 0;
    float elapsedTime = 0;
    int mCurrentAd = 0;
    bool mAdvertisementPopulated = false;
    std::vector<std::shared_ptr<LimitedTimeEventItem>> mEventList;
    std::vector<Engine::Ref<LiveEventAdvertisementTileScript>> mAdTileScripts;
    std::vector<std::shared_ptr<LimitedTimeEventItem>> mAdvertEventList;
    EventCarouselLoadState mEventCarouselGrabBagState = EventCarouselLoadState::Uninitialized;

    // Asks for the bags once; true when they are known.
    bool CheckEventCarouselLoadingStates();
    void PopulateEventAdvertisement();
    // Builds the carousel again when the bags are known (asking for them when they are not).
    void RefreshEventCarousel();
    // Rebuilds the tiles of mEventList.
    void RefreshEventAdvertisement();
    // Spawns a tile per entry; the entries that got one.
    std::vector<std::shared_ptr<LimitedTimeEventItem>> FinishPopulate(
        const std::vector<std::shared_ptr<LimitedTimeEventItem>>& events);
    void RefreshEventCarouselPosition();
    float GetAdPosition(int index) const;
    void OnBeginDrag();
    void OnEndDrag();
    // A finger on the carousel's scroll view stops the steps; letting go settles on a tile.
    void OnBeginDrag(Engine::PointerEventData&) override { OnBeginDrag(); }
    void OnEndDrag(Engine::PointerEventData&) override { OnEndDrag(); }
    void OnEndDragAndRefresh();
    void StopScrollCoroutine();
    void RestartScrollCoroutine();
    // Drops the tiles of entries that ended and of adverts without a video.
    void CheckEventAvailability();
    void StartAdvertLoadRetryCoroutine();
    bool IsAdvertRetryRunning() const { return mAdvertRetry.IsRunning(); }
    // Spawns the tiles of the adverts that are not on the carousel.
    void LoadIncentivizedVideoDoneForEventCarousel();
    void GetPvPTournamentCallback();
    // Takes the first entry of that carousel row off the carousel.
    void RemoveEventAdvertisement(const std::string& eventID);
    // Reloads the home's fixed link and its link columns, and forgets the layout and the bags: the
    // next focused frame builds the carousel again. The flag is not read.
    void UpdateOffers(bool refreshCashContractInfo);
    // Developer aid: with at least two tiles, the second one ends that many seconds from now.
    void SetCountdownSec(double seconds);

    // Builds the carousel once the notices are in and the bags known; true when it was already
    // built. Also called while the home is covered, so an offers refresh is ready when it shows.
    bool PopulateWhenReady();

    void OnEnable() override;
    void Update() override;

private:
    void ForgetLayout();
    static std::vector<std::string> ListedEventIds();
    // The rules-based events of the last build.
    std::vector<std::string> listedEvents_;
    Engine::Routine AdScrollSequence(float wait);
    Engine::Routine AdRecoverySequence(bool refreshOnComplete);
    static Engine::Routine AdvertRetryCoroutine(Engine::Ref<HomeEventCarousel> self);
    Engine::Routine LiveEventGetTournamentEvent();
    void MoveContent(float x);
    float ContentX() const;
    std::shared_ptr<LimitedTimeEventItem> ItemOf(const Engine::Ref<LiveEventAdvertisementTileScript>& tile) const;

    Engine::RoutineHandle mAutoScroll;
    Engine::RoutineHandle mAdvertRetry;
    Engine::RoutineHandle tournamentFetch_;
};
