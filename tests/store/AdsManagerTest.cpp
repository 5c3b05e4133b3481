// The advert manager: load states with their waiting callers, the show of a rewarded video from
// its request to the server's grant, the load and reward time-outs, and the audio it mutes while a
// video plays, which comes back on every way a show can end without the player's setting changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "core/MainThread.h"
#include "core/OrvSceneManager.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/AdServiceKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/TopMenuController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/AdRewardMessages.h"
#include "session/player/QFPlayerData.h"
#include "store/ads/QFAdsManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TestDevserver.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

using State = QFAdsManager::LoadingState;
using Type = QFAdsPlacementType;

template <class Table> void Reload(Table& table, const std::string& text) {
    table.Unload();
    table.Load(text);
}

// A provider that records what it is asked and raises what the test says.
class FakeProvider : public OrvCore::OrvAdsProvider {
public:
    int videoLoads = 0, wallLoads = 0, interstitialLoads = 0;
    std::vector<std::string> videoShows, wallShows, interstitialShows;
    // The player it was started for, and how much metadata the kit had by then.
    std::optional<std::string> initializedFor;
    std::size_t metaDataAtInit = 0;
    void Initialize(const std::string& userId) override {
        initializedFor = userId;
        metaDataAtInit = Engine::AdServiceKit::MetaData().size();
    }
    void LoadRewardedVideo() override { ++videoLoads; }
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(const std::string& placement) override { videoShows.push_back(placement); }
    void LoadOfferwall() override { ++wallLoads; }
    bool IsOfferwallAvailable() override { return true; }
    void ShowOfferwall(const std::string& placement) override { wallShows.push_back(placement); }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string& placement) override { interstitialShows.push_back(placement); }

    using OrvAdsProvider::RaiseOnInterstitialFinished;
    using OrvAdsProvider::RaiseOnInterstitialLoaded;
    using OrvAdsProvider::RaiseOnInterstitialShown;
    using OrvAdsProvider::RaiseOnOfferWallFinished;
    using OrvAdsProvider::RaiseOnOfferWallLoaded;
    using OrvAdsProvider::RaiseOnOfferWallLoadFailed;
    using OrvAdsProvider::RaiseOnOfferWallShown;
    using OrvAdsProvider::RaiseOnRewardedVideoClosed;
    using OrvAdsProvider::RaiseOnRewardedVideoFinished;
    using OrvAdsProvider::RaiseOnRewardedVideoLoaded;
    using OrvAdsProvider::RaiseOnRewardedVideoLoadFailed;
    using OrvAdsProvider::RaiseOnRewardedVideoRewarded;
    using OrvAdsProvider::RaiseOnRewardedVideoShowFailed;
    using OrvAdsProvider::RaiseOnRewardedVideoShown;
};

class AdsManager : public ::testing::Test {
public:
    // Public: the cases of a table act on the fixture through a reference.
    void SetUp() override {
        Engine::SettingsStore::SetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, 0.7f);
        Engine::SettingsStore::SetFloat("SFX_Volume", 0.4f);
        // The effects level is muted only while the resources come from bundles, as in the game.
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
        auto* root = Engine::GameObject::Create("Ads");
        root->AddComponent<OrvCore::MainThread>();
        music = root->AddComponent<OrvCore::OrvMusicController>();
        spinner = root->AddComponent<KQWaitIndicator>();
        provider = root->AddComponent<FakeProvider>();
        ads = root->AddComponent<QFAdsManager>();
        world.Step();
        ads->Init();
        ads->OnAdvertShowing.Subscribe([this](bool showing) { showings.push_back(showing); });
        ads->OnRewardsEarned.Subscribe([this] { ++earned; });
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("ad ")) {
                journey.push_back(line);
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        AdRewardMessages::GrantVideoRewardCallback = nullptr;
        Engine::DateTime::SetUtcNowSource(nullptr);
        MiscParams::SetAdvertVideoReward(std::nullopt);
        MiscParams::SetAdvertVideoCooldownMinutes(cooldown);
        CurrencyDataManager::Instance().Unload();
        Engine::SettingsStore::DeleteKey(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY);
        Engine::SettingsStore::DeleteKey("SFX_Volume");
    }
    // A raise is heard on the next frame.
    template <class F> void Raise(F raise) {
        raise();
        world.Step();
    }
    // The provider reports a video played to its end, rewarded or not, and closed.
    void PlayToTheEnd(bool rewarded) {
        Raise([&] {
            provider->RaiseOnRewardedVideoShown();
            provider->RaiseOnRewardedVideoFinished();
            if (rewarded) {
                provider->RaiseOnRewardedVideoRewarded();
            }
            provider->RaiseOnRewardedVideoClosed();
        });
    }
    void LoadVideo() {
        ads->LoadRewardedVideo();
        Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
        ASSERT_TRUE(ads->isVideoLoaded());
    }
    // The mixer's music level, and whether the player's own settings are as they were.
    float MusicDb() const { return *Engine::AudioMixer::Master().GetFloat("musicVol"); }
    float SfxDb() const { return *Engine::AudioMixer::Master().GetFloat("sfxVol"); }
    bool SettingsKept() const {
        return Engine::SettingsStore::GetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, -1) == 0.7f &&
               Engine::SettingsStore::GetFloat("SFX_Volume", -1) == 0.4f;
    }
    bool AudioBack() const {
        return MusicDb() == Engine::AudioMixer::LinearToDecibel(0.7f) &&
               SfxDb() == Engine::AudioMixer::LinearToDecibel(0.4f);
    }
    bool Muted() const { return MusicDb() == Engine::AudioMixer::LinearToDecibel(0.0f); }
    // The popup controller the ads' messages go to, made at start.
    OrvCore::SimplePopupController* Popups() {
        if (!popups) {
            popups = PopupLayouts::BuildSimplePopup();
            world.Step(2);
        }
        return popups;
    }
    // How many messages with that title were asked for: the one on screen and those waiting.
    int Asked(const char* titleKey) {
        const std::string title = OrvCore::OrvLocalization::Get(titleKey);
        int n = 0;
        if (auto current = Popups()->currentPopupData();
            current && Popups()->GetPopupPriority() != OrvCore::PopupPriority::None &&
            current->Title == title) {
            ++n;
        }
        for (const auto& waiting : Popups()->Waiting(OrvCore::PopupPriority::Normal)) {
            n += waiting->Title == title ? 1 : 0;
        }
        return n;
    }

    Engine::Testing::World world;
    OrvCore::OrvMusicController* music = nullptr;
    KQWaitIndicator* spinner = nullptr;
    FakeProvider* provider = nullptr;
    QFAdsManager* ads = nullptr;
    std::vector<bool> showings;
    int earned = 0;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
    OrvCore::SimplePopupController* popups = nullptr;
    const int cooldown = MiscParams::AdvertVideoCooldownMinutes();
};

TEST_F(AdsManager, LoadsAnswerTheirWaitingCallersOnceAndUnaskedEventsFollowTheRules) {
    // A video loaded before any load was asked is ignored; the wall takes it.
    Raise([&] {
        provider->RaiseOnRewardedVideoLoaded();
        provider->RaiseOnOfferWallLoaded();
    });
    EXPECT_EQ(ads->videoLoadState, State::NONE);
    EXPECT_EQ(ads->offerLoadState, State::LOADED);

    int called = 0;
    const QFAdsManager::LoadCallback callback{"caller", [&] { ++called; }};
    ads->LoadRewardedVideo(callback);
    ads->LoadRewardedVideo(callback); // the same caller again, and a second load while loading
    EXPECT_EQ(provider->videoLoads, 1);
    EXPECT_EQ(ads->videoLoadState, State::LOADING);
    Raise([&] {
        provider->RaiseOnRewardedVideoLoaded();
        provider->RaiseOnRewardedVideoLoaded();
    });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(ads->didLastVideoLoadSucceed);
    ads->LoadRewardedVideo(callback);
    EXPECT_EQ(called, 2) << "while loaded a caller is answered at once";
    EXPECT_EQ(provider->videoLoads, 1);
    EXPECT_TRUE(ads->isVideoExpectedToLoad());
}

TEST_F(AdsManager, EveryWayAShowEndsRestoresTheAudioWithoutTouchingTheSettings) {
    enum class Start { Loaded, NotLoaded };
    const struct Case {
        const char* what;
        Start start;
        std::function<void(AdsManager&)> play;
        std::vector<std::string> lines;
        std::vector<bool> showings;
        int earned;
        State state;
    } cases[] = {
        {"watched and granted", Start::Loaded,
         [](AdsManager& t) {
             t.PlayToTheEnd(true);
             AdRewardMessages::GrantVideoRewardCallback(true);
         },
         {"ad load Store ok", "ad show Store rewarded", "ad reward Store granted"}, {true, false}, 1, State::LOADING},
        {"refused by the server", Start::Loaded,
         [](AdsManager& t) {
             t.PlayToTheEnd(true);
             AdRewardMessages::GrantVideoRewardCallback(false);
             t.world.StepSeconds(6);
         },
         {"ad load Store ok", "ad show Store rewarded", "ad reward Store refused"}, {true, false}, 0, State::FAILED},
        {"watched, no reward", Start::Loaded,
         [](AdsManager& t) {
             t.PlayToTheEnd(false);
             t.world.StepSeconds(6);
         },
         {"ad load Store ok", "ad show Store unrewarded", "ad reward Store refused"}, {true, false}, 0, State::FAILED},
        {"show failed", Start::Loaded,
         [](AdsManager& t) { t.Raise([&] { t.provider->RaiseOnRewardedVideoShowFailed("busy"); }); },
         {"ad load Store ok", "ad show Store failed"}, {false}, 0, State::LOADING},
        {"load failed", Start::NotLoaded,
         [](AdsManager& t) { t.Raise([&] { t.provider->RaiseOnRewardedVideoLoadFailed(""); }); },
         {"ad load Store failed"}, {}, 0, State::FAILED},
        {"load never answered", Start::NotLoaded, [](AdsManager& t) { t.world.StepSeconds(5.5f); },
         {"ad load Store timeout"}, {}, 0, State::FAILED},
        {"load never answered across a scene load", Start::NotLoaded,
         [](AdsManager& t) {
             t.world.StepSeconds(2);
             OrvSceneManager::Instance()->levelLoadedCallback.Invoke();
             t.world.StepSeconds(3.5f);
         },
         {"ad load Store timeout"}, {}, 0, State::FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.start == Start::Loaded) {
            LoadVideo();
        }
        journey.clear();
        showings.clear();
        earned = 0;
        ads->ShowRewardedVideo(Type::Store);
        EXPECT_TRUE(Muted());
        EXPECT_TRUE(SettingsKept()) << "muting writes no setting";
        EXPECT_EQ(spinner->Shown(), c.start == Start::NotLoaded) << "the spinner only while the show waits for its load";
        c.play(*this);
        EXPECT_FALSE(spinner->Shown());
        EXPECT_EQ(journey, c.lines);
        EXPECT_EQ(showings, c.showings);
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(ads->videoLoadState, c.state);
        EXPECT_TRUE(AudioBack());
        EXPECT_TRUE(SettingsKept());
        EXPECT_FALSE(ads->WaitingForVideoReward.IsRunning());
        // Back to a known start: whatever load the case left running ends.
        Raise([&] { provider->RaiseOnRewardedVideoLoadFailed(""); });
        ads->loadingVideoSource = Type::Invalid;
    }
}

TEST_F(AdsManager, AShowWaitingForItsLoadIsShownOnceForTheLastPlacementAsked) {
    ads->ShowRewardedVideo(Type::Store);
    ads->ShowRewardedVideo(Type::PreRace);
    EXPECT_EQ(provider->videoLoads, 1);
    EXPECT_EQ(ads->loadRewardedCallbacks.size(), 1u) << "the same done step waits once";
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    EXPECT_EQ(provider->videoShows, (std::vector<std::string>{"PreRace"}));
    EXPECT_EQ(ads->lastVideoType, Type::PreRace);
    EXPECT_EQ(ads->loadingVideoSource, Type::Invalid);
    Raise([&] { provider->RaiseOnRewardedVideoClosed(); });
    EXPECT_TRUE(AudioBack()) << "two mutes, one restore: the volumes from before the first";

    // A failed load keeps the placement that waited for it.
    ads->ShowRewardedVideo(Type::Daily);
    Raise([&] { provider->RaiseOnRewardedVideoLoadFailed("no fill"); });
    EXPECT_EQ(ads->loadingVideoSource, Type::Daily);
    EXPECT_EQ(provider->videoShows.size(), 1u);
}

TEST_F(AdsManager, AGrantAfterTheRewardTimedOutIsStillHandledButReportsTheEndOnce) {
    LoadVideo();
    ads->ShowRewardedVideo(Type::Store);
    Raise([&] {
        provider->RaiseOnRewardedVideoShown();
        provider->RaiseOnRewardedVideoFinished();
    });
    OrvSceneManager::Instance()->levelLoadedCallback.Invoke();
    EXPECT_EQ(showings, (std::vector<bool>{true, false})) << "a scene load ends the reward wait";
    AdRewardMessages::GrantVideoRewardCallback(true);
    EXPECT_EQ(showings, (std::vector<bool>{true, false}));
    EXPECT_EQ(earned, 1);
}

// However the reward wait ended, a refusal that comes after it reports no second end.
TEST_F(AdsManager, ARefusalAfterTheRewardWaitEndedReportsNoSecondEnd) {
    const struct Case {
        const char* what;
        std::function<void(AdsManager&)> end;
    } cases[] = {
        {"the wait ran out", [](AdsManager& t) { t.world.StepSeconds(6); }},
        {"a scene load ended it",
         [](AdsManager&) { OrvSceneManager::Instance()->levelLoadedCallback.Invoke(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadVideo();
        showings.clear();
        ads->ShowRewardedVideo(Type::Store);
        PlayToTheEnd(true);
        c.end(*this);
        ASSERT_EQ(showings, (std::vector<bool>{true, false}));
        AdRewardMessages::GrantVideoRewardCallback(false);
        EXPECT_EQ(showings, (std::vector<bool>{true, false}));
        EXPECT_EQ(earned, 0);
        Raise([&] { provider->RaiseOnRewardedVideoLoadFailed(""); });
    }
}

// The effects level belongs to the bundled mixer: without bundles only the music is muted.
TEST_F(AdsManager, TheEffectsLevelIsMutedOnlyWhileTheResourcesComeFromBundles) {
    const float before = -3.0f;
    for (const bool bundles : {true, false}) {
        SCOPED_TRACE(bundles ? "bundles" : "packed resources");
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(bundles, true);
        Engine::AudioMixer::Master().SetFloat("sfxVol", before);
        LoadVideo();
        ads->ShowRewardedVideo(Type::Store);
        EXPECT_TRUE(Muted());
        EXPECT_EQ(SfxDb(), bundles ? Engine::AudioMixer::LinearToDecibel(0.0f) : before);
        EXPECT_EQ(ads->sfxVolume.has_value(), bundles);
        PlayToTheEnd(true);
        AdRewardMessages::GrantVideoRewardCallback(true);
        EXPECT_FALSE(Muted());
        EXPECT_EQ(SfxDb(), bundles ? Engine::AudioMixer::LinearToDecibel(0.4f) : before);
        EXPECT_FALSE(ads->sfxVolume);
        EXPECT_TRUE(SettingsKept());
    }
}

// The grant thanks the player unless the video was the daily or pre-race one, and holds the top
// bar's counters for the reward's animation; a bag-token reward (the bag screen shows it) does
// neither. Every grant is announced.
TEST_F(AdsManager, TheGrantsMessageAndTheTopBarsFreezeFollowThePlacementAndTheReward) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "Bag_1", "CurrencyCategory": "BagToken"}])");
    auto* top = Engine::GameObject::Create("Top")->AddComponent<TopMenuController>();
    const struct Case {
        Type placement;
        const char* reward;
        bool message;
        bool frozen;
    } cases[] = {
        {Type::Store, "", true, true},        {Type::Daily, "", false, true},
        {Type::PreRace, "", false, true},     {Type::Store, "HardCurrency:5", true, true},
        {Type::Store, "Bag_1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.placement) + " " + c.reward);
        MiscParams::SetAdvertVideoReward(*c.reward ? std::optional<std::string>(c.reward) : std::nullopt);
        top->ResumeUpdatingCurrenciesForAnimation();
        const int thanked = Asked("!!STORE_ADS_VIDEO_VIEW_TITLE");
        earned = 0;
        ads->lastVideoType = c.placement;
        AdRewardMessages::GrantVideoRewardCallback(true);
        world.Step(2);
        EXPECT_EQ(Asked("!!STORE_ADS_VIDEO_VIEW_TITLE") - thanked, c.message ? 1 : 0);
        EXPECT_EQ(top->isAnimatingCurrency, c.frozen);
        EXPECT_EQ(earned, 1);
    }
}

// The cooldown entry: a video with no cooldown left, else the message with the time still to wait.
TEST_F(AdsManager, TheCooldownEntryStartsTheVideoOnlyWhenNoSecondIsLeft) {
    const Engine::DateTime now = OrvCore::RJClockUtils::EpochToDateTime(1'800'000'000);
    Engine::DateTime::SetUtcNowSource([now] { return now; });
    auto* info = ads->gameObject()->AddComponent<PlayerInfoScript>();
    info->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    MiscParams::SetAdvertVideoCooldownMinutes(30);
    const long long nowSeconds = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    LoadVideo();
    const struct Case {
        long long left;
        bool video;
    } cases[] = {{0, true}, {1, false}, {1800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        info->SaveData.PlayerData->AdvertLastRewardedTime = nowSeconds - 1800 + c.left;
        ASSERT_EQ(QFAdsManager::GetAdvertAvailableRewardTime(), c.left);
        const std::size_t shows = provider->videoShows.size();
        const int refused = Asked("!!STORE_ADS_VIDEO_ERROR_TITLE");
        ads->ShowRewardedVideoWithUI(Type::Store);
        world.Step();
        EXPECT_EQ(provider->videoShows.size() - shows, c.video ? 1u : 0u);
        EXPECT_EQ(Asked("!!STORE_ADS_VIDEO_ERROR_TITLE") - refused, c.video ? 0 : 1);
        if (!c.video) {
            std::string body = OrvCore::OrvLocalization::Get("!!WATCH_VIDEO_COOLDOWN");
            Engine::ReplaceAll(body, "{0}", PlayerInfoScript::BuildSeasonDaysString(int(c.left)));
            auto shown = Popups()->currentPopupData();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->Body, body);
        }
    }
}

// The offer wall: a show waits behind the spinner for its load and is shown for its placement;
// the finished wall thanks the player, asks for the next wall and ends the advert; a failed load
// tells the player only when a show waited for it.
TEST_F(AdsManager, TheOfferWallWaitsForItsLoadAndTellsThePlayerHowItEnded) {
    Popups();
    ads->ShowOfferWall(Type::Store);
    EXPECT_TRUE(spinner->Shown());
    EXPECT_EQ(provider->wallLoads, 1);
    Raise([&] { provider->RaiseOnOfferWallLoaded(); });
    EXPECT_FALSE(spinner->Shown());
    EXPECT_EQ(provider->wallShows, (std::vector<std::string>{"Store"}));
    EXPECT_EQ(ads->loadingOfferWallSource, Type::Invalid);
    Raise([&] { provider->RaiseOnOfferWallShown(); });
    EXPECT_EQ(ads->offerLoadState, State::NONE);
    Raise([&] { provider->RaiseOnOfferWallFinished(); });
    EXPECT_EQ(Asked("!!STORE_ADS_OFFER_VIEW_TITLE"), 1);
    EXPECT_EQ(provider->wallLoads, 2) << "the next wall is asked for at once";
    EXPECT_EQ(showings, (std::vector<bool>{true, false}));

    Raise([&] { provider->RaiseOnOfferWallLoadFailed(""); });
    EXPECT_EQ(ads->offerLoadState, State::FAILED);
    EXPECT_EQ(Asked("!!STORE_ADS_OFFER_ERROR_TITLE"), 0) << "nobody waited: silent";
    ads->ShowOfferWall(Type::Store);
    EXPECT_TRUE(spinner->Shown());
    Raise([&] { provider->RaiseOnOfferWallLoadFailed("no fill"); });
    EXPECT_FALSE(spinner->Shown());
    EXPECT_EQ(Asked("!!STORE_ADS_OFFER_ERROR_TITLE"), 1);
    EXPECT_EQ(provider->wallShows.size(), 1u);
}

// An interstitial is handed over with its start reported and stays loaded until the provider says
// it is shown; the shown one reports its end, and the closed one asks for the next.
TEST_F(AdsManager, AnInterstitialStaysLoadedUntilShownAndReportsItsStartAndItsEnd) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto last = [&](const char* name) -> const OrvCore::OrvAnalyticsEvent* {
        const OrvCore::OrvAnalyticsEvent* found = nullptr;
        for (const auto& e : analytics->TrackedEvents()) {
            found = e.name == name ? &e : found;
        }
        return found;
    };
    ads->LoadInterstitial();
    Raise([&] { provider->RaiseOnInterstitialLoaded(); });
    ASSERT_TRUE(ads->isInterstitialLoaded());
    ads->ShowInterstitial(Type::PostRace);
    EXPECT_EQ(provider->interstitialShows, (std::vector<std::string>{"PostRace"}));
    EXPECT_TRUE(ads->isInterstitialLoaded()) << "loaded until the provider reports it shown";
    const OrvCore::OrvAnalyticsEvent* start = last("ad_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parameters.at("is_optional"), OrvCore::AnalyticsValue(false));
    EXPECT_EQ(start->parameters.at("ad_type"), OrvCore::AnalyticsValue("Interstitial"));
    EXPECT_EQ(start->parameters.at("context_of_offer"), OrvCore::AnalyticsValue("PostRace"));
    EXPECT_EQ(last("ad_end"), nullptr);

    Raise([&] { provider->RaiseOnInterstitialShown(); });
    EXPECT_EQ(ads->interstitialLoadState, State::NONE);
    const OrvCore::OrvAnalyticsEvent* end = last("ad_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->parameters.at("is_optional"), OrvCore::AnalyticsValue(false));
    EXPECT_EQ(end->parameters.at("ad_type"), OrvCore::AnalyticsValue("Interstitial"));
    EXPECT_EQ(showings, (std::vector<bool>{true}));
    Raise([&] { provider->RaiseOnInterstitialFinished(); });
    EXPECT_EQ(provider->interstitialLoads, 2);
    EXPECT_EQ(showings, (std::vector<bool>{true, false}));
}

// A rewarded video is reported to analytics when its load is asked for and when it arrives, once
// per load and with the placement waiting at that moment, and when it starts and ends, as an
// optional "Incentivized" advert.
TEST_F(AdsManager, AVideoReportsItsRequestAndArrivalOncePerLoadAndItsStartAndEnd) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto events = [&](const char* name) {
        std::vector<const OrvCore::OrvAnalyticsEvent*> found;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name == name) {
                found.push_back(&e);
            }
        }
        return found;
    };
    // The provider's object name and the placement, nothing more.
    auto expectAdvert = [](const OrvCore::OrvAnalyticsEvent* e, const char* context) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parameters.size(), 2u) << e->name;
        EXPECT_EQ(e->parameters.at("type"), OrvCore::AnalyticsValue("Ads")) << e->name;
        EXPECT_EQ(e->parameters.at("context_of_offer"), OrvCore::AnalyticsValue(context)) << e->name;
    };
    auto expectWatch = [](const OrvCore::OrvAnalyticsEvent* e) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parameters.at("is_optional"), OrvCore::AnalyticsValue(true)) << e->name;
        EXPECT_EQ(e->parameters.at("ad_type"), OrvCore::AnalyticsValue("Incentivized")) << e->name;
    };

    // A show from nothing loaded asks once, for the placement that waits; asking again while the
    // load runs (a second show, a plain load) asks nothing more.
    ads->ShowRewardedVideo(Type::Store);
    auto requests = events("ad_request");
    ASSERT_EQ(requests.size(), 1u);
    expectAdvert(requests[0], "Store");
    ads->ShowRewardedVideo(Type::PreRace);
    ads->LoadRewardedVideo();
    EXPECT_EQ(events("ad_request").size(), 1u);

    // The arrival is told after the waiting show has run, which handed its placement over.
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    auto arrivals = events("ad_arrived");
    ASSERT_EQ(arrivals.size(), 1u);
    expectAdvert(arrivals[0], "Invalid");
    auto starts = events("ad_start");
    ASSERT_EQ(starts.size(), 1u);
    expectWatch(starts[0]);
    EXPECT_EQ(starts[0]->parameters.at("context_of_offer"), OrvCore::AnalyticsValue("PreRace"));
    EXPECT_TRUE(events("ad_end").empty()) << "not before the provider says it plays";
    Raise([&] { provider->RaiseOnRewardedVideoShown(); });
    auto ends = events("ad_end");
    ASSERT_EQ(ends.size(), 1u);
    expectWatch(ends[0]);

    // The finished video asks for the next one in the background; once it is there, a second
    // arrival tells nothing and a load or a show asks nothing.
    Raise([&] {
        provider->RaiseOnRewardedVideoFinished();
        provider->RaiseOnRewardedVideoClosed();
    });
    AdRewardMessages::GrantVideoRewardCallback(true);
    ASSERT_EQ(events("ad_request").size(), 2u);
    expectAdvert(events("ad_request")[1], "Invalid");
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    ASSERT_EQ(events("ad_arrived").size(), 2u);
    ads->LoadRewardedVideo();
    ads->ShowRewardedVideo(Type::Daily);
    EXPECT_EQ(events("ad_request").size(), 2u);
    ASSERT_EQ(events("ad_start").size(), 2u);
    EXPECT_EQ(events("ad_start")[1]->parameters.at("context_of_offer"), OrvCore::AnalyticsValue("Daily"));
    Raise([&] { provider->RaiseOnRewardedVideoShowFailed("gone"); });
    EXPECT_EQ(events("ad_end").size(), 1u) << "a video that never played has no end";

    // A show whose load failed leaves its placement waiting: the next load and its arrival carry it.
    Raise([&] { provider->RaiseOnRewardedVideoLoadFailed(""); });
    ads->ShowRewardedVideo(Type::Daily);
    Raise([&] { provider->RaiseOnRewardedVideoLoadFailed("no fill"); });
    ads->LoadRewardedVideo();
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    expectAdvert(events("ad_request").back(), "Daily");
    expectAdvert(events("ad_arrived").back(), "Daily");
}

// The chrome as far as the ads' popups ask it: whether a lesson runs.
class LessonChrome final : public ScreenChrome {
public:
    bool tutorialActive = false;
    bool IsAnyTutorialActive() override { return tutorialActive; }
};

// The ads' messages (a failed show, a reward that is late) wait for a running lesson to end.
TEST_F(AdsManager, ItsMessagesWaitUntilTheLessonOnScreenEnds) {
    LessonChrome chrome;
    // Put back the chrome the program had: later tests of this program rely on the front end's.
    struct ChromeGuard {
        ScreenChrome* previous = &ScreenChrome::Current();
        ~ChromeGuard() { ScreenChrome::Install(previous); }
    } guard;
    ScreenChrome::Install(&chrome);
    auto* popups = PopupLayouts::BuildSimplePopup();
    world.Step(2); // the popup frame is made at start
    auto shown = [&] {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !data ? "" : data->Title;
    };
    chrome.tutorialActive = true;
    LoadVideo();
    ads->ShowRewardedVideo(Type::Store);
    Raise([&] { provider->RaiseOnRewardedVideoShowFailed("gone"); });
    ads->ShowRewardedVideo(Type::Store);
    Raise([&] { provider->RaiseOnRewardedVideoLoaded(); });
    Raise([&] {
        provider->RaiseOnRewardedVideoShown();
        provider->RaiseOnRewardedVideoFinished();
    });
    world.StepSeconds(5.5f); // the reward does not come in time
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(popups->Waiting(OrvCore::PopupPriority::Normal).empty())
        << "nothing is queued during the lesson";

    chrome.tutorialActive = false;
    world.Step(2);
    EXPECT_EQ(shown(), OrvCore::OrvLocalization::Get("!!STORE_ADS_VIDEO_ERROR_TITLE"));
    ASSERT_EQ(popups->Waiting(OrvCore::PopupPriority::Normal).size(), 1u);
    EXPECT_EQ(popups->Waiting(OrvCore::PopupPriority::Normal)[0]->Title,
              OrvCore::OrvLocalization::Get("!!STORE_ADS_VIDEO_VIEW_DELAY_TITLE"));
}

// The manager with a player behind it: a session that logs in to the devserver, and a saved state
// that writes back to it.
class AdsManagerWithAPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AdServiceKit::Reset();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        auto* client = Engine::GameObject::Create("Client");
        // The provider's events reach the manager through the main thread's queue.
        client->AddComponent<OrvCore::MainThread>();
        client->AddComponent<OrvCore::KQMultiplayer>();
        sessions = client->AddComponent<SessionManager>();
        info = client->AddComponent<PlayerInfoScript>();
        info->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        info->IsInitialized = true;
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        world.Step();
    }
    void TearDown() override {
        Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; });
        Engine::Journey::lineLogged().Unsubscribe(token);
        if (sessions->session) {
            HXServer::Forget(sessions->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        Engine::SettingsStore::DeleteKey(AgeFeaturesDataManager::UNDERAGE_FOR_ADS_KEY);
        Engine::AdServiceKit::Reset();
    }
    // Logs the device in through the session manager's own login, until the player's id is set.
    void LogIn() {
        sessions->Login("device-ads", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [this] { return sessions->IsUserIdSet(); }));
        ASSERT_FALSE(sessions->PlayerID().empty());
        // The rest of the start-up road is not this test's: the session stands ready.
        sessions->loginFinished = true;
        sessions->state = SessionManager::States::READY;
    }
    // A manager that starts as the game makes it, with the age answer stored as given.
    QFAdsManager* StartAds(int underage) {
        Engine::SettingsStore::SetInt(AgeFeaturesDataManager::UNDERAGE_FOR_ADS_KEY, underage);
        adsRoot = Engine::GameObject::Create("Ads");
        provider = adsRoot->AddComponent<FakeProvider>();
        QFAdsManager* ads = adsRoot->AddComponent<QFAdsManager>();
        world.Step();
        return ads;
    }
    std::size_t Saves() const {
        return std::size_t(std::count_if(journey.begin(), journey.end(), [](const std::string& l) {
            return l.starts_with("save client_data ");
        }));
    }
    bool SaveAnswered() {
        return Testing::StepUntilServed(
            world, [this] { return !info->IsSaveInFlight() && Engine::Http::PendingCount() == 0; });
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Engine::Testing::World world;
    SessionManager* sessions = nullptr;
    PlayerInfoScript* info = nullptr;
    Engine::GameObject* adsRoot = nullptr;
    FakeProvider* provider = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

// Started with the age answer stored, the manager waits 2 s, then for the player's id; then it
// tells the kit whether the player is a child, starts the provider for the player and asks for
// one video and one offer wall, never an interstitial.
TEST_F(AdsManagerWithAPlayer, StartUpWaitsThenStartsTheProviderForThePlayerAndPreloadsTheVideoAndTheWall) {
    // Without the player's id nothing starts, however long it waits; once it is set, within a
    // second of its next look.
    QFAdsManager* ads = StartAds(1);
    EXPECT_TRUE(ads->isInitialized) << "the stored answer starts the manager at once";
    world.StepSeconds(4);
    EXPECT_FALSE(provider->initializedFor);
    EXPECT_TRUE(Engine::AdServiceKit::MetaData().empty());
    EXPECT_EQ(provider->videoLoads + provider->wallLoads, 0);
    LogIn();
    world.StepSeconds(1.05f);
    EXPECT_EQ(provider->initializedFor, sessions->PlayerID());

    const struct Case {
        int underage;
        const char* childDirected;
    } cases[] = {{1, "true"}, {0, "false"}, {2, "false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.underage);
        if (c.underage != 1) {
            // A fresh manager, with the player's id already there.
            Engine::Object::Destroy(adsRoot);
            world.Step();
            Engine::AdServiceKit::Reset();
            ads = StartAds(c.underage);
            world.StepSeconds(1.9f);
            EXPECT_FALSE(provider->initializedFor) << "nothing before 2 s";
            world.StepSeconds(0.2f);
            EXPECT_EQ(provider->initializedFor, sessions->PlayerID());
        }
        const auto meta = Engine::AdServiceKit::MetaData();
        ASSERT_EQ(meta.size(), 1u);
        EXPECT_EQ(meta[0].key, "is_child_directed");
        EXPECT_EQ(meta[0].value, c.childDirected);
        EXPECT_EQ(provider->metaDataAtInit, 1u) << "the flag goes to the kit before the provider starts";
        EXPECT_EQ(provider->videoLoads, 1);
        EXPECT_EQ(provider->wallLoads, 1);
        EXPECT_EQ(provider->interstitialLoads, 0);
        EXPECT_EQ(ads->videoLoadState, State::LOADING);
        EXPECT_EQ(ads->offerLoadState, State::LOADING);
        EXPECT_EQ(ads->interstitialLoadState, State::NONE);
        world.StepSeconds(2);
        EXPECT_EQ(provider->videoLoads, 1) << "the preload runs once";
    }
}

// The saved state is written back when the provider says a rewarded video or an interstitial is
// shown, not when it is handed over.
TEST_F(AdsManagerWithAPlayer, AShownVideoOrInterstitialWritesTheSavedStateBack) {
    LogIn();
    QFAdsManager* ads = StartAds(0);
    ASSERT_TRUE(SaveAnswered());
    const std::size_t before = Saves();
    ads->LoadRewardedVideo();
    provider->RaiseOnRewardedVideoLoaded();
    world.Step();
    ads->ShowRewardedVideo(QFAdsPlacementType::Store);
    world.Step();
    EXPECT_EQ(Saves(), before);
    provider->RaiseOnRewardedVideoShown();
    world.Step();
    EXPECT_EQ(Saves(), before + 1);
    ASSERT_TRUE(SaveAnswered());

    ads->LoadInterstitial();
    provider->RaiseOnInterstitialLoaded();
    world.Step();
    ads->ShowInterstitial(QFAdsPlacementType::PostRace);
    world.Step();
    EXPECT_EQ(Saves(), before + 1);
    provider->RaiseOnInterstitialShown();
    world.Step();
    EXPECT_EQ(Saves(), before + 2);
    ASSERT_TRUE(SaveAnswered());
}

TEST(AdsManagerNoFill, TheNoFillWindowLastsFourMinutes) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Ads");
    auto* info = root->AddComponent<PlayerInfoScript>();
    info->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    root->AddComponent<FakeProvider>();
    auto* ads = root->AddComponent<QFAdsManager>();
    const long long now = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    EXPECT_TRUE(ads->isVideoRequiringPreload()) << "no load has succeeded yet";
    ads->didLastVideoLoadSucceed = true;
    const struct {
        long long seen;
        bool requiring;
    } cases[] = {{now - 239, true}, {now - 240, false}, {0, false}};
    for (const auto& c : cases) {
        info->SaveData.PlayerData->AdvertNoFillSeenTime = c.seen;
        EXPECT_EQ(ads->isVideoRequiringPreload(), c.requiring) << now - c.seen;
        EXPECT_EQ(ads->isVideoExpectedToLoad(), !c.requiring);
    }
    info->SaveData.PlayerData->AdvertNoFillSeenTime = now - 10;
    ads->videoLoadState = State::LOADED;
    EXPECT_TRUE(ads->isVideoExpectedToLoad()) << "a loaded video is expected whatever the window says";
}

} // namespace
