// The play hub's pre-match tab: the formation flyout (one tile per offered formation, a formation
// with a valid team taken at once, one without sent to the teams screen), the entry cost (the cost
// button in place of the play button, a paid cost starting the match, a cost the player cannot
// pay starting nothing), the lineups button, and a start the server refuses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CheckedItemTile.h"
#include "HudTesting.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "collapse/board/driver/PZGame.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardTables.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"
#include "modes/basketball/match/BasketballMode.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/LineupsPopup.h"
#include "teams/screens/TeamsController.h"
#include "core/data/OrvLocalization.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "navigation/BottomMenuController.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"
#include "ui/popups/SimplePopupController.h"
#include "session/player/QFPVEProgressionData.h"
#include "ui/screens/UIManager.h"

namespace {

// Drives the play hub's pre-match tab directly, calling its click handlers and reading its
// widgets, with tables, player and team set up in memory. A base fixture builds the tab over two
// teams and swaps the static match start for a recorder; derived fixtures add a season with a
// previous game, a tournament against an in-process devserver, and the mode's own match start.
// Each SetUp runs its parent's first and each TearDown its parent's last, because the tables, the
// player state and the hooks are process-wide and would otherwise carry over into the next test.
// Steps that wait on the server or on tweens advance the simulated world.
class Params : public IFormationParamsDataManager {
public:
    std::string LoadoutLimitCurrencyID() const override { return ""; }
    int LoadoutSlotMin() const override { return 1; }
    int LoadoutSlotMax() const override { return 3; }
    int GetLoadoutCountLimit() const override { return 10; }
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return std::nullopt; }
    float ZoneEfficiencyNormalizer() const override { return 0.2f; }
    int ZoneEfficiencyGoodPercent() const override { return 50; }
    std::optional<std::string> DefaultFormationID() const override { return std::nullopt; }
    std::optional<std::string> DefaultCostumeID() const override { return std::nullopt; }
    bool ValidateFormationOwnership() const override { return false; }
    int RPSBoostPercent() const override { return 20; }
};

// Three formations of one three-slot layout; the player has a team for F3 and for F5, none for F7.
class PreMatchTab : public EconomyTest::Economy {
protected:
    // Rows that others name are loaded first: groups before the characters that point to them, and
    // layout L3 before the three formations built on it. The tab comes last, since it needs the
    // team set and a UIManager.
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(SSGroupDataManager::Instance(), std::string(R"([{"ID": "A"}, {"ID": "B"}, {"ID": "D"}])"));
        EconomyTest::Reload(CharacterCategoryDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
            {"ID": "A_1", "a0": "1", "e8": "A"}, {"ID": "B_1", "a0": "1", "e8": "B"}, {"ID": "D_1", "a0": "1", "e8": "D"}])"));
        EconomyTest::Reload(CostumeDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(FormationLayoutDataManager::Instance(), std::string(R"([
            {"id": "L3", "s": [{"z": "LeftPost"}, {"z": "CenterMid"}, {"z": "LeftPerim", "t": "3"}]}])"));
        EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
            {"id": "F3", "t": "Normal", "l": "L3"}, {"id": "F5", "t": "Normal", "l": "L3"},
            {"id": "F7", "t": "Normal", "l": "L3"}])"));
        // Every character plays anywhere on the court.
        CourtCharacters::Register({
            .findCourtRow = nullptr,
            .isCourtRow = [](const CharacterData&) { return true; },
            .isAllowedInZone = [](const CharacterData&, BasketballZoneEnum) { return true; },
            .zoneEfficiency = [](const CharacterData&, BasketballSubZoneEnum) { return 0; },
        });
        // The teams below list group IDs (A, B, D), not character IDs, so each character carries
        // its SSGroupID as well as an ID such as A_1.
        for (const char* group : {"A", "B", "D"}) {
            auto character = CharacterItem::Create();
            character->ID = std::string(group) + "_1";
            character->SSGroupID = group;
            Res().Characters.push_back(character);
        }
        // F7 is owned just like the other two, so what sets it apart in the tests is that no team
        // uses it.
        for (const char* id : {"F3", "F5", "F7"}) {
            FormationItem item;
            item.FormationID = id;
            owned.Items.push_back(item);
        }
        // The owned formations are handed over before Populate reads the teams, whose rows name F3
        // and F5.
        teams = std::make_unique<FormationLoadoutItemSet>(params);
        teams->SetOwnedFormations(&owned);
        teams->Populate(Engine::Json::Parse(R"([{"item_ids": ["A", "B", "D"], "formation_id": "F3"},
                                                 {"item_ids": ["D", "B", "A"], "formation_id": "F5"}])")
                            .as_array());
        ASSERT_EQ(teams->Count(), 2);
        // Index 0 is the F3 team, so the flyout is expected to open with the first tile selected.
        teams->SetSelectedLoadoutIndex(0);
        // No screen is registered with this manager, so asking for one leaves a log line instead
        // of opening it. The tests read that line as proof that the screen was asked for.
        Engine::GameObject::Create("screens")->AddComponent<UIManager>();
        tab = PlayPreMatchTabScreen::Build(Engine::GameObject::Create("hub")->transform());
        tab->SetOriginalLoadoutSet(teams.get());
        // The offered formations are set by hand; their order is the order of the tiles, so tile 0
        // is F3, tile 1 is F5 and tile 2 is F7.
        tab->formationSelection = {"F3", "F5", "F7"};
        // StartMatch is a static hook shared by the whole process, so its former value is kept for
        // TearDown.
        savedStart = PlayPreMatchTabScreen::StartMatch;
        PlayPreMatchTabScreen::StartMatch = [this](const std::string& quest,
                                                   const std::vector<std::shared_ptr<CharacterItem>>& team) {
            // One entry per start, made of the quest ID and the team size: Q_Cost with the
            // three-character team gives "Q_Cost x3".
            started.push_back(quest + " x" + std::to_string(team.size()));
        };
    }
    // The recorder captures this fixture, so the hook must be put back before the fixture is gone.
    // The tab likewise lets go of the team set, which the fixture owns, and the court rules return
    // to their defaults for other tests.
    void TearDown() override {
        PlayPreMatchTabScreen::StartMatch = savedStart;
        tab->SetOriginalLoadoutSet(nullptr);
        CourtCharacters::ResetToDefaults();
        Economy::TearDown();
    }
    // Gives one flag per tile, in tile order. An empty tile slot counts as not selected, so the
    // size still matches the number of tiles.
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (const auto& tile : tab->FormationSelectTiles) {
            out.push_back(tile && tile->IsSelected());
        }
        return out;
    }
    // Must match the wording of the log line letter for letter. If that wording changed, the
    // checks that expect the line would fail, but the one that expects its absence would pass
    // without proving anything.
    static std::string NotRegistered(const char* screen) { return std::string("no screen is registered as ") + screen; }

    // params and owned are declared before teams, which is built from the one and given the
    // address of the other. Members are destroyed in reverse order, so both outlive it; keep this
    // order.
    Params params;
    FormationItemSet owned;
    std::unique_ptr<FormationLoadoutItemSet> teams;
    PlayPreMatchTabScreen* tab = nullptr;
    std::vector<std::string> started;
    decltype(PlayPreMatchTabScreen::StartMatch) savedStart;
};

// Goes through the flyout in one sitting: open, close, reopen, pick F5, pick F7, lose focus. Later
// steps rely on the tiles made by the first opening and on the team chosen before.
TEST_F(PreMatchTab, TheFlyoutTakesAFormationWithATeamAndSendsOneWithoutToTheTeamsScreen) {
    tab->OnClickChangeFormation();
    ASSERT_TRUE(tab->isFlyoutOpen);
    ASSERT_EQ(tab->FormationSelectTiles.size(), 3u);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false})) << "the selected team's formation";
    // This handler closes the flyout without choosing anything; a formation is chosen through a
    // tile's own OnActionChangeFormation callback.
    tab->OnClickSelectFormation();
    EXPECT_FALSE(tab->isFlyoutOpen);
    tab->OnClickChangeFormation();
    EXPECT_EQ(tab->FormationSelectTiles.size(), 3u) << "the tiles are made once";

    {
        // Each pick has its own capture in its own scope, so the line expected for F7 cannot be
        // confused with anything logged while F5 was picked.
        Engine::LogCapture log;
        // Calling an empty std::function throws, so the callback is checked before it is used.
        ASSERT_TRUE(tab->FormationSelectTiles[1]->OnActionChangeFormation);
        tab->FormationSelectTiles[1]->OnActionChangeFormation("F5");
        // F5 belongs to the second team, so the selected index moves from 0 to 1 and the highlight
        // moves from the first tile to the second.
        EXPECT_EQ(teams->SelectedLoadoutIndex(), 1);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false})) << "the flyout shown again";
        EXPECT_FALSE(log.Contains(NotRegistered(TeamsController::PREFAB_NAME))) << "a valid team is taken as it is";
    }
    {
        Engine::LogCapture log;
        // F7 is owned but has no team to switch to, so the tab asks for the teams screen.
        tab->FormationSelectTiles[2]->OnActionChangeFormation("F7");
        EXPECT_TRUE(log.Contains(NotRegistered(TeamsController::PREFAB_NAME))) << "the teams screen is asked for";
    }
    // Losing the focus closes the flyout.
    tab->OnLostFocus();
    EXPECT_FALSE(tab->isFlyoutOpen);
}

TEST_F(PreMatchTab, AnEntryCostTakesThePlayButtonsPlaceAndStartsTheMatchOnlyOncePaid) {
    SportsQuestData quest;
    quest.QuestID = "Q_Cost";
    quest.c12 = "SoftCurrency:50";
    tab->questData = &quest;
    // The argument says whether the tab is showing the game just played. With false, the cost
    // decides which of the two buttons shows; with true, both are hidden.
    tab->PopulatePlayCost(false);
    // The quest's cost string "SoftCurrency:50" is parsed into a map from currency to amount; an
    // empty map later stands for a quest without a cost.
    EXPECT_EQ(tab->playCostDict, (CurrencyAmountMap{{"SoftCurrency", 50}}));
    EXPECT_FALSE(tab->playButton->gameObject()->activeSelf());
    EXPECT_TRUE(tab->playCostButton->gameObject()->activeSelf());
    // rfind with start position 0 can match only at the beginning, so this tests for the prefix
    // "50 " and leaves the currency text after it open.
    EXPECT_EQ(tab->val_PlayCost->text().rfind("50 ", 0), 0u) << tab->val_PlayCost->text();

    // Short of the cost: the purchase flow refuses and nothing starts.
    Res().SetCurrencyInventory({{"SoftCurrency", 49}});
    // 49 against a cost of 50 is one short, the closest amount that must still be refused.
    tab->OnClickPlayCost();
    EXPECT_TRUE(started.empty());
    // With the cost in hand the match starts with the selected team.
    Res().SetCurrencyInventory({{"SoftCurrency", 50}});
    // Exactly 50 is enough, so the comparison has to accept an amount equal to the cost.
    tab->OnClickPlayCost();
    // The list holds a single entry, which also shows that the refused click before it recorded
    // nothing, not even late.
    EXPECT_EQ(started, (std::vector<std::string>{"Q_Cost x3"}));

    // A quest without a cost shows the play button, and the replayed game neither.
    SportsQuestData free;
    free.QuestID = "Q_Free";
    tab->questData = &free;
    tab->PopulatePlayCost(false);
    // Populating again has to replace the earlier cost: a leftover 50 would keep the cost button
    // up for a quest that has none.
    EXPECT_TRUE(tab->playCostDict.empty());
    EXPECT_TRUE(tab->playButton->gameObject()->activeSelf());
    EXPECT_FALSE(tab->playCostButton->gameObject()->activeSelf());
    tab->PopulatePlayCost(true);
    EXPECT_FALSE(tab->playButton->gameObject()->activeSelf());
    EXPECT_FALSE(tab->playCostButton->gameObject()->activeSelf());
}

TEST_F(PreMatchTab, TheLineupsButtonAsksForTheQuestsLineups) {
    SportsQuestData quest;
    quest.QuestID = "Q_Lineups";
    tab->questData = &quest;
    Engine::LogCapture log;
    tab->OnClickViewLineups();
    // The popup is not registered with the fixture's UIManager, so the request shows up as a log
    // line naming its prefab.
    EXPECT_TRUE(log.Contains(NotRegistered(LineupsPopup::PREFAB_NAME)));
}

} // namespace

namespace {

// A card whose opponents have not come in yet still makes the tab's game the card's: its play
// starts it in the card's mode, on its quest.
TEST_F(PreMatchTab, ACardWithoutItsOpponentsYetStillGivesTheCardsContext) {
    // The card is built on plain local rows: it is given pointers to the league and the data row,
    // and the league points to the quest. Its Opponents map stays empty, which stands for
    // opponents that have not come in.
    LeagueData league;
    SportsQuestData quest;
    quest.QuestID = "Q_FC_Test";
    league.Quests = {&quest};
    FightCardData row;
    auto card = std::make_shared<FightCard>(nullptr, &row);
    card->League = &league;
    // Starts from another mode, so the FC expected below can only have been set by PopulateFC.
    PlayerInfoScript::Instance()->StateData.matchMode = MatchMode::PVE;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PlayPreMatchTabScreen::INFO_FIGHTCARD, card);
    // With no quest of its own, the tab has to take the one from the card's league.
    tab->questData = nullptr;
    tab->PopulateFC(info);
    EXPECT_EQ(tab->questData, &quest);
    EXPECT_EQ(PlayerInfoScript::Instance()->StateData.GetMatchMode(), MatchMode::FC);
    EXPECT_EQ(PlayerInfoScript::Instance()->StateData.CurrentActiveQuest(), &quest);
}

// The card's built context keeps its count of beaten waves: an empty first wave is beaten, a
// second whose opponent has no row is not.
TEST_F(PreMatchTab, ACardsBuiltContextKeepsTheWavesAlreadyBeaten) {
    LeagueData league;
    SportsQuestData quest;
    quest.QuestID = "Q_FC_Test";
    league.Quests = {&quest};
    FightCardData row;
    auto card = std::make_shared<FightCard>(nullptr, &row);
    card->League = &league;
    // Opponents are kept per quest ID as a list of waves, each a list of characters. Here wave 0
    // is empty and wave 1 holds one character without a data row.
    card->Opponents[quest.QuestID] = {{}, {CharacterItem::Create()}};
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PlayPreMatchTabScreen::INFO_FIGHTCARD, card);
    tab->questData = nullptr;
    tab->PopulateFC(info);
    const GameStateData& state = PlayerInfoScript::Instance()->StateData;
    EXPECT_EQ(state.CurrentActiveQuest(), &quest);
    EXPECT_EQ(state.CurrentActiveQuestLeague(), &league);
    // Wave 0 counts as beaten and the count stops at wave 1, giving 1. A context that started over
    // would give 0.
    EXPECT_EQ(state.CurrentWave, 1);
}

// The card's match context names the opponent team its sports quest row gives (team and
// formation here, no costume); the context of a race quest of the card names none.
TEST_F(PreMatchTab, ACardsContextNamesTheSportsQuestsOpponentTeam) {
    // The base fixture leaves the categories empty, so the opponent team's row has to be loaded
    // before the context looks it up.
    EconomyTest::Reload(CharacterCategoryDataManager::Instance(), std::string(R"([{"ID": "Team_Rivals"}])"));
    LeagueData league;
    SportsQuestData sports;
    sports.QuestID = "Q_FC_Sports";
    sports.j0 = "Team_Rivals";
    sports.j2 = "F5";
    QuestData race;
    race.QuestID = "Q_FC_Race";
    // One league mixes both kinds of quest, so the same card builds both contexts.
    league.Quests = {&sports, &race};
    FightCardData row;
    auto card = std::make_shared<FightCard>(nullptr, &row);
    card->League = &league;
    // Both quests get one wave of one character, so the two contexts differ in the kind of quest
    // and not in their opponents.
    for (QuestData* quest : league.Quests) {
        card->Opponents[quest->ID()] = {{CharacterItem::Create()}};
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PlayPreMatchTabScreen::INFO_FIGHTCARD, card);
    tab->questData = &sports;
    tab->PopulateFC(info);
    const GameStateData& state = PlayerInfoScript::Instance()->StateData;
    ASSERT_EQ(state.CurrentActiveQuest(), &sports);
    // Compared by pointer: the context must hold the very row of the table, not just an equal ID.
    EXPECT_EQ(state.OpponentFavoriteCharacterCategory,
              CharacterCategoryDataManager::Instance().GetData("Team_Rivals", true));
    EXPECT_EQ(state.OpponentFormation, FormationDataManager::Instance().GetData("F5", true));
    EXPECT_EQ(state.OpponentCostume, nullptr);

    // Built straight from the card, because the tab's questData takes a SportsQuestData and the
    // race quest is a plain QuestData.
    const auto raceState = card->BuildGameStateData(&race);
    EXPECT_EQ(raceState->OpponentFavoriteCharacterCategory, nullptr);
    EXPECT_EQ(raceState->OpponentFormation, nullptr);
    EXPECT_EQ(raceState->OpponentCostume, nullptr);
}

} // namespace

namespace {

// While the formation flyout is open it takes the bottom menu's title strip's place.
TEST_F(PreMatchTab, TheFlyoutHidesTheTitleStripWhileItIsOpen) {
    auto* bottom = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    // The strip is turned on by hand first, so that hiding it is a visible change.
    bottom->isShowingTitleBar = true;
    tab->OnClickChangeFormation();
    EXPECT_FALSE(bottom->isShowingTitleBar);
    // The same button does not toggle. A second click that closed the flyout would bring the strip
    // back, and this check would notice.
    tab->OnClickChangeFormation();
    EXPECT_FALSE(bottom->isShowingTitleBar) << "an open flyout stays as it is";
    // Closing the flyout gives the strip its place back.
    tab->OnClickSelectFormation();
    EXPECT_TRUE(bottom->isShowingTitleBar);
}

// The season game just played ("Q_Prev", two rewards) and the season's next one ("Q_Next").
class PreMatchTabSwap : public PreMatchTab {
protected:
    // The league is loaded before the quests that name it, and the tab is set on the next game, so
    // anything shown of the previous one has to come from the progress record.
    void SetUp() override {
        PreMatchTab::SetUp();
        // The returned manager is not used. The call stands before the quests are loaded because
        // their rows have to come out as SportsQuestData for the casts below.
        SportsQuestDataManager::Instance();
        EconomyTest::Reload(LeagueDataManager::Instance(), std::string(R"([{"ID": "BB_Test", "QuestLine": "PVESimple"}])"));
        EconomyTest::Reload(QuestDataManager::Instance(), std::string(R"([
            {"QuestID": "Q_Prev", "a0": "BB_Test", "c": ["SoftCurrency:5", "HardCurrency:1"]},
            {"QuestID": "Q_Next", "a0": "BB_Test"}])"));
        // GetData gives the base quest type. The cast yields null for a row of another kind, which
        // the assertion after it catches before a test uses the pointer.
        previous = dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData("Q_Prev", true));
        next = dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData("Q_Next", true));
        ASSERT_TRUE(previous && next);
        tab->questData = next;
    }
    // The remembered quest ID is cleared because the player data outlives the fixture and a later
    // test would find a previous game. previous and next point into the quest table, so they are
    // of no use after Unload.
    void TearDown() override {
        PlayerInfoScript::Instance()->SaveData.PVEProgressionData.LastPVESimpleQuest.reset();
        QuestDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
        PreMatchTab::TearDown();
    }
    // The previous game as the progress record keeps it, remembered as the one just played.
    void Played(int stars, int mine, int theirs) {
        QFPVEProgressionData& progress = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
        progress.AddQuestToCompList(0, previous, stars, stars);
        // The entry is edited in place: the stats written through this pointer land in the
        // progress record itself, where the tab reads the score.
        Engine::Json::Object* entry = progress.GetQuestDictObject(0, previous);
        ASSERT_NE(entry, nullptr);
        (*entry)["stats"] = SportsBattle::SportsBattleStatsExtensions::CreateSportsBattleStats(mine, theirs);
        // This ID is what marks a game as just played. Without it the record would be an ordinary
        // completed game and the tab would have nothing to swap from.
        progress.LastPVESimpleQuest = previous->ID();
    }
    // Reads the check state of each tile under the rewards grid, in grid order, so the tests can
    // compare the whole row at one moment.
    std::vector<CheckedItemTile::Check> Checks() const {
        std::vector<CheckedItemTile::Check> out;
        for (int i = 0; i < tab->Rewards_Grid->childCount(); ++i) {
            out.push_back(CheckedItemTile::CheckOf(tab->Rewards_Grid->GetChild(i)->gameObject()));
        }
        return out;
    }

    CheckedItemTile tiles;
    SportsQuestData* previous = nullptr;
    SportsQuestData* next = nullptr;
};

// A won game: its score shows, and after the victory tween and a second each reward tile is
// checked off with its animation, a tenth of a second apart; a lost game checks nothing off. Both
// forget the game once the swap is over.
TEST_F(PreMatchTabSwap, AWonGamesRewardsAreCheckedOffOneByOne) {
    using C = CheckedItemTile::Check;
    Played(3, 88, 80);
    ASSERT_TRUE(tab->CheckForPreviousQuest());
    // True asks for the previous game's rewards. Q_Prev has two and Q_Next none, so the count of 2
    // shows which quest was used.
    tab->PopulateRewards(true);
    ASSERT_EQ(tab->Rewards_Grid->childCount(), 2) << "the previous game's rewards";
    tab->SwapFromPrevGame();
    EXPECT_EQ(tab->val_PlayerScore->text(), "88");
    EXPECT_EQ(tab->val_OpponentScore->text(), "80");
    // The steps add up: nothing is checked at 1.45 s, the first tile by 1.55 s and the second by
    // 1.65 s. Each step ends about halfway between two events, so a small timing change in the tab
    // can break these checks.
    world.StepSeconds(1.45f);
    EXPECT_EQ(Checks(), (std::vector<C>{C::None, C::None})) << "0.5 s, the tween, then a second";
    world.StepSeconds(0.1f);
    EXPECT_EQ(Checks(), (std::vector<C>{C::Animated, C::None}));
    world.StepSeconds(0.1f);
    EXPECT_EQ(Checks(), (std::vector<C>{C::Animated, C::Animated}));
    // At about 4.65 s in total the swap is over and the remembered game is gone, so reopening the
    // tab would not play it again.
    world.StepSeconds(3.0f);
    EXPECT_FALSE(PlayerInfoScript::Instance()->SaveData.PVEProgressionData.LastPVESimpleQuest);
}

TEST_F(PreMatchTabSwap, ALostGameChecksNothingOff) {
    using C = CheckedItemTile::Check;
    // No stars and a lower score than the opponent's make this the lost game.
    Played(0, 80, 88);
    tab->PopulateRewards(true);
    tab->SwapFromPrevGame();
    // The defeat tween, then 2 s: up to the swap out, the previous game's tiles stand unchecked.
    world.StepSeconds(2.4f);
    // In the won game both tiles were checked by 1.65 s, so 2.4 s is long enough for a wrong check
    // to show.
    EXPECT_EQ(Checks(), (std::vector<C>{C::None, C::None}));
}

} // namespace

namespace {

// The tournament game against an in-process devserver, with a logged-in player who has joined the
// tournament: its game is the tournament's quest, its opponent the first the server offers, its
// rewards the one-time rewards of the player's PVP league.
class PreMatchTabPvp : public PreMatchTab {
protected:
    // Replaces the character table, then goes through settings, login and joining the tournament
    // in that order, since joining needs the logged-in session. The league tables come after.
    void SetUp() override {
        PreMatchTab::SetUp();
        // The team's characters and the sample's, which the server's opponents field.
        EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
            {"ID": "A_1", "a0": "1", "e8": "A"}, {"ID": "B_1", "a0": "1", "e8": "B"}, {"ID": "D_1", "a0": "1", "e8": "D"},
            {"ID": "Character_1", "a0": "1", "e8": "G1"}, {"ID": "Character_2", "a0": "1", "e8": "G2"},
            {"ID": "Character_3", "a0": "1", "e8": "G3"}, {"ID": "Character_4", "a0": "1", "e8": "G4"},
            {"ID": "Character_5", "a0": "1", "e8": "G5"}])"));
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        // Comes after the settings are loaded, so that requests go to the devserver and not to the
        // address in the settings.
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        // The component owns the session; this plain pointer is only for use while the component
        // lives.
        session = sessions->session.get();
        ASSERT_TRUE(Testing::LogIn(world, *session, "device-basketball-pvp"));
        // Empty means no answer yet, which keeps a refusal (false) apart from a request still
        // under way. The callback writes to this local by reference, so SetUp has to wait here for
        // the answer.
        std::optional<bool> joined;
        Multiplayer::Multiplayer::JoinTournament(*session, [&](bool ok, const Engine::Json::Object*) { joined = ok; })
            ->Execute();
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return joined.has_value(); }));
        ASSERT_TRUE(*joined);
        // The reward is found in steps: the tournament names table R1, R1 names the league
        // Unranked, and Unranked gives SoftCurrency:25.
        EconomyTest::Reload(PVPLeaderboardDataManager::Instance(),
                            std::string(R"([{"ID": "Unranked", "PVPOneTimeReward": "SoftCurrency:25"}])"));
        EconomyTest::Reload(PVPLeaderboardRewardDataManager::Instance(),
                            std::string(R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "Unranked"}])"));
        tournamentQuest.QuestID = "Q_Tournament";
        savedRecord = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        // Cleared after joining, so the tab has no player record to take a league from and the
        // tests can count on Unranked.
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
    }
    // The hub, the tournament entry and the player record outlive the fixture. The entry in
    // particular points to the fixture's own tournamentQuest, so it has to be dropped before the
    // fixture is destroyed.
    void TearDown() override {
        PVPHubController& hub = PVPHubController::Instance();
        hub.SelectedOpponent = nullptr;
        hub.RequestedOpponents.clear();
        bus->lastActiveTournamentEntry = nullptr;
        OrvCore::KQMultiplayer::lastTournamentPlayerData = savedRecord;
        PVPLeaderboardRewardDataManager::Instance().Unload();
        PVPLeaderboardDataManager::Instance().Unload();
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        PreMatchTab::TearDown();
    }
    // The tab opened for the tournament, as the hub populates it.
    void Open() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PlayPreMatchTabScreen::INFO_MATCHMODE, MatchMode::PVP);
        info->Add(PlayPreMatchTabScreen::INFO_PVPMODE, PlayPreMatchTabScreen::PVPMode::Offense);
        tab->Populate(info);
    }

    // Initialized when the fixture is constructed, before SetUp overrides the address, so it holds
    // the value to put back.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    CheckedItemTile tiles;
    Testing::TestDevserver server;
    Session* session = nullptr;
    SportsQuestData tournamentQuest;
    std::shared_ptr<QFTournamentPlayerData> savedRecord;
};

TEST_F(PreMatchTabPvp, TheTournamentsGameIsPlayedAgainstTheFirstOpponentOffered) {
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "R1"})").as_object());
    // The quest is attached by hand, since the parsed JSON names only the tournament and its
    // reward table.
    tournament->Quest = &tournamentQuest;
    bus->lastActiveTournamentEntry = tournament;
    Open();
    const GameStateData& state = PlayerInfoScript::Instance()->StateData;
    // These checks need no waiting: mode, quest and layout are set during Populate itself. Only
    // the opponent depends on the server's answer.
    EXPECT_EQ(state.GetMatchMode(), MatchMode::PVP);
    EXPECT_EQ(state.CurrentActiveQuest(), &tournamentQuest);
    EXPECT_EQ(tab->questData, &tournamentQuest) << "without a quest of its own the tab shows the tournament's";
    EXPECT_FALSE(tab->infoButton->activeSelf());
    EXPECT_TRUE(tab->MainContent->activeSelf());
    PVPHubController& hub = PVPHubController::Instance();
    // The opponent list arrives from the server, so the world is stepped until the hub has chosen
    // one. The checks on the opponent's team and the win and loss values have to come after this.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return hub.SelectedOpponent != nullptr; }));
    ASSERT_FALSE(hub.RequestedOpponents.empty());
    EXPECT_EQ(hub.SelectedOpponent, hub.RequestedOpponents.front());
    ASSERT_TRUE(tab->opponentTeam);
    EXPECT_EQ(tab->opponentTeam->OwnerName, hub.SelectedOpponent->playerName) << "the opponent's player";
    EXPECT_EQ(tab->opponentTeam->PlayerType, &OrvCore::PlayerType::Opponent());
    EXPECT_TRUE(tab->WinLoss_Root->activeSelf());
    // Only the sign is checked, because the amounts depend on the opponent the server offered.
    EXPECT_EQ(tab->val_PVPWin->text().substr(0, 1), "+");
    EXPECT_EQ(tab->val_PVPLoss->text().substr(0, 1), "-");
    ASSERT_EQ(tab->Rewards_Grid->childCount(), 1) << "the unranked league's one-time reward";
    const auto* reward = tab->Rewards_Grid->GetChild(0)->gameObject()->GetComponent<ItemTileScript>();
    ASSERT_NE(reward, nullptr);
    // The amount from "SoftCurrency:25", reached through R1 and the Unranked league.
    EXPECT_EQ(reward->itemCount, 25);
}

// Without a running tournament the tab says so, with the tournament texts.
TEST_F(PreMatchTabPvp, WithoutATournamentThePlayerIsTold) {
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    Open();
    // A popup may be on screen already or still be queued, so both places are gathered. Comparing
    // the whole list also shows that the player is told just once.
    std::vector<std::string> titles;
    if (const auto shown = popups->currentPopupData()) {
        titles.push_back(shown->Title);
    }
    for (const auto& waiting : popups->Waiting(OrvCore::PopupPriority::Normal)) {
        titles.push_back(waiting->Title);
    }
    // The expected title goes through the same lookup as the popup's, so the test does not depend
    // on the wording of the text.
    EXPECT_EQ(titles, (std::vector<std::string>{OrvCore::OrvLocalization::Get("!!NO_ACTIVE_TOURN_TITLE")}));
}

} // namespace

namespace {

// The play button through the mode's own match start, against the tournament fixture's devserver
// and logged-in player.
class PreMatchTabStart : public PreMatchTabPvp {
protected:
    // Register runs after the base SetUp, which put the recorder in StartMatch; the other way
    // round, the recorder would take the place of the mode's own start and no request would reach
    // the server. The base TearDown puts the hook back.
    void SetUp() override {
        PreMatchTabPvp::SetUp();
        // Saved before Register runs and put back in TearDown, because it is static and shared
        // with other tests.
        savedHelp = GXProto::PZGame::showGemHelpTooltip;
        BasketballMode::Register();
        SportsQuestDataManager::Instance();
        EconomyTest::Reload(LeagueDataManager::Instance(), std::string(R"([{"ID": "BB_Test", "QuestLine": "PVESimple"}])"));
        EconomyTest::Reload(QuestDataManager::Instance(), std::string(R"([{"QuestID": "Q_Start", "a0": "BB_Test"}])"));
        tab->questData = dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData("Q_Start", true));
        ASSERT_TRUE(tab->questData);
    }
    void TearDown() override {
        QuestDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
        GXProto::PZGame::showGemHelpTooltip = savedHelp;
        PreMatchTabPvp::TearDown();
    }
    decltype(GXProto::PZGame::showGemHelpTooltip) savedHelp;
};

// A start the server refuses (a game it does not have) shows the match-start error with what the
// server answered for its code; no battle loads and the tab stays for another try.
TEST_F(PreMatchTabStart, ARefusedStartShowsWhatTheServerAnsweredForItsCode) {
    // Three texts that nest: the body uses SERVER_RESPONSE, whose {0} is filled with the text for
    // the refusal's code.
    HudTesting::EnglishTexts texts(
        "<entry name=\"!!ERROR_MATCH_START\">Could not start the game</entry>"
        "<entry name=\"!!SERVER_RESPONSE\">The server answered: {0}</entry>"
        "<entry name=\"!!MATCH_START_REFUSED_NOT_FOUND\">This game is not on the server's schedule.</entry>");
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    HudTesting::JourneyLines journey;
    // Gives the popup on screen or, if there is none, the first one queued at server-error
    // priority; null means nothing has come yet. It serves both as the wait condition and to fetch
    // the popup.
    const auto shown = [popups] {
        OrvCore::PopupHandle popup = popups->currentPopupData();
        if (!popup && !popups->Waiting(OrvCore::PopupPriority::ServerError).empty()) {
            popup = popups->Waiting(OrvCore::PopupPriority::ServerError).front();
        }
        return popup;
    };
    tab->OnClickPlay();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return shown() != nullptr; }));
    const OrvCore::PopupHandle popup = shown();
    const int code = OrvCore::Number(OrvCore::QuillfenErrorCode::NOTFOUND);
    // Exactly one line: the start was tried once and refused with this code, without a silent
    // second try.
    EXPECT_EQ(journey.Count("basketball start Q_Start refused " + std::to_string(code)), 1);
    EXPECT_EQ(popup->Title, "Could not start the game");
    // Searches within the body instead of comparing it whole, so other text around the server's
    // answer is allowed.
    EXPECT_NE(popup->Body.find("The server answered: This game is not on the server's schedule."), std::string::npos)
        << popup->Body;
    // Text keys begin with "!!", so finding that mark would mean that some key was shown without
    // being translated.
    EXPECT_EQ(popup->Body.find("!!"), std::string::npos) << "no key reaches the player";
    EXPECT_TRUE(tab->gameObject()->activeInHierarchy());
}

} // namespace
