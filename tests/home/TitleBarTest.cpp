// The title strip and the bottom bar around the screen stack: when the strip comes out, changes
// its title and goes in, which screens it passes over, its titles, the bar's visibility and
// highlights, its section title, the fly icons, the city reveal, and the main-menu root's hooks.
#include "MenusFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/InventoryController.h"
#include "city/InventoryTileScript.h"
#include "city/views/CityCamController.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "events/rbe/RBEEventListController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtilsClock.h"
#include "fightcard/FightCard.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "campaign/tables/LeagueData.h"
#include "engine/util/Json.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "social/mail/MailScreens.h"
#include "core/StackCountManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/input/InputLock.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace MenusTest;

namespace {

class TitleBar : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        RegisterScreen<Probe<1>>("screen_a");
        UIPrefabs::Titles["screen_a"] = "!!BUTTON_RACE";
        RegisterScreen<Probe<2>>("frontEnd_more_menu");
        RegisterScreen<Concrete<FactionHomeController>>("test_faction_home");
        RegisterScreen<Concrete<FactionSearchController>>("test_faction_search");
        RegisterScreen<Concrete<RBEEventListController>>("test_event_list");
        RegisterScreen<SectionProbe>("test_section");
        RegisterNotice("test_notice", "Notice");
        rosterPanel = Panel(MenuType::Roster);
        BuildFrontEnd();
        journey.clear();
    }
    bool StripOut() const { return title->TitleBar->gameObject()->activeInHierarchy(); }
    std::string Title() const { return title->ShownTitle(); }
    bool BarShown() const {
        return bottom->ButtonSelectedRoots[2]->transform()->parent()->parent()->gameObject()->activeSelf();
    }
    std::vector<bool> Highlights() const {
        std::vector<bool> out;
        for (std::size_t i = 1; i < bottom->ButtonSelectedRoots.size(); ++i) {
            out.push_back(bottom->ButtonSelectedRoots[i]->activeSelf());
        }
        return out;
    }

    MenuBaseScript* rosterPanel = nullptr;
};

TEST_F(TitleBar, TheStripComesOutLeavingHomeOnlyRetitlesBetweenScreensAndGoesInGoingHome) {
    EXPECT_FALSE(StripOut());
    EXPECT_EQ(title->CurrentScreenName, MainMenuStackRoot::kShortName);
    Push(RosterHubController::kShortName);
    EXPECT_TRUE(StripOut());
    EXPECT_TRUE(title->isShowTweenShown);
    EXPECT_EQ(title->CurrentScreenName, RosterHubController::kShortName);
    EXPECT_EQ(Title(), "ROSTER");

    Push("screen_a");
    EXPECT_EQ(Title(), "RACE");
    EXPECT_FALSE(title->HideTween->AnyTweenPlaying());
    Close();
    EXPECT_TRUE(StripOut()) << "back to another screen: the strip stays";
    EXPECT_EQ(Title(), "ROSTER");
    Close();
    EXPECT_FALSE(StripOut());
    EXPECT_FALSE(title->isShowTweenShown);
    EXPECT_EQ(title->CurrentScreenName, MainMenuStackRoot::kShortName);
    EXPECT_EQ(JourneyWith("title"),
              (std::vector<std::string>{"title \"ROSTER\"", "title \"RACE\"", "title \"ROSTER\""}));

    // Out again from home: its title is told again.
    Push(RosterHubController::kShortName);
    EXPECT_EQ(JourneyWith("title").back(), "title \"ROSTER\"");
    EXPECT_EQ(JourneyWith("title").size(), 4u);
}

// The locked-quest tile under the title shows its description as a marquee entering from the
// tile's right edge and running left; unlocking hides the tile.
TEST_F(TitleBar, TheLockedQuestTileRunsItsDescriptionAsAMarquee) {
    Push(RosterHubController::kShortName);
    ASSERT_TRUE(title->ScrollText);
    Engine::GameObject* text = title->ScrollText->gameObject();
    EXPECT_FALSE(text->activeInHierarchy()) << "no locked quest yet";
    title->SetQuestLockedTile(true, "Win the league to open");
    Frames(2);
    ASSERT_TRUE(text->activeInHierarchy());
    auto* label = text->GetComponent<RGlyph::OrvRichGlyphLabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Win the league to open<alpha=#00>____________<alpha=#FF>Win the league to "
                             "open<alpha=#00>____________<alpha=#FF>");
    const float width = dynamic_cast<Engine::RectTransform*>(text->transform())->rect().width;
    const float start = text->transform()->localPosition().x;
    EXPECT_NEAR(start, width, 2.0f) << "the text enters at the right edge";
    Frames(30);
    EXPECT_LT(text->transform()->localPosition().x, start);

    title->SetQuestLockedTile(false, "");
    Frames(30);
    EXPECT_FALSE(text->activeInHierarchy());
}

TEST_F(TitleBar, PopupScreensNeitherMoveTheStripNorChangeItsTitle) {
    Push("frontEnd_more_menu");
    EXPECT_FALSE(StripOut()) << "from home";
    Close();
    Push(RosterHubController::kShortName);
    Push("frontEnd_more_menu");
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(Title(), "ROSTER");
    Close();
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(Title(), "ROSTER");
}

TEST_F(TitleBar, HeadingHomeOnlyRestoresTheDefaultCounters) {
    Push(RosterHubController::kShortName);
    top->SetCurrencyBars(false, false, false, false, true, false, false, false, false, "", false);
    top->isHeadingHome = true;
    title->ShowTitleBar("screen_a", nullptr, false);
    EXPECT_EQ(Title(), "ROSTER");
    EXPECT_TRUE(top->isShowing[TopMenuController::SC] && top->isShowing[TopMenuController::HC] &&
                top->isShowing[TopMenuController::PVE]);
    EXPECT_FALSE(top->isShowing[TopMenuController::PVP]);
    top->isHeadingHome = false;

    // The strip's home button goes home through the top menu; no title is told on the way.
    Push("screen_a");
    journey.clear();
    title->OnClickHome();
    world.StepUntil([] { return MainMenuStackRoot::isTop(); });
    Frames(30);
    EXPECT_FALSE(StripOut());
    EXPECT_TRUE(JourneyWith("title").empty());
    EXPECT_FALSE(top->isHeadingHome);
}

TEST_F(TitleBar, TheHomeButtonWaitsOneAndAHalfSecondsAfterTheStripCameOut) {
    manager->QueuePush(RosterHubController::kShortName);
    Settle();
    EXPECT_FALSE(title->HomeButton->interactable());
    world.StepSeconds(0.25f + 1.4f);
    EXPECT_FALSE(title->HomeButton->interactable());
    EXPECT_TRUE(title->IsHomeButtonActive());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(title->HomeButton->interactable());
}

TEST_F(TitleBar, AShowAskedWhileAHideWaitsRunsOnceTheStripIsHome) {
    RegisterScreen<Probe<3>>("screen_b");
    UIPrefabs::Titles["screen_b"] = "!!BUTTON_STORE";
    // A hide left waiting for the end of the show tween, and a screen pushed before that end.
    manager->QueuePush("screen_a");
    Settle();
    ASSERT_TRUE(title->ShowTween->AnyTweenPlaying());
    title->HideScreenName = std::string("screen_a");
    Engine::LogCapture capture;
    manager->QueuePush("screen_b");
    Settle();
    ASSERT_TRUE(title->ShowTween->AnyTweenPlaying());
    EXPECT_TRUE(capture.Contains("SOMETHING WRONG. HideScreenName is not null"));
    Frames(60);
    // The hide sent the strip home; the remembered show brought it back for the screen on top.
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "screen_b");
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(title->CurrentScreenName, "screen_b");
    EXPECT_EQ(Title(), "STORE");
    EXPECT_TRUE(manager->TopScreen()->usesTitleBar());

    // A show asked while the strip is still sliding home waits for it as well.
    while (manager->ScreenCount() > 1) {
        Close();
    }
    Push(RosterHubController::kShortName);
    manager->TopScreen()->CloseScreen();
    Settle();
    manager->QueuePush("screen_a");
    Settle();
    ASSERT_TRUE(title->HideTween->AnyTweenPlaying());
    Frames(60);
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(title->CurrentScreenName, "screen_a");
}

TEST_F(TitleBar, TitlesAreLocalisedAndUpperCased) {
    struct Case {
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {"!!BUTTON_STORE", "STORE"},
        {"!!NO_SUCH_TITLE_key", "!!NO_SUCH_TITLE_KEY"}, // missing from the sheet: raw, upper-cased
        {"Straße", "STRASSE"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        UIPrefabs::Titles["screen_a"] = c.title;
        Push("screen_a");
        EXPECT_EQ(Title(), c.shown);
        Close();
    }
    title->OverrideTitleText("!!BUTTON_STORE", false);
    EXPECT_EQ(Title(), "Store");
}

// The strip looks a screen's title up by its short name: each screen the layouts register with
// the strip over it names an English text, the lineup of a feud member and a racer's hub too.
TEST_F(TitleBar, EachScreenUnderTheStripIsRegisteredWithItsEnglishTitle) {
    const struct {
        const char* screen;
        const char* title;
    } cases[] = {
        {RosterSuperstarHubController::kShortName, "Racers"},
        {FightClubController::FEUD_PREFAB_NAME, "Lineups"},
        {FightClubController::PREFAB_NAME, "Fight Card"},
        {MailMainController::PREFAB_NAME, "Mail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(UIPrefabs::Paths.contains(c.screen)) << "not registered";
        const std::string key = UIPrefabs::GetTitle(c.screen);
        EXPECT_FALSE(key.empty()) << "a blank strip";
        EXPECT_EQ(OrvCore::OrvLocalization::Get(key), c.title) << key;
    }
}

// The PVP hub is titled by the tournament the server clock stands in, as the hub's own timer
// counts it; before its start, after its end or without one it says that none runs.
TEST_F(TitleBar, ThePvpHubIsTitledByTheRunningTournament) {
    RegisterScreen<Probe<6>>("frontEnd_pvp_hub");
    Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A", "RankPointRangeStart": "0"}])");
    Reload(PVPLeaderboardRewardDataManager::Instance(),
           R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    const auto tournament = [now](double startHours, double endHours) {
        auto entry =
            std::make_shared<PVPTournamentEntry>(Engine::Json::Object{{"LeaderboardRewardTable", "G"}});
        entry->TournamentName = "!!PVP_TOURNAMENT_HARBOUR_CUP";
        entry->TournamentStartTime = now + Engine::TimeSpan::FromHours(startHours);
        entry->TournamentEndTime = now + Engine::TimeSpan::FromHours(endHours);
        return entry;
    };
    const struct {
        const char* name;
        std::shared_ptr<PVPTournamentEntry> entry;
        const char* title;
    } cases[] = {
        {"running", tournament(-24, 24 * 13), "HARBOUR CUP"},
        {"not started", tournament(2, 48), "NO ACTIVE TOURNAMENT"},
        {"ended", tournament(-48, -1), "NO ACTIVE TOURNAMENT"},
        {"none", nullptr, "NO ACTIVE TOURNAMENT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus->lastActiveTournamentEntry = c.entry;
        Push("frontEnd_pvp_hub");
        EXPECT_EQ(Title(), c.title);
        Close();
    }
    // The hub's own tournament, once it has one, is the one that names it.
    bus->lastActiveTournamentEntry.reset();
    PVPHubController::Instance().ActiveTournament = tournament(-1, 1);
    Push("frontEnd_pvp_hub");
    EXPECT_EQ(Title(), "HARBOUR CUP");
    Close();
    PVPHubController::Instance().ActiveTournament.reset();
    Engine::Object::Destroy(bus->gameObject());
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

// The pre-match screen is titled by the match it sets up: a PVP match by the season, a retried
// campaign race as a revenge, a feud match by the rival faction, a campaign race by its level
// number and name.
TEST_F(TitleBar, ThePreMatchTitleNamesTheMatchItSetsUp) {
    RegisterScreen<Probe<7>>("frontEnd_preMatch");
    QuestData quest;
    quest.SetID("Q3");
    quest.c8 = "3";
    quest.a1 = "!!button_race"; // looked up upper-cased
    GameStateData& match = player->StateData;
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.Clear();
    FactionFeudMatchup rival;
    rival.factionName = "Night Owls";
    const struct {
        const char* name;
        MatchMode mode;
        bool retry;
        QuestData* quest;
        bool rivalKnown;
        const char* title;
    } cases[] = {
        {"campaign race", MatchMode::PVE, false, &quest, false, "3 - RACE"},
        {"no quest", MatchMode::PVE, false, nullptr, false, "FIGHT"},
        {"retried race", MatchMode::PVE, true, &quest, false, "GET REVENGE"},
        {"pvp without a season", MatchMode::PVP, false, &quest, false, "NO ACTIVE TOURNAMENT"},
        {"feud without a matchup", MatchMode::FF, false, nullptr, false, "FEUDS"},
        {"feud", MatchMode::FF, false, nullptr, true, "NIGHT OWLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        match.SetMatchMode(c.mode);
        match.IsPVERetry = c.retry;
        match.SetActiveQuest(c.quest, nullptr);
        feud.curOpponentMatchup = c.rivalKnown ? std::optional<FactionFeudMatchup>(rival) : std::nullopt;
        Push("frontEnd_preMatch");
        EXPECT_EQ(Title(), c.title);
        Close();
    }
    match.SetMatchMode(MatchMode::PVE);
    match.IsPVERetry = false;
    match.SetActiveQuest(nullptr, nullptr);
    feud.Clear();
}

// A card's lineup stands in for the Fight Club screen: its own set-up needs a whole card.
class LineupProbe : public FightClubController {
public:
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override { return UIScreen::PushRoutine(std::move(info)); }
    void PostPush() override { UIScreen::PostPush(); }
    void OnFocus() override { UIScreen::OnFocus(); }
};

// A card's lineup is titled by the card's league; without a card it keeps its registered title.
TEST_F(TitleBar, ALineupIsTitledByItsCardsLeague) {
    RegisterScreen<LineupProbe>(FightClubController::PREFAB_NAME);
    UIPrefabs::Titles[FightClubController::PREFAB_NAME] = "!!BUTTON_ALLIANCE";
    LeagueData league;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"ID": "FCL", "Name": "!!BUTTON_RACE"})");
    league.Populate(&row.as_object());
    FightCardData cardRow;
    cardRow.League = &league;
    auto card = std::make_shared<FightCard>(nullptr, &cardRow);

    Push(FightClubController::PREFAB_NAME);
    EXPECT_EQ(Title(), "FACTION") << "no card yet";
    auto* lineup = dynamic_cast<FightClubController*>(manager->TopScreen());
    ASSERT_TRUE(lineup);
    lineup->currentFightCard = card;
    title->ShowTitleBar(FightClubController::PREFAB_NAME, nullptr, false);
    EXPECT_EQ(Title(), "RACE");
    lineup->currentFightCard.reset();
    Close();
}

// The inventory screen, set up without its lists.
class InventoryProbe : public InventoryController {
public:
    Engine::Routine PushRoutine(InfoPtr info) override {
        InventoryTitle = OrvCore::OrvLocalization::Get("!!NAV_TITLE_INVENTORY");
        return UIScreen::PushRoutine(std::move(info));
    }
    Engine::Routine PopRoutine() override { return UIScreen::PopRoutine(); }
    void OnFocus() override { UIScreen::OnFocus(); }
};

TEST_F(TitleBar, TheInventoryIsTitledByItsOwnTitle) {
    RegisterScreen<InventoryProbe>(InventoryController::kShortName);
    UIPrefabs::Titles[InventoryController::kShortName] = "!!BUTTON_ALLIANCE";
    Push(InventoryController::kShortName);
    EXPECT_EQ(Title(), "INVENTORY") << "the screen's title, not the registry's";
    Close();
}

// The details screen of a loot event, set up without its pages.
class GachaDetailsProbe : public GachaDetailController {
public:
    Engine::Routine PushRoutine(InfoPtr info) override { return UIScreen::PushRoutine(std::move(info)); }
    void PostPush() override { UIScreen::PostPush(); }
    void OnFocus() override { UIScreen::OnFocus(); }
};

// A loot event's details are titled by the event; a nameless event by the loot section.
TEST_F(TitleBar, LootEventDetailsAreTitledByTheirEvent) {
    RegisterScreen<GachaDetailsProbe>(GachaDetailController::PREFAB_NAME);
    const struct {
        const char* name;
        const char* eventName;
        const char* title;
    } cases[] = {
        {"named", "!!BUTTON_STORE", "STORE"},
        {"blank key", "!!BLANK", "LOOT"},
        {"a single blank", " ", "LOOT"},
        {"nameless", "", "LOOT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GachaEventData event;
        Engine::Json::Object row{{"ID", "G1"}, {"Name", c.eventName}};
        event.Populate(&row);
        Push(GachaDetailController::PREFAB_NAME);
        auto* details = dynamic_cast<GachaDetailController*>(manager->TopScreen());
        ASSERT_TRUE(details);
        details->mGachaEventStatus = GachaEventStatus{&event};
        title->ShowTitleBar(GachaDetailController::PREFAB_NAME, nullptr, false);
        EXPECT_EQ(Title(), c.title);
        details->mGachaEventStatus.reset();
        Close();
    }
}

// The feud screen is titled by the feud that runs, or says that it brawls; without a named feud
// it keeps its registered title.
TEST_F(TitleBar, TheFeudScreenIsTitledByItsFeud) {
    RegisterScreen<Probe<8>>("frontEnd_factionFeud");
    UIPrefabs::Titles["frontEnd_factionFeud"] = "!!BUTTON_ALLIANCE";
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.Clear();
    auto running = std::make_shared<FactionFeudData>();
    running->_Name = "Harbour Feud";
    using State = FactionFeudManager::State;
    const struct {
        const char* name;
        std::shared_ptr<FactionFeudData> feud;
        State state;
        const char* title;
    } cases[] = {
        {"running", running, State::Active, "HARBOUR FEUD"},
        {"brawling", running, State::Brawling, "BRAWL"},
        {"none", nullptr, State::Inactive, "FACTION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feud.curFactionFeud = c.feud;
        feud.curState = c.state;
        Push("frontEnd_factionFeud");
        EXPECT_EQ(Title(), c.title);
        Close();
    }
    feud.Clear();
}

TEST_F(TitleBar, TheWayHomeLooksPastFramedPopups) {
    Push("test_notice");
    Push("screen_a");
    ASSERT_TRUE(StripOut());
    Close();
    EXPECT_FALSE(StripOut()) << "only a framed popup lies between this screen and home";
}

// The event details open from the events list, a framed popup over home: both are popup screens,
// yet the details cover everything, so the strip must come out to give the player Back and Home.
TEST_F(TitleBar, AFullScreenOpenedFromAFramedPopupOverHomeBringsTheStripOut) {
    RegisterNotice("frontEnd_rbe_event_list", "Events");
    RegisterScreen<Probe<4>>("frontEnd_rbe_event_details");
    RegisterScreen<Probe<5>>("frontEnd_daily_reward");
    Push("frontEnd_rbe_event_list");
    EXPECT_FALSE(StripOut()) << "a framed popup over home keeps the strip in";
    Push("frontEnd_rbe_event_details");
    EXPECT_TRUE(StripOut());
    EXPECT_TRUE(title->isShowTweenShown);
    EXPECT_EQ(Title(), "") << "no registered title";
    Close();
    EXPECT_FALSE(StripOut()) << "back on the list over home";
    Close();

    // After the strip was out for another screen, its old title does not come back with it.
    Push(RosterHubController::kShortName);
    Close();
    ASSERT_FALSE(StripOut());
    journey.clear();
    Push("frontEnd_rbe_event_list");
    Push("frontEnd_rbe_event_details");
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(JourneyWith("title").empty());
    Close();
    Close();

    // Straight from home such a screen keeps the strip in, as before.
    Push("frontEnd_daily_reward");
    EXPECT_FALSE(StripOut());
    Close();
    // Over a strip already out it only keeps the title there.
    Push(RosterHubController::kShortName);
    Push("frontEnd_rbe_event_list");
    Push("frontEnd_rbe_event_details");
    EXPECT_TRUE(StripOut());
    EXPECT_EQ(Title(), "ROSTER");
}

TEST_F(TitleBar, TheBarShowsOnTheHomeScreenAndTheHubsWithTheirHighlight) {
    struct Case {
        const char* name;
        std::vector<std::string> pushes;
        bool shown;
        std::vector<bool> highlights; // roster, home, faction, store
    };
    const Case cases[] = {
        {"home", {}, true, {false, true, false, false}},
        {"roster hub", {RosterHubController::kShortName}, true, {true, false, false, false}},
        {"a popup over a hub",
         {RosterHubController::kShortName, "test_notice"},
         true,
         {true, false, false, false}},
        {"store", {StoreMain::kShortName}, true, {false, false, false, true}},
        {"another screen", {"screen_a"}, false, {}},
        {"faction search", {"test_faction_search"}, true, {false, false, true, false}},
        {"faction search over the faction home", {"test_faction_home", "test_faction_search"}, false, {}},
        // The event list is a framed popup that still refreshes the bar: the hub under it keeps the
        // bar, but not its highlight.
        {"the event list over a hub",
         {RosterHubController::kShortName, "test_event_list"},
         true,
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : c.pushes) {
            Push(name);
        }
        EXPECT_EQ(BarShown(), c.shown);
        EXPECT_EQ(bottom->IsShowingBottomMenu(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Highlights(), c.highlights);
        }
        while (manager->ScreenCount() > 1) {
            Close();
        }
    }
    // The roster's inventory page picking a racer (for a race, say) hides the bar.
    auto picking = std::make_shared<UIScreen::ScreenInfo>();
    picking->Add("Mode", std::string("WrestlerSelect"));
    Push(RosterHubController::kShortName, picking);
    EXPECT_FALSE(bottom->IsShowingBottomMenu());
    EXPECT_FALSE(BarShown());
    Close();
}

TEST_F(TitleBar, TheEnergyCountersShowOnTheHomeScreenOnly) {
    EXPECT_TRUE(bottom->PVEResourceBar->gameObject()->activeSelf());
    EXPECT_FALSE(bottom->PVPResourceBar->gameObject()->activeSelf()) << "the PVP hub is locked";
    Rank() = 2;
    bottom->ShowBottomMenuButtons();
    EXPECT_TRUE(bottom->PVPResourceBar->gameObject()->activeSelf());
    Push(RosterHubController::kShortName);
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(bottom->PVEResourceBar->gameObject()->activeSelf());
    EXPECT_FALSE(bottom->PVPResourceBar->gameObject()->activeSelf());
}

TEST_F(TitleBar, ASectionTitleShowsOnlyWhileTheBarIsAway) {
    auto* strip = bottom->val_Title->transform()->parent()->gameObject();
    bottom->SetTitle("Events", true, false, false, false);
    EXPECT_FALSE(strip->activeSelf()) << "the bar shows on home: only the buttons change";
    Push("screen_a");
    ASSERT_FALSE(BarShown());
    bottom->SetTitle("Events", true, false, true, false);
    Frames(30);
    EXPECT_TRUE(bottom->isShowingTitleBar);
    EXPECT_EQ(bottom->val_Title->text(), "Events");
    EXPECT_TRUE(top->isTopBarInHiddenMode);
    auto* swap =
        ScreenLayout::Fade(bottom->val_Title->gameObject(), strip->transform(), "Swap", true, 0.1f, false);
    swap->ResetOnPlay = true;
    bottom->SwapOutTitleTween.Reset(swap);
    bottom->SetTitle("Events", true, false, false, false);
    EXPECT_FALSE(swap->AnyTweenPlaying()) << "the same title swaps nothing";
    EXPECT_FALSE(top->isTopBarInHiddenMode);
    bottom->SetTitle("Races", true, false, false, false);
    EXPECT_TRUE(swap->AnyTweenPlaying());
    EXPECT_EQ(bottom->val_Title->text(), "Events") << "the new title comes at the end of the swap";
    Frames(10);
    EXPECT_EQ(bottom->val_Title->text(), "Races");
    Close();
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(bottom->isShowingTitleBar) << "the bar sliding in hides the section title";
}

// A screen that renames the shown strip (the PVP hub's leaderboard over the hub) gets its own
// title in through the front end's swap, not the title of the screen before.
TEST_F(TitleBar, ANewTitleOnTheShownStripComesInThroughTheSwap) {
    Push("screen_a");
    ASSERT_FALSE(BarShown());
    bottom->SetTitle("Tournament", true, false, false, false);
    Frames(30);
    ASSERT_TRUE(bottom->isShowingTitleBar);
    bottom->SetTitle("Leaderboard", true, false, false, false);
    Frames(30);
    EXPECT_EQ(bottom->val_Title->text(), "Leaderboard");
    EXPECT_EQ(bottom->lastKnownTitle, "Leaderboard");
    auto* text = bottom->val_Title->gameObject()->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f) << "swapped back in";
    Close();
}

// The section title on its way out is gone for the player: from the first frame of its fade the
// bar's buttons under it take taps (the home's Fight right after an event list closes). Hidden, it
// catches taps again for its next showing, and so does a strip shown after a hide cut short.
TEST_F(TitleBar, ASectionTitleOnItsWayOutLetsTapsThroughToTheBar) {
    auto* strip = bottom->val_Title->transform()->parent()->gameObject();
    auto* group = strip->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);
    Push("screen_a");
    bottom->SetTitle("Events", true, false, true, false);
    Frames(30);
    ASSERT_TRUE(bottom->isShowingTitleBar);
    EXPECT_TRUE(group->blocksRaycasts()) << "shown, it catches taps";
    manager->TopScreen()->CloseScreen();
    ASSERT_TRUE(world.StepUntil([this] { return bottom->HideTitleBarTween->AnyTweenPlaying(); }, 60));
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_FALSE(group->blocksRaycasts()) << "fading out, taps go through";
    Settle();
    Frames(30);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_TRUE(group->blocksRaycasts()) << "hidden, it blocks for its next showing";

    bottom->ShowTitleBar();
    Frames(30);
    bottom->HideTitleBar();
    ASSERT_FALSE(group->blocksRaycasts());
    bottom->HideTitleBarTween->StopAndReset();
    bottom->ShowTitleBar();
    EXPECT_TRUE(group->blocksRaycasts()) << "shown after a hide cut short";
}

// A screen left before the bar finished sliding away (a faction founded at once, its screens
// replaced by the faction home): the bar comes back and the section title of the left screen goes.
TEST_F(TitleBar, TheBarComesBackAndTheSectionTitleGoesWhenTheyWereStillMoving) {
    auto* strip = bottom->val_Title->transform()->parent()->gameObject();
    Push("test_faction_search");
    ASSERT_TRUE(BarShown());
    manager->QueuePush("screen_a");
    Settle();
    bottom->SetTitle("Create a faction", true, true, false, false);
    ASSERT_TRUE(bottom->HideTween->AnyTweenPlaying());
    ASSERT_TRUE(bottom->ShowTitleBarTween->AnyTweenPlaying());
    manager->QueuePop();
    manager->QueuePop();
    manager->QueuePush("test_faction_home");
    Settle();
    Frames(30);
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(bottom->isShowingTitleBar);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_EQ(bottom->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Show);
}

// The faction screens name themselves in the section title whenever the bar is away: a member's
// search over the faction home is a search, a faction's page its details, and the founding screen
// says, there and on the top strip, whether it founds or edits.
TEST_F(TitleBar, TheFactionScreensTitleTheSectionByWhatThePlayerDoesThere) {
    auto& factions = AllianceManager::Instance();
    const auto before = factions.PlayerAlliance;
    auto mine = std::make_shared<AllianceData>("Alpha", "AL", 0);
    mine->ID = "f1";
    factions.PlayerAlliance = mine;
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_OPEN;
    auto shows = std::make_shared<UIScreen::ScreenInfo>();
    shows->Add(FactionDetailsController::kFactionKey, beta);
    const struct {
        const char* name;
        bool member;
        std::vector<std::pair<std::string, UIScreen::InfoPtr>> pushes;
        const char* title;
        const char* strip; // the top strip's title; null: the registered one, not checked
    } cases[] = {
        {"a member's search",
         true,
         {{"test_faction_home", nullptr}, {FactionSearchController::PREFAB_NAME, nullptr}},
         "Search factions",
         nullptr},
        {"another faction's details", true, {{FactionDetailsController::PREFAB_NAME, shows}}, "Faction details", nullptr},
        {"the own faction edited", true, {{FactionEditController::PREFAB_NAME, nullptr}}, "Edit faction", "EDIT FACTION"},
        {"a faction founded",
         false,
         {{FactionEditController::PREFAB_NAME, nullptr}},
         "Create a faction",
         "CREATE A FACTION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        factions.PlayerAlliance = c.member ? mine : std::make_shared<AllianceData>();
        for (const auto& [name, info] : c.pushes) {
            Push(name, info);
        }
        EXPECT_FALSE(BarShown());
        EXPECT_TRUE(bottom->isShowingTitleBar);
        EXPECT_EQ(bottom->val_Title->text(), c.title);
        if (c.strip) {
            EXPECT_EQ(Title(), c.strip);
        }
        while (manager->ScreenCount() > 1) {
            Close();
        }
    }
    factions.PlayerAlliance = before;
}

TEST_F(TitleBar, AFlightHoldsTheInputLockForItsRunAndARestartGivesItBack) {
    SetBalance("SoftCurrency", 50);
    int done = 0;
    Push("screen_a");
    ASSERT_FALSE(BarShown());
    bottom->StartFlyIcon(MenuType::Main, "SoftCurrency", nullptr, 10, "+40", 3, [&done] { ++done; });
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    bottom->StartFlyIcon(MenuType::Main, "SoftCurrency", nullptr, 10, "+40", 3, [&done] { ++done; });
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "the stopped flight gave its hold back";
    Frames(20);
    EXPECT_TRUE(BarShown()) << "away from home the bar slides in for the flight";
    world.StepUntil([this] { return !bottom->IsFlyingIcons(); });
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(BarShown()) << "and out again";
    EXPECT_FALSE(bottom->FlyIconTargetBar->gameObject()->activeSelf());
}

TEST_F(TitleBar, TheCityShowsOnlyAfterAStepWithNothingMoreQueuedLandsOnHome) {
    Engine::GameObject* city = Engine::GameObject::Create("City");
    auto* camera = Engine::GameObject::Create("CityCam", city->transform())->AddComponent<Engine::Camera>();
    city->AddComponent<CityCamController>()->CityCamWorld.Reset(camera);
    city->SetActive(false);
    Push(RosterHubController::kShortName);
    // Home comes back with a push still queued: not home yet.
    manager->QueuePop();
    manager->QueuePush(StoreMain::kShortName);
    Settle();
    Frames(30);
    EXPECT_FALSE(camera->isActiveAndEnabled());
    Close();
    EXPECT_TRUE(camera->isActiveAndEnabled());
    Push(RosterHubController::kShortName);
    EXPECT_FALSE(camera->isActiveAndEnabled());
}

TEST_F(TitleBar, APoppedSectionScreenReturnsTheFocusHomeAndHidesItsPanel) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(StackBaseController::kMenuTypeKey, MenuType::Roster);
    Push("test_section", info);
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Roster);
    EXPECT_TRUE(rosterPanel->IsActive());
    Close();
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Main);
    EXPECT_FALSE(rosterPanel->mActive);
    EXPECT_EQ(bottom->ActivatedMenu, MenuType::Main);
    EXPECT_EQ(bottom->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Show);

    // Without its section the screen still pushes, and says what was missing.
    Engine::LogCapture capture;
    Push("test_section");
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "test_section");
    EXPECT_TRUE(capture.Contains("ScreenInfo does not contain an entry for key: MenuType"));
    EXPECT_EQ(bottom->CurrentForcusedMenu, MenuType::Main);
}

TEST_F(TitleBar, TheStripsBadgesFollowTheNoticeAndMissionCounts) {
    auto badge = [](const char* name) {
        return Engine::GameObject::Create(name)->AddComponent<StackBubbleSpawner>();
    };
    title->NoticeStackSpawner.Reset(badge("Notices"));
    title->MissionStackSpawner.Reset(badge("Missions"));
    title->DuplicateMissionStackSpawner.Reset(badge("MissionsAgain"));
    // Without the bubble template the spawners keep the counts they were given.
    auto& counts = StackCountManager::Instance();
    counts.Set(StackCountType::Stack_Roster, 2);
    counts.Set(StackCountType::Stack_Missions, 3);
    counts.Set(StackCountType::Stack_StoreOffer, 4); // not a notice kind
    EXPECT_EQ(title->NoticeStackSpawner->startingCount, 5);
    EXPECT_EQ(title->MissionStackSpawner->startingCount, 3);
    EXPECT_EQ(title->DuplicateMissionStackSpawner->startingCount, 3);
}

// The settings holder widens over 0.2 s when the home button shows, ending exactly at 112, with
// the settings button unusable meanwhile; narrowing ends at 50 with the button usable again.
TEST_F(TitleBar, TheFlexWidensOrNarrowsTheSettingsHolderOverAFifthOfASecond) {
    Engine::GameObject* holder = ScreenLayout::Box("SettingsHolder", panels(), {0, 0}, {50, 50});
    title->SettingsHolder.Reset(holder->AddComponent<Engine::LayoutElement>());
    title->SettingsButton.Reset(holder->AddComponent<Engine::Button>());
    title->StartTitleBarFlex(true);
    EXPECT_FALSE(title->SettingsButton->interactable());
    EXPECT_FLOAT_EQ(title->SettingsHolder->minWidth(), 50.0f);
    world.StepSeconds(0.1f);
    EXPECT_GT(title->SettingsHolder->minWidth(), 60.0f);
    EXPECT_LT(title->SettingsHolder->minWidth(), 102.0f);
    title->StartTitleBarFlex(false);
    EXPECT_TRUE(title->SettingsButton->interactable());
    EXPECT_FLOAT_EQ(title->SettingsHolder->minWidth(), 112.0f) << "a new flex starts from its own end";
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(title->SettingsHolder->minWidth(), 50.0f);
}

// The difficulty toggle plays towards hard from a normal book; a tap while it runs does nothing.
TEST_F(TitleBar, ADifficultyToggleRunsOneAnimationAtATime) {
    Engine::GameObject* toggle = ScreenLayout::Box("Toggle", panels(), {0, 0}, {50, 50});
    title->DifficultyToggleHardTween.Reset(ScreenLayout::Fade(toggle, panels(), "Hard", true, 0.3f, false));
    title->DifficultyToggleNormalTween.Reset(ScreenLayout::Fade(toggle, panels(), "Normal", true, 0.3f, false));
    title->OnClickDifficultyToggle();
    EXPECT_TRUE(title->difficultyToggleAnimating);
    EXPECT_TRUE(title->DifficultyToggleHardTween->AnyTweenPlaying());
    EXPECT_FALSE(title->DifficultyToggleNormalTween->AnyTweenPlaying());
    world.StepSeconds(0.1f);
    title->OnClickDifficultyToggle();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(title->difficultyToggleAnimating);
    EXPECT_FALSE(title->DifficultyToggleNormalTween->AnyTweenPlaying());
}

} // namespace
