// The standings the end view keeps for its table: those of the league of the game just played,
// told whether that game is the season's current one (a replay of an earlier game changes its
// result rather than adding one), and none for a fight card's game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "teams/PostMatchUtils.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"

namespace {

// The quest the match was played for, while the guard lives.
class PlayedFor {
public:
    // The quest is held in static match state, so it outlives this object unless the destructor
    // clears it.
    explicit PlayedFor(const QuestData* quest) { PostMatchUtils::SetMatchQuest(quest, 0); }
    // Clearing here drops the pointer before TearDown unloads the table the quest came from.
    ~PlayedFor() { PostMatchUtils::SetMatchQuest(nullptr, 0); }
    // A copy's destructor would clear the quest while the first guard still needs it.
    PlayedFor(const PlayedFor&) = delete;
    PlayedFor& operator=(const PlayedFor&) = delete;
};

class GameEndStandings : public ::testing::Test {
protected:
    void SetUp() override {
        SportsQuestDataManager::Instance();
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Me", "LinkCategory": "Team"}, {"ID": "A", "LinkCategory": "Team"}])");
        TableRows::Reload(LeagueDataManager::Instance(), R"([
            {"ID": "BB_S", "Name": "Season", "QuestLine": "PVESimple"},
            {"ID": "FC_X", "Name": "Card", "IsFightCard": true}])");
        // a0 names the league by its ID: Q1 and Q2 belong to the season BB_S, Q_FC to the fight
        // card FC_X.
        TableRows::Reload(QuestDataManager::Instance(), R"([
            {"QuestID": "Q1", "a0": "BB_S", "j1": "bb"}, {"QuestID": "Q2", "a0": "BB_S", "j1": "bb"},
            {"QuestID": "Q_FC", "a0": "FC_X", "j1": "bb"}])");
        // Both games pair the same two teams, Me and A, and carry the season's ID in lid. That is
        // why a season table has two records, while FC_X has no matchups at all.
        TableRows::Reload(QuestTeamMatchupDataManager::Instance(), R"([
            {"id": "g1", "lid": "BB_S", "o": 1, "w": 0, "f": false, "t": [{"id": "Me", "loi": 0}, {"id": "A", "loi": 0}]},
            {"id": "g2", "lid": "BB_S", "o": 2, "w": 0, "f": false, "t": [{"id": "A", "loi": 0}, {"id": "Me", "loi": 0}]}])");
        player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        player->SaveData.PlayerData->FavoriteCharacterCategoryId = "Me";
        Orv::GameFeatures::GameFeatureManager::Instance()->RegisterFeature(
            std::make_unique<Orv::GameFeatures::QuestTeamMatchupFeature>());
        view = Engine::GameObject::Create("EndView")->AddComponent<BattleHudGameEndView>();
    }
    void TearDown() override {
        // The tables are singletons that outlive the fixture, so rows left loaded would reach
        // later tests.
        QuestTeamMatchupDataManager::Instance().Unload();
        QuestDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
    }
    static QuestData* Quest(const char* id) { return QuestDataManager::Instance().GetData(id, true); }

    // Built before SetUp creates any object and destroyed after TearDown; player and view are
    // plain pointers that own nothing.
    Engine::Testing::World world;
    PlayerInfoScript* player = nullptr;
    BattleHudGameEndView* view = nullptr;
};

TEST_F(GameEndStandings, TheCurrentGameLeadsAReplayDoesNotAndAFightCardHasNoTable) {
    ASSERT_TRUE(Quest("Q1") && Quest("Q2") && Quest("Q_FC"));
    // The first game won: the season's current game is the second.
    player->SaveData.PVEProgressionData.AddQuestToCompList(0, Quest("Q1"), 3, 0);
    // Q2 is entered too, with -1 for both numbers, and still counts as the current game, as the
    // assertion on its ID below confirms.
    player->SaveData.PVEProgressionData.AddQuestToCompList(0, Quest("Q2"), -1, -1);
    const SportsQuestData* current = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->ID(), "Q2");

    struct Case {
        const char* played;
        bool leading;
        bool table;
    };
    // Q_FC expects the leading flag although Q2 is the season's current game: only a replay such
    // as Q1 clears it.
    for (const Case& c : {Case{"Q2", true, true}, Case{"Q1", false, true}, Case{"Q_FC", true, false}}) {
        SCOPED_TRACE(c.played);
        // Lives for one pass, so each case starts with the previous quest cleared.
        PlayedFor played(Quest(c.played));
        // Starts at the opposite of the expected value, so the check passes only if the call
        // writes the flag: for Q1 it goes from true to false.
        view->isLeadingQuest = !c.leading;
        // One stale record matches neither expected size, 2 or 0, so leftovers must be replaced
        // for a season and removed for a fight card.
        view->records.assign(1, {});
        view->RememberStoreStandings();
        EXPECT_EQ(view->isLeadingQuest, c.leading);
        EXPECT_EQ(view->records.size(), c.table ? 2u : 0u) << "both teams of the season, or no table";
    }
}

} // namespace
