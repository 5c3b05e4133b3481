// Parts of the built PVP hub. The league tile slides out and in on the virtual clock: out toward
// the side it is sent (left for a promotion), in from the side it comes from (the right for a
// promotion), back in its place at the end, and only when it is not there already (a second hide
// plays nothing). A battle-log row names the opponent's league by its name, not its ID, and the tile
// shows the prizes of the player's league, none for a league the tournament's rewards do not name.
// Once the hub has opened, only the global board sets the player's rank on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/InventoryModalsScript.h"
#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/TopMenuController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "session/pvp/QFBattleLog.h"
#include "session/pvp/QFLeaderboard.h"
#include "support/FakeAnalyticsHost.h"
#include "support/ItemTileTemplate.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

class PVPHubParts : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        PVPScreens::RegisterTemplates();
        Engine::GameObject* hub =
            Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPHubPanel::PREFAB_NAME)));
        ASSERT_NE(hub, nullptr);
        panel = hub->GetComponent<PVPHubPanel>();
        ASSERT_NE(panel, nullptr);
        // The hub makes these when it fills and when its battle-log tab first opens; the cases
        // here look at their parts before that.
        tile = panel->CreateLeagueTile();
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(panel->CreateBattleLogView(), nullptr);
        world.StepSeconds(0.1f);
        home = X();
    }
    void TearDown() override { InputLock::ForceUnlock(); }
    float X() const { return static_cast<Engine::RectTransform*>(tile->transform())->anchoredPosition3D().x; }

    Engine::Testing::World world;
    PVPHubPanel* panel = nullptr;
    PVPLeagueTileScript* tile = nullptr;
    float home = 0;
    // The tile's prizes are item tiles.
    Testing::ItemTileTemplate itemTiles;
};

TEST_F(PVPHubParts, HidingSlidesTowardItsSideAndShowingSlidesBackFromTheOther) {
    const struct {
        bool hideLeft, showLeft;
    } cases[] = {{true, false}, {false, true}}; // a promotion, a demotion
    for (const auto& c : cases) {
        const float outSign = c.hideLeft ? -1.0f : 1.0f;
        const float inSign = c.showLeft ? -1.0f : 1.0f;
        tile->Hide(c.hideLeft);
        EXPECT_FALSE(tile->mIsShown);
        world.StepSeconds(0.2f);
        const float halfway = X();
        EXPECT_GT((halfway - home) * outSign, 0) << "on its way out";
        world.StepSeconds(0.5f);
        const float out = X();
        EXPECT_GT((out - halfway) * outSign, 0) << "further out at the end";
        tile->Hide(c.hideLeft);
        world.StepSeconds(0.5f);
        EXPECT_EQ(X(), out) << "hidden already: nothing plays";

        tile->Show(c.showLeft);
        EXPECT_TRUE(tile->mIsShown);
        world.StepSeconds(0.2f);
        EXPECT_GT((X() - home) * inSign, 0) << "coming in from its side";
        world.StepSeconds(0.5f);
        EXPECT_EQ(X(), home);
    }
    // A tile on show does not slide in again.
    tile->Show(true);
    world.StepSeconds(0.2f);
    EXPECT_EQ(X(), home);
}

TEST_F(PVPHubParts, TheHubsBattleLogTabBadgesItsKartsButtonWithTheRosterCount) {
    ASSERT_TRUE(panel->battleLogView->kartsStackSpawner);
    // The tab is closed: the badge keeps the count until its bubble is made.
    for (const int count : {3, 0}) {
        StackCountManager::Instance().Set(StackCountType::Stack_Roster, count);
        panel->battleLogView->Populate();
        EXPECT_EQ(panel->battleLogView->kartsStackSpawner->startingCount, count);
    }
    StackCountManager::Instance().Reset();
}

TEST_F(PVPHubParts, ABattleLogRowNamesTheOpponentsLeagueByItsName) {
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([
        {"ID": "PVPLeague_Silver", "LeagueName": "!!PVP_LEAGUE_SILVER", "RankPointRangeStart": "1200"}])");
    ASSERT_TRUE(panel->battleLogView->Scroller && panel->battleLogView->Scroller->_CellViewPrefab());
    PVPBattleLogTileScript* row = panel->battleLogView->Scroller->_CellViewPrefab()
                                      ->gameObject()
                                      ->GetComponent<PVPBattleLogTileScript>();
    ASSERT_NE(row, nullptr);
    const struct {
        const char* league;
        const char* shown;
    } cases[] = {{"PVPLeague_Silver", "!!PVP_LEAGUE_SILVER"}, {"PVPLeague_Nowhere", ""}};
    for (const auto& c : cases) {
        auto entry = std::make_shared<QFBattleLogEntry>();
        entry->opponent = std::make_shared<QFOpponentData>();
        entry->opponent->playerName = "Alder";
        entry->opponent->currentLeagueName = c.league;
        row->Populate(entry);
        EXPECT_EQ(row->LeagueName->text(), c.shown) << c.league;
        EXPECT_EQ(row->PlayerName->text(), "Alder");
    }
    // A race dated ahead of the server's clock reads as that long ago.
    std::string ages[2];
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_shared<QFBattleLogEntry>();
        entry->battleTime = OrvCore::RJUtils::ServerTimeUtc().AddSeconds(i == 0 ? -90.4 : 90.4);
        row->Populate(entry);
        ages[i] = row->BattleDayTime->text();
    }
    EXPECT_EQ(ages[1], ages[0]);
}

// Every race of the log is listed, the oldest too: the list scrolls to rows far past the first
// screenful, while the strip and the percentages count them all.
TEST_F(PVPHubParts, TheHubsBattleLogListsEveryRaceInAScrollingList) {
    auto log = std::make_shared<QFBattleLog>();
    constexpr int kRaces = 14;
    for (int i = 0; i < kRaces; ++i) {
        auto entry = std::make_shared<QFBattleLogEntry>();
        entry->win = i < 7;
        entry->opponent = std::make_shared<QFOpponentData>();
        entry->opponent->playerName = "Rival" + std::to_string(i + 1);
        entry->read = i != kRaces - 1;
        log->AddEntry(entry);
    }
    PVPHubController::Instance().BattleLog = log;
    PVPBattleLogList& view = *panel->battleLogView;
    view.Populate();
    EXPECT_EQ(view.mEntryCellList.size(), std::size_t(kRaces));
    EXPECT_EQ(view.winPercentText->text(), "50%");
    EXPECT_FALSE(view.EmptyListObject->activeSelf());
    ASSERT_TRUE(view.Scroller && view.Scroller->myScroller);
    view.Scroller->SetScrollerPos(1e6f); // to the oldest race
    world.Step();
    std::vector<std::string> shown;
    for (auto* cell : view.Scroller->GetActiveCells()) {
        if (auto* row = cell->GetComponent<PVPBattleLogTileScript>(); row && cell->activeSelf()) {
            shown.push_back(row->PlayerName->text());
            // Only the unread oldest race wears the badge, in its "!" form.
            const bool unread = row->PlayerName->text() == "Rival14";
            EXPECT_EQ(row->Stack->activeSelf(), unread) << shown.back();
            if (unread) {
                EXPECT_EQ(row->Stack->GetComponent<StackBubbleSpawner>()->startingCount, -1);
            }
        }
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Rival14"), shown.end()) << "the oldest race is listed";
    PVPHubController::Instance().BattleLog.reset();
}

// A tab switch hides the list, rebuilds it with the other tab's rows behind the hidden list and
// shows it again; the tab already shown is neither hidden nor rebuilt.
TEST_F(PVPHubParts, TheBattleLogScreensTabSwitchHidesRebuildsAndShowsTheList) {
    auto log = std::make_shared<QFBattleLog>();
    for (const bool defender : {true, true, false}) {
        auto entry = std::make_shared<QFBattleLogEntry>();
        entry->defender = defender;
        entry->opponent = std::make_shared<QFOpponentData>();
        log->AddEntry(entry);
    }
    PVPHubController::Instance().BattleLog = log;
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPBattleLogController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPBattleLogController>() : nullptr;
    ASSERT_TRUE(screen && screen->list && screen->HideList && screen->ShowList);
    screen->Populate();
    EXPECT_EQ(screen->list->mEntryCellList.size(), 2u) << "the screen opens on the defence tab";
    screen->OnClickDefTab();
    EXPECT_FALSE(screen->ListHidden);
    EXPECT_FALSE(screen->HideList->AnyTweenPlaying());

    screen->OnClickOffTab();
    EXPECT_TRUE(screen->ListHidden);
    EXPECT_TRUE(screen->HideList->AnyTweenPlaying());
    EXPECT_EQ(screen->list->mEntryCellList.size(), 2u) << "rebuilt only once hidden";
    ASSERT_TRUE(world.StepUntil([&] { return !screen->ListHidden; }));
    EXPECT_EQ(screen->list->mEntryCellList.size(), 1u);
    EXPECT_TRUE(screen->ShowList->AnyTweenPlaying());
    PVPHubController::Instance().BattleLog.reset();
}

// A row shows its opponent's first character as a card in the battle-log mode, without its name
// and shards; a character the tables do not know leaves the row without a card.
TEST_F(PVPHubParts, ABattleLogRowShowsTheOpponentsFirstCharacterCard) {
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "O", "a0": "2"}])");
    PVPBattleLogTileScript* row = panel->battleLogView->Scroller->_CellViewPrefab()
                                      ->gameObject()
                                      ->GetComponent<PVPBattleLogTileScript>();
    ASSERT_TRUE(row && row->OppPortraitBladeGroup && row->OppCharacterTileTemplate);
    const struct {
        const char* first;
        bool card;
    } cases[] = {{"O", true}, {"Nobody", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Engine::LogCapture log;
        auto entry = std::make_shared<QFBattleLogEntry>();
        entry->opponent = std::make_shared<QFOpponentData>();
        for (const char* id : {c.first, "O"}) {
            QFOpponentCharacterData character;
            character.ID = id;
            character.level = 1;
            entry->opponent->characterData.push_back(character);
        }
        row->Populate(entry);
        world.Step(); // the earlier card goes at the frame's end
        Engine::Transform* blade = row->OppPortraitBladeGroup->transform();
        ASSERT_EQ(blade->childCount(), c.card ? 1 : 0);
        if (c.card) {
            auto* card = blade->GetChild(0)->gameObject()->GetComponent<WrestlerTileScript>();
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(card->gameObject()->activeSelf());
            EXPECT_EQ(card->TileMode, WrestlerTileMode::PVPBattleLog);
            ASSERT_TRUE(card->Wrestler);
            EXPECT_EQ(card->Wrestler->ID, "O");
            EXPECT_FALSE(card->Wrestler->isPlayerOwned);
            EXPECT_FALSE(card->nameShardGroup->activeSelf());
            // The small tile inside the card shows the same character's power.
            auto* small = card->GetComponentInChildren<PVPBattleLogTileCharacterTileScript>(true);
            ASSERT_TRUE(small && small->Val_Power);
            EXPECT_EQ(small->Val_Power->text(), std::to_string(card->Wrestler->Talent));
            EXPECT_FALSE(small->Val_Power->text().empty());
        }
    }
    CharacterDataManager::Instance().Unload();
}

// The row's back button and the battle-log screen's back are bound by name: a name that no
// longer matches a registered method would leave the button dead.
TEST_F(PVPHubParts, TheBackButtonsOfTheBattleLogAreBoundToTheirHandlers) {
    PVPBattleLogTileScript* row = panel->battleLogView->Scroller->_CellViewPrefab()
                                      ->gameObject()
                                      ->GetComponent<PVPBattleLogTileScript>();
    ASSERT_NE(row, nullptr);
    Engine::Button* back = nullptr;
    for (auto* button : row->GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject()->name == "BackButton") {
            back = button;
        }
    }
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(back->onClick.GetPersistentTarget(0), row);
    EXPECT_EQ(back->onClick.GetPersistentMethodName(0), "OnClickBack");
    EXPECT_NE(Engine::Methods::ParameterOf(*row, "OnClickBack"), nullptr);
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPBattleLogController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPBattleLogController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(Engine::Methods::ParameterOf(*screen, "OnClickBack"), nullptr);
    Engine::Object::Destroy(made);
}

TEST_F(PVPHubParts, TheLeagueTileShowsThePlayersLeaguePrizesAndNoneForALeagueTheTournamentDoesNotName) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([
        {"ID": "A", "RankPointRangeStart": "0"}, {"ID": "B", "RankPointRangeStart": "1200"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), R"([
        {"LeaderboardRewardID": "G", "LeaderboardID": "A", "LeaderboardReward1": "HardCurrency:5"},
        {"LeaderboardRewardID": "^", "LeaderboardID": "B", "LeaderboardReward1": "HardCurrency:9",
         "LeaderboardReward2": "SoftCurrency:50"}])");
    const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
    PVPHubController::Instance().ActiveTournament = std::make_shared<PVPTournamentEntry>(dict.as_object());
    auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    record = std::make_shared<QFTournamentPlayerData>();
    const struct {
        const char* league;
        std::size_t prizes;
    } cases[] = {{"B", 2}, {"A", 1}, {"PVPLeague_Nowhere", 0}};
    for (const auto& c : cases) {
        record->leagueID = c.league;
        panel->UpdateLeaderboardPrizes();
        std::size_t shown = 0;
        for (const auto& award : tile->AwardParents) {
            shown += award->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.prizes) << c.league;
    }
    PVPHubController::Instance().ActiveTournament.reset();
    record.reset();
}

TEST_F(PVPHubParts, OnlyTheGlobalBoardSetsThePlayersRankOnTheHub) {
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A", "RankPointRangeStart": "0"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
    auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    record = std::make_shared<QFTournamentPlayerData>();
    record->leagueID = "A";
    panel->StartRoutine(panel->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
    world.StepSeconds(0.2f);
    ASSERT_TRUE(panel->val_Rank);

    const auto board = [](int myrank) {
        auto made = std::make_shared<QFLeaderboard>();
        made->myrank = myrank;
        return made;
    };
    const std::string third = OrvCore::OrvLocalization::GetOrdinalNumber(3);
    const struct {
        LeaderboardType type;
        int myrank;
        std::string shown;
    } cases[] = {
        {LeaderboardType::Global, 3, third},
        {LeaderboardType::User, 9, third},
        {LeaderboardType::Faction, 12, third},
        {LeaderboardType::Global, 0, OrvCore::OrvLocalization::Get("!!PVP_UNRANKED")},
    };
    for (const auto& c : cases) {
        PVPHubController::onProcessLeaderboard.Invoke(c.type, board(c.myrank));
        EXPECT_EQ(panel->val_Rank->text(), c.shown) << int(c.type) << " " << c.myrank;
    }
    PVPHubController::onProcessLeaderboard.Invoke(LeaderboardType::Global, nullptr);
    EXPECT_EQ(panel->val_Rank->text(), cases[3].shown) << "no board: the rank stays";
    Engine::Object::Destroy(panel->gameObject());
    world.Step();
    PVPHubController::Instance().ActiveTournament.reset();
    record.reset();
    Engine::Object::Destroy(bus->gameObject());
}

// A prize tile of the hub opens the item's popup with its buttons, and the hub stays visible
// under it; a reward without an item opens nothing.
TEST_F(PVPHubParts, APrizeTileOpensItsItemsPopupOverTheHub) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    InventoryModalsScript::ClearRecorded();
    panel->hideOnFocusLost = true;
    panel->OnClickRewardTile(std::make_shared<RewardEntry>("HardCurrency:5"));
    ASSERT_EQ(InventoryModalsScript::Recorded().size(), 1u);
    EXPECT_EQ(InventoryModalsScript::Recorded()[0].itemID, "HardCurrency");
    EXPECT_FALSE(InventoryModalsScript::Recorded()[0].noButtons);
    EXPECT_FALSE(panel->hideOnFocusLost);

    InventoryModalsScript::ClearRecorded();
    PVPHubController::OnClickRewardTile(std::make_shared<RewardEntry>());
    PVPHubController::OnClickRewardTile(nullptr);
    EXPECT_TRUE(InventoryModalsScript::Recorded().empty());
}

// The hub's top bar shows the PVP currency alone, also when the hub comes back into focus.
TEST_F(PVPHubParts, TheHubsTopBarShowsOnlyThePVPCurrency) {
    auto* top = Engine::GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    top->SetDefaultCurrencyBars();
    panel->OnFocus();
    for (std::size_t bar = 0; bar < top->isShowing.size(); ++bar) {
        EXPECT_EQ(top->isShowing[bar], bar == std::size_t(TopMenuController::PVP)) << "bar " << bar;
    }
    Engine::Object::DestroyImmediate(top->gameObject());
}

} // namespace

namespace {

// The hub, once open, gives the marketing service its interstitial trigger.
TEST_F(PVPHubParts, OpeningTheHubRaisesItsInterstitialTrigger) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A", "RankPointRangeStart": "0"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
    auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    record = std::make_shared<QFTournamentPlayerData>();
    record->leagueID = "A";
    panel->StartRoutine(panel->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
    world.StepSeconds(0.2f);
    int raised = 0;
    for (const auto& [name, keys] : host.customEvents) {
        raised += name == "trigger.interstitial_pvp" ? 1 : 0;
    }
    EXPECT_EQ(raised, 1);
    Engine::Object::Destroy(panel->gameObject());
    world.Step();
    PVPHubController::Instance().ActiveTournament.reset();
    record.reset();
    Engine::Object::Destroy(bus->gameObject());
}

} // namespace
