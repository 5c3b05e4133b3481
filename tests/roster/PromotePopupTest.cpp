// The promote popup: raised for an owned superstar only, its gains written with their sign, the
// promote button's cost check in list order (the first short cost is offered, nothing is sent),
// and a granted promotion that pauses the notices, logs the new row and hands the hub its change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "city/CityUpsellPopup.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/economy/RewardEntry.h"
#include "loot/reveal/GachaResultController.h"
#include "roster/promote/PromotePopup.h"
#include "roster/promote/StorePurchaseObserver.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "social/GameNoticeManager.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "ui/widgets/UIButtonArt.h"

namespace RosterTest {
namespace {

class PromotePopupTest : public SuperstarHubFixture {
protected:
    static constexpr const char* kCharacters = R"([
            {"ID": "Character_1", "a0": "1", "e5": "2", "f1": "Shard_1", "f4": "10", "f7": "Tokens:5", "e8": "SSGroup_1"},
            {"ID": "Character_1b", "a0": "2", "e5": "2", "f1": "Shard_1", "f4": "20", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2"}, {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])";
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "Tokens"}, {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
        Reload(CharacterDataManager::Instance(), kCharacters);
        player->SaveData.ResourceData.Characters.clear();
        one = Own("Character_1");
        PromotePopup::RegisterTemplate();
        RegisterScreen<Probe<7>>(CityUpsellPopup::kScreenName);
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        PromotePopup::SendPromoteRequest() = [this](const std::string& id, std::function<void(bool)> done) {
            sent.push_back(id);
            replies.push_back(std::move(done));
        };
    }
    void TearDown() override {
        PromotePopup::SendPromoteRequest() = nullptr;
        SuperstarHubFixture::TearDown();
    }
    PromotePopup* Raise() {
        if (!PromotePopup::RaisePromotePopup("Character_1")) {
            return nullptr;
        }
        Settle();
        return dynamic_cast<PromotePopup*>(manager->TopScreen());
    }

    GameNoticeManager* notices = nullptr;
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> replies;
};

TEST_F(PromotePopupTest, TheFirstShortCostIsOfferedAndNothingIsSent) {
    SetBalance("Shard_1", 4);
    SetBalance("Tokens", 1);
    PromotePopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_ShardProgText->text(), "4 / 10");
    EXPECT_FALSE(popup->EnhanceButton->activeSelf());
    EXPECT_TRUE(popup->FindButton->activeSelf());
    ASSERT_EQ(popup->Costs.size(), 2u);
    EXPECT_EQ(popup->Costs[0].CurrencyID(), "Shard_1") << "the shards come first";

    popup->OnClickPromote();
    ASSERT_TRUE(popup->notEnoughCost.has_value());
    EXPECT_EQ(popup->notEnoughCost->CurrencyID(), "Shard_1");
    Settle();
    // Nothing converts into shards: the find-item screen shows where they drop.
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, FindItemController::kShortName);
    const auto where = manager->TopScreen()->InfoParam->Get<std::shared_ptr<RewardEntry>>(
        FindItemController::targetCurrency);
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->GetItemID(), "Shard_1");
    EXPECT_TRUE(sent.empty());
    manager->TopScreen()->CloseScreen();
    Settle();

    SetBalance("Shard_1", 10);
    popup->OnClickPromote();
    ASSERT_TRUE(popup->notEnoughCost.has_value());
    EXPECT_EQ(popup->notEnoughCost->CurrencyID(), "Tokens") << "then the next cost in the list";
    EXPECT_TRUE(sent.empty());
}

// A short currency the store converts into is offered for confirmation; only a bought shortfall
// presses the promote button again. Coins lead to the store, and a watch of that visit starts.
TEST_F(PromotePopupTest, TheUpsellPressesAgainOnlyWhenBoughtAndCoinsWatchTheStore) {
    Reload(StoreDataManager::Instance(), R"([{"PackageID": "Conversion_HC_to_Tokens", "Conversion": true,
        "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 1, "Convert_Currency_To": "Tokens",
        "CurrencyCountTo": 5}])");
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 1);
    PromotePopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    const auto offerOnTop = [this]() -> UIScreen* {
        Settle();
        UIScreen* top = manager->TopScreen();
        return top && top->m_PrefabShortName == FindItemController::kShortName ? top : nullptr;
    };
    popup->OnClickPromote();
    UIScreen* offer = offerOnTop();
    ASSERT_NE(offer, nullptr);
    offer->CloseScreen();
    Settle();
    EXPECT_TRUE(sent.empty()) << "a refused conversion presses nothing";
    EXPECT_FALSE(StorePurchaseObserver::IsWatching()) << "no store visit to watch";

    popup->OnClickPromote();
    offer = offerOnTop();
    ASSERT_NE(offer, nullptr);
    const auto bought =
        offer->InfoParam->Get<FindItemController::Finished>(FindItemController::finishCallback);
    ASSERT_TRUE(bought);
    SetBalance("Tokens", 5);
    bought(true);
    EXPECT_EQ(sent, (std::vector<std::string>{"Character_1"})) << "the bought shortfall presses again";
    offer->CloseScreen();
    Settle();
    popup->CloseScreen();
    Settle();

    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "e5": "2", "f1": "Shard_1", "f4": "10", "f7": "SoftCurrency:100",
         "e8": "SSGroup_1"}])");
    player->SaveData.ResourceData.Characters.clear();
    one = Own("Character_1");
    SetBalance("SoftCurrency", 40);
    popup = Raise();
    ASSERT_NE(popup, nullptr);
    popup->OnClickPromote();
    ASSERT_TRUE(popup->notEnoughCost.has_value());
    EXPECT_EQ(popup->notEnoughCost->CurrencyID(), "SoftCurrency");
    EXPECT_TRUE(StorePurchaseObserver::IsWatching()) << "the coin popup leads to the store";
    StoreDataManager::Instance().Unload();
}

TEST_F(PromotePopupTest, AGrantedPromotionPausesTheNoticesLogsTheNewRowAndHandsTheHubItsChange) {
    auto* evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    PromotePopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    for (const auto& label : {popup->val_PowerDelta, popup->val_AttackDelta, popup->val_HealthDelta}) {
        const std::string text = label->text();
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text[0] == '+' || text[0] == '-') << text;
        EXPECT_EQ(text.find("+-"), std::string::npos) << text;
    }
    popup->OnClickPromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"}));

    // A refusal changes nothing.
    replies[0](false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), popup);
    EXPECT_FALSE(notices->isPauseActivatePromoteNotices);

    // The server replaced the racer by its next rarity's row.
    player->SaveData.ResourceData.Characters.clear();
    Own("Character_1b");
    popup->OnClickPromote();
    ASSERT_EQ(replies.size(), 2u);
    replies[1](true);
    EXPECT_TRUE(notices->isPauseActivatePromoteNotices);
    EXPECT_EQ(JourneyWith("character promote"),
              (std::vector<std::string>{"character promote Character_1->Character_1b rarity 1->2"}));
    Settle();
    Frames(2);
    Hub* hub = HubOnStack();
    ASSERT_NE(hub, nullptr) << "the hub opens for the promoted racer once the popup has closed";
    ASSERT_TRUE(hub->currentCharacter);
    EXPECT_EQ(hub->currentCharacter->ID, "Character_1b");
    ASSERT_TRUE(hub->promoteChangeData);
    EXPECT_EQ(hub->promoteChangeData->targetRank, 2);

    // The racer as it was waits for the presentation, which the hub starts for it.
    std::shared_ptr<CharacterItem> before;
    ASSERT_TRUE(evo->TryGetPrevWrestler("SSGroup_1", before));
    EXPECT_EQ(before->ID, "Character_1");
    EXPECT_EQ(JourneyWith("presentation"), (std::vector<std::string>{"presentation start promote"}));
}

TEST_F(PromotePopupTest, ATapOnThePromoteButtonSendsForThePopupsOwnSuperstar) {
    // Each popup is made from the one template: its button must reach that popup.
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    ASSERT_NE(Raise(), nullptr);
    Frames(30); // the popup's show transition
    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!PROMOTE")));
    EXPECT_EQ(sent, (std::vector<std::string>{"Character_1"}));
}

TEST_F(PromotePopupTest, APopupWithoutASuperstarClosesItself) {
    EXPECT_FALSE(PromotePopup::RaisePromotePopup("Character_2")) << "not owned";
    manager->QueuePush(PromotePopup::kShortName, std::make_shared<UIScreen::ScreenInfo>());
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "bottom");
}

// What the promotion brings is listed from its rarity change, and what it costs besides the shards
// is one tile a currency, checked once enough is held; the find button asks where one shard is.
TEST_F(PromotePopupTest, TheUpgradesStartWithTheRarityAndTheCostTilesLeaveTheShardsOut) {
    for (const int held : {1, 7}) {
        SCOPED_TRACE(held);
        SetBalance("Shard_1", 4);
        SetBalance("Tokens", held);
        PromotePopup* popup = Raise();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->upgradesTiles.size(), 1u) << "no move changes with the next rarity";
        PromotePopupUpgradeTile* rarity = popup->upgradesTiles.front().Get();
        ASSERT_NE(rarity, nullptr);
        EXPECT_TRUE(rarity->img_RarityBefore->gameObject()->activeSelf());
        EXPECT_TRUE(rarity->img_RarityAfter->gameObject()->activeSelf());
        EXPECT_FALSE(rarity->beforeTile->gameObject()->activeSelf());
        EXPECT_EQ(popup->promoteChangeData->targetRank, 2);

        ASSERT_EQ(popup->CostGrid->childCount(), 1) << "the shards have no cost tile";
        auto* cost = popup->CostGrid->GetChild(0)->gameObject()->GetComponent<CraftingMaterialTile>();
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->val_AmtOwned->text(), UIButtonArt::FormatPriceText(5, held));
        EXPECT_EQ(cost->ReqCheck->activeSelf(), held >= 5);
        EXPECT_EQ(popup->levelUpCost, 5);

        std::vector<std::string> asked;
        FindItemController::OnFind = [&](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
            asked.push_back(key + " " + (item ? item->GetItemID() + ":" + std::to_string(item->GetItemCount()) : "-"));
        };
        popup->OnClickFind();
        FindItemController::OnFind = nullptr;
        EXPECT_EQ(asked, std::vector<std::string>{"target_currency Shard_1:1"});
        Settle();
        // The find-item screen (when registered) and the popup close again.
        for (int i = 0; i < 3 && manager->GetScreen(PromotePopup::kShortName); ++i) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
    }
}

// The request goes only after the progression report has the racer as it was and the first
// cost's amount: asked at the moment the request is made, not afterwards.
TEST_F(PromotePopupTest, ThePromotionIsSentAfterTheStatsSnapshotAndTheFirstCost) {
    auto* analytics =
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    ASSERT_EQ(QFAnalyticsManager::IfPresent(), analytics);
    bool snapshotAtSend = false;
    int costAtSend = -1;
    PromotePopup::SendPromoteRequest() = [&](const std::string& id, std::function<void(bool)>) {
        sent.push_back(id);
        snapshotAtSend = analytics->StatsSnapshot().has_value();
        costAtSend = analytics->mCharacterUpgradeCost;
    };
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    PromotePopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(analytics->StatsSnapshot().has_value());
    popup->OnClickPromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"}));
    EXPECT_TRUE(snapshotAtSend);
    EXPECT_EQ(costAtSend, 10) << "the first cost is the shard entry";
}

// The header and the shard progress: the names in the player's language, the portrait loaded on demand, the
// shard tile made once however often the popup fills, and a bar sized by the shards held.
TEST_F(PromotePopupTest, TheFillShowsTheAltNameThePortraitTheShardTileAndABarSizedByTheShards) {
    // The character rows point at their group: reloaded after it. Its names are text keys (any
    // two keys of the language loaded here).
    Reload(SSGroupDataManager::Instance(),
           R"([{"ID": "SSGroup_1", "a0": "!!LANG_NAME_EN", "nm2": "!!LANGUAGE_TITLE"}])");
    Reload(CharacterDataManager::Instance(), kCharacters);
    player->SaveData.ResourceData.Characters.clear();
    one = Own("Character_1");
    Engine::GameObject::Create("Resources", root->transform())->AddComponent<OrvCore::OrvResourceManager>();
    const struct {
        int held;
        float width; // of a 360 wide track
        bool complete;
    } cases[] = {{0, 0}, {4, 144, false}, {10, 360, true}, {25, 360, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        SetBalance("Shard_1", c.held);
        PromotePopup* popup = Raise();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleString, OrvCore::OrvLocalization::Get("!!PROMOTE"));
        EXPECT_EQ(popup->val_CharacterName->text(), "English");
        EXPECT_EQ(popup->val_CommanderName->text(), "Language");
        // The portrait loads on demand: an image showing another file is hidden till its texture
        // comes; one already showing the racer's portrait is left as it is.
        Engine::Image* portrait = popup->img_Portrait.Get();
        portrait->SetSprite(Engine::Sprite::Create("Other", {4, 4}));
        portrait->SetEnabled(true);
        popup->OnFocus();
        EXPECT_FALSE(portrait->enabled());
        const auto shown = Engine::Sprite::Create(std::string(OrvCore::OrvResourceManager::kODLSpritePrefix) +
                                                      "UI/PortraitAltCombined/" +
                                                      popup->characterItem->PortraitTextureAltCombined(),
                                                  {4, 4});
        portrait->SetSprite(shown);
        portrait->SetEnabled(true);
        popup->OnFocus();
        EXPECT_TRUE(portrait->enabled());
        EXPECT_EQ(portrait->sprite(), shown);
        ASSERT_EQ(popup->ShardItemAttachPoint->childCount(), 1) << "one shard tile, also after a refill";
        EXPECT_NEAR(popup->ShardProgBarFill->rect().width, c.width, 0.01f);
        EXPECT_EQ(popup->completeObjs.front()->activeSelf(), c.complete);
        popup->CloseScreen();
        Settle();
    }
}

// A promotion granted over the loot results leaves them the promoted racer to present.
TEST_F(PromotePopupTest, APromotionOverTheLootResultsReservesThePromotedRacerForThem) {
    RegisterScreen<GachaResultController>(GachaResultController::PREFAB_NAME);
    manager->QueuePush(GachaResultController::PREFAB_NAME, nullptr);
    Settle();
    auto* results = dynamic_cast<GachaResultController*>(manager->TopScreen());
    ASSERT_NE(results, nullptr);
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    PromotePopup* popup = Raise();
    ASSERT_NE(popup, nullptr);
    popup->OnClickPromote();
    ASSERT_EQ(replies.size(), 1u);
    player->SaveData.ResourceData.Characters.clear();
    Own("Character_1b");
    replies[0](true);
    ASSERT_TRUE(results->presentationReservedCharacter);
    EXPECT_EQ(results->presentationReservedCharacter->ID, "Character_1b");
}

} // namespace
} // namespace RosterTest
