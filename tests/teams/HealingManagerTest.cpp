// Healing with health packs: the packs a full heal takes, the packs and hard currency a purchase
// needs (priced through the conversion package, a list character by character), and
// what each heal operation sends, asks or refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/MiscParams.h"
#include "session/economy/EconomyFixture.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "teams/healing/HealingManager.h"

namespace {

struct Recorder : HealingManager::Requests {
    std::vector<std::string> sent;
    std::vector<std::string> notices;
    OrvCore::MessageCallback pendingConvert;
    std::function<void()> pendingConfirm;
    int promptCost = -1;

    void HealMax(const std::string& id, OrvCore::MessageCallback) override { sent.push_back("heal " + id); }
    void HealListMax(const std::vector<std::string>& ids, OrvCore::MessageCallback) override {
        std::string text = "batch";
        for (const auto& id : ids) {
            text += " " + id;
        }
        sent.push_back(text);
    }
    void Heal(const std::string& id, OrvCore::MessageCallback) override { sent.push_back("partial " + id); }
    void Convert(const std::string& packageId, int toAmount, OrvCore::MessageCallback callback) override {
        sent.push_back("convert " + packageId + " " + std::to_string(toAmount));
        pendingConvert = std::move(callback);
    }
    void PromptHardCurrency(const std::string&, const std::string&, const std::string&, int cost,
                            std::function<void()> confirm) override {
        promptCost = cost;
        pendingConfirm = std::move(confirm);
    }
    void Notice(const std::string& text) override { notices.push_back(text); }
};

class Healing : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        CharacterItem::ServerClock() = [] { return std::uint32_t(1'800'000'000); };
        // 100 HP, no regeneration; 10 HP a pack, 2 packs more to lift an injury; 3 packs for 10
        // hard currency.
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "H1", "a0": "1", "e8": "A", "b0": "100", "b1": "100"},
          {"ID": "H2", "a0": "1", "e8": "B", "b0": "100", "b1": "100"}])");
        // The parameters resolve the upsell package when they load: the store table comes first.
        EconomyTest::Reload(StoreDataManager::Instance(), R"([{"PackageID": "Conversion_HC_to_HP_1",
          "Conversion": true, "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 10,
          "Convert_Currency_To": "HealthPack", "CurrencyCountTo": 3}])");
        Params("Conversion_HC_to_HP_1");
        recorder = std::make_shared<Recorder>();
        HealingManager::SetRequests(recorder);
    }
    // The clock the other tests read goes back as it was.
    void TearDown() override {
        HealingManager::SetRequests(nullptr);
        CharacterItem::ServerClock() = savedClock;
    }
    std::function<std::uint32_t()> savedClock = CharacterItem::ServerClock();

    static void Params(const std::string& upsell) {
        EconomyTest::Reload(TutorialDataManager::Instance(), "[]");
        EconomyTest::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
          {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
          {"Parameter": "HealthPackHealAmount", "Value": 10}, {"Parameter": "HealthPackRemoveInjuryCost", "Value": 2},
          {"Parameter": "Upsell_HealthPack", "Value": ")" + upsell + R"("}])");
    }
    std::shared_ptr<CharacterItem> At(const char* id, int hp) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 1);
        c->SetCurrentHPBase(hp);
        return c;
    }
    void Balances(int packs, int hardCurrency) {
        Res().SetCurrencyToInventoryLocal("HealthPack", packs, nullptr);
        Res().SetCurrencyToInventoryLocal("HardCurrency", hardCurrency, nullptr);
    }
    // The callback, remembering what it was told.
    OrvCore::MessageCallback Told() {
        return [this](bool success, const Engine::Json::Object*) { told.push_back(success); };
    }

    std::shared_ptr<Recorder> recorder;
    std::vector<bool> told;
};

TEST_F(Healing, PacksAndHardCurrencyOfAFullHeal) {
    ASSERT_NE(HealingManager::ConversionPackage(), nullptr);
    const struct {
        int hp, owned, packs, toBuy, hardCurrency;
    } cases[] = {
        {100, 0, 0, 0, 0},
        {37, 0, 7, 7, 23},  // 70 / 3 = 23.3, truncated
        {37, 5, 7, 2, 6},   // 20 / 3 = 6.6, truncated
        {37, 9, 7, 0, 0},
        {99, 0, 1, 1, 3},
        {0, 0, 2 + 11, 13, 43}, // 101 HP missing at 0 HP, plus the injury's packs
        {35, 0, 7, 7, 23},  // 65 / 10 rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        auto character = At("H1", c.hp);
        EXPECT_EQ(HealingManager::GetTotalNumHealthPacksRequiredForFullHP(*character), c.packs);
        EXPECT_EQ(HealingManager::GetNumHealthPacksNeedingToBePurchasedForFullHP(*character, c.owned), c.toBuy);
        EXPECT_EQ(HealingManager::GetHCAmountRequiredForFullHP(*character, c.owned), c.hardCurrency);
    }
    // Five packs cost 16 (16.6 truncated), three cost the package's own price.
    EXPECT_EQ(HealingManager::HardCurrencyForPacks(5), 16);
    EXPECT_EQ(HealingManager::HardCurrencyForPacks(3), 10);
    EXPECT_EQ(HealingManager::HardCurrencyForPacks(0), 0);
}

TEST_F(Healing, AListIsPricedCharacterByCharacterWithTheOwnedPacksInListOrder) {
    const struct {
        const char* name;
        int hp1, hp2, owned, toBuy, cost;
    } cases[] = {
        // Each of two needs 2 packs: each is priced alone and truncated, 6 + 6 (not 13 for all 4).
        {"two short of two each", 85, 85, 0, 4, 12},
        {"owned packs go first", 71, 71, 4, 2, 6},
        {"first 2, second 3", 85, 75, 0, 5, 16},
        {"both covered", 71, 71, 6, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto price = HealingManager::PriceList({At("H1", c.hp1), nullptr, At("H2", c.hp2)}, c.owned);
        EXPECT_EQ(price.toBuy, c.toBuy);
        EXPECT_EQ(price.cost, c.cost);
    }
}

TEST_F(Healing, OwnedPacksHealWhenEachCharacterAloneFitsTheBalanceAndElseRefuseWithANotice) {
    Balances(4, 0);
    HealingManager::HealWrestlerWithHealthPacks(At("H1", 71), Told());
    EXPECT_EQ(recorder->sent, std::vector<std::string>{"heal H1"});

    // Each of the two fits the 4 packs alone (together they need 6): the batch goes.
    HealingManager::HealWrestlerListWithHealthPacks({At("H1", 71), At("H2", 71)}, Told());
    EXPECT_EQ(recorder->sent.back(), "batch H1 H2");
    // One character needing 7 alone does not fit, on its own or in a list.
    HealingManager::HealWrestlerWithHealthPacks(At("H1", 37), Told());
    HealingManager::HealWrestlerListWithHealthPacks({At("H2", 71), At("H1", 37)}, Told());
    EXPECT_EQ(recorder->sent.size(), 2u);
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    EXPECT_EQ(recorder->notices.size(), 2u);

    // A full character and an empty list are still sent: the server answers them.
    HealingManager::HealWrestlerWithHealthPacks(At("H1", 100), Told());
    HealingManager::HealWrestlerListWithHealthPacks({}, Told());
    EXPECT_EQ(recorder->sent, (std::vector<std::string>{"heal H1", "batch H1 H2", "heal H1", "batch"}));
}

TEST_F(Healing, MissingPacksAreBoughtInOneConversionBeforeTheHeal) {
    Balances(4, 100);
    HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency({At("H1", 71), At("H2", 71)}, Told());
    ASSERT_EQ(recorder->sent, std::vector<std::string>{"convert Conversion_HC_to_HP_1 2"});
    // The inventory update comes before the conversion's own message.
    Balances(6, 94);
    recorder->pendingConvert(true, nullptr);
    EXPECT_EQ(recorder->sent.back(), "batch H1 H2");

    Balances(0, 100);
    HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(At("H1", 37), Told());
    EXPECT_EQ(recorder->sent.back(), "convert Conversion_HC_to_HP_1 7");
    recorder->pendingConvert(false, nullptr);
    EXPECT_EQ(told, std::vector<bool>{false}) << "a failed conversion calls back";
    EXPECT_EQ(recorder->notices.size(), 1u);
}

TEST_F(Healing, ShortHardCurrencyAsksForTheFullCostAndRetriesOnConfirm) {
    Balances(0, 5);
    HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency({At("H1", 85), At("H2", 85)}, Told());
    EXPECT_EQ(recorder->promptCost, 12);
    EXPECT_TRUE(recorder->sent.empty());
    Balances(0, 20);
    recorder->pendingConfirm();
    EXPECT_EQ(recorder->sent, std::vector<std::string>{"convert Conversion_HC_to_HP_1 4"});
}

// The live prompt opens the cash-pack offer for the shortfall, told it was proposed from the
// roster to revive.
TEST_F(Healing, TheLivePromptOffersTheShortfallFromTheRosterToRevive) {
    HealingManager::SetRequests(nullptr);
    const auto savedOffer = CurrencyPrompts::ShowCashPackOffer;
    struct Offer {
        int shortfall;
        std::string location, context;
    };
    std::vector<Offer> offers;
    CurrencyPrompts::ShowCashPackOffer = [&offers](int shortfall, const std::string&,
                                                   CurrencyPrompts::Callback,
                                                   const CurrencyPrompts::ProposalContext& where) {
        offers.push_back({shortfall, where.locationType, where.context});
    };
    Balances(0, 5);
    // 7 packs cost 23; two characters short of 2 packs each cost 6 + 6.
    HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(At("H1", 37), Told());
    HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency({At("H1", 85), At("H2", 85)}, Told());
    CurrencyPrompts::ShowCashPackOffer = savedOffer;
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].shortfall, 18);
    EXPECT_EQ(offers[1].shortfall, 7);
    for (const auto& offer : offers) {
        EXPECT_EQ(offer.location, "roster");
        EXPECT_EQ(offer.context, "revive");
    }
}

TEST_F(Healing, WithoutAConversionPackageNothingCostsSoOnlyTheListsAreSent) {
    Params("NoSuchPackage");
    ASSERT_EQ(HealingManager::ConversionPackage(), nullptr);
    Balances(0, 100);
    HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(At("H1", 37), Told());
    EXPECT_TRUE(recorder->sent.empty()) << "one character short of packs is not healed";
    EXPECT_EQ(told, std::vector<bool>{false});
    HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency({At("H1", 37)}, Told());
    HealingManager::HealWrestlerListWithHealthPacks({At("H2", 37)}, Told());
    EXPECT_EQ(recorder->sent, (std::vector<std::string>{"batch H1", "batch H2"}));
    EXPECT_EQ(recorder->notices.size(), 1u);
}

} // namespace
