// The stats panel built alone: the selected superstar shown one frame later (the last one asked
// for wins), its level, era and class names, the health display with the packs held, the sell
// button and the poster badge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/objects/GameObject.h"
#include "roster/LevelUpFixture.h"
#include "roster/stats/StatsPanelController.h"
#include "session/economy/QFResourceData.h"
#include "ui/tweens/UITweenController.h"

namespace {

class StatsPanel : public RosterTest::LevelUpFixture {
protected:
    void SetUp() override {
        LevelUpFixture::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(),
                          R"([{"ID": "A", "Name": "Dawn", "LinkCategory": "Era"}, {"ID": "A2", "Name": "Dusk", "LinkCategory": "Era"},
                              {"ID": "Color_Red", "Name": "Red", "LinkCategory": "Color"},
                              {"ID": "Team_1", "Name": "Crew", "LinkCategory": "Team"}])");
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "2",
                            "cat": ["A", "Team_1", "Color_Red", "A2"]},
                           {"ID": "R2", "a0": "1", "a7": "10", "e8": "H", "g1": "s1", "e5": "2"}])");
        auto* go = Engine::GameObject::Create("Stats");
        panel = go->AddComponent<StatsPanelController>();
        auto label = [&](const char* name) {
            return Engine::Ref<Engine::Text>(Engine::GameObject::Create(name, go->transform())->AddComponent<Engine::Text>());
        };
        panel->WrestlerName = label("Name");
        panel->WrestlerLevel = label("Level");
        panel->HealthValue = label("Health");
        panel->HealthPackCountText = label("Packs");
        panel->mTextEra = label("Era");
        panel->mTextClass = label("Class");
        panel->mTextPosterStackForMoves = label("Posters");
        panel->HealthButtonGroup.Reset(Engine::GameObject::Create("Heal", go->transform()));
        panel->mHealButton.Reset(panel->HealthButtonGroup->AddComponent<Engine::Button>());
        panel->mButtonSell.Reset(Engine::GameObject::Create("Sell", go->transform())->AddComponent<Engine::Button>());
        panel->mPosterStackForMoves.Reset(Engine::GameObject::Create("Badge", go->transform()));
    }
    std::shared_ptr<CharacterItem> Own(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(std::string(R"({"ID": ")") + id + R"(", "StartedRarity": 1, "Level": 3})").as_object(),
                    true, false);
        player->SaveData.ResourceData.Characters.push_back(c);
        return c;
    }
    void TearDown() override {
        QFResourceData::SetSelectedCharacterID("");
        LevelUpFixture::TearDown();
    }
    StatsPanelController* panel = nullptr;
};

} // namespace

TEST_F(StatsPanel, ShowsOnlyTheLastSuperstarAskedForWithinAFrame) {
    auto first = Own("R");
    auto second = Own("R2");
    QFResourceData::SetSelectedCharacterID("R2");
    panel->PopulateWrestlerStats();
    QFResourceData::SetSelectedCharacterID("R");
    panel->PopulateWrestlerStats();
    panel->PopulateWrestlerStats(); // the same one again changes nothing
    world.Step(2);
    EXPECT_EQ(panel->mCurrentWrestler, first);
    EXPECT_EQ(panel->WrestlerName->text(), first->Form->Name());
    EXPECT_EQ(panel->WrestlerLevel->text(), "3/" + std::to_string(first->MaxLevel()));
    const auto* eraA = CharacterCategoryDataManager::Instance().GetData("A", true);
    const auto* eraA2 = CharacterCategoryDataManager::Instance().GetData("A2", true);
    const auto* red = CharacterCategoryDataManager::Instance().GetData("Color_Red", true);
    ASSERT_FALSE(eraA->Name().empty());
    EXPECT_EQ(panel->mTextEra->text(), eraA->Name() + " / " + eraA2->Name()) << "two eras, in row order";
    EXPECT_EQ(panel->mTextClass->text(), red->Name());
    EXPECT_TRUE(panel->mButtonSell->interactable()) << "two owned";

    player->SaveData.ResourceData.Characters = {second};
    panel->PopulateWrestlerStatsImplementation(second);
    EXPECT_FALSE(panel->mButtonSell->interactable()) << "the only superstar is not sold";
    EXPECT_EQ(panel->mTextEra->text(), "");
}

TEST_F(StatsPanel, HealthShowsOneNumberAtFullHealthAndThePacksHeld) {
    auto racer = Own("R");
    panel->PopulateWrestlerStatsImplementation(racer);
    const int full = racer->GetStat(0);
    EXPECT_EQ(panel->HealthValue->text(), std::to_string(full));
    EXPECT_FALSE(panel->HealthButtonGroup->activeSelf()) << "nothing to heal";
    EXPECT_FALSE(panel->mHealButton->interactable());
    EXPECT_EQ(panel->HealthPackCountText->text(), "x0");
    panel->UpdateMovesStack();
    EXPECT_FALSE(panel->mPosterStackForMoves->activeSelf()) << "no posters held";

    Hold("HealthPack", 2);
    world.Step(); // kept current every frame
    EXPECT_TRUE(panel->mHealButton->interactable());
    EXPECT_EQ(panel->HealthPackCountText->text(), "x2");

    const struct {
        int current, maximum;
        const char* text;
    } cases[] = {{5, 5, "5"}, {3, 5, "3 / 5"}, {0, 5, "0 / 5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatsPanelController::HealthText(c.current, c.maximum), c.text);
    }
}
