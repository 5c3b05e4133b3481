// The spend prompts of hard and soft currency: a confirmation naming the cost and the balance when
// the balance covers it (an equal balance included), the pack offer for a hard-currency shortfall,
// and the low-balance notice that offers the store only where the store can open.
#include <gtest/gtest.h>

#include <string>

#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Text.h"
#include "session/economy/EconomyFixture.h"
#include "store/CurrencyPrompts.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

namespace {

class Prompts : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        popups = PopupLayouts::BuildSimplePopup();
        Res().SetCurrencyInventory({{"HardCurrency", 20}, {"SoftCurrency", 500}});
        // The sample texts, so the currency names are the player's words.
        savedFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        Language::SwitchLanguage(LanguageCode::EN);
    }
    void TearDown() override {
        CurrencyPrompts::ShowCashPackOffer = nullptr;
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
    }
    // The popup on screen once the controller has raised it.
    const OrvCore::PopupData* Shown() {
        world.StepSeconds(0.2f);
        return popups->currentPopupData().get();
    }

    OrvCore::SimplePopupController* popups = nullptr;
    std::string savedFolder;
};

TEST_F(Prompts, ACoveredSpendAsksToConfirmWithTheCostAndTheBalance) {
    const struct Case {
        bool hard;
        int cost;
    } cases[] = {{true, 5}, {true, 20}, {false, 500}};
    for (const Case& c : cases) {
        int confirmed = 0;
        if (c.hard) {
            CurrencyPrompts::ShowHardCurrencyPurchasePrompt("Spend <val1>?", "short", c.cost, [&] { ++confirmed; });
        } else {
            CurrencyPrompts::ShowSoftCurrencyPurchasePrompt("Spend <val1>?", "short", c.cost, [&] { ++confirmed; });
        }
        const OrvCore::PopupData* shown = Shown();
        ASSERT_TRUE(shown) << c.cost;
        const std::string name = c.hard ? "Gems" : "Coins"; // the sample texts of the two currency names
        const std::string balance = c.hard ? "20" : "500";
        EXPECT_EQ(shown->Body.rfind("Spend " + std::to_string(c.cost) + " " + name + "?\n\n", 0), 0u) << shown->Body;
        EXPECT_NE(shown->Body.find(": " + balance + " " + name), std::string::npos) << shown->Body;
        popups->OnClickYes();
        world.StepSeconds(1.0f);
        EXPECT_EQ(confirmed, 1) << c.cost;
    }
}

// The offer also carries where the spend was proposed: the store unless the caller says.
TEST_F(Prompts, AHardCurrencyShortfallOffersThePacksForWhatIsMissing) {
    int offered = -1;
    CurrencyPrompts::Callback pending;
    CurrencyPrompts::ProposalContext where;
    CurrencyPrompts::ShowCashPackOffer = [&](int shortfall, const std::string&, CurrencyPrompts::Callback action,
                                             const CurrencyPrompts::ProposalContext& context) {
        offered = shortfall;
        pending = std::move(action);
        where = context;
    };
    int confirmed = 0;
    CurrencyPrompts::ShowHardCurrencyPurchasePrompt("Spend <val1>?", "short", 37, [&] { ++confirmed; });
    EXPECT_EQ(offered, 17);
    EXPECT_EQ(where.locationType + "/" + where.context, "store/store");
    EXPECT_EQ(confirmed, 0) << "the spend waits for the purchase";
    ASSERT_TRUE(pending);
    pending();
    EXPECT_EQ(confirmed, 1);
    CurrencyPrompts::ShowHardCurrencyPurchasePrompt("Spend <val1>?", "short", 37, nullptr, "!!BUY", {}, {},
                                                    {"roster", "revive"});
    EXPECT_EQ(where.locationType + "/" + where.context, "roster/revive");
}

// Without the store's pack offer the notice names what is missing (37 - 20), not the cost.
TEST_F(Prompts, WithoutAPackOfferTheHardCurrencyNoticeNamesTheShortfall) {
    ASSERT_FALSE(CurrencyPrompts::ShowCashPackOffer);
    CurrencyPrompts::ShowHardCurrencyPurchasePrompt("Spend <val1>?", "You need <val1> more.", 37, nullptr);
    const OrvCore::PopupData* shown = Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Body.rfind("You need 17 Gems more.\n\n", 0), 0u) << shown->Body;
    EXPECT_NE(shown->Body.find(": 20 Gems"), std::string::npos) << shown->Body;
}

// A priced prompt: the cost label shows the cost alone; the art's price adds what the player owns.
TEST_F(Prompts, APricedPromptsCostLabelShowsThePlainCost) {
    ASSERT_TRUE(popups->PurchaseYesCCostLabel && popups->PurchaseButtonArt);
    for (int cost : {40, 15}) { // more and less than the 20 owned
        popups->ShowPrompt("Buy", "Sure?", nullptr, nullptr, "Buy it", "Not now",
                           OrvCore::PopupPriority::Normal, false, nullptr, true, "HardCurrency", cost);
        ASSERT_TRUE(Shown());
        EXPECT_EQ(popups->PurchaseYesCCostLabel->text(), std::to_string(cost));
        const std::string price = popups->PurchaseButtonArt->purchaseCostText;
        EXPECT_NE(price.find(std::to_string(cost)), std::string::npos) << price;
        EXPECT_NE(price.find("/ 20"), std::string::npos) << price;
        popups->OnClickNo();
        world.StepSeconds(0.5f);
    }
}

TEST_F(Prompts, OutsideTheFrontEndALowBalanceIsAPlainMessage) {
    CurrencyPrompts::ShowNotEnoughSoftCurrency("You need <val1>.", 900);
    const OrvCore::PopupData* shown = Shown();
    ASSERT_TRUE(shown);
    const std::string coins = "Coins";
    EXPECT_EQ(shown->Body.rfind("You need 900 " + coins + ".\n\n", 0), 0u) << shown->Body;
    EXPECT_FALSE(shown->NegativeCallback);
}

// Every language of the sample data names both currencies.
TEST_F(Prompts, TheCurrencyNamesComeFromEachLanguage) {
    const struct Case {
        LanguageCode language;
        const char* hard;
        const char* soft;
    } cases[] = {{LanguageCode::EN, "Gems", "Coins"}, {LanguageCode::FR, "Gemmes", "Pièces"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Language::SwitchLanguage(c.language));
        CurrencyPrompts::ShowHardCurrencyPurchasePrompt("<val1>", "short", 5, nullptr);
        const OrvCore::PopupData* hard = Shown();
        ASSERT_TRUE(hard);
        EXPECT_EQ(hard->Body.rfind(std::string("5 ") + c.hard + "\n\n", 0), 0u) << hard->Body;
        EXPECT_EQ(hard->Body.find("!!"), std::string::npos) << "every word of the prompt has its text: " << hard->Body;
        popups->OnClickNo();
        CurrencyPrompts::ShowSoftCurrencyPurchasePrompt("<val1>", "short", 7, nullptr);
        const OrvCore::PopupData* soft = Shown();
        ASSERT_TRUE(soft);
        EXPECT_EQ(soft->Body.rfind(std::string("7 ") + c.soft + "\n\n", 0), 0u) << soft->Body;
        popups->OnClickNo();
        world.StepSeconds(0.5f);
    }
}

} // namespace
