// The advert tiles of the store's Cash tab and of the currency purchase screen: the store's listed
// only where the segment has the Store placement, the purchase screen's whatever the segment, and
// neither for a player who may not see adverts (age and consent); their button live while the
// video or the offer wall is loaded, the purchase screen's video whatever the reward cooldown; the
// wall shown for the store's placement with the music stopped; the purchase screen's conversions
// numbered on from its advert tiles; and the soft ads-permission prompt's two answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "content/audio/OrvMusicController.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/OrvAdsProvider.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/UiTesting.h"
#include "home/HomeEventCarousel.h"
#include "services/AdsPermissionsSoftController.h"
#include "services/QFAdjustManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/player/QFPlayerData.h"
#include "store/CurrencyPurchaseScreen.h"
#include "store/StoreAdTiles.h"
#include "store/ads/QFAdsManager.h"
#include "support/FakeAnalyticsHost.h"

namespace {

const char* kRows = R"([
  {"PackageID": "Conv_A", "Conversion": true, "ShowInCurrencyStore": true,
   "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "SoftCurrency",
   "CurrencyCountFrom": 37, "CurrencyCountTo": 500},
  {"PackageID": "Pack_A", "ShowInCurrencyStore": true, "Convert_Currency_From": "USD",
   "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 1000}
])";

// A network that records the offer walls it is asked to show.
class WallProvider : public OrvCore::OrvAdsProvider {
public:
    std::vector<std::string> wallShows;
    void Initialize(const std::string&) override {}
    void LoadRewardedVideo() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void LoadOfferwall() override {}
    bool IsOfferwallAvailable() override { return true; }
    void ShowOfferwall(const std::string& placement) override { wallShows.push_back(placement); }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
};

// A network that records the videos it is asked to show and counts the loads asked of it.
class VideoProvider : public OrvCore::OrvAdsProvider {
public:
    std::vector<std::string> videoShows;
    int loads = 0;
    void Initialize(const std::string&) override {}
    void LoadRewardedVideo() override { ++loads; }
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(const std::string& placement) override { videoShows.push_back(placement); }
    void LoadOfferwall() override {}
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall(const std::string&) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
};

class StoreAdTiles : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return kRows; }
    void SetUp() override {
        StoreFixture::SetUp();
        GameSegmentationManager::Instance().AdvertPlacements = {{QFAdsPlacementType::Store, {}}};
        if (!player->SaveData.PlayerData) {
            player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        }
        MiscParams::SetAdvertVideoCooldownMinutes(30);
    }
    void TearDown() override {
        RestoreProvider();
        GameSegmentationManager::Instance().AdvertPlacements.clear();
        Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY);
        MiscParams::SetAdvertVideoCooldownMinutes(0);
        StoreFixture::TearDown();
    }
    template <class Tile> static std::vector<Tile*> OfKind(const std::vector<StoreTile*>& tiles) {
        std::vector<Tile*> out;
        for (StoreTile* t : tiles) {
            if (auto* tile = dynamic_cast<Tile*>(t)) {
                out.push_back(tile);
            }
        }
        return out;
    }
    CurrencyPurchaseScreenTVW* PushPurchase() {
        manager->QueuePush(CurrencyPurchaseScreenTVW::kShortName, nullptr);
        Step();
        return manager->TryGetScreen<CurrencyPurchaseScreenTVW>();
    }
    template <class Tile> static Tile* OfKind(const CurrencyPurchaseScreenTVW& screen) {
        for (const auto& tile : screen.tiles) {
            if (auto* found = dynamic_cast<Tile*>(tile.Get())) {
                return found;
            }
        }
        return nullptr;
    }
    static CurrencyPurchaseVideoTile* VideoOf(const CurrencyPurchaseScreenTVW& screen) {
        return OfKind<CurrencyPurchaseVideoTile>(screen);
    }
    // The ads manager's network for the test's length.
    template <class Provider> Provider* UseProvider() {
        QFAdsManager* ads = QFAdsManager::Instance();
        auto* provider = Engine::GameObject::Create("Network", root->transform())->AddComponent<Provider>();
        savedProvider = ads->adsProvider;
        ads->adsProvider = provider;
        providerReplaced = true;
        return provider;
    }
    void RestoreProvider() {
        QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
        if (providerReplaced && ads) {
            ads->adsProvider = savedProvider;
            ads->offerLoadState = QFAdsManager::LoadingState::NONE;
            ads->videoLoadState = QFAdsManager::LoadingState::NONE;
            ads->loadingOfferWallSource = QFAdsPlacementType::Invalid;
        }
        providerReplaced = false;
    }
    OrvCore::OrvAdsProvider* savedProvider = nullptr;
    bool providerReplaced = false;
};

} // namespace

TEST_F(StoreAdTiles, TheCashTabListsTheAdvertTilesAfterThePacksAndTheButtonFollowsTheLoad) {
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    // The packs leave the list once the (here absent) currency offers are laid out: the advert
    // tiles count their places from there.
    ASSERT_EQ(store->PackTiles(StoreMain::TabType::Cash).size(), 1u);
    const auto& cash = store->TabTiles(StoreMain::TabType::Cash);
    ASSERT_EQ(cash.size(), 2u);
    auto* video = dynamic_cast<StoreVideoTile*>(cash[0]);
    ASSERT_TRUE(video);
    EXPECT_TRUE(dynamic_cast<StoreCompleteOfferTile*>(cash[1]));
    EXPECT_EQ(video->itemIndex, 0);
    EXPECT_GT(video->transform()->GetSiblingIndex(),
              store->PackTiles(StoreMain::TabType::Cash)[0]->transform()->GetSiblingIndex());
    ASSERT_TRUE(video->button);
    EXPECT_FALSE(video->button->interactable()) << "no video loaded yet";

    QFAdsManager::Instance()->videoLoadState = QFAdsManager::LoadingState::LOADED;
    Frames(2);
    EXPECT_TRUE(video->button->interactable());
    EXPECT_EQ(video->canvasGroup->alpha(), 1.0f);
    QFAdsManager::Instance()->videoLoadState = QFAdsManager::LoadingState::NONE;
}

TEST_F(StoreAdTiles, NoAdvertTilesForAnUnderAgePlayerOrOutsideTheSegment) {
    const struct {
        const char* what;
        bool underAge;
        bool inSegment;
        bool purchaseAdverts;
    } cases[] = {{"under age", true, true, false}, {"not in the segment", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::SettingsStore::SetInt(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY, c.underAge ? 1 : 0);
        if (!c.inSegment) {
            GameSegmentationManager::Instance().AdvertPlacements.clear();
        }
        StoreMain* store = Open(StoreMain::TabType::Cash);
        ASSERT_TRUE(store);
        EXPECT_TRUE(OfKind<StoreAdTile>(store->TabTiles(StoreMain::TabType::Cash)).empty());
        Home();

        CurrencyPurchaseScreenTVW* purchase = PushPurchase();
        ASSERT_TRUE(purchase);
        // The purchase screen looks at the player's age and consent, not at the placement.
        EXPECT_EQ(VideoOf(*purchase) != nullptr, c.purchaseAdverts);
        EXPECT_EQ(OfKind<CurrencyPurchaseOfferTile>(*purchase) != nullptr, c.purchaseAdverts);
        EXPECT_EQ(purchase->tiles.size(), c.purchaseAdverts ? 3u : 1u);
        purchase->OnClickBack();
        Step();
    }
}

// The purchase screen's video tile is live by the video's load alone: a reward a minute ago or a
// segment without the Store placement leaves it live, and its tap shows the video for the store.
TEST_F(StoreAdTiles, ThePurchaseScreensVideoFollowsTheLoadAloneAndATapShowsItForTheStore) {
    VideoProvider* network = UseProvider<VideoProvider>();
    CurrencyPurchaseScreenTVW* purchase = PushPurchase();
    ASSERT_TRUE(purchase);
    CurrencyPurchaseVideoTile* video = VideoOf(*purchase);
    ASSERT_TRUE(video);
    ASSERT_TRUE(video->button);
    QFAdsManager* ads = QFAdsManager::Instance();
    const long long now = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    const struct {
        const char* what;
        bool loaded;
        long long lastReward;
        bool inSegment;
        bool live;
    } cases[] = {
        {"not loaded", false, 0, true, false},
        {"loaded", true, 0, true, true},
        {"loaded, rewarded a minute ago", true, now - 60, true, true},
        {"loaded, rewarded half an hour ago", true, now - 1800, true, true},
        {"loaded, no Store placement", true, 0, false, true},
        {"not loaded, rewarded a minute ago", false, now - 60, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ads->videoLoadState = c.loaded ? QFAdsManager::LoadingState::LOADED : QFAdsManager::LoadingState::NONE;
        player->SaveData.PlayerData->AdvertLastRewardedTime = std::uint32_t(c.lastReward);
        if (c.inSegment) {
            GameSegmentationManager::Instance().AdvertPlacements = {{QFAdsPlacementType::Store, {}}};
        } else {
            GameSegmentationManager::Instance().AdvertPlacements.clear();
        }
        Frames(2);
        EXPECT_EQ(video->button->interactable(), c.live);
    }
    // A tap a moment after a reward still shows the loaded video, for the store's placement.
    player->SaveData.PlayerData->AdvertLastRewardedTime = std::uint32_t(now);
    ads->videoLoadState = QFAdsManager::LoadingState::LOADED;
    ASSERT_TRUE(Engine::Testing::Tap(video->button->gameObject()));
    EXPECT_EQ(network->videoShows, std::vector<std::string>{"Store"});
    EXPECT_EQ(ads->lastVideoType, QFAdsPlacementType::Store);
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
}

TEST_F(StoreAdTiles, ThePermissionPromptReportsEachAnswerAndClosesOnceThePlatformHasAnswered) {
    int done = 0;
    ASSERT_TRUE(AdsPermissionsSoftController::OpenAdsPermissionsSoftPopup(false, [&done] { ++done; }));
    Step();
    auto* prompt = manager->TryGetScreen<AdsPermissionsSoftController>();
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(Logged("ad permission prompt"));
    prompt->OnTapAccept();
    Step();
    EXPECT_EQ(manager->TryGetScreen<AdsPermissionsSoftController>(), prompt) << "no attribution manager: it stays";
    EXPECT_FALSE(Logged("ad permission accept"));

    auto* adjust = Engine::GameObject::Create("Attribution")->AddComponent<QFAdjustManager>();
    adjust->statusAfterRequest = -1;
    prompt->OnTapAccept();
    EXPECT_TRUE(Logged("ad permission accept"));
    Step();
    EXPECT_EQ(manager->TryGetScreen<AdsPermissionsSoftController>(), nullptr);
    EXPECT_EQ(done, 1);

    ASSERT_TRUE(AdsPermissionsSoftController::OpenAdsPermissionsSoftPopup(true, nullptr));
    Step();
    prompt = manager->TryGetScreen<AdsPermissionsSoftController>();
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->updata);
    prompt->OnTapReject();
    Step();
    EXPECT_TRUE(Logged("ad permission reject"));
    EXPECT_EQ(manager->TryGetScreen<AdsPermissionsSoftController>(), nullptr);
    EXPECT_EQ(done, 1);
}

// Without a loaded video the tile leans on the main menu's advert retry: one routine, which
// outlives the store and asks for a video on real time even while game time stands still.
TEST_F(StoreAdTiles, AVideoTileWithoutAVideoStartsTheMainMenusRetryOnRealTime) {
    ASSERT_TRUE(HomeEventCarousel::HasInstance());
    HomeEventCarousel* carousel = HomeEventCarousel::Instance();
    QFAdsManager* ads = QFAdsManager::Instance();
    ASSERT_TRUE(Open(StoreMain::TabType::Cash));
    ASSERT_FALSE(
        OfKind<StoreVideoTile>(StoreMain::GetStoreScreen()->TabTiles(StoreMain::TabType::Cash)).empty());
    EXPECT_TRUE(carousel->IsAdvertRetryRunning());
    Home();
    EXPECT_TRUE(carousel->IsAdvertRetryRunning()) << "the retry is the main menu's, not the tile's";

    const float savedScale = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0.0f);
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    Frames(int(HomeEventCarousel::kAdvertRetrySeconds * 60) + 10);
    EXPECT_NE(ads->videoLoadState, QFAdsManager::LoadingState::NONE)
        << "asked again with the game time stopped";
    Engine::Time::SetTimeScale(savedScale);
    ads->videoLoadState = QFAdsManager::LoadingState::LOADED;
    Frames(int(HomeEventCarousel::kAdvertRetrySeconds * 60) + 10);
    EXPECT_FALSE(carousel->IsAdvertRetryRunning());
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
}

// The video tile reports its advert as surfaced once, however many frames it shows a loaded
// video; the offer-wall tile's button follows the offer wall's load while the tile is enabled, and
// its tap asks for the wall at the store's placement.
TEST_F(StoreAdTiles, TheVideoTileReportsOnceAndTheOfferWallTileFollowsItsLoad) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    QFAdsManager* ads = QFAdsManager::Instance();
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    const auto videos = OfKind<StoreVideoTile>(store->TabTiles(StoreMain::TabType::Cash));
    const auto walls = OfKind<StoreCompleteOfferTile>(store->TabTiles(StoreMain::TabType::Cash));
    ASSERT_EQ(videos.size(), 1u);
    ASSERT_EQ(walls.size(), 1u);
    const auto surfaced = [analytics] {
        return std::count_if(analytics->TrackedEvents().begin(), analytics->TrackedEvents().end(),
                             [](const auto& e) { return e.name == "ad_surfaced"; });
    };
    EXPECT_EQ(surfaced(), 0) << "nothing before a video is loaded";
    ads->videoLoadState = QFAdsManager::LoadingState::LOADED;
    Frames(30);
    EXPECT_EQ(surfaced(), 1);
    EXPECT_TRUE(videos[0]->analytics_sent);

    StoreCompleteOfferTile* wall = walls[0];
    ads->offerLoadState = QFAdsManager::LoadingState::LOADED;
    ads->OnLoadStateChange.Invoke();
    EXPECT_TRUE(wall->button->interactable());
    wall->SetEnabled(false);
    ads->offerLoadState = QFAdsManager::LoadingState::NONE;
    ads->OnLoadStateChange.Invoke();
    EXPECT_TRUE(wall->button->interactable()) << "a disabled tile no longer listens";
    wall->SetEnabled(true);
    ads->OnLoadStateChange.Invoke();
    EXPECT_FALSE(wall->button->interactable());

    wall->TileClicked();
    EXPECT_EQ(ads->loadingOfferWallSource, QFAdsPlacementType::Store)
        << "an unloaded wall is loaded for the store";
    Frames(2);
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    ads->offerLoadState = QFAdsManager::LoadingState::NONE;
}

// The purchase screen numbers its conversion tiles on from the advert tiles made before them, each
// advert tile being made only when its template is set.
TEST_F(StoreAdTiles, ThePurchaseScreensFirstConversionTileIsNumberedAfterTheAdvertTiles) {
    CurrencyPurchaseScreenTVW* purchase = PushPurchase();
    ASSERT_TRUE(purchase);
    const Engine::Ref<CurrencyPurchaseVideoTile> video = purchase->videoItemPrefab;
    const Engine::Ref<CurrencyPurchaseOfferTile> wall = purchase->offerItemPrefab;
    ASSERT_TRUE(video && wall);
    const struct {
        const char* what;
        bool video, wall;
        int first;
    } cases[] = {
        {"both advert tiles", true, true, 2},
        {"the video tile only", true, false, 1},
        {"the offer-wall tile only", false, true, 1},
        {"no advert tile", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        purchase->videoItemPrefab = c.video ? video : Engine::Ref<CurrencyPurchaseVideoTile>();
        purchase->offerItemPrefab = c.wall ? wall : Engine::Ref<CurrencyPurchaseOfferTile>();
        purchase->InitScreen();
        ASSERT_EQ(purchase->tiles.size(), std::size_t(c.first) + 1);
        EXPECT_EQ(OfKind<CurrencyPurchaseVideoTile>(*purchase) != nullptr, c.video);
        EXPECT_EQ(OfKind<CurrencyPurchaseOfferTile>(*purchase) != nullptr, c.wall);
        if (c.video && c.wall) {
            EXPECT_TRUE(dynamic_cast<CurrencyPurchaseVideoTile*>(purchase->tiles[0].Get()))
                << "the video first";
        }
        auto* conversion = dynamic_cast<CurrencyPurchaseStoreTile*>(purchase->tiles.back().Get());
        ASSERT_TRUE(conversion);
        EXPECT_EQ(conversion->packageID, "Conv_A");
        EXPECT_EQ(conversion->itemIndex, c.first);
    }
    purchase->videoItemPrefab = video;
    purchase->offerItemPrefab = wall;
}

// The purchase screen's offer-wall tile: its button is live exactly while the wall is loaded, as
// the ads manager announces it and only while the tile is enabled; a tap asks for the wall at the
// store's placement, shown at once when loaded and loaded for the store first otherwise.
TEST_F(StoreAdTiles, ThePurchaseScreensOfferWallFollowsItsLoadAndATapShowsItForTheStore) {
    WallProvider* network = UseProvider<WallProvider>();
    QFAdsManager* ads = QFAdsManager::Instance();
    CurrencyPurchaseScreenTVW* purchase = PushPurchase();
    ASSERT_TRUE(purchase);
    CurrencyPurchaseOfferTile* wall = OfKind<CurrencyPurchaseOfferTile>(*purchase);
    ASSERT_TRUE(wall);
    ASSERT_TRUE(wall->button && wall->canvasGroup);
    EXPECT_FALSE(wall->button->interactable()) << "no wall loaded yet";
    EXPECT_EQ(wall->canvasGroup->alpha(), 0.5f);

    ads->offerLoadState = QFAdsManager::LoadingState::LOADED;
    ads->OnLoadStateChange.Invoke();
    EXPECT_TRUE(wall->button->interactable());
    EXPECT_EQ(wall->canvasGroup->alpha(), 1.0f);
    wall->SetEnabled(false);
    ads->offerLoadState = QFAdsManager::LoadingState::NONE;
    ads->OnLoadStateChange.Invoke();
    EXPECT_TRUE(wall->button->interactable()) << "a disabled tile no longer listens";
    wall->SetEnabled(true);
    ads->OnLoadStateChange.Invoke();
    EXPECT_FALSE(wall->button->interactable());

    ads->offerLoadState = QFAdsManager::LoadingState::LOADED;
    ads->OnLoadStateChange.Invoke();
    ASSERT_TRUE(Engine::Testing::Tap(wall->button->gameObject()));
    EXPECT_EQ(network->wallShows, std::vector<std::string>{"Store"}) << "one show per tap";

    ads->offerLoadState = QFAdsManager::LoadingState::NONE;
    wall->TileClicked();
    EXPECT_EQ(ads->loadingOfferWallSource, QFAdsPlacementType::Store) << "an unloaded wall is loaded first";
    EXPECT_EQ(network->wallShows.size(), 1u);
}

// The store's offer-wall tile stops the game's music at once as it shows the wall.
TEST_F(StoreAdTiles, ATapOnTheStoresOfferWallStopsTheMusicAtOnce) {
    auto* music =
        Engine::GameObject::Create("Music", root->transform())->AddComponent<OrvCore::ZUMusicController>();
    WallProvider* network = UseProvider<WallProvider>();
    QFAdsManager* ads = QFAdsManager::Instance();
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    const auto walls = OfKind<StoreCompleteOfferTile>(store->TabTiles(StoreMain::TabType::Cash));
    ASSERT_EQ(walls.size(), 1u);
    ads->offerLoadState = QFAdsManager::LoadingState::LOADED;
    ads->OnLoadStateChange.Invoke();
    const std::size_t before = music->played().size();
    ASSERT_TRUE(Engine::Testing::Tap(walls[0]->button->gameObject()));
    EXPECT_EQ(network->wallShows, std::vector<std::string>{"Store"});
    using Played = OrvCore::OrvMusicController::Played;
    ASSERT_EQ(music->played().size(), before + 1);
    EXPECT_EQ(music->played().back(), (Played{"stop", "", OrvCore::FadeMode::None, 0.0f}))
        << "stopped at once, without a fade";
}

// A tap on the store's video tile shows the video for the store's placement; once the advert
// closes, the tile stops listening and asks for one more video, and only once.
TEST_F(StoreAdTiles, ATapOnTheStoresVideoShowsItForTheStoreAndReloadsOnceWhenItCloses) {
    VideoProvider* network = UseProvider<VideoProvider>();
    QFAdsManager* ads = QFAdsManager::Instance();
    StoreMain* store = Open(StoreMain::TabType::Cash);
    ASSERT_TRUE(store);
    const auto videos = OfKind<StoreVideoTile>(store->TabTiles(StoreMain::TabType::Cash));
    ASSERT_EQ(videos.size(), 1u);
    ads->videoLoadState = QFAdsManager::LoadingState::LOADED;
    Frames(2);
    ASSERT_TRUE(Engine::Testing::Tap(videos[0]->button->gameObject()));
    EXPECT_EQ(network->videoShows, std::vector<std::string>{"Store"});
    EXPECT_EQ(ads->lastVideoType, QFAdsPlacementType::Store);

    const int loads = network->loads;
    ads->OnAdvertShowing.Invoke(true);
    EXPECT_EQ(network->loads, loads) << "no load while the advert is on";
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    ads->OnAdvertShowing.Invoke(false);
    EXPECT_EQ(network->loads, loads + 1) << "one more video once it closed";
    ads->videoLoadState = QFAdsManager::LoadingState::NONE;
    ads->OnAdvertShowing.Invoke(false);
    EXPECT_EQ(network->loads, loads + 1) << "the tile no longer listens";
    EXPECT_EQ(network->videoShows.size(), 1u);
}
