// What simulating a whole fight-card event costs: a sim ticket for every quest of the event a run,
// the tier's entry fee only for the runs past the free plays left, and no health packs for a
// lineup that needs none. The price shown and the charge read the same numbers. The popup over
// a whole event offers one run up to the card parameters' cap, and its price follows the runs.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/LootInfoController.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/TableInstance.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "support/FeatureGateSwitch.h"
#include "ui/tweens/UITweenController.h"

namespace {

// One fight-card league of two quests open this week, its card with one free play and a tier
// whose entry fee is 5 hard currency.
// The card parameters cap a simulation at four runs for the test's length, unloaded however it ends.
struct SimCapOfFour {
    SimCapOfFour() {
        FightCardParamsDataManager::Instance().Unload();
        FightCardParamsDataManager::Instance().Load(
            std::optional<std::string>(R"([{"id": "MaxSimFightCardCap", "v": "4"}])"));
    }
    ~SimCapOfFour() { FightCardParamsDataManager::Instance().Unload(); }
};

struct EventWorld {
    EventWorld() : tables(Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0, Engine::DateTimeKind::Utc)) {
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(
            std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999999,
                 "TicketID": "HardCurrency", "TicketCost": 5,
                 "RewardTable_1": "SoftCurrency:100", "RewardTable_2": "HardCurrency:5,SoftCurrency:50"}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT", "FreePlays": "1"}])"));
    }
    ~EventWorld() {
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        texts.quests[0] = R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1}, {"QuestID": "FQ2", "a0": "FCL", "o": 2}])";
        return texts;
    }
    CampaignTesting::Tables tables;
    FightCardManager manager;
};

TEST(LootInfoEvent, ARunCostsATicketAQuestAndTheEntryFeePastTheFreePlays) {
    EventWorld world;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    const FightCard& card = *cards.front();
    ASSERT_NE(card.TierData(), nullptr);
    using Costs = std::map<std::string, int>;
    const struct {
        int runs;
        Costs costs;
    } cases[] = {
        {1, {{"SimTicket", 2}}},                       // the free play covers the fee
        {3, {{"SimTicket", 6}, {"HardCurrency", 10}}}, // two runs past it
        {0, {{"SimTicket", 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LootInfoController::EventSimCosts(card, c.runs, false), c.costs) << c.runs << " runs";
        // A lineup with nobody to heal adds no health packs, health on or off.
        EXPECT_EQ(LootInfoController::EventSimCosts(card, c.runs, true), c.costs) << c.runs << " runs, health on";
    }
}

TEST(LootInfoEvent, TheEventOffersOneRunUpToTheCardsCapAndItsPriceFollowsTheRuns) {
    Engine::Testing::World scene;
    EventWorld world;
    SimCapOfFour cap;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    auto* screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
    Engine::TextLabel* price = Engine::GameObject::Create("price")->AddComponent<Engine::Text>();
    screen->priceText.Reset(price);
    screen->bSimEvent = true;
    screen->fightCard = cards.front();
    screen->Mode = LootInfoMode::SIM_AVAILABLE;
    screen->UpdateSimState();
    EXPECT_EQ(screen->sliderMin, 1);
    EXPECT_EQ(screen->sliderMax, 4) << "the cap, whatever the tickets held";
    EXPECT_EQ(screen->selectedLevel, 1);
    const std::string oneRun = price->text();
    EXPECT_NE(oneRun.find('2'), std::string::npos) << "two matches: two tickets; " << oneRun;

    struct Step {
        const char* press;
        int runs;
    };
    const Step steps[] = {{"+", 2}, {"+", 3}, {"+", 4}, {"+", 4}, {"-", 3}, {"-", 2}, {"-", 1}, {"-", 1}};
    std::vector<std::string> prices;
    for (const Step& step : steps) {
        if (std::string(step.press) == "+") {
            screen->OnPressSliderPlus();
        } else {
            screen->OnPressSliderMinus();
        }
        EXPECT_EQ(screen->selectedLevel, step.runs) << step.press;
        prices.push_back(price->text());
    }
    // Four runs: eight tickets and three entries past the free play.
    EXPECT_NE(prices[2].find('8'), std::string::npos) << prices[2];
    EXPECT_NE(prices[2].find("15"), std::string::npos) << prices[2];
    EXPECT_EQ(prices.back(), oneRun) << "back at one run, the first price";
    Engine::Object::DestroyImmediate(screen->gameObject());
    Engine::Object::DestroyImmediate(price->gameObject());
}

// The fight cards registered as a game feature, with the item tile's template; both go again,
// with the row types that starting every feature switched the shared tables to.
struct FeatureWorld {
    FeatureWorld() {
        using Orv::GameFeatures::FightCardFeature;
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
            auto* tile = Engine::GameObject::Create("ItemTile");
            tile->AddComponent<ItemTileScript>()->mainRoot =
                Engine::GameObject::Create("Main", tile->transform());
            return tile;
        });
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
        LootInfoController::RegisterTemplate();
    }
    ~FeatureWorld() {
        using Orv::GameFeatures::GameFeatureManager;
        Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        if (auto* f = GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(f->gameObject());
        }
        QuestDataManager::Instance().SetTypeToInstantiate<QuestData>();
        QuestDataManager_1::Instance().SetTypeToInstantiate<QuestData>();
        QuestDataManager_2::Instance().SetTypeToInstantiate<QuestData>();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
        TriggerScriptDataManager::Instance().SetTypeToInstantiate<TriggerScriptData>();
        CharacterItem::ResetTypeToInstantiate();
    }
    // The screen made from its template and pushed with info.
    static LootInfoController* Push(std::shared_ptr<UIScreen::ScreenInfo> info) {
        Engine::GameObject* made =
            Engine::Instantiate(Engine::Resources::Load(LootInfoController::kTemplatePath));
        made->SetActive(true);
        auto* screen = made->GetComponent<LootInfoController>();
        screen->StartRoutine(screen->PushRoutine(std::move(info)));
        return screen;
    }
};

// A quest of a fight-card league, opened from its race tile, shows its card's one-time reward
// for the quest's place in the league (the quest's own guaranteed drops were shown: none here).
TEST(LootInfoEvent, AFightCardQuestShowsItsCardsOneTimeRewardForItsPlace) {
    Engine::Testing::World scene;
    EventWorld world;
    FeatureWorld features;
    ASSERT_EQ(Orv::GameFeatures::FightCardFeature::Instance()->Manager->GetCurrentFightCards(false).size(),
              1u);
    const struct Case {
        const char* quest;
        int tiles;
    } cases[] = {{"FQ1", 1}, {"FQ2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(LootInfoController::infoQuest, CampaignTesting::Tables::Quest(c.quest));
        info->Add(LootInfoController::infoMode, LootInfoMode::LOOT);
        info->Add(LootInfoController::infoDiff, 0);
        auto* screen = FeatureWorld::Push(info);
        ASSERT_NE(screen->fightCard, nullptr) << "the quest's league has a card";
        EXPECT_EQ(screen->oneTimeNode->transform()->childCount(), c.tiles);
        EXPECT_TRUE(screen->headerGroup->activeSelf());
        EXPECT_FALSE(screen->guaranteedGrid->activeSelf());
        Engine::Object::DestroyImmediate(screen->gameObject());
    }
}

// The whole event: no quest header, the guaranteed header and grid with the first reward of
// each quest from the last quest to the first, the event's own sim button, and its price button
// with a row for the sim tickets of both matches and one for the entry fee (a free play left).
TEST(LootInfoEvent, TheWholeEventShowsEachQuestsGuaranteedRewardAndPricesItsOwnSimButton) {
    Engine::Testing::World scene;
    EventWorld world;
    FeatureWorld features;
    SimCapOfFour cap;
    const auto& cards = Orv::GameFeatures::FightCardFeature::Instance()->Manager->GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(LootInfoController::infoFightCard, cards.front());
    info->Add(LootInfoController::infoMode, LootInfoMode::SIM_AVAILABLE);
    info->Add(LootInfoController::infoJoinWrestlers, std::vector<std::string>{});
    auto* screen = FeatureWorld::Push(info);
    ASSERT_TRUE(screen->bSimEvent);
    EXPECT_FALSE(screen->headerGroup->activeSelf());
    EXPECT_FALSE(screen->simButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->eventSimButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->guaranteedHeader->activeSelf());
    const auto* grid = screen->guaranteedGrid->transform();
    ASSERT_EQ(grid->childCount(), 2);
    // FQ2's row gives hard currency first, FQ1's soft currency.
    EXPECT_EQ(grid->GetChild(0)->gameObject()->name, "Reward_HardCurrency");
    EXPECT_EQ(grid->GetChild(1)->gameObject()->name, "Reward_SoftCurrency");
    ASSERT_EQ(screen->simPriceButton.Get(), screen->eventPriceButton.Get());
    const auto& texts = screen->simPriceButton->multiPriceTexts;
    ASSERT_EQ(texts.size(), 2u) << "no health-pack row with the health feature off";
    EXPECT_NE(texts[0].find('2'), std::string::npos) << texts[0];
    EXPECT_EQ(screen->simPriceButton->multiPriceSprites[0], screen->simTicketSprite);
    ASSERT_NE(screen->simPriceButton->multiCurrencyData[1], nullptr);
    screen->OnPressSliderPlus();
    screen->OnPressSliderPlus();
    EXPECT_NE(screen->simPriceButton->multiPriceTexts[1].find("10"), std::string::npos)
        << "two runs past the free play: " << screen->simPriceButton->multiPriceTexts[1];
    Engine::Object::DestroyImmediate(screen->gameObject());
}

// The game's hooks a test replaces, put back when it ends.
struct HookGuard {
    using H = CampaignFeatureHooks;
    HookGuard() { H::EnsureInstalled(); }
    ~HookGuard() {
        H::cardCharacters = characters;
        H::healthPacksForFullHP = packs;
        H::healWithHealthPacks = heal;
        H::upsellAndFind = upsell;
        H::simServerUp = serverUp;
        H::simulateEvent = simulate;
        H::setSimRewardsListener = listener;
        GameSegmentationManager::Instance().IsReady = segmentsReady;
        GameSegmentationManager::Instance().FeatureGates = gates;
        FeatureGateDataManager::Instance().Unload();
    }
    bool segmentsReady = GameSegmentationManager::Instance().IsReady;
    std::vector<std::string> gates = GameSegmentationManager::Instance().FeatureGates;
    decltype(H::cardCharacters) characters = H::cardCharacters;
    decltype(H::healthPacksForFullHP) packs = H::healthPacksForFullHP;
    decltype(H::healWithHealthPacks) heal = H::healWithHealthPacks;
    decltype(H::upsellAndFind) upsell = H::upsellAndFind;
    decltype(H::simServerUp) serverUp = H::simServerUp;
    decltype(H::simulateEvent) simulate = H::simulateEvent;
    decltype(H::setSimRewardsListener) listener = H::setSimRewardsListener;
};

// A lineup that needs health packs when the healing cannot run: the tap ends there, and the next
// tap is paid for again instead of being refused as a simulation still under way.
TEST(LootInfoEvent, AHealThatCannotRunLeavesTheScreenOpenToTheNextTap) {
    Engine::Testing::World scene;
    EventWorld world;
    HookGuard guard;
    using H = CampaignFeatureHooks;
    Testing::SetFeatureGates({"gate_health_on"});
    SimCapOfFour cap;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    const auto hurt = CharacterItem::Create();
    H::cardCharacters = [hurt](const FightCard&) {
        return std::vector<std::shared_ptr<CharacterItem>>{hurt};
    };
    H::healthPacksForFullHP = [](CharacterItem&) { return 2; };
    H::healWithHealthPacks = nullptr;
    std::vector<std::string> asked;
    H::upsellAndFind = [&asked](const auto& costs, std::function<void(bool)> done) {
        for (const auto& [currency, amount] : costs) {
            if (amount > 0) {
                asked.push_back(currency);
            }
        }
        done(true);
    };
    auto* screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
    screen->bSimEvent = true;
    screen->fightCard = cards.front();
    screen->Mode = LootInfoMode::SIM_AVAILABLE;
    screen->UpdateSimState();
    ASSERT_EQ(screen->selectedLevel, 1);
    screen->OnPressSim();
    const auto firstTap = asked.size();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "HealthPack"), asked.end())
        << "the packs are part of the charge";
    screen->OnPressSim();
    EXPECT_EQ(asked.size(), firstTap * 2) << "the second tap is paid for like the first";
    Engine::Object::DestroyImmediate(screen->gameObject());
}

// With the health feature off, a hurt lineup is raced as it stands: the tap asks for no health
// packs and heals nobody, as the price showed none.
TEST(LootInfoEvent, WithTheHealthFeatureOffAHurtLineupIsChargedNoHealthPacks) {
    Engine::Testing::World scene;
    EventWorld world;
    HookGuard guard;
    using H = CampaignFeatureHooks;
    Testing::SetFeatureGates({});
    SimCapOfFour cap;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    const auto hurt = CharacterItem::Create();
    H::cardCharacters = [hurt](const FightCard&) {
        return std::vector<std::shared_ptr<CharacterItem>>{hurt};
    };
    H::healthPacksForFullHP = [](CharacterItem&) { return 2; };
    int heals = 0;
    H::healWithHealthPacks = [&heals](const auto&, std::function<void(bool)> done) {
        ++heals;
        done(true);
    };
    std::vector<std::string> asked;
    H::upsellAndFind = [&asked](const auto& costs, std::function<void(bool)> done) {
        for (const auto& [currency, amount] : costs) {
            if (amount > 0) {
                asked.push_back(currency);
            }
        }
        done(true);
    };
    auto* screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
    screen->bSimEvent = true;
    screen->fightCard = cards.front();
    screen->Mode = LootInfoMode::SIM_AVAILABLE;
    screen->UpdateSimState();
    ASSERT_EQ(screen->selectedLevel, 1);
    screen->OnPressSim();
    EXPECT_EQ(asked, std::vector<std::string>{"SimTicket"})
        << "two quests' tickets, the free play covers the fee";
    EXPECT_EQ(heals, 0);
    Engine::Object::DestroyImmediate(screen->gameObject());
}

// Every cost of a run reaches the upsell together: paid one by one, converting hard currency into
// the missing tickets could spend the entry fee already found covered, and the run would go out
// short. A refused upsell sends nothing and leaves the screen open to the next tap.
TEST(LootInfoEvent, TheTicketsAndTheEntryFeeGoToOneUpsellTogether) {
    Engine::Testing::World scene;
    EventWorld world;
    HookGuard guard;
    using H = CampaignFeatureHooks;
    Testing::SetFeatureGates({});
    SimCapOfFour cap;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    using Costs = std::vector<std::pair<std::string, int>>;
    std::vector<Costs> calls;
    H::upsellAndFind = [&calls](const Costs& costs, std::function<void(bool)> done) {
        calls.push_back(costs);
        done(false);
    };
    auto* screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
    screen->bSimEvent = true;
    screen->fightCard = cards.front();
    screen->Mode = LootInfoMode::SIM_AVAILABLE;
    screen->UpdateSimState();
    screen->OnPressSliderPlus();
    screen->OnPressSliderPlus();
    ASSERT_EQ(screen->selectedLevel, 3);
    screen->OnPressSim();
    // Three runs of a two-quest event: six tickets; two runs past the one free play at 5 each.
    const Costs both{{"HardCurrency", 10}, {"SimTicket", 6}};
    ASSERT_EQ(calls.size(), 1u) << "one upsell for the whole charge";
    EXPECT_EQ(calls[0], both);
    screen->OnPressSim();
    ASSERT_EQ(calls.size(), 2u) << "the refused tap left no simulation under way";
    EXPECT_EQ(calls[1], both);
    Engine::Object::DestroyImmediate(screen->gameObject());
}

// The upsell weighs each cost against the balance before its conversions are paid: tickets bought
// with hard currency can leave too little for the entry fee. The run then is not sent (the server
// would refuse it short) and the next tap is offered the upsell again.
TEST(LootInfoEvent, ARunLeftShortByItsOwnConversionIsNotSent) {
    Engine::Testing::World scene;
    EventWorld world;
    HookGuard guard;
    using H = CampaignFeatureHooks;
    Testing::SetFeatureGates({});
    SimCapOfFour cap;
    const auto& cards = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(cards.size(), 1u);
    auto* holder = Engine::GameObject::Create("Managers")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto& wallet = holder->SaveData.ResourceData;
    H::simServerUp = [] { return true; };
    H::setSimRewardsListener = [](auto) {};
    std::vector<int> sent;
    H::simulateEvent = [&sent](const FightCard&, int runs, std::function<void(bool)>) {
        sent.push_back(runs);
        return true;
    };
    // The conversion of six tickets costs 8 hard currency; the fee of three runs is 10.
    const auto convert = [&wallet](const auto&, std::function<void(bool)> done) {
        wallet.SetCurrencyToInventoryLocal("HardCurrency", wallet.GetCurrencyAmount("HardCurrency") - 8,
                                           nullptr);
        wallet.SetCurrencyToInventoryLocal("SimTicket", 6, nullptr);
        done(true);
    };
    const struct {
        int hardCurrency;
        std::vector<int> sent;
    } cases[] = {
        {17, {}},  // 9 left after the tickets: one short of the fee
        {18, {3}}, // exactly the fee left
    };
    for (const auto& c : cases) {
        sent.clear();
        H::upsellAndFind = convert;
        wallet.SetCurrencyToInventoryLocal("SimTicket", 0, nullptr);
        wallet.SetCurrencyToInventoryLocal("HardCurrency", c.hardCurrency, nullptr);
        auto* screen = Engine::GameObject::Create("loot")->AddComponent<LootInfoController>();
        screen->bSimEvent = true;
        screen->fightCard = cards.front();
        screen->Mode = LootInfoMode::SIM_AVAILABLE;
        screen->UpdateSimState();
        screen->OnPressSliderPlus();
        screen->OnPressSliderPlus();
        ASSERT_EQ(screen->selectedLevel, 3);
        screen->OnPressSim();
        EXPECT_EQ(sent, c.sent) << c.hardCurrency << " hard currency held";
        if (c.sent.empty()) {
            EXPECT_EQ(wallet.GetCurrencyAmount("HardCurrency"), 9);
            bool asked = false;
            H::upsellAndFind = [&asked](const auto&, std::function<void(bool)> done) {
                asked = true;
                done(false);
            };
            screen->OnPressSim();
            EXPECT_TRUE(asked) << "the short run did not leave a simulation under way";
        }
        Engine::Object::DestroyImmediate(screen->gameObject());
    }
    Engine::Object::DestroyImmediate(holder->gameObject());
}

} // namespace
