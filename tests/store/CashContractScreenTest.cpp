// The contract screen "frontEnd_cash_contract_details": in Buy mode the discount tag and the
// renewal countdown show only for a contract with a discount, and "START" hands the offer to the
// opener; in ShowActiveContract mode the drops received, the coming drop, the collected bonuses and
// the end of the contract show from the player's running contract. The every-drop section tells a
// content group's single value or its range. The due drop opens in the bag popup's contract mode,
// whose close shows the running contract only after a granted claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "city/InventoryModalsScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/CountdownText.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/FeatureGateManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "home/MainMenuController.h"
#include "home/MoreMenuController.h"
#include "loot/LootFeatureHooks.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "server/bus/KQMultiplayer.h"
#include "store/StoreConfirmModals.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

constexpr long long kNow = 1'800'000'000;

std::string Row(const char* discount) {
    return std::string(R"({"ContractID": "C_1", "ContractName": "!!CASH_CONTRACT_1_NAME", "DropIntervalInHours": 24,
        "Currency": "Token_1", "DiscountText": ")") +
           discount + R"(", "DropReceivedText": "!!CASH_CONTRACT_DROPS_RECEIVED",
        "TotalBagCountText": "!!CASH_CONTRACT_TOTAL_BAGS", "SpeechTextDropComing": "!!CASH_CONTRACT_1_DROP_COMING",
        "SpeechTextFinal": "!!CASH_CONTRACT_1_FINAL", "DescriptionFirstDrop": "!!CASH_CONTRACT_1_FIRST_DESC",
        "DescriptionLastDrop": "!!CASH_CONTRACT_1_LAST_DESC",
        "Rewards": ["Bag_1:1,HardCurrency:100", "Bag_1", "Bag_1", "Bag_1", "Bag_1", "Bag_1", "Bag_1:1,HardCurrency:500"]})";
}

class CashContractScreen : public StoreTest::StoreFixture {
protected:
    const char* Rows() const override { return "[]"; }
    void SetUp() override {
        StoreFixture::SetUp();
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "Bag_1", "CurrencyCategory": "BagToken"},
            {"CurrencyID": "Token_1", "CurrencyCategory": "CashContractToken"}])");
        Reload(PosterDataManager::Instance(), "[]");
        Reload(SkinDataManager::Instance(), "[]");
        Reload(WeaponDataManager::Instance(), "[]");
        Reload(GrabBagPoolDataManager::Instance(), R"([
            {"ItemID": "SoftCurrency:500", "P_Same": 10},
            {"ItemID": "HardCurrency:50", "P_Range": 5},
            {"ItemID": "HardCurrency:150", "P_Range": 5}])");
        Reload(GrabBagDataManager::Instance(), R"([{"BagID": "GB_Token", "BagCost": "Bag_1",
            "BagPool_1": "P_Same", "BagPool_2": "P_Range"}])");
        LoadContract("50%");
        CashContractDataManager::RegisterPlayerLookup();
        if (!player->SaveData.PlayerData) {
            player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        }
        QFCashContractOffers::clock = [] { return kNow; };
    }
    void TearDown() override {
        QFCashContractOffers::ForPlayer().ClearOffers();
        QFCashContractOffers::clock = nullptr;
        CashContractDataManager::Instance().Unload();
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        StoreFixture::TearDown();
    }
    void LoadContract(const char* discount) { Reload(CashContractDataManager::Instance(), "[" + Row(discount) + "]"); }
    const CashContractData* Contract() { return CashContractDataManager::Instance().GetData("C_1", true); }
    // The player's running contract C_1, started 100 s ago, with claims made (the last one then).
    void SetRunning(int claims) {
        CashContracts::Contract running(*Contract());
        running.CashContractID = "C_1";
        running.BagCountAlreadyClaimed = claims;
        running.ContractStartTime = kNow - 100;
        running.LastTimeClaimed = claims > 0 ? kNow - 100 : 0;
        player->SaveData.PlayerData->CashContract = running;
    }

    CashContractDetailsController* Shown() {
        Step();
        return manager->TryGetScreen<CashContractDetailsController>();
    }
    void Close(CashContractDetailsController* screen) {
        screen->CloseScreen();
        Step();
    }
    static bool Visible(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    int Count(const std::string& prefix) const {
        return int(std::count_if(journey.begin(), journey.end(),
                                 [&prefix](const std::string& l) { return l.starts_with(prefix); }));
    }
    static std::string TextOf(const Engine::Ref<Engine::TextLabel>& label) { return label ? label->text() : "(none)"; }
};

TEST_F(CashContractScreen, BuyModeShowsTheDiscountAndTheRenewalCountdownOnlyForADiscountedContract) {
    const struct Case {
        const char* discount;
        const char* renewal; // the proposals, as the server sends them
        bool tag;
        bool timer;
        std::string timerText;
    } cases[] = {
        {"50%", R"({"C_1": {"renewal": true}})", true, true, OrvCore::BuildSeasonDaysString(INT_MAX)},
        {"50%", R"({"C_1": {"renewal": true, "expires": 1800003600}})", true, true,
         OrvCore::BuildSeasonDaysString(3600)},
        {"50%", R"({"C_1": {}})", true, false, ""},
        {"0%", R"({"C_1": {"renewal": true}})", false, false, ""},
        {"", R"({"C_1": {"renewal": true}})", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " " + c.renewal);
        LoadContract(c.discount);
        QFCashContractOffers::ForPlayer().SyncData(Engine::Json::Parse(c.renewal).as_object());
        std::any given;
        int starts = 0;
        CashContractDetailsController::ShowBuy(nullptr, Contract(), [&](const std::any& p) { ++starts, given = p; },
                                               std::string("offer param"));
        CashContractDetailsController* screen = Shown();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mode(), ContractDetailPanelMode::Buy);
        EXPECT_EQ(Visible(screen->discountTag), c.tag);
        EXPECT_EQ(Visible(screen->timerObject), c.timer);
        if (c.timer) {
            EXPECT_EQ(TextOf(screen->timerText), c.timerText);
        }
        EXPECT_EQ(TextOf(screen->bagsOpenedText), "7 bags in all");
        EXPECT_TRUE(Visible(screen->startButton));
        EXPECT_FALSE(Visible(screen->claimButton));
        screen->OnClickStart();
        Step();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(std::any_cast<std::string>(given), "offer param");
        EXPECT_EQ(manager->TryGetScreen<CashContractDetailsController>(), nullptr) << "START closes the screen";
    }
}

TEST_F(CashContractScreen, TheRunningContractShowsItsDropsCollectedBonusesAndEnd) {
    const struct Case {
        int claims;
        std::string drops, speech;
        bool timer, firstEarned, lastEarned, claim;
    } cases[] = {
        {0, "0/7 drops received", "Drop 1 is on its way!", true, false, false, true},
        {1, "1/7 drops received", "Drop 2 is on its way!", true, true, false, true},
        {7, "7/7 drops received", "Every drop delivered. See you next season!", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims);
        SetRunning(c.claims);
        CashContractDetailsController::ShowActive(true);
        CashContractDetailsController* screen = Shown();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mode(), ContractDetailPanelMode::ShowActiveContract);
        EXPECT_EQ(TextOf(screen->bagsOpenedText), c.drops);
        EXPECT_EQ(TextOf(screen->mainDescriptionText), c.speech);
        EXPECT_FALSE(Visible(screen->discountTag));
        EXPECT_EQ(Visible(screen->timerObject), c.timer);
        if (c.claims == 1) {
            EXPECT_EQ(TextOf(screen->timerText), OrvCore::BuildSeasonDaysString(24 * 3600 - 100));
        }
        EXPECT_EQ(Visible(screen->firstBagEarnedBanner), c.firstEarned);
        EXPECT_EQ(TextOf(screen->firstBagDescriptionText).empty(), c.firstEarned);
        EXPECT_EQ(Visible(screen->lastBagEarnedBanner), c.lastEarned);
        EXPECT_EQ(TextOf(screen->lastBagDescriptionText).empty(), c.lastEarned);
        EXPECT_EQ(Visible(screen->claimButton), c.claim);
        EXPECT_FALSE(Visible(screen->startButton));
        Close(screen);
    }
}

TEST_F(CashContractScreen, TheEveryDropSectionTellsAGroupsValueOrItsRange) {
    CashContractDetailsController::ShowBuy(nullptr, Contract(), nullptr, {});
    CashContractDetailsController* screen = Shown();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->currencyAmountText.size(), 2u);
    EXPECT_EQ(TextOf(screen->currencyAmountText[0]), "500") << "the same first and last value";
    EXPECT_EQ(TextOf(screen->currencyAmountText[1]), "50 - 150");
    EXPECT_EQ(TextOf(screen->totalBagsCountText), "x 7");
    EXPECT_EQ(TextOf(screen->lastBagFeatItemAmountText), "500");
    // The token, each group's first item, the first drop's bonus, the last drop's.
    ASSERT_EQ(screen->rewards().size(), 5u);
    EXPECT_EQ(screen->rewards().front()->GetItemID(), "Token_1");
    EXPECT_EQ(screen->rewards().back()->Amount, 500);
}

TEST_F(CashContractScreen, TheDueDropOpensInTheBagPopupWhoseCloseShowsTheContractOnlyAfterAGrantedClaim) {
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    CashContracts::Contract running(*Contract());
    running.CashContractID = "C_1";
    player->SaveData.PlayerData->CashContract = running;
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        ASSERT_TRUE(CashContracts::OpenDropBag());
        Step();
        auto* popup = manager->TryGetScreen<GrabBagModalScript>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mMode, GrabBagModalScript::GrabBagMode::CashContractBag);
        EXPECT_TRUE(Logged("grabbag GB_Token mode CashContractBag"));
        // The drop that comes next out of the schedule's.
        ASSERT_TRUE(popup->Tagline);
        EXPECT_EQ(popup->Tagline->text(),
                  Engine::Format(OrvCore::OrvLocalization::Get("!!CASHCONTRACT_BAG_OPEN_COUNT"), 1,
                                 int(Contract()->RewardsSchedule().size())));
        // Without a server the claim is not sent, and nothing is revealed.
        popup->OnClickOpen();
        Step();
        EXPECT_FALSE(popup->mContractRevealed);
        popup->mContractRevealed = granted;
        popup->Back();
        Step();
        EXPECT_EQ(manager->TryGetScreen<GrabBagModalScript>(), nullptr);
        auto* screen = manager->TryGetScreen<CashContractDetailsController>();
        EXPECT_EQ(screen != nullptr, granted);
        if (screen) {
            EXPECT_EQ(screen->mode(), ContractDetailPanelMode::ShowActiveContract);
            Close(screen);
        }
    }
    // A drop whose currency pays no bag has nothing to show.
    Reload(CashContractDataManager::Instance(), R"([{"ContractID": "C_1", "Rewards": ["SoftCurrency:1"]}])");
    player->SaveData.PlayerData->CashContract = CashContracts::Contract(*Contract());
    Engine::LogCapture capture;
    EXPECT_FALSE(CashContracts::OpenDropBag());
    EXPECT_TRUE(capture.Contains("NO bag Data to display! C_1 for (0) th bag"));
}

// A granted claim holds the toasts back while its drop is revealed: a toast asked for meanwhile
// waits until the popup has closed.
TEST_F(CashContractScreen, AGrantedClaimHoldsTheToastsBackUntilThePopupCloses) {
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    Engine::GameObject::Create("Tutorial", root->transform())->AddComponent<TutorialController>();
    auto* toasts = OrvCore::ToastController::Build(root->transform());
    Frames(2);
    player->SaveData.PlayerData->CashContract = CashContracts::Contract(*Contract());
    player->SaveData.PlayerData->CashContract->CashContractID = "C_1";
    // The server grants the claim.
    LootFeatureHooks::EnsureInstalled();
    const auto claim = LootFeatureHooks::claimContractDrop;
    LootFeatureHooks::claimContractDrop = [](std::function<void(bool)> done) { done(true); };
    ASSERT_TRUE(CashContracts::OpenDropBag());
    Step();
    auto* popup = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(popup, nullptr);
    popup->OnClickOpen();
    LootFeatureHooks::claimContractDrop = claim;
    OrvCore::ToastController::ShowSimpleText("A toast");
    Step();
    EXPECT_EQ(toasts->playingState(), OrvCore::ToastController::ShowState::None)
        << "no toast over the reveal";
    popup->Back();
    EXPECT_TRUE(world.StepUntil(
        [toasts] { return toasts->playingState() != OrvCore::ToastController::ShowState::None; }, 300))
        << "the toast comes once the popup has closed";
    ASSERT_NE(toasts->current(), nullptr);
    EXPECT_EQ(toasts->current()->simpleTextMessage, "A toast");
    if (auto* screen = manager->TryGetScreen<CashContractDetailsController>()) {
        Close(screen);
    }
    FeatureGateDataManager::Instance().Unload();
}

// Every open of the contract's bag sends the claim, also while a reveal runs. The server grants a
// drop once: its reply reveals the bag, and a refused repeat reveals nothing more. Back from the
// results refreshes the bag and the store's bag tiles as in any mode, and returns to the bag only
// while the store still lists it with bags left and a token held; either way a granted claim's close
// shows the running contract.
TEST_F(CashContractScreen, EveryOpenClaimsARefusedRepeatRevealsNothingAndBackFollowsTheListedBag) {
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    LootFeatureHooks::EnsureInstalled();
    const auto claim = LootFeatureHooks::claimContractDrop;
    const auto refreshTiles = LootFeatureHooks::refreshStoreGrabBagTiles;
    Engine::Json::Object drawn;
    drawn["bag_id"] = "GB_Token";
    drawn["item_id"] = "SoftCurrency:500";
    drawn["amount"] = 500;
    const std::vector<std::shared_ptr<GrabBagOpenData>> bag{std::make_shared<GrabBagOpenData>(drawn)};
    GrabBagData* row = GrabBagDataManager::Instance().GetData("GB_Token", true);
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* name;
        bool listed; // the store lists the bag with bags left (a limited stock)
        int tokens;
        bool backToBag;
    };
    const Case cases[] = {
        {"not listed", false, 1, false},
        {"listed, no token held", true, 0, false},
        {"listed, a token held", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SaveData.PlayerData->CashContract = CashContracts::Contract(*Contract());
        player->SaveData.PlayerData->CashContract->CashContractID = "C_1";
        GrabBagManager::Instance() = GrabBagManager();
        row->StockLimit = c.listed ? 3 : 0;
        if (c.listed) {
            auto listed = std::make_shared<GrabBag>(row, true);
            listed->StockRemaining = 2;
            GrabBagManager::Instance().purchaseableGrabBags.emplace("GB_Token", listed);
        }
        SetBalance("Bag_1", c.tokens);
        ASSERT_TRUE(CashContracts::OpenDropBag());
        Step();
        auto* popup = manager->TryGetScreen<GrabBagModalScript>();
        ASSERT_NE(popup, nullptr);
        // The first claim is granted and its reply brings the drop's bag; the next is refused.
        int claims = 0;
        LootFeatureHooks::claimContractDrop = [&claims, popup, &bag](std::function<void(bool)> done) {
            if (++claims == 1) {
                popup->OnRequestBagOpenComplete(bag, {}, nullptr);
                done(true);
            } else {
                done(false);
            }
        };
        int tileRefreshes = 0;
        LootFeatureHooks::refreshStoreGrabBagTiles = [&tileRefreshes] { ++tileRefreshes; };
        journey.clear();
        popup->OnClickOpen();
        Frames(10);
        ASSERT_TRUE(popup->mIsOpening);
        popup->OnClickOpen();
        EXPECT_EQ(claims, 2) << "the open during the reveal claims too";
        Step();
        Step();
        EXPECT_FALSE(popup->mIsOpening);
        EXPECT_EQ(Count("grabbag results "), 1) << "one reveal for the one granted drop";
        EXPECT_EQ(Count("grabbag item SoftCurrency 500"), 1);
        EXPECT_TRUE(popup->mContractRevealed) << "a refusal takes nothing back";

        popup->OnClickResultsBack();
        EXPECT_EQ(tileRefreshes, 1);
        Step();
        LootFeatureHooks::claimContractDrop = claim;
        LootFeatureHooks::refreshStoreGrabBagTiles = refreshTiles;
        EXPECT_EQ(manager->TryGetScreen<GrabBagModalScript>() == popup, c.backToBag);
        EXPECT_EQ(Logged("grabbag basic frame"), c.backToBag);
        if (c.backToBag) {
            EXPECT_EQ(popup->mGrabBag->AvailableGrabBag(),
                      GrabBagManager::Instance().GetPurchasable("GB_Token"))
                << "the bag the store lists now";
            popup->Back();
            Step();
        }
        EXPECT_EQ(manager->TryGetScreen<GrabBagModalScript>(), nullptr);
        auto* screen = manager->TryGetScreen<CashContractDetailsController>();
        ASSERT_NE(screen, nullptr) << "the granted claim's close shows the running contract";
        EXPECT_EQ(screen->mode(), ContractDetailPanelMode::ShowActiveContract);
        Close(screen);
    }
    row->StockLimit = 0;
    GrabBagManager::Instance() = GrabBagManager();
    FeatureGateDataManager::Instance().Unload();
}

// Each reward button shows the details of its reward, in the screen's order; a boost's button
// (its amount told as a duration) does not react, and the last drop's bonus shows its details,
// or, for a bag token, the bag it opens.
TEST_F(CashContractScreen, RewardButtonsShowTheirRewardsButABoostsDoesNotReact) {
    Reload(BoostDataManager::Instance(),
           R"([{"ID": "Boost_Power", "Type": "Item", "BuffType": "Power_Abs", "BoostResultValue1": "3"}])");
    for (const char* last : {"SoftCurrency:900", "Bag_1:2"}) {
        SCOPED_TRACE(last);
        Reload(CashContractDataManager::Instance(),
               std::string(R"([{"ContractID": "C_1", "Currency": "Token_1", "DescriptionLastDrop": "!!CASH_CONTRACT_1_LAST_DESC",
                   "Rewards": ["Bag_1:1,Boost_Power:7200,HardCurrency:100", "Bag_1", "Bag_1:1,)") +
                   last + R"("]}])");
        CashContractDetailsController::ShowBuy(nullptr, Contract(), nullptr, {});
        CashContractDetailsController* screen = Shown();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->firstBagFeatItemAmountsText.size(), 2u);
        EXPECT_EQ(TextOf(screen->firstBagFeatItemAmountsText[0]), OrvCore::BuildSeasonDaysString(7200));
        EXPECT_EQ(TextOf(screen->firstBagFeatItemAmountsText[1]), "100");
        const struct Button {
            std::size_t index;
            const char* item;
            bool reacts;
        } buttons[] = {{0, "Token_1", true},
                       {1, "SoftCurrency", true},
                       {2, "HardCurrency", true},
                       {3, "Boost_Power", false},
                       {4, "HardCurrency", true}};
        ASSERT_EQ(screen->rewardButtons.size(), std::size(buttons));
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.index);
            const Engine::Button* button = screen->rewardButtons[b.index].Get();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->interactable(), b.reacts);
            EXPECT_EQ(button->gameObject()->GetComponent<UIButtonScale>() != nullptr, b.reacts)
                << "a button that does not react does not shrink either";
            InventoryModalsScript::ClearRecorded();
            Engine::Testing::Tap(button->gameObject());
            Step();
            if (b.reacts) {
                ASSERT_EQ(InventoryModalsScript::Recorded().size(), 1u);
                EXPECT_EQ(InventoryModalsScript::Recorded()[0].itemID, b.item);
                EXPECT_TRUE(InventoryModalsScript::Recorded()[0].noButtons);
            } else {
                EXPECT_TRUE(InventoryModalsScript::Recorded().empty());
            }
            // What the tap opened (the item's modal or where to find it) closes before the next tap.
            manager->QueuePopToScreen<CashContractDetailsController>();
            Step();
        }
        InventoryModalsScript::ClearRecorded();
        ASSERT_TRUE(screen->lastRewardButton);
        Engine::Testing::Tap(screen->lastRewardButton->gameObject());
        Step();
        if (std::string(last) == "Bag_1:2") {
            EXPECT_TRUE(InventoryModalsScript::Recorded().empty());
            auto* bag = manager->TryGetScreen<GrabBagModalScript>();
            ASSERT_NE(bag, nullptr) << "a bag token opens its bag's details";
            EXPECT_EQ(bag->mMode, GrabBagModalScript::GrabBagMode::InfoView);
            EXPECT_TRUE(Logged("grabbag GB_Token mode InfoView"));
            bag->Back();
            Step();
        } else {
            ASSERT_EQ(InventoryModalsScript::Recorded().size(), 1u);
            EXPECT_EQ(InventoryModalsScript::Recorded()[0].itemID, "SoftCurrency");
            EXPECT_EQ(InventoryModalsScript::Recorded()[0].amount, 900);
        }
        Close(screen);
    }
    BoostDataManager::Instance().Unload();
}

// The "collected" stamps: right after the first claim, come from the bag popup, the first drop's
// stamp lands after the screen's intro and flashes the claim effect on its bonuses; opened later it
// is simply there. With every drop claimed the last drop's stamp lands, flashing on its bonus.
TEST_F(CashContractScreen, TheCollectedStampsLandAfterTheIntroOnlyForTheClaimJustMade) {
    const struct Case {
        int claims;
        bool fromGrabBagPopup;
        bool firstLands, lastLands; // played after the intro, with the claim effect
        bool lastStamped;
    } cases[] = {
        {1, true, true, false, false},
        {1, false, false, false, false},
        {2, true, false, false, false},
        {7, true, false, true, true},
    };
    const auto scaleOf = [](const Engine::Ref<UITweenController>& tween) {
        const UITweener* t = tween && tween->Tweens() && !tween->Tweens()->empty() ? tween->Tweens()->front().Get() : nullptr;
        const auto* scale = dynamic_cast<const TweenScale*>(t);
        return scale && scale->target ? scale->target->localScale().x : -1.0f;
    };
    const auto effectsUnder = [](const Engine::Ref<Engine::Image>& image) {
        int n = 0;
        const Engine::Transform* t = image ? image->gameObject()->transform() : nullptr;
        for (int i = 0; t && i < t->childCount(); ++i) {
            n += t->GetChild(i)->gameObject()->name == "ClaimFX(Clone)" ? 1 : 0;
        }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claims) + (c.fromGrabBagPopup ? " from the bag popup" : " from the home"));
        SetRunning(c.claims);
        CashContractDetailsController::ShowActive(c.fromGrabBagPopup);
        CashContractDetailsController* screen = nullptr;
        ASSERT_TRUE(world.StepUntil([&] {
            screen = manager->TryGetScreen<CashContractDetailsController>();
            return screen && !TextOf(screen->bagsOpenedText).empty();
        }));
        // Just pushed: a stamp that lands waits for the intro; one already collected is there.
        EXPECT_EQ(scaleOf(screen->firstBagCollectedTween), c.firstLands || c.claims < 1 ? 0.0f : 1.0f);
        EXPECT_EQ(scaleOf(screen->lastBagCollectedTween), 0.0f);
        Step();
        Frames(60);
        EXPECT_EQ(scaleOf(screen->firstBagCollectedTween), 1.0f);
        EXPECT_EQ(scaleOf(screen->lastBagCollectedTween), c.lastStamped ? 1.0f : 0.0f);
        ASSERT_EQ(screen->firstBagFeatItemImages.size(), 2u);
        EXPECT_EQ(effectsUnder(screen->firstBagFeatItemImages[0]), c.firstLands ? 1 : 0);
        EXPECT_EQ(effectsUnder(screen->firstBagFeatItemImages[1]), 0) << "the first drop has one bonus";
        EXPECT_EQ(effectsUnder(screen->lastBagFeatItemImage), c.lastLands ? 1 : 0);
        Close(screen);
    }
}

// The home's two contract buttons: the bag button while a contract runs (the time to its next drop,
// then "COLLECT!" with its glow), else the sale button while a proposal stands (buy now, or buy with
// the proposal's time left); with the gate off neither shows.
class HomeContractButtons : public CashContractScreen {
protected:
    const char* Rows() const override {
        return R"([{"PackageID": "Pack_Token", "Convert_Currency_To": "Token_1", "CurrencyCountTo": 1}])";
    }
    void SetUp() override {
        CashContractScreen::SetUp();
        OffersDataManager::Instance().SetOffers(Engine::Json::Parse(R"([
            {"OffersID": "Offer_Contract", "OfferType": "CashContract", "HardCurrencyPackageID": "Pack_Token"}])")
                                                    .as_array());
        OffersDataManager::GetHooks().segmentOfferIds = [this]() -> const std::vector<std::string>& { return segment; };
        home = MainMenuController::Instance();
    }
    void TearDown() override {
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
        FeatureGateDataManager::Instance().Unload();
        CashContractScreen::TearDown();
    }
    std::vector<std::string> segment{"Offer_Contract"};
    MainMenuController* home = nullptr;
};

TEST_F(HomeContractButtons, TheBagButtonCountsDownToTheDropAndTheSaleButtonToTheProposalsEnd) {
    const struct Case {
        bool gate;
        int claims; // -1: no contract
        const char* proposals;
        bool bag, sale, glow;
        std::string label;
    } cases[] = {
        {true, 0, "{}", true, false, true, "COLLECT!"},
        {true, 1, "{}", true, false, false, OrvCore::BuildSeasonDaysString(24 * 3600 - 100)},
        {true, 7, R"({"C_1": {}})", false, true, false, "BUY NOW"},
        {true, -1, R"({"C_1": {"expires": 1800003600}})", false, true, false,
         "<nobr>BUY</nobr> <nobr>" + OrvCore::BuildSeasonDaysString(3600) + "</nobr>"},
        {true, -1, "{}", false, false, false, ""},
        {false, 0, R"({"C_1": {}})", false, false, false, ""},
    };
    ASSERT_NE(home, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claims) + " " + c.proposals + (c.gate ? "" : " gate off"));
        Reload(FeatureGateDataManager::Instance(),
               std::string(R"([{"id": "gate_hc_contract", "a": )") + (c.gate ? "true" : "false") + "}]");
        if (c.claims < 0) {
            player->SaveData.PlayerData->CashContract.reset();
        } else {
            SetRunning(c.claims);
        }
        QFCashContractOffers::ForPlayer().SyncData(Engine::Json::Parse(c.proposals).as_object());
        home->UpdateCashContract();
        EXPECT_EQ(Visible(home->contractBagButton), c.bag);
        EXPECT_EQ(Visible(home->contractSaleButton), c.sale);
        EXPECT_EQ(Visible(home->contractBagReadyFX), c.glow);
        if (c.bag) {
            EXPECT_EQ(TextOf(home->contractBagLabel), c.label);
        }
        if (c.sale) {
            EXPECT_EQ(TextOf(home->contractSaleLabel), c.label);
        }
    }
}

// The buttons follow the saved contract only while the home is focused: a screen over the home
// leaves them as they were until the home is back on top.
TEST_F(HomeContractButtons, TheButtonsFollowTheContractOnlyWhileTheHomeIsFocused) {
    ASSERT_NE(home, nullptr);
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    SetRunning(0);
    Step();
    ASSERT_TRUE(Visible(home->contractBagButton));
    manager->QueuePush(MoreMenuController::PREFAB_NAME);
    Step();
    player->SaveData.PlayerData->CashContract.reset();
    Step();
    EXPECT_TRUE(Visible(home->contractBagButton)) << "not focused: left as it was";
    manager->QueuePop();
    Step();
    Step();
    EXPECT_FALSE(Visible(home->contractBagButton)) << "focused again: follows the contract";
}

// The button's tap: a due drop opens its bag, a drop still counting down shows the running
// contract, and a proposal opens the buy screen, whose start goes on to the store's purchase
// confirmation of the offer (it only closed the screen, so the home could not sell a contract).
TEST_F(HomeContractButtons, ATapOpensTheDueBagTheRunningContractOrTheBuyScreenWhoseStartConfirmsThePurchase) {
    ASSERT_NE(home, nullptr);
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    SetRunning(0);
    home->OnClickContractBag();
    Step();
    auto* bag = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(bag, nullptr) << "a contract just started has its first drop due";
    EXPECT_EQ(bag->mMode, GrabBagModalScript::GrabBagMode::CashContractBag);
    EXPECT_FALSE(bag->mIsTest);
    bag->Back();
    Step();
    // The home's test switch reaches the reveal (of a bag the store lists).
    home->TestRevealContract = true;
    auto listed = std::make_shared<GrabBag>();
    listed->Populate("GB_Token", GrabBagDataManager::Instance().GetData("GB_Token", true), 0);
    GrabBagManager::Instance().purchaseableGrabBags.emplace("GB_Token", listed);
    home->OnClickContractBag();
    Step();
    bag = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->mIsTest);
    // Its open draws locally and counts the drop on the running contract, claiming nothing.
    journey.clear();
    OrvCore::OrvSoundPlayer::ResetCounts();
    bag->OnClickOpen();
    Frames(150);
    EXPECT_TRUE(std::any_of(journey.begin(), journey.end(),
                            [](const std::string& line) { return line.starts_with("grabbag results "); }));
    EXPECT_EQ(player->SaveData.PlayerData->CashContract->BagCountAlreadyClaimed, 1);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "SFX_GrabBag_Open"), heard.end())
        << "the bag's own sound ends the reveal";
    EXPECT_FALSE(bag->mContractRevealed);
    bag->Back();
    Step();
    home->TestRevealContract = false;
    GrabBagManager::Instance() = GrabBagManager();

    SetRunning(1);
    home->OnClickContractBag();
    CashContractDetailsController* active = Shown();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->mode(), ContractDetailPanelMode::ShowActiveContract);
    Close(active);

    player->SaveData.PlayerData->CashContract.reset();
    QFCashContractOffers::ForPlayer().SyncData(Engine::Json::Parse(R"({"C_1": {}})").as_object());
    home->OnClickContractBag();
    CashContractDetailsController* buy = Shown();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->mode(), ContractDetailPanelMode::Buy);
    buy->OnClickStart();
    Step();
    EXPECT_EQ(manager->TryGetScreen<CashContractDetailsController>(), nullptr);
    EXPECT_NE(manager->TryGetScreen<StoreConfirmModals>(), nullptr) << "the start asks to confirm the purchase";
}

// Every offers reply replaces the rows. The buy screen opened for the contract's offer moves to
// the offer's new row, so its start confirms the offer the server sells now; a list without the
// offer closes the screen, once the reward detail standing over it has gone. (It kept the
// replaced row: the start confirmed that one, and the screen stayed for an offer not on sale.)
TEST_F(HomeContractButtons, TheBuyScreenFollowsANewOffersListAndClosesWhenTheListDropsItsOffer) {
    ASSERT_NE(home, nullptr);
    Reload(FeatureGateDataManager::Instance(), R"([{"id": "gate_hc_contract", "a": true}])");
    player->SaveData.PlayerData->CashContract.reset();
    QFCashContractOffers::ForPlayer().SyncData(Engine::Json::Parse(R"({"C_1": {}})").as_object());
    OrvCore::InstallServerHooks();
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    const auto newList = [&](const std::string& offers) {
        const Engine::Json::Value messages = Engine::Json::Parse("[[7050, 0, " + offers + "]]");
        bus->UpdateMessagesHandler(&messages, 0.0);
        Step();
    };
    const std::string contractOffer = R"({"OffersID": "Offer_Contract", "OfferType": "CashContract",
        "HardCurrencyPackageID": "Pack_Token", "StoreItemName": "Pit Crew Week"})";

    OffersData* first = OffersDataManager::Instance().GetData("Offer_Contract");
    home->OnClickContractBag();
    CashContractDetailsController* buy = Shown();
    ASSERT_NE(buy, nullptr);
    newList("[" + contractOffer + "]");
    OffersData* second = OffersDataManager::Instance().GetData("Offer_Contract");
    ASSERT_NE(second, first);
    ASSERT_EQ(manager->TryGetScreen<CashContractDetailsController>(), buy);
    EXPECT_EQ(buy->GetAnalyticsProdID(), "Offer_Contract");
    buy->OnClickStart();
    Step();
    auto* modal = manager->TryGetScreen<StoreConfirmModals>();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->OfferTitleText->text(), "Pit Crew Week") << "filled from the new row";
    EXPECT_EQ(modal->ShownOffer(), second);
    modal->OnClickOffersClose();
    Step();

    home->OnClickContractBag();
    buy = Shown();
    ASSERT_NE(buy, nullptr);
    buy->OnTapRewardItem(0);
    Step();
    ASSERT_NE(manager->TopScreen(), buy) << "the reward detail stands over the screen";
    newList("[]");
    EXPECT_EQ(manager->TryGetScreen<CashContractDetailsController>(), buy) << "the close waits for the top";
    manager->TopScreen()->CloseScreen();
    Step();
    Step();
    EXPECT_EQ(manager->TryGetScreen<CashContractDetailsController>(), nullptr);
}

// The bag popup's advert mode, on the bag bought with a token currency: without a token its open
// button plays the video (and hides while the reward cools down, its countdown at the bottom);
// the video's reward opens the bag with the token it brought, and a reward without one opens
// nothing.
class AdvertBagPopup : public CashContractScreen {
protected:
    void TearDown() override {
        MiscParams::SetAdvertVideoCooldownMinutes(cooldown);
        MiscParams::SetAdvertVideoReward(std::nullopt);
        CashContractScreen::TearDown();
    }
    const int cooldown = MiscParams::AdvertVideoCooldownMinutes();
    GrabBagModalScript* OpenFor(const char* currency) {
        if (!GrabBagModalScript::OpenAdvertBag(currency, QFAdsPlacementType::Store)) {
            return nullptr;
        }
        Step();
        return manager->TryGetScreen<GrabBagModalScript>();
    }
};

TEST_F(AdvertBagPopup, WithoutATokenTheOpenButtonPlaysTheVideoUnlessTheRewardCoolsDown) {
    EXPECT_EQ(OpenFor("HardCurrency"), nullptr) << "no bag is bought with gems";
    GrabBagModalScript* popup = OpenFor("Bag_1");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mMode, GrabBagModalScript::GrabBagMode::RewardedVideoBag);
    EXPECT_TRUE(Logged("grabbag GB_Token mode RewardedVideoBag"));
    EXPECT_NE(Engine::Testing::FindButtonByLabel("WATCH VIDEO"), nullptr);
    popup->OnClickOpen();
    Step();
    EXPECT_FALSE(Logged("grabbag open GB_Token amount 1 buy 0")) << "the video comes first";
    // Open is not held back by a reveal running: still the video, not the shortfall.
    popup->mIsOpening = true;
    popup->OnClickOpen();
    Step();
    popup->mIsOpening = false;
    EXPECT_FALSE(Logged("grabbag short Bag_1 1"));

    // A reward within the cooldown: the button goes and the bottom label counts down.
    MiscParams::SetAdvertVideoCooldownMinutes(30);
    player->SaveData.PlayerData->AdvertLastRewardedTime = 4'000'000'000u;
    popup->RefreshDisplay();
    Step();
    EXPECT_EQ(Engine::Testing::FindButtonByLabel("WATCH VIDEO"), nullptr);
    ASSERT_TRUE(popup->lblCustomDescBottom);
    EXPECT_TRUE(popup->lblCustomDescBottom->gameObject()->activeSelf());
    EXPECT_FALSE(popup->lblCustomDescBottom->text().empty());
    popup->Back();
    Step();
}

TEST_F(AdvertBagPopup, TheVideosRewardOpensTheBagOnlyWithTheTokenItBrought) {
    GrabBagModalScript* popup = OpenFor("Bag_1");
    ASSERT_NE(popup, nullptr);
    {
        Engine::LogCapture capture;
        popup->OnAdvertVideoRewardsEarned();
        EXPECT_TRUE(capture.Contains("Video did not reward expected grab bag token!"));
    }
    EXPECT_FALSE(Logged("grabbag open GB_Token amount 1 buy 0"));
    SetBalance("Bag_1", 1);
    popup->RefreshDisplay();
    Step();
    EXPECT_NE(Engine::Testing::FindButtonByLabel("OPEN"), nullptr) << "a token held opens without a video";
    popup->OnAdvertVideoRewardsEarned();
    EXPECT_TRUE(Logged("grabbag open GB_Token amount 1 buy 0"));
    popup->Back();
    Step();
}

// An advert entry whose configured reward is a bag token opens the bag in its advert mode for
// the placement asked, even while the reward cools down: the cooldown and the video are the bag
// screen's own.
TEST_F(AdvertBagPopup, TheAdvertEntryOpensTheBagForItsPlacementEvenWhileTheRewardCoolsDown) {
    QFAdsManager* ads = QFAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    MiscParams::SetAdvertVideoReward(std::string("Bag_1"));
    MiscParams::SetAdvertVideoCooldownMinutes(30);
    player->SaveData.PlayerData->AdvertLastRewardedTime =
        OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    ASSERT_GT(QFAdsManager::GetAdvertAvailableRewardTime(), 0);
    ads->ShowRewardedVideoWithUI(QFAdsPlacementType::Home);
    Step();
    auto* popup = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mMode, GrabBagModalScript::GrabBagMode::RewardedVideoBag);
    ASSERT_TRUE(popup->InfoParam);
    EXPECT_EQ(popup->InfoParam->TryGet<QFAdsPlacementType>(GrabBagModalScript::infoAdPlacementType),
              QFAdsPlacementType::Home);
    EXPECT_TRUE(Logged("grabbag GB_Token mode RewardedVideoBag"));
    EXPECT_EQ(ads->videoLoadState, QFAdsManager::LoadingState::NONE) << "no video is asked for";
    popup->Back();
    Step();
}

} // namespace
