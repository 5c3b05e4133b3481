// The home's notice chain: one fetch in flight at a time, in order; a failed fetch stays at the
// head and is tried again after a pause that grows, not every frame; a rebuilt chain ignores the
// completions of the one it replaced; an empty chain marks the notices received; the chain's
// make-up by scene, first-run tutorial and home.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "navigation/BottomMenuController.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/HomeHooks.h"
#include "roster/CharacterDetailsPopup.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "session/player/FeatureUnlockHook.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeManager.h"
#include "social/mail/MailManager.h"
#include "tutorial/TutorialController.h"

namespace {

// An operation that notes its executions and leaves its completion to the test.
class FakeOp : public OrvCore::RJServerOpDummy {
public:
    explicit FakeOp(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Execute() override { log_.push_back(name_); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class NoticeChain : public ::testing::Test {
protected:
    NoticeChain() {
        auto* root = Engine::GameObject::Create("Managers");
        auto* sessions = root->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->loginFinished = true;
        sessions->state = SessionManager::States::READY;
        root->AddComponent<PlayerInfoScript>();
        notices = root->AddComponent<GameNoticeManager>();
        world.Step();
    }
    void Chain(std::initializer_list<const char*> names) {
        notices->que.clear();
        for (const char* name : names) {
            notices->que.emplace_back(std::make_shared<FakeOp>(name, executed));
        }
    }

    Engine::Testing::World world;
    GameNoticeManager* notices = nullptr;
    std::vector<std::string> executed;
};

TEST_F(NoticeChain, FetchesRunOneAtATimeInOrderAndAnEmptyChainMarksTheNoticesReceived) {
    EXPECT_TRUE(notices->GameNoticeReceiveDone) << "no home screen: the first chain is empty";
    Chain({"events", "progress"});
    world.Step(3);
    EXPECT_EQ(executed, std::vector<std::string>{"events"}) << "the next waits for the head's completion";
    notices->ServerOpDone(true);
    EXPECT_EQ(executed, (std::vector<std::string>{"events", "progress"}));
    notices->ServerOpDone(true);
    EXPECT_TRUE(notices->que.empty());
}

TEST_F(NoticeChain, AFailedFetchIsTriedAgainAfterAPauseThatDoublesUpToTheLongest) {
    Chain({"events", "progress"});
    world.Step();
    ASSERT_EQ(executed.size(), 1u);
    float expected = GameNoticeManager::kRetryDelayFirst;
    for (int failure = 0; failure < 7; ++failure) {
        SCOPED_TRACE(failure);
        const std::size_t before = executed.size();
        notices->ServerOpDone(false);
        EXPECT_FLOAT_EQ(notices->RetryDelay(), expected);
        world.StepSeconds(expected - 0.1f);
        EXPECT_EQ(executed.size(), before) << "no retry before the pause ends";
        world.StepSeconds(0.2f);
        ASSERT_EQ(executed.size(), before + 1);
        EXPECT_EQ(executed.back(), "events") << "the failed fetch stays at the head";
        expected = std::min(expected * 2, GameNoticeManager::kRetryDelayLongest);
    }
    notices->ServerOpDone(true);
    EXPECT_EQ(executed.back(), "progress");
    notices->ServerOpDone(false);
    EXPECT_FLOAT_EQ(notices->RetryDelay(), GameNoticeManager::kRetryDelayFirst)
        << "a success starts the pauses over";
}

TEST_F(NoticeChain, ARebuiltChainDropsTheOldOneAndItsPause) {
    Chain({"events"});
    world.Step();
    notices->ServerOpDone(false);
    notices->RefreshQue();
    EXPECT_TRUE(notices->que.empty())
        << "before the first run is done (and with no calendar or mail service) nothing is queued";
    EXPECT_FLOAT_EQ(notices->RetryDelay(), 0);
    EXPECT_FALSE(notices->active);
}

// A home whose fetches are named operations.
class ChainHome : public HomeHooks::Home {
public:
    explicit ChainHome(std::vector<std::string>& log) : log_(log) {}
    void RemoveEventAdvertisement(const std::string&) override {}
    void UpdateOffers(bool) override {}
    void StartNoticeSequence() override { ++noticeSequences; }
    void OpenMapWithCoRoutine(const QuestData*) override {}
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEvents(OrvCore::MessageCallback) override {
        return std::make_shared<FakeOp>("events", log_);
    }
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEventProgress(OrvCore::MessageCallback) override {
        return std::make_shared<FakeOp>("progress", log_);
    }
    void UpdateRBE() override {}
    std::shared_ptr<OrvCore::RJServerOp> CashContractCheck(std::function<void()>) override {
        return std::make_shared<FakeOp>("contract", log_);
    }
    void SetSSPreviewLightObject(bool) override {}

    int noticeSequences = 0;

private:
    std::vector<std::string>& log_;
};

// The fixture's home stands in for the game's while a case runs.
struct HomeGuard {
    explicit HomeGuard(HomeHooks::Home* home) {
        HomeHooks::EnsureInstalled();
        saved = HomeHooks::current;
        HomeHooks::current = [home] { return home; };
    }
    ~HomeGuard() {
        HomeHooks::current = saved;
        TutorialController::sFTUEComplete.reset();
        TutorialController::sAnyTutorialActive = false;
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::None;
    }
    std::function<HomeHooks::Home*()> saved;
};

// The chain holds the calendar and the three mailboxes once the first run is done, with the home's
// two event fetches between them; without a home it still fetches the calendar and the mail, and
// before the first run or in a race it holds less.
TEST_F(NoticeChain, TheChainIsMadeUpByTheSceneTheFirstRunAndTheHome) {
    using Scene = OrvCore::SceneFlowManager::Scene;
    auto* services = Engine::GameObject::Create("Services");
    services->AddComponent<CurrencyManager>();
    services->AddComponent<MailManager>();
    world.Step();
    ChainHome home(executed);
    HomeGuard guard(&home);
    struct Case {
        const char* name;
        Scene scene;
        bool ftueDone;
        bool withHome;
        std::vector<std::string> chain;
    };
    const std::vector<Case> cases = {
        {"first run done, no home", Scene::FrontEnd, true, false, {"server", "server", "server", "server"}},
        {"first run done, home", Scene::FrontEnd, true, true,
         {"server", "events", "progress", "server", "server", "server"}},
        {"first run not done, home", Scene::FrontEnd, false, true, {"events", "progress"}},
        {"in a race", Scene::Battle, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = c.scene;
        TutorialController::sFTUEComplete = c.ftueDone;
        HomeHooks::current = [&home, &c]() -> HomeHooks::Home* { return c.withHome ? &home : nullptr; };
        notices->RefreshQue();
        std::vector<std::string> chain;
        for (const auto& item : notices->que) {
            auto* fake = dynamic_cast<FakeOp*>(item.op.get());
            chain.push_back(fake ? fake->Name() : "server");
        }
        EXPECT_EQ(chain, c.chain);
    }
}

// With the PVP hub open the chain starts with the server-notification fetch, ahead of the
// calendar; locked, there is none. Either way the profile's broadcast time reaches the bus before
// the first fetch is built (with the hub locked, by the calendar's build), and only once a run: a
// later chain leaves the bus's own newer time alone.
TEST_F(NoticeChain, TheNotificationFetchLeadsAnOpenHubsChainAndTheBroadcastTimeIsRestoredOnce) {
    using Scene = OrvCore::SceneFlowManager::Scene;
    HomeGuard guard(nullptr);
    auto* services = Engine::GameObject::Create("Services");
    services->AddComponent<CurrencyManager>();
    auto* bus = services->AddComponent<OrvCore::KQMultiplayer>();
    services->AddComponent<BottomMenuController>();
    world.Step();
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = Scene::FrontEnd;
    TutorialController::sFTUEComplete = true;
    const FeatureUnlockHook::Check savedUnlock = FeatureUnlockHook::buildingRequirement;
    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    const std::string notify = Multiplayer::KQUrls::GET_NOTIFICATIONS;
    const std::string calendar = Multiplayer::KQUrls::GET_DAILY_REWARDS;
    const auto paths = [](const GameNoticeManager& manager) {
        std::vector<std::string> out;
        for (const auto& item : manager.que) {
            const auto* post = dynamic_cast<const OrvCore::RJServerOpPostJson*>(item.op.get());
            out.push_back(post ? post->url().substr(OrvCore::HXSettings::SERVER_URL.size()) : "other");
        }
        return out;
    };
    struct Case {
        const char* name;
        bool hubLocked;
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {"hub open", false, {notify, calendar}},
        {"hub locked", true, {calendar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureUnlockHook::buildingRequirement =
            [&c](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
            if (menu == MenuType::PVPHub && c.hubLocked) {
                return FeatureUnlockHook::Verdict{false, "locked"};
            }
            return std::nullopt;
        };
        player.MultiplayerBroadcastTimeLast = 4200;
        bus->broadcastLastTimestamp = 0;
        // A new run's manager: its restore has not been made yet.
        auto* holder = Engine::GameObject::Create("Run");
        auto* run = holder->AddComponent<GameNoticeManager>();
        run->RefreshQue();
        EXPECT_EQ(paths(*run), c.chain);
        EXPECT_EQ(bus->broadcastLastTimestamp, 4200u);
        if (!c.hubLocked) {
            const auto* head = dynamic_cast<const OrvCore::RJServerOpPostJson*>(run->que.front().op.get());
            ASSERT_TRUE(head);
            EXPECT_EQ(head->payload().at("broadcast_ts").to_number<std::uint64_t>(), 4200u)
                << "the fetch asks from the restored time";
        }
        bus->broadcastLastTimestamp = 5100;
        run->RefreshQue();
        EXPECT_EQ(bus->broadcastLastTimestamp, 5100u) << "restored once a run";
        EXPECT_EQ(paths(*run), c.chain);
        Engine::Object::DestroyImmediate(holder);
    }
    FeatureUnlockHook::buildingRequirement = savedUnlock;
}

// The calendar's reply starts the home's notice pass whatever it saved, so a waiting
// activate/promote notice comes up too; without a home there is none to start.
TEST_F(NoticeChain, TheCalendarsReplyStartsTheHomesNoticePass) {
    ChainHome home(executed);
    HomeGuard guard(&home);
    ASSERT_TRUE(PlayerInfoScript::Instance()->SaveData.PlayerData->Notices.empty());
    notices->DailyRewardMessageCallback();
    EXPECT_EQ(home.noticeSequences, 1) << "no daily notice saved";
    HomeHooks::current = [] { return static_cast<HomeHooks::Home*>(nullptr); };
    notices->DailyRewardMessageCallback();
    EXPECT_EQ(home.noticeSequences, 1);
}

// A rank-up notice is held back in the front end during the first run, a tutorial or the
// character unlock popup; elsewhere only a ready player counts.
TEST_F(NoticeChain, ARankUpNoticeWaitsWhileTheFrontEndCannotShowIt) {
    using Scene = OrvCore::SceneFlowManager::Scene;
    HomeGuard guard(nullptr);
    struct Case {
        const char* name;
        Scene scene;
        bool ftueDone;
        bool tutorial;
        bool unlockShowing;
        bool shown;
    };
    const Case cases[] = {
        {"front end, free", Scene::FrontEnd, true, false, false, true},
        {"front end, unlock popup up", Scene::FrontEnd, true, false, true, false},
        {"front end, tutorial running", Scene::FrontEnd, true, true, false, false},
        {"front end, first run not done", Scene::FrontEnd, false, false, false, false},
        {"race, unlock popup up", Scene::Battle, true, false, true, true},
    };
    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.Notices.clear();
        auto notice = std::make_shared<RankupRewardNoticeNode>();
        notice->ID = "3";
        player.AddNotice(notice);
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = c.scene;
        TutorialController::sFTUEComplete = c.ftueDone;
        TutorialController::sAnyTutorialActive = c.tutorial;
        CharacterDetailsPopup::isShowingUnlock = c.unlockShowing;
        const auto shown = notices->ShowNoticeIfSameType("RankupRewardNoticeNode");
        CharacterDetailsPopup::isShowingUnlock = false;
        EXPECT_EQ(shown != nullptr, c.shown);
        EXPECT_EQ(player.Notices.size(), c.shown ? 0u : 1u) << "shown and removed, or kept";
    }
}

// A deep-link walker whose jump the test starts and ends.
class JumpingLinks : public DeepLinkHooks::Links {
public:
    void JumpToFightCardReward(LeagueData*, int, int) override {}
    void JumpToFactionDetails(std::shared_ptr<AllianceData>) override {}
    void JumpToGacha(const std::string&) override {}
    void JumpToSpecialOfferProduct(const std::string&) override {}
    void JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem>) override {}
    void JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem>) override {}
    void JumpToMissions() override {}
    void JumpToPvPTournament(const std::optional<std::string>&, const std::string&, int) override {}
    void JumpToPvELeague(const std::string&, const std::string&, int, bool, const QuestData*) override {}
    void StartDeepLinkJump(bool) override {}
    void StartMenuTransition(MenuType, bool) override {}
};

// A rank-up asked for while a jump runs shows once the jump is over; until then it stays saved,
// so a run closed during the jump still has it, and a second ask does not show it twice.
TEST_F(NoticeChain, ARankUpAskedForDuringAJumpShowsAfterItAndStaysSavedUntilThen) {
    HomeGuard guard(nullptr);
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    TutorialController::sFTUEComplete = true;
    SessionHooks::EnsureInstalled();
    DeepLinkHooks::EnsureInstalled();
    const auto savedPresenter = RankupRewardNoticeNode::presenter;
    const auto savedLinks = DeepLinkHooks::current;
    int shows = 0;
    RankupRewardNoticeNode::presenter = [&shows](RankupRewardNoticeNode&) { ++shows; };
    JumpingLinks links;
    links.JumpActive = true;
    DeepLinkHooks::current = [&links]() -> DeepLinkHooks::Links* { return &links; };

    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    player.Notices.clear();
    auto notice = std::make_shared<RankupRewardNoticeNode>();
    notice->ID = "4";
    player.AddNotice(notice);
    EXPECT_EQ(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), notice);
    EXPECT_EQ(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), nullptr) << "already on its way";
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    EXPECT_EQ(shows, 0) << "nothing shows while the jump runs";
    EXPECT_EQ(player.Notices.size(), 1u) << "the notice stays saved until it shows";

    links.JumpActive = false;
    world.Step();
    world.Step();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(player.Notices.empty());
    // With no jump it shows and goes at once.
    player.AddNotice(std::make_shared<RankupRewardNoticeNode>());
    EXPECT_NE(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), nullptr);
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(player.Notices.empty());

    RankupRewardNoticeNode::presenter = savedPresenter;
    DeepLinkHooks::current = savedLinks;
}

// A jump's destination that starts a tutorial or the unlock popup holds the waiting rank-up back
// when the jump ends: it stays saved and unshown, and comes up at the next ask once free.
TEST_F(NoticeChain, ARankUpWaitingForAJumpIsHeldBackByWhatTheJumpStarted) {
    HomeGuard guard(nullptr);
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    TutorialController::sFTUEComplete = true;
    SessionHooks::EnsureInstalled();
    DeepLinkHooks::EnsureInstalled();
    const auto savedPresenter = RankupRewardNoticeNode::presenter;
    const auto savedLinks = DeepLinkHooks::current;
    int shows = 0;
    RankupRewardNoticeNode::presenter = [&shows](RankupRewardNoticeNode&) { ++shows; };
    JumpingLinks links;
    DeepLinkHooks::current = [&links]() -> DeepLinkHooks::Links* { return &links; };
    struct Case {
        const char* name;
        bool tutorial;
        bool unlockShowing;
    };
    const Case cases[] = {
        {"a tutorial started", true, false},
        {"the unlock popup came up", false, true},
        {"nothing started", false, false},
    };
    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shows = 0;
        player.Notices.clear();
        auto notice = std::make_shared<RankupRewardNoticeNode>();
        notice->ID = "5";
        player.AddNotice(notice);
        links.JumpActive = true;
        ASSERT_EQ(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), notice);
        world.Step();
        TutorialController::sAnyTutorialActive = c.tutorial;
        CharacterDetailsPopup::isShowingUnlock = c.unlockShowing;
        links.JumpActive = false;
        world.Step();
        world.Step();
        const bool held = c.tutorial || c.unlockShowing;
        EXPECT_EQ(shows, held ? 0 : 1);
        EXPECT_EQ(player.Notices.size(), held ? 1u : 0u) << "held back: still saved";
        TutorialController::sAnyTutorialActive = false;
        CharacterDetailsPopup::isShowingUnlock = false;
        if (held) {
            EXPECT_EQ(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), notice)
                << "the next ask shows it";
            EXPECT_EQ(shows, 1);
            EXPECT_TRUE(player.Notices.empty());
        }
    }
    RankupRewardNoticeNode::presenter = savedPresenter;
    DeepLinkHooks::current = savedLinks;
}

// A day's calendar that could not open when its notice started (a jump came up) opens once it
// can, and only once: the notice ends with its reward and the next notice may show.
TEST_F(NoticeChain, ADailyCalendarThatCouldNotOpenOpensOnceLater) {
    using Opening = DailyRewardNoticeNode::CalendarOpening;
    HomeGuard guard(nullptr);
    SessionHooks::EnsureInstalled();
    const auto savedShow = DailyRewardNoticeNode::ShowCalendar;
    const auto savedHasDay = DailyRewardNoticeNode::calendarHasDay;
    DailyRewardNoticeNode::calendarHasDay = [](int) { return true; };
    int asked = 0;
    int opened = 0;
    DailyRewardNoticeNode::ShowCalendar = [&](DailyRewardNoticeNode&) {
        ++asked;
        if (asked == 1) {
            return Opening::NotNow;
        }
        ++opened;
        return Opening::Opened;
    };
    QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
    player.Notices.clear();
    auto daily = std::make_shared<DailyRewardNoticeNode>();
    const Engine::Json::Value saved = Engine::Json::Parse(R"({"DailyReward_DayCount": 2})");
    daily->Deserialize(saved.as_object());
    player.AddNotice(daily);
    notices->ProcessNotices();
    ASSERT_TRUE(notices->mShowingNotification);
    for (int i = 0; i < 6; ++i) {
        world.Step();
    }
    EXPECT_EQ(asked, 2) << "asked again only while it waited to open";
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(notices->mShowingNotification) << "the calendar is up until its reward";
    daily->GiveReward();
    world.Step();
    world.Step();
    EXPECT_FALSE(notices->mShowingNotification);
    EXPECT_EQ(opened, 1);

    DailyRewardNoticeNode::ShowCalendar = savedShow;
    DailyRewardNoticeNode::calendarHasDay = savedHasDay;
}

} // namespace
