// The play hub's events badge (one new league per book, none while the events menu is locked),
// and the events tab's deep-link entry, which gives up on a chapter that cannot open after its
// bound and lets go of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "campaign/CampaignTesting.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "events/playhub/PlayHubLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayEventsTabScreen.h"
#include "events/playhub/PlayHubController.h"
#include "events/playhub/PlayWorldTabScreen.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "server/bus/KQMultiplayer.h"
#include "session/SessionManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "support/FakeAnalyticsHost.h"
#include "support/PlayerRanks.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Leagues around the June 10 clock of the fixture. S1 and S2 run and share the book BK, S3 runs
// without a book, and Gone ended months before. Road and Daily sit on other quest lines, so a
// correct events count from this table is 2: one for BK and one for S3.
CampaignTesting::TableTexts Leagues() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([
        {"ID": "Road", "QuestLine": "Main"},
        {"ID": "S1", "QuestLine": "Event", "BookID": "BK", "StartTime1": "06/01/2026 00:00", "EndTime1": "07/01/2026 00:00"},
        {"ID": "S2", "QuestLine": "Event", "BookID": "BK", "StartTime1": "06/01/2026 00:00", "EndTime1": "07/01/2026 00:00"},
        {"ID": "S3", "QuestLine": "Event", "StartTime1": "06/01/2026 00:00", "EndTime1": "07/01/2026 00:00"},
        {"ID": "Gone", "QuestLine": "Event", "StartTime1": "01/01/2026 00:00", "EndTime1": "02/01/2026 00:00"},
        {"ID": "Daily", "QuestLine": "Daily", "StartTime1": "06/01/2026 00:00", "EndTime1": "07/01/2026 00:00"}])";
    return t;
}

// Each test gets a fresh world and fresh tables. The tables are declared after the world, so they
// are destroyed before it.
class PlayHub : public ::testing::Test {
protected:
    // The rank rewards live in a singleton that outlasts the test. Left loaded, the table that
    // locks the events menu in some tests would still be there for the next one.
    void TearDown() override { PlayerRankRewardsDataManager::Instance().Unload(); }
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Leagues(), Engine::DateTime(2026, 6, 10, 12, 0, 0)};
};

// Counts twice over the same leagues. First there is no player object and no rank table, and the
// menu counts as open; then a rank 1 player meets a table that unlocks the menu at level 2, and
// the same two new leagues give 0.
TEST_F(PlayHub, TheEventsBadgeCountsOneNewLeaguePerBookWhileItsMenuIsOpen) {
    EXPECT_EQ(PlayHubController::EventsBadgeCount(), 2) << "S1 for its book and S3";

    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    PlayerRanks::Set(*holder->SaveData.PlayerData, 1);
    // The unlock sits on level 2, one above the player's rank, which is what locks the menu. The
    // leagues themselves are unchanged, so the drop from 2 to 0 comes from the lock alone.
    PlayerRankRewardsDataManager::Instance().Load(R"([{"Level": "1"}, {"Level": "2", "Unlocks": "PVECircuitSelect_Missions"}])");
    EXPECT_EQ(PlayHubController::EventsBadgeCount(), 0) << "locked: no badge whatever is new";
}

// The hub's tab badges: a tab with something to count shows "!", a tab with nothing shows no
// badge at all (the tab button would draw "!" for a count of 0 were the bang allowed).
TEST_F(PlayHub, TheTabBadgesShowTheBangOnlyForATabWithSomethingToCount) {
    // The templates must be registered before the prefab lookup below can find the hub.
    PlayHubLayout::RegisterTemplates();
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(PlayHubController::PREFAB_NAME);
    ASSERT_NE(prefab, nullptr);
    // The hub's copy stays inactive; only its tab bar is taken out and started.
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    holder->SetActive(false);
    auto* hub = Engine::Instantiate(prefab, holder->transform())->GetComponent<PlayHubController>();
    ASSERT_NE(hub, nullptr);
    UITabManager* bar = hub->tabManager.Get();
    ASSERT_NE(bar, nullptr);
    // Switched off before it leaves the inactive holder, so that the move does not wake the bar;
    // it goes live at the SetActive(true) below, when it already stands on its own.
    bar->gameObject()->SetActive(false);
    bar->transform()->SetParent(nullptr, false);
    bar->gameObject()->SetActive(true);
    // The bar needs a few frames to get its tabs ready. The captions read below come from its live
    // buttons, hence the check of TabReady first.
    world.Step(4);
    ASSERT_TRUE(bar->TabReady());
    // Reads the caption from the button itself, so the expected lines follow whatever the layout
    // names its tabs. A missing button or label gives an empty string instead of a crash.
    const auto caption = [&](int tab) {
        GenericTabButtonScript* button = bar->tabs[std::size_t(tab)]->genericTabButtonScript.Get();
        return button && button->Val_ButtonName ? button->Val_ButtonName->text() : std::string();
    };
    std::vector<std::string> lines;
    // The journey log carries other lines too, so the badge lines are filtered out by their
    // prefix. The callback holds a reference to the local list and must be unsubscribed before the
    // test returns; the checks up to that point are EXPECTs, which do not leave the function
    // early.
    Engine::SubscriptionToken token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("tab badge")) {
            lines.push_back(line);
        }
    });
    // World 0 (no PVP badge, no survivor story); events 2 (S1 for its book, S3).
    hub->Update();
    // The hub's copy is inactive, so the test calls Update by hand. The first call writes the
    // badges and sets this flag.
    EXPECT_TRUE(hub->Initialized);
    // Tab 1 is the events tab. The list is compared whole, so a badge line for the world tab,
    // whose count is 0, would fail here.
    EXPECT_EQ(lines, (std::vector<std::string>{"tab badge \"" + caption(1) + "\" !"}));
    lines.clear();
    // The stack counts are a singleton as well; this puts them back however the test ends.
    struct CountsBack {
        ~CountsBack() { StackCountManager::Instance().Reset(); }
    } countsBack;
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, 2);
    // Clearing the flag makes the next Update write the badges again. The world tab now has a PVP
    // count of 2 and logs its bang, while the events tab, which already shows one, adds no second
    // line.
    hub->Initialized = false;
    hub->Update();
    EXPECT_EQ(lines, (std::vector<std::string>{"tab badge \"" + caption(0) + "\" !"}));
    Engine::Journey::lineLogged().Unsubscribe(token);
    // The bar was taken out of the holder, so destroying the holder would not take it along.
    Engine::Object::Destroy(bar->gameObject());
    Engine::Object::Destroy(holder);
}

TEST_F(PlayHub, ADeepLinkToAChapterThatCannotOpenGivesUpAfterItsBoundAndReleasesTheInput) {
    auto* tab = Engine::GameObject::Create("events")->AddComponent<PlayEventsTabScreen>();
    auto* tile = Engine::GameObject::Create("tile")->AddComponent<PVEEventTileScript>();
    tile->tileData = std::make_shared<CircuitTileCell>();
    tile->tileData->League = CampaignTesting::Tables::League("S1");
    // The tab is a bare component without its layout, so the tile for S1 is put into its list by
    // hand.
    tab->leagueTiles.emplace_back(tile);

    // Starts as true, so the false at the end shows that the routine wrote its answer. The flag is
    // shared because the routine runs on over later frames and reports through it.
    auto opened = std::make_shared<bool>(true);
    tab->StartRoutine(tab->OpenPVEFromLink(CampaignTesting::Tables::League("S1"), opened), "OpenPVEFromLink");
    world.StepSeconds(1.5f);
    EXPECT_TRUE(InputLock::IsLocked()) << "the link holds the input while it tries";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(*opened);

    // The deep link reaches the tab as the shared list; it takes the same bounded retry.
    LimitedTimeLeagueList& list = *tab;
    // The input was found free just above, so the lock seen next belongs to this second run. The
    // call goes through the list type and must still reach the events tab's own handling.
    tab->StartRoutine(list.OpenPVE(CampaignTesting::Tables::League("S1")), "OpenPVE");
    world.StepSeconds(1.5f);
    EXPECT_TRUE(InputLock::IsLocked()) << "still trying";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(InputLock::IsLocked());
}

// The campaign tile counts the league the player has reached on the simple campaign line, not
// the main road; and a tap on the survivor stories blocks a second navigation as the campaign
// tile's does.
TEST_F(PlayHub, TheWorldTabCountsTheSimpleLineAndTakesOneNavigationAtATime) {
    CampaignTesting::TableTexts texts = Leagues();
    // Replaces the whole league text, so none of the event leagues remain in this test.
    texts.leagues = R"([
        {"ID": "Road", "QuestLine": "Main"},
        {"ID": "Simple", "QuestLine": "PVESimple"}])";
    // The two lines differ in length on purpose of the check: Road has three quests and Simple has
    // two, so the second number of the label tells which league was counted.
    texts.quests[0] = R"([{"QuestID": "R1", "a0": "Road", "o": 1}, {"QuestID": "R2", "a0": "Road", "o": 2},
        {"QuestID": "R3", "a0": "Road", "o": 3}, {"QuestID": "P1", "a0": "Simple", "o": 1},
        {"QuestID": "P2", "a0": "Simple", "o": 2}])";
    // These tables take the place of the fixture's for the rest of the test, at the same clock.
    CampaignTesting::Tables simple{texts, Engine::DateTime(2026, 6, 10, 12, 0, 0)};
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, "R1", 3);
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, "P1", 2);
    // P2 is on the list with -1 and does not count as completed. Simple therefore has one of two
    // quests done, P1, while the main road would have read "1 / 3".
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, "P2", -1);
    auto* tab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
    auto* label = Engine::GameObject::Create("progress")->AddComponent<Engine::Text>();
    tab->CompRateRoadStarsText.Reset(label);
    tab->PopulatePVE();
    EXPECT_EQ(label->text(), "1 / 2") << "the simple line's league, where the player stands at P2";

    tab->OnClickSurvivorStories();
    EXPECT_TRUE(tab->SelectActivated) << "the survivor stories' navigation holds the other tiles back";
    // Losing focus clears the flag; otherwise the tiles would stay blocked when the player comes
    // back to the tab.
    tab->OnLostFocus();
    EXPECT_FALSE(tab->SelectActivated);
}

// While the first meta tutorial runs, the campaign tile loses its button; otherwise it keeps it.
TEST_F(PlayHub, TheCampaignTileLosesItsButtonWhileTheFirstMetaTutorialRuns) {
    // Installed before the guard below takes its copy, so that the installed hook is the one put
    // back.
    TutorialHooks::EnsureInstalled();
    struct Restore {
        std::function<bool(const std::string&)> saved = TutorialHooks::isBlockActive;
        ~Restore() { TutorialHooks::isBlockActive = saved; }
    } restore;
    // The button is taken off its object for good, so each pass builds its own tab and tile.
    for (const bool meta : {false, true}) {
        // Captures by value: the hook stays in place after the loop variable is gone, until the
        // guard restores the old one.
        TutorialHooks::isBlockActive = [meta](const std::string& block) { return meta && block == "Meta1"; };
        auto* tab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
        Engine::GameObject* tile = Engine::GameObject::Create("campaign");
        tab->PVEMainButton.Reset(tile->AddComponent<Engine::Button>());
        tab->PopulatePVE();
        // Asks the tile's object rather than the tab's field, and without a frame in between, so
        // the component must be gone by the time PopulatePVE returns.
        EXPECT_EQ(tile->GetComponent<Engine::Button>() != nullptr, !meta) << meta;
    }
}

TEST_F(PlayHub, TheWorldTabsPopulationTriggersTheBattleHubInterstitialOnce) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits for the analytics to finish starting, so that the trigger is raised with the service
    // ready. The fake host is set up first because the manager starts against it.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto* tab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
    tab->Populate(nullptr);
    world.Step(2);
    // Counts by name, so other events the fill may send do not matter, but a second trigger would.
    EXPECT_EQ(std::count_if(host.customEvents.begin(), host.customEvents.end(),
                            [](const auto& e) { return e.first == "trigger.interstitial_battle_hub"; }),
              1);
}

// The PVP badge follows the count while the world tab is open and stops listening once the tab
// is gone.
TEST_F(PlayHub, TheWorldTabsPVPBadgeFollowsTheCountWhileTheTabIsOpen) {
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    StackCountManager& stacks = StackCountManager::Instance();
    // The saved count is read before the test sets its own 0 and is written back at the end,
    // because the manager outlives the test.
    struct Restore {
        int saved = StackCountManager::Instance().Get(StackCountType::Stack_PVP);
        ~Restore() { StackCountManager::Instance().Set(StackCountType::Stack_PVP, saved); }
    } restore;
    stacks.Set(StackCountType::Stack_PVP, 0);
    auto* tab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
    // The PVP badge is the third spawner, index 2, so the list needs three entries. Each badge
    // sits on its own object and therefore survives the tab.
    for (int i = 0; i < 3; ++i) {
        tab->StackSpawners.emplace_back(
            Engine::GameObject::Create("badge")->AddComponent<StackBubbleSpawner>());
    }
    StackBubbleSpawner* badge = tab->StackSpawners[2].Get();
    tab->Populate(nullptr);
    EXPECT_EQ(badge->startingCount, 0);
    stacks.Set(StackCountType::Stack_PVP, 2);
    EXPECT_EQ(badge->startingCount, -1) << "the exclamation badge once PVP has something new";
    stacks.Set(StackCountType::Stack_PVP, 0);
    EXPECT_EQ(badge->startingCount, 0);
    Engine::Object::Destroy(tab->gameObject());
    // Destroy takes effect with the frame, so the tab is not gone until this step.
    world.Step();
    // The tab writes 0 or -1, so 7 is a value it could not have left. If it were still listening,
    // the change to 3 below would replace it.
    badge->SetCount(7, false);
    stacks.Set(StackCountType::Stack_PVP, 3);
    EXPECT_EQ(badge->startingCount, 7) << "a destroyed tab no longer sets the badge";
}

// Without a message bus the tournaments cannot be asked for: the refresh hears of the failure,
// goes on and lets the next one start.
TEST_F(PlayHub, TheWorldTabsRefreshEndsWhenTheTournamentsCannotBeAsked) {
    // The active tournament and the last player record are shared by the whole process; both are
    // saved here and put back at the end.
    struct Restore {
        std::shared_ptr<PVPTournamentEntry> active = PVPHubController::Instance().ActiveTournament;
        std::shared_ptr<QFTournamentPlayerData> record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        ~Restore() {
            PVPHubController::Instance().ActiveTournament = active;
            OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
        }
    } restore;
    PVPHubController::Instance().ActiveTournament.reset();
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    // The premise of the test: with a bus in place the refresh would get a real request out and
    // this would check something else.
    ASSERT_FALSE(OrvCore::KQMultiplayer::HasInstance());
    Engine::GameObject* managers = Engine::GameObject::Create("Managers");
    managers->AddComponent<SessionManager>()->session = std::make_unique<Session>();
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto* tab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
    tab->Populate(nullptr);
    world.Step(3);
    EXPECT_FALSE(tab->IsBlockingCall) << "the refresh did not wait for an answer that never comes";
    Engine::Object::Destroy(managers);
    world.Step();
}

// The events hub's events tab counts the new fight cards beside the new limited-time leagues,
// and nothing while the events menu is locked.
TEST_F(PlayHub, TheEventsHubsEventsBadgeAddsTheNewFightCards) {
    // The three tables are linked by their IDs: card FC names league FCL and bot BOT. The clock is
    // a Wednesday, inside FCL's weekly window from Monday to Sunday, and January 7 also falls
    // within S3's dates.
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"},
        {"ID": "S3", "QuestLine": "Event", "StartTime1": "01/01/2026 00:00", "EndTime1": "02/01/2026 00:00"}])";
    CampaignTesting::Tables cards{texts, Engine::DateTime(2026, 1, 7, 12, 0, 0)};
    // These managers are singletons, so rows left from elsewhere are dropped before the test's own
    // are loaded.
    BotConstructionDataManager::Instance().Unload();
    BotConstructionDataManager::Instance().Load(
        std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
    FightCardDataManager::Instance().Unload();
    FightCardDataManager::Instance().Load(
        std::optional<std::string>(R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "BOT"}])"));
    auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
    features->Initialize();
    features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
    // The feature can be reached through Instance once it is registered, so its manager is set
    // after that.
    Orv::GameFeatures::FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();

    EXPECT_EQ(PlayHubController::EventsBadgeCount(), 1) << "S3 alone among the leagues";
    // One league plus one card. The play hub's count above stays at 1 because it leaves fight
    // cards out.
    EXPECT_EQ(EventsHubController::EventsTabBadgeCount(), 2) << "S3 and the new fight card";

    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    PlayerRanks::Set(*holder->SaveData.PlayerData, 1);
    PlayerRankRewardsDataManager::Instance().Load(R"([{"Level": "1"}, {"Level": "2", "Unlocks": "PVECircuitSelect_Missions"}])");
    EXPECT_EQ(EventsHubController::EventsTabBadgeCount(), 0) << "locked: no badge whatever is new";

    // Removed at once instead of with the next frame, so no feature remains registered against the
    // tables unloaded below.
    Engine::Object::DestroyImmediate(features->gameObject());
    FightCardDataManager::Instance().Unload();
    BotConstructionDataManager::Instance().Unload();
}

} // namespace

namespace {

// Each tab of the play hub, as it fills, gives the marketing service its interstitial trigger,
// once the first-run tutorial is done and never before.
TEST_F(PlayHub, EachTabRaisesItsInterstitialTriggerOnlyAfterTheFirstRunTutorial) {
    Testing::FakeAnalyticsHost host;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto* events = Engine::GameObject::Create("events")->AddComponent<PlayEventsTabScreen>();
    auto* worldTab = Engine::GameObject::Create("world")->AddComponent<PlayWorldTabScreen>();
    // Hands over all recorded names in order and empties the record, so each pass sees its own
    // events and an unexpected one fails the comparison.
    const auto triggers = [&] {
        std::vector<std::string> names;
        for (const auto& [name, keys] : host.customEvents) {
            names.push_back(name);
        }
        host.customEvents.clear();
        return names;
    };
    // The same two tabs are filled in both passes. The fill during the tutorial must not use up
    // the trigger that is due afterwards.
    for (const bool ftue : {false, true}) {
        host.ftueComplete = ftue;
        events->Populate(nullptr);
        worldTab->Populate(nullptr);
        EXPECT_EQ(triggers(), ftue ? (std::vector<std::string>{"trigger.interstitial_events",
                                                               "trigger.interstitial_battle_hub"})
                                   : std::vector<std::string>{})
            << (ftue ? "after" : "during") << " the tutorial";
    }
}

} // namespace
