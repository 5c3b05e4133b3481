// The survivor stories' progression: one cell per book whose first chapter is a character story,
// its stars filled, and the play hub's world badge counting the playable stories never raced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "events/playhub/PlayHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;

namespace {

// The Main book is the decoy: it has quests and stars like the others, so it would show up in the
// ID list if the book kind were not checked. Each Character book has a single quest, which keeps
// its star total at 3.
TableTexts Stories() {
    TableTexts t;
    t.templates = R"([{"MapNodeTemplateID": "T", "Q1": "A1", "Q2": "A2"},
                      {"MapNodeTemplateID": "S", "Q1": "T1"},
                      {"MapNodeTemplateID": "U", "Q1": "U1"}])";
    t.leagues = R"([
        {"ID": "Road", "QuestLine": "Main", "BookID": "B_ROAD", "MapNodeTemplateID_0": "T"},
        {"ID": "Talla", "QuestLine": "Character", "BookID": "B_TALLA", "MapNodeTemplateID_0": "S"},
        {"ID": "Ulme", "QuestLine": "Character", "BookID": "B_ULME", "MapNodeTemplateID_0": "U"}
    ])";
    t.quests[0] = R"([
        {"QuestID": "A1", "a0": "Road", "o": 1}, {"QuestID": "A2", "a0": "Road", "o": 2},
        {"QuestID": "T1", "a0": "Talla", "o": 1}, {"QuestID": "U1", "a0": "Ulme", "o": 1}
    ])";
    return t;
}

class SurvivorProgression : public ::testing::Test {
protected:
    // Members are built in declaration order, so the world and the tables exist before the body
    // creates objects and calls Initiate.
    SurvivorProgression() : tables(Stories(), Engine::DateTime(2026, 1, 10, 12, 0, 0)) {
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        root->AddComponent<LeagueManager>()->Initiate();
        TutorialController::sFTUEComplete = true;
    }
    Engine::Testing::World world;
    Tables tables;
    PlayerInfoScript* holder = nullptr;
};

} // namespace

TEST_F(SurvivorProgression, OnlyCharacterBooksCountAndARacedStoryIsNoLongerNew) {
    // Both stories open, neither raced yet.
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, Tables::Quest("T1"), -1, -1);
    // The third argument is the star count: -1 leaves the story open but NeverPlayed, while the
    // later call with 2 gives CurrentStars 2.
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, Tables::Quest("U1"), -1, -1);
    const auto before = LeagueDataManager::GetSurvivorStoriesProgression();
    std::vector<std::string> ids;
    for (const auto& cell : before) {
        // A cell without a league becomes "-", so the list comparison fails readably instead of
        // dereferencing null.
        ids.push_back(cell->League ? cell->League->ID() : "-");
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Talla", "Ulme"}));
    // Unlike the list check above, this one ends the test, because the next lines index the cells.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0]->Progress.TotalStars, 3);
    EXPECT_TRUE(before[0]->Progress.NeverPlayed);

    // The world badge also includes the PvP stack, so that share is subtracted. The same value is
    // reused after the race, leaving the stories as the only difference: 2 before, 1 after.
    const int pvp = StackCountManager::Instance().Get(StackCountType::Stack_PVP);
    const int fresh = PlayHubController::WorldBadgeCount() - pvp;
    EXPECT_EQ(fresh, 2);
    holder->SaveData.PVEProgressionData.AddQuestToCompList(0, Tables::Quest("T1"), 2, -1);
    // The cells are fetched again instead of reading the earlier ones. Talla keeps index 0.
    const auto after = LeagueDataManager::GetSurvivorStoriesProgression();
    EXPECT_EQ(after[0]->Progress.CurrentStars, 2);
    EXPECT_FALSE(after[0]->Progress.NeverPlayed);
    EXPECT_EQ(PlayHubController::WorldBadgeCount() - pvp, fresh - 1) << "the raced story no longer counts";
}
