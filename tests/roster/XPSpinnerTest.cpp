// The experience item spinner: the used amount stays within what is held, the counter and the
// look follow both amounts, and the host hears each change made by the buttons.
#include <gtest/gtest.h>

#include <string>

#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "gear/economy/RewardEntry.h"
#include "store/FindItemController.h"
#include "characters/tables/CharacterDataManager.h"
#include "support/TableRows.h"

namespace {

class XPSpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "XP_A"}, {"CurrencyID": "XP_B"}, {"CurrencyID": "Gold"}])");
        TableRows::Reload(GantrekXPCurrencyValuesDataManager::Instance(),
                          R"([{"ID": "1", "cid": "XP_A", "xp": 25}, {"ID": "2", "cid": "XP_B", "xp": 100}])");
        player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        Engine::GameObject* go = Engine::GameObject::Create("spinner");
        spinner = go->AddComponent<RosterSuperstarXPSpinner>();
        Engine::GameObject* counter = Engine::GameObject::Create("counter", go->transform());
        spinner->xpCurrencyCounter.Reset(counter->AddComponent<Engine::Text>());
        spinner->canvas.Reset(go->AddComponent<Engine::CanvasGroup>());
    }
    void Hold(const char* id, int amount) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal(id, amount, nullptr);
    }
    const CurrencyData* Currency(const char* id) { return CurrencyDataManager::Instance().GetData(id, true); }
    std::string Counter() const { return spinner->xpCurrencyCounter.Get()->text(); }
    float Alpha() const { return spinner->canvas.Get()->alpha(); }

    Engine::Testing::World world;
    PlayerInfoScript* player = nullptr;
    RosterSuperstarXPSpinner* spinner = nullptr;
    int changes = 0;
};

} // namespace

TEST_F(XPSpinnerTest, NothingHeldIsHalfTransparentAndPlusChangesNothing) {
    spinner->Populate(Currency("XP_A"), [this](RosterSuperstarXPSpinner&) { ++changes; });
    EXPECT_EQ(Counter(), "0/0");
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    spinner->OnClickPlus();
    spinner->OnClickMinus();
    EXPECT_EQ(spinner->usedAmount(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(spinner->isActivated());
    EXPECT_STREQ(RosterSuperstarXPSpinner::kLimitText, "LOC: explaining limiting factor here");
}

TEST_F(XPSpinnerTest, TheButtonsMoveTheUsedAmountWithinWhatIsHeld) {
    Hold("XP_A", 3);
    spinner->Populate(Currency("XP_A"), [this](RosterSuperstarXPSpinner&) { ++changes; });
    EXPECT_EQ(spinner->currencyXPValue(), 25);
    EXPECT_EQ(Counter(), "0/3");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    for (int i = 0; i < 5; ++i) {
        spinner->OnClickPlus();
    }
    EXPECT_EQ(spinner->usedAmount(), 3);
    EXPECT_EQ(changes, 3) << "a refused plus tells the host nothing";
    EXPECT_EQ(Counter(), "<color=\"white\">3</color>/3");
    EXPECT_TRUE(spinner->isActivated());
    EXPECT_EQ(spinner->XPValue(), 75);
    spinner->costAmount = 4;
    EXPECT_EQ(spinner->XPCostValue(), 100);

    // Fewer held than used: the used amount follows it down.
    spinner->SetOwnedAmount(1);
    EXPECT_EQ(spinner->usedAmount(), 1);
    EXPECT_EQ(Counter(), "<color=\"white\">1</color>/1");
    spinner->OnClickMinus();
    EXPECT_EQ(spinner->usedAmount(), 0);
    EXPECT_FALSE(spinner->isActivated());
    EXPECT_EQ(changes, 4);
    spinner->SetUsedAmount(-2);
    EXPECT_EQ(spinner->usedAmount(), 0);
    spinner->SetUsedAmount(9);
    EXPECT_EQ(spinner->usedAmount(), 1);
}

TEST_F(XPSpinnerTest, AnItemOutsideTheXpTableIsWorthNothingAndTheTileAsksForEveryXpItem) {
    Hold("Gold", 5);
    spinner->Populate(Currency("Gold"), nullptr);
    EXPECT_EQ(spinner->currencyXPValue(), 0);
    spinner->OnClickPlus();
    EXPECT_EQ(spinner->XPValue(), 0);

    RosterSuperstarXPSpinner::FindItemRequest asked;
    SessionHooks::EnsureInstalled();
    const auto game = RosterSuperstarXPSpinner::ShowUpsellAndFind;
    RosterSuperstarXPSpinner::ShowUpsellAndFind = [&](const auto& request) { asked = request; };
    spinner->OnClickItem(nullptr);
    RosterSuperstarXPSpinner::ShowUpsellAndFind = game;
    EXPECT_EQ(asked.targetCurrencyList, (std::vector<std::string>{"XP_A", "XP_B"}));
    EXPECT_EQ(asked.targetCurrency, "Gold");
}

// In the game the item tile and the find-shards controls open the find-item screen: the tile on its
// own item with every XP item listed, the shards controls on one shard of the racer.
TEST_F(XPSpinnerTest, TheFindControlsOpenTheFindItemScreenOnTheirItems) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "XP_A"}, {"CurrencyID": "XP_B"},
        {"CurrencyID": "Gold"}, {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_1", "e8": "G_1", "f1": "Shard_1"},
        {"ID": "C_2", "e8": "G_2"}])");
    std::vector<std::pair<std::string, std::string>> found;
    FindItemController::OnFind = [&](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
        found.emplace_back(key, item ? item->GetItemID() + ":" + std::to_string(item->GetItemCount()) : "-");
    };
    spinner->Populate(Currency("XP_B"), nullptr);
    spinner->OnClickItem(nullptr);
    RosterSuperstarXPSpinner::FindShardOf(CharacterDataManager::Instance().GetData("C_1", true));
    // A racer without shards has nothing to find.
    RosterSuperstarXPSpinner::FindShardOf(CharacterDataManager::Instance().GetData("C_2", true));
    FindItemController::OnFind = nullptr;
    CharacterDataManager::Instance().Unload();
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"target_currency", "XP_B:0"},
                                                                         {"target_currency", "Shard_1:1"}}));
}

TEST(XPNode, InUseShowsItsEffect) {
    Engine::Testing::World world;
    Engine::GameObject* go = Engine::GameObject::Create("node");
    auto* node = go->AddComponent<RosterSuperstarXPNode>();
    Engine::GameObject* fx = Engine::GameObject::Create("fx", go->transform());
    node->activeFX.Reset(fx);
    node->SetInUse(true);
    EXPECT_TRUE(fx->activeSelf());
    node->SetInUse(false);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(node->isInUse());
}
