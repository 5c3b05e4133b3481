// The loot info popup's rules: the run count a slider value stands for, the run range tickets and
// replay limits allow, the order simulated rewards are shown in, and the simulation listener,
// which lives exactly as long as its request: a reply without the rewards event ends it, so the
// next simulation's rewards are presented once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/screens/LootInfoController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/SimRewardTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace {

TEST(LootInfoRules, ASliderValueSnapsToTheNearestWholeRun) {
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.49f, 1}, {2.5f, 3}, {19.6f, 20}};
    for (const auto& [value, runs] : cases) {
        EXPECT_EQ(LootInfoController::RunCount(value), runs) << value;
    }
}

TEST(LootInfoRules, TheRunRangeFollowsTicketsPlaysLeftAndTheCap) {
    struct Case {
        const char* name;
        bool oneTime, limited;
        int remaining, tickets, max;
    };
    const Case cases[] = {
        {"a fight-card quest runs once", true, false, 0, 0, 1},
        {"3 plays left, 50 tickets", false, true, 3, 50, 3},
        {"30 plays left, 50 tickets", false, true, 30, 50, 20},
        {"plays left, no ticket", false, true, 5, 0, 0},
        {"no limit, 7 tickets", false, false, 0, 7, 7},
        {"limit used up", false, true, 0, 9, 0},
        {"more plays counted than the limit", false, true, -2, 9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LootInfoController::SliderMaxFor(c.oneTime, c.limited, c.remaining, c.tickets), c.max) << c.name;
    }
}

TEST(LootInfoRules, ARangesCountShowsBothEndsWithTheSmallRaisedX) {
    EXPECT_EQ(LootInfoController::RangeCountText(2, 15),
              "<size=66%><voffset=.25em>x</voffset></size>2 - <size=66%><voffset=.25em>x</voffset></size>15");
}

class LootInfo : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(R"([
          {"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency", "HCValue": 0.02},
          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency", "HCValue": 1},
          {"CurrencyID": "SimTicket", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "PlayerRankXP", "CurrencyCategory": "PlayerRankXP"}])"));
        screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
        screen->Mode = LootInfoMode::SIM_AVAILABLE;
    }
    static std::shared_ptr<RewardEntry> Reward(const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    }
    // A simulation reply of two runs, each with base soft currency, loot gems and rank XP.
    void ReplyWithRewards() {
        Dispatch(R"([[8003, 0, "b1", [
            {"xp": 20, "base": [{"item_id": "SoftCurrency", "amount": 150}], "loot": [{"item_id": "HardCurrency", "amount": 5}]},
            {"xp": 20, "base": [{"item_id": "SoftCurrency", "amount": 150}], "loot": []}], {}]])");
    }

    LootInfoController* screen = nullptr;
};

TEST_F(LootInfo, RewardsAreMergedByItemSortedAndTheRankXpComesLast) {
    const std::vector<std::shared_ptr<RewardEntry>> rewards = {Reward("PlayerRankXP", 20), Reward("SoftCurrency", 150),
                                                               Reward("HardCurrency", 5), Reward("SoftCurrency", 150),
                                                               Reward("PlayerRankXP", 20)};
    const auto ordered = LootInfoController::PresentationOrder(rewards);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered.back()->Entry->GetItemID(), "PlayerRankXP");
    EXPECT_EQ(ordered.back()->Entry->Amount, 40);
    for (const auto& range : ordered) {
        EXPECT_EQ(range->Entry->Amount, range->Entry->GetItemID() == "SoftCurrency" ? 300
                                        : range->Entry->GetItemID() == "HardCurrency" ? 5
                                                                                     : 40);
    }
    // The reply's own entries keep their amounts.
    EXPECT_EQ(rewards[1]->Amount, 150);
}

// The screen as the game makes it: each prize tile comes in turn and plays its reveal, the item
// the player is looking for is marked, the scroll view holds still until the last tile is in,
// and only then do the buttons take taps again.
TEST_F(LootInfo, PrizeTilesRevealInTurnWithTheSoughtItemMarkedWhileTheScrollHolds) {
    LootInfoController::RegisterTemplate();
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(LootInfoController::kTemplatePath));
    made->SetActive(true);
    auto* shown = made->GetComponent<LootInfoController>();
    shown->Mode = LootInfoMode::SIM_AVAILABLE;
    shown->highlightedItemID = "HardCurrency";
    shown->selectedLevel = 2;
    shown->ListenForRewards(false);
    ReplyWithRewards();
    ASSERT_TRUE(shown->prizeScrollView);
    EXPECT_FALSE(shown->prizeScrollView->enabled()) << "held while the tiles come in";
    EXPECT_FALSE(shown->simAgainButton->IsInteractable());
    world.StepSeconds(0.9f);
    EXPECT_EQ(shown->prizeGrid->transform()->childCount(), 0) << "the first tile waits a second";
    world.StepSeconds(1.0f);
    const auto* grid = shown->prizeGrid->transform();
    ASSERT_EQ(grid->childCount(), 3);
    std::vector<std::string> order;
    for (int i = 0; i < grid->childCount(); ++i) {
        const auto* tile = grid->GetChild(i)->gameObject()->GetComponent<SimRewardTileScript>();
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->revealTween);
        EXPECT_EQ(tile->revealTween->timesPlayed, 1);
        const std::string name = grid->GetChild(i)->gameObject()->name;
        order.push_back(name);
        EXPECT_EQ(tile->findItemHighlight->activeSelf(), name == "Reward_HardCurrency") << name;
    }
    EXPECT_EQ(order.back(), "Reward_PlayerRankXP");
    EXPECT_TRUE(shown->prizeScrollView->enabled());
    EXPECT_TRUE(shown->simAgainButton->IsInteractable());
    Engine::Object::DestroyImmediate(made);
}

TEST_F(LootInfo, TheRewardsEventEndsTheWaitAndPresentsOnce) {
    screen->ListenForRewards(false);
    ReplyWithRewards();
    EXPECT_FALSE(screen->IsWaitingForRewards());
    EXPECT_EQ(screen->Mode, LootInfoMode::SIM_RESULT);
    // The request's own callback after the event changes nothing.
    screen->OnSimulationReplied(true, 2);
    EXPECT_EQ(screen->Mode, LootInfoMode::SIM_RESULT);
}

TEST_F(LootInfo, AReplyWithoutTheEventEndsTheWaitSoTheNextSuccessPresentsOnce) {
    struct Case {
        const char* name;
        const char* reply;
    };
    const Case cases[] = {
        {"a refusal", R"([[8003, -2090]])"},
        {"a reply without results", R"([[8003, 0, "b1", [], {}]])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->Mode = LootInfoMode::SIM_AVAILABLE;
        screen->ListenForRewards(false);
        Dispatch(c.reply);
        EXPECT_TRUE(screen->IsWaitingForRewards()) << "no event came";
        screen->OnSimulationReplied(true, 1);
        EXPECT_FALSE(screen->IsWaitingForRewards());
        EXPECT_EQ(screen->Mode, LootInfoMode::SIM_AVAILABLE);
    }
    // A later success from another screen's request reaches no stale listener here.
    int raised = 0;
    const auto token = bus->onProcessSimBattleUpdate.Subscribe([&raised](const auto&) { ++raised; });
    ReplyWithRewards();
    bus->onProcessSimBattleUpdate.Unsubscribe(token);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(screen->Mode, LootInfoMode::SIM_AVAILABLE);
}

// A simulation of a limited quest counts as a result with the tables' full star count (two here,
// not the usual three); a boss quest with no quest after it in the match context marks the fight
// card's result as due.
TEST_F(LootInfo, ALimitedSimulationRecordsTheTablesStarCountAndABossWithNothingAfterItsResult) {
    struct Case {
        const char* name;
        bool boss, questAfter, resultDue;
    };
    const Case cases[] = {
        {"a plain quest", false, false, false},
        {"a boss, nothing after it", true, false, true},
        {"a boss with a quest after it", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignTesting::TableTexts texts;
        const std::string three = R"("QuestStarCountMax", "Value": 3)";
        texts.misc.replace(texts.misc.find(three), three.size(), R"("QuestStarCountMax", "Value": 2)");
        texts.currencies = R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                               {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
                               {"CurrencyID": "SimTicket", "CurrencyCategory": "NormalCurrency"},
                               {"CurrencyID": "PlayerRankXP", "CurrencyCategory": "PlayerRankXP"}])";
        texts.leagues = R"([{"ID": "L", "Name": "L", "BookID": "B1"}])";
        texts.quests[0] = std::string(R"([{"QuestID": "RL", "a0": "L", "o": 1, "f1": 5, "c9": )") +
                          (c.boss ? "true" : "false") + R"(}, {"QuestID": "RM", "a0": "L", "o": 2}])";
        CampaignTesting::Tables tables(texts);
        holder->SaveData.PVEProgressionData = QFPVEProgressionData();
        holder->StateData.NextQuests.clear();
        if (c.questAfter) {
            holder->StateData.NextQuests.push_back(CampaignTesting::Tables::Quest("RM"));
        }
        screen->Quest = CampaignTesting::Tables::Quest("RL");
        screen->bTriggerQuestUnlock = screen->bTriggerFightCardResultScreen = false;
        screen->Mode = LootInfoMode::SIM_AVAILABLE;
        screen->selectedLevel = 2;
        screen->ListenForRewards(false);
        ReplyWithRewards();
        int stars = -1;
        holder->SaveData.PVEProgressionData.GetQuestStarCount(0, screen->Quest, stars);
        EXPECT_EQ(stars, 2);
        EXPECT_TRUE(screen->bTriggerQuestUnlock);
        EXPECT_EQ(screen->bTriggerFightCardResultScreen, c.resultDue);
        screen->Quest = nullptr;
    }
    holder->StateData.NextQuests.clear();
}

// A quest limited to five plays a refresh, bought back for 40 hard currency, all five played and
// the plays coming back at 14:00; the player holds 9 sim tickets.
CampaignTesting::TableTexts Limited() {
    CampaignTesting::TableTexts t;
    t.currencies = R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                       {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
                       {"CurrencyID": "SimTicket", "CurrencyCategory": "NormalCurrency"}])";
    t.leagues = R"([{"ID": "L", "Name": "L", "BookID": "B1"}])";
    t.quests[0] = R"([{"QuestID": "RL", "a0": "L", "o": 1, "f1": 5, "f3": 40}])";
    return t;
}

class LootInfoLimit : public ::testing::Test {
protected:
    LootInfoLimit() : tables(Limited(), Engine::DateTime(2026, 1, 10, 12, 0, 0)) {
        holder = Engine::GameObject::Create("Managers")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SimTicket", 9, nullptr);
        auto& progress = holder->SaveData.PVEProgressionData;
        progress.AddQuestToCompList(0, CampaignTesting::Tables::Quest("RL"), 3, -1);
        auto& entry = *progress.GetQuestDictObject(0, CampaignTesting::Tables::Quest("RL"));
        entry["played"] = 5;
        entry["refresh_time"] = "2026-01-10 14:00";
        LootInfoController::RegisterTemplate();
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(LootInfoController::kTemplatePath));
        made->SetActive(true);
        screen = made->GetComponent<LootInfoController>();
        screen->Quest = CampaignTesting::Tables::Quest("RL");
        screen->Mode = LootInfoMode::SIM_AVAILABLE;
    }
    static bool Shown(const Engine::Ref<Engine::Button>& part) { return part && part->gameObject()->activeSelf(); }
    static bool Shown(const Engine::Ref<Engine::GameObject>& part) { return part && part->activeSelf(); }

    Engine::Testing::World world;
    CampaignTesting::Tables tables;
    PlayerInfoScript* holder = nullptr;
    LootInfoController* screen = nullptr;
};

// Used up with the refresh ahead: the unlock price and a countdown instead of the slider; the
// panel redraws itself once the countdown is over, and offers the plays the refresh gave back.
TEST_F(LootInfoLimit, AUsedUpLimitShowsItsPriceAndCountdownAndRedrawsWhenItEnds) {
    screen->UpdateSimState();
    EXPECT_TRUE(Shown(screen->unlockButton));
    EXPECT_TRUE(Shown(screen->simButton)) << "the price button shows in every case of the panel";
    EXPECT_FALSE(Shown(screen->sliderGroup));
    EXPECT_EQ(screen->sliderMax, 0);
    EXPECT_EQ(screen->selectedLevel, 0);
    ASSERT_TRUE(screen->unlockPriceText);
    EXPECT_NE(screen->unlockPriceText->text().find("40"), std::string::npos) << screen->unlockPriceText->text();
    tables.SetNow(Engine::DateTime(2026, 1, 10, 13, 0, 0));
    world.StepSeconds(3.5f);
    EXPECT_TRUE(Shown(screen->unlockButton)) << "an hour still to go";

    // The refresh time passes and the server has given the plays back.
    (*holder->SaveData.PVEProgressionData.GetQuestDictObject(0, screen->Quest))["played"] = 0;
    tables.SetNow(Engine::DateTime(2026, 1, 10, 14, 0, 1));
    world.StepSeconds(3.5f);
    EXPECT_FALSE(Shown(screen->unlockButton)) << "redrawn once the countdown ended";
    EXPECT_TRUE(Shown(screen->simButton));
    EXPECT_EQ(screen->sliderMax, 5) << "the five plays, fewer than the nine tickets";
    EXPECT_EQ(screen->selectedLevel, 1);
}

// Plays and tickets left: the slider is offered, the piping lit, the tickets count reads the
// number alone and the price button holds one price, with the sim ticket's sprite, per run
// count. Without a ticket the panel asks for more, the piping dims and the price still shows.
TEST_F(LootInfoLimit, AnOfferedSliderLightsThePipingAndThePriceButtonPricesTheTickets) {
    (*holder->SaveData.PVEProgressionData.GetQuestDictObject(0, screen->Quest))["played"] = 0;
    screen->UpdateSimState();
    ASSERT_EQ(screen->sliderMax, 5);
    EXPECT_EQ(screen->ticketsText->text(), "9");
    ASSERT_FALSE(screen->pipingImages.empty());
    for (const auto& pipe : screen->pipingImages) {
        EXPECT_EQ(pipe->color(), screen->pipingReadyColor);
    }
    ASSERT_TRUE(screen->simPriceButton);
    screen->OnPressSliderPlus();
    screen->OnPressSliderPlus();
    const UIButtonArtSpawner& price = *screen->simPriceButton;
    ASSERT_EQ(price.multiPriceTexts.size(), 1u);
    EXPECT_NE(price.multiPriceTexts[0].find('3'), std::string::npos) << price.multiPriceTexts[0];
    ASSERT_EQ(price.multiPriceSprites.size(), 1u);
    EXPECT_EQ(price.multiPriceSprites[0], screen->simTicketSprite);
    EXPECT_FALSE(Shown(screen->fightCardCurrencyGroup));
    EXPECT_FALSE(Shown(screen->healthPackCurrencyGroup));

    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SimTicket", 0, nullptr);
    screen->UpdateSimState();
    EXPECT_TRUE(Shown(screen->getMoreButton));
    EXPECT_TRUE(Shown(screen->simButton));
    EXPECT_EQ(screen->ticketsText->text(), "0");
    for (const auto& pipe : screen->pipingImages) {
        EXPECT_EQ(pipe->color(), screen->pipingNotReadyColor);
    }
}

} // namespace
