// The season's screens on the screen stack: the play hub of a season game is titled by its league
// on the bottom menu's strip; the standings tab opens on the favourite team's conference in its
// sub-tab bar, whose buttons swap the conference and the playoffs views; the playoffs notice
// plays its own tweens as it opens and closes; a card that is over for the player opens its
// results over its hub.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/GenericTabButtonLayout.h"

namespace {

using Tab = PlayStandingsTabScreen::ConferenceTab;

class SeasonScreenFlow : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        SportsQuestDataManager::Instance();
        TableRows::Reload(LeagueDataManager::Instance(),
                          R"([{"ID": "BB_Test", "Name": "Test Season", "QuestLine": "PVESimple"}])");
        TableRows::Reload(QuestDataManager::Instance(), R"([{"QuestID": "Q_Test", "a0": "BB_Test"}])");
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Conf_Western", "LinkCategory": "Conference"}, {"ID": "Conf_Eastern", "LinkCategory": "Conference"},
            {"ID": "Team_Mine", "LinkCategory": "Team", "cat": ["Conf_Western"]}])");
        holder = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        holder->SaveData.PlayerData->FavoriteCharacterCategoryId = "Team_Mine";
        bottom = Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
        PlaySeasonScreen::RegisterTemplates();
        GenericTabButtonLayout::RegisterTemplate();
    }
    void TearDown() override {
        CharacterCategoryDataManager::Instance().Unload();
        QuestDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    PlayerInfoScript* holder = nullptr;
    BottomMenuController* bottom = nullptr;
};

// Focused, it also brings back the default background.
TEST_F(SeasonScreenFlow, ASeasonGamesHubIsTitledByItsLeagueOnTheBottomStrip) {
    auto* quest = dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData("Q_Test", true));
    ASSERT_NE(quest, nullptr);
    auto* background = Engine::GameObject::Create("GlobalBG", root->transform())->AddComponent<GlobalBGScreenFadeController>();
    PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::PVE, quest, nullptr, std::nullopt);
    Settle();
    auto* hub = manager->GetScreen<PlayHubStandaloneScreen>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->hostsPreMatchTab);
    EXPECT_EQ(hub->LeagueTitle(), "Test Season");
    EXPECT_EQ(bottom->lastKnownTitle, "Test Season") << "not the listed fight-club title";
    EXPECT_FALSE(hub->val_Title->gameObject()->activeSelf()) << "the race hub's own title is not shown";
    // Back on the hub from a screen above it, with a background of that screen's.
    PlaySeasonScreen::PushPlaySeason();
    Settle();
    background->lastKnownPath = "UI/Backgrounds/Season";
    manager->TopScreen()->CloseScreen();
    Settle();
    ASSERT_EQ(manager->TopScreen(), hub);
    EXPECT_EQ(background->lastKnownPath, "") << "the focused hub shows the default background";
}

TEST_F(SeasonScreenFlow, TheStandingsOpenOnTheFavouritesConferenceAndTheSubTabsSwapTheViews) {
    PlaySeasonScreen::PushPlaySeason();
    Settle();
    auto* season = manager->GetScreen<PlaySeasonScreen>();
    ASSERT_NE(season, nullptr);
    season->OnClickStandingsTab();
    Settle();
    Frames(3);
    auto* standings = UITabManager::GetActiveTab<PlaySeasonScreen, PlayStandingsTabScreen>();
    ASSERT_NE(standings, nullptr);
    ASSERT_TRUE(standings->subTabs);
    EXPECT_EQ(standings->conferenceTab, Tab::Western);
    ASSERT_EQ(standings->subTabs->numTabs(), 3);
    EXPECT_TRUE(standings->subTabs->tabs[1]->isOn) << "the bar's default tab is the conference's";
    EXPECT_FALSE(standings->subTabs->tabs[0]->isOn);
    ASSERT_TRUE(standings->playoffsSpotsFrame);
    EXPECT_TRUE(standings->playoffsSpotsFrame->activeInHierarchy());

    standings->subTabs->OnClickTab(int(Tab::Playoffs), false);
    Frames(2);
    EXPECT_EQ(standings->conferenceTab, Tab::Playoffs);
    EXPECT_FALSE(standings->playoffsSpotsFrame->activeInHierarchy()) << "a conference view's part";
    for (const auto& part : standings->playoffObjs) {
        EXPECT_TRUE(part->activeSelf());
    }
    standings->subTabs->OnClickTab(int(Tab::Eastern), false);
    Frames(2);
    EXPECT_EQ(standings->conferenceTab, Tab::Eastern);
    EXPECT_TRUE(standings->playoffsSpotsFrame->activeInHierarchy());
}

// The notice fades its frame in as it opens, out as it closes; both buttons only close it.
TEST_F(SeasonScreenFlow, ThePlayoffsNoticePlaysItsTweensAndEitherButtonClosesIt) {
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay ? "replay games" : "start playoffs");
        SpecialNoticePlayoffsPopup::RaiseSpecialNoticePlayoffsPopup();
        Settle();
        auto* notice = manager->GetScreen<SpecialNoticePlayoffsPopup>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->m_PrefabShortName, SpecialNoticePlayoffsPopup::prefabName);
        EXPECT_EQ(notice->AlsoOnIntroTween->timesPlayed, 1);
        EXPECT_EQ(notice->AlsoOnOutroTween->timesPlayed, 0);
        Engine::Ref<SpecialNoticePlayoffsPopup> alive(notice);
        replay ? notice->OnClickReplayGames() : notice->OnClickStartPlayoffs();
        EXPECT_EQ(notice->AlsoOnOutroTween->timesPlayed, 1);
        Settle();
        world.Step(30);
        EXPECT_EQ(manager->GetScreen<SpecialNoticePlayoffsPopup>(), nullptr);
    }
}

// A joined card is over for the player once every racer of its lineup is injured: its hub opens
// its results over the tab. A card with a racer still standing opens none.
TEST_F(SeasonScreenFlow, ACardWhoseRacersAreAllInjuredOpensItsResultsOverTheHub) {
    for (const bool injured : {true, false}) {
        SCOPED_TRACE(injured ? "all injured" : "one standing");
        journey.clear();
        LeagueData league;
        SportsQuestData quest;
        quest.QuestID = "Q_FC_Test";
        league.Quests = {&quest};
        FightCardManager cards;
        cards.state.leagueJoined = {league.ID()};
        CharacterLoadoutItem lineup;
        lineup.SetCharacterGroupIDs({"G_Racer"});
        cards.SetLeagueLoadout(league.ID(), &lineup);
        FightCardData row;
        auto card = std::make_shared<FightCard>(&cards, &row);
        card->League = &league;
        auto racer = CharacterItem::Create();
        racer->ID = "Racer_1";
        racer->SSGroupID = "G_Racer";
        racer->InFightCard = true;
        racer->StoreCurrentHPBase(injured ? 0 : 10);
        holder->SaveData.ResourceData.Characters = {racer};
        ASSERT_EQ(card->CheckAllWrestlersInjured(), injured);
        PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::FC, nullptr, card, std::nullopt);
        Settle();
        world.Step(5);
        Settle();
        ASSERT_NE(manager->GetScreen<PlayHubStandaloneScreen>(), nullptr);
        EXPECT_EQ(JourneyWith("fightclub results ").size(), injured ? 1u : 0u);
        while (!manager->ScreenList().empty()) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
        holder->SaveData.ResourceData.Characters.clear();
    }
}

} // namespace
