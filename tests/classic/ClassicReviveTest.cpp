// The classic match's loss with the revive offer: a person's side that has no fighter standing is
// offered the revive popup first; a revived side goes on at full health, a declined offer loses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/ClassicBattleGame.h"
#include "engine/objects/GameObject.h"
#include "teams/ResurrectionPopup.h"
#include "ui/screens/ScreensFixture.h"

namespace {

// A classic match whose user's side has no fighter left: a person's side is offered the revive
// first and the match waits; revived, the fighter stands at full health and the match goes on;
// declined, the loss follows. The computer playing the side (auto mode) loses at once.
class ClassicRevive : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ResurrectionPopup::RegisterTemplate();
        controls = Engine::GameObject::Create("Controls")->AddComponent<PlayerControlTypeManager>();
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
        game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        game->fighters[0] = PlayerState::Create(0);
        game->fighters[0]->SetMaxHP(90);
        game->fighters[0]->SetHP(0);
        game->fighters[1] = PlayerState::Create(1);
        game->fighters[1]->SetMaxHP(80);
        game->fighters[1]->SetHP(50);
    }
    std::vector<std::string> Ends() const {
        std::vector<std::string> out;
        for (const std::string& line : journey) {
            if (line.starts_with("board classic end ")) {
                out.push_back(line);
            }
        }
        return out;
    }
    PlayerControlTypeManager* controls = nullptr;
    ClassicBattleGame* game = nullptr;
};

TEST_F(ClassicRevive, APersonsLostSideIsOfferedTheReviveAndGoesOnWhenRevived) {
    game->LoseOrOfferRevive();
    Settle();
    EXPECT_TRUE(game->AwaitingRevive());
    EXPECT_FALSE(game->isMatchOver()) << "the match waits for the answer";
    auto* shown = manager->TryGetScreen<ResurrectionPopup>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ResurrectCount, 0);
    ASSERT_TRUE(shown->OnResurrect);
    // The popup calls this once the server accepted the revive.
    shown->OnResurrect();
    EXPECT_FALSE(game->AwaitingRevive());
    EXPECT_FALSE(game->isMatchOver());
    EXPECT_EQ(game->fighters[0]->HP(), 90);
    EXPECT_EQ(game->fighters[0]->MatchStartHP(), 90);
    EXPECT_EQ(game->ResurrectCount(), 1);
    EXPECT_TRUE(Ends().empty());

    // Knocked out again: the offer comes back at the raised count, and declining loses.
    game->fighters[0]->SetHP(0);
    game->LoseOrOfferRevive();
    Settle();
    shown = manager->TryGetScreen<ResurrectionPopup>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ResurrectCount, 1);
    shown->CloseScreen();
    Settle();
    EXPECT_TRUE(game->isMatchOver());
    EXPECT_EQ(Ends(), std::vector<std::string>{"board classic end lose score=0 stars=0"});
}

TEST_F(ClassicRevive, ASideTheComputerPlaysLosesAtOnce) {
    controls->SetAIvsAI(true);
    game->LoseOrOfferRevive();
    Settle();
    EXPECT_FALSE(game->AwaitingRevive());
    EXPECT_TRUE(game->isMatchOver());
    EXPECT_FALSE(manager->TryGetScreen<ResurrectionPopup>());
    EXPECT_EQ(Ends(), std::vector<std::string>{"board classic end lose score=0 stars=0"});
}

} // namespace
