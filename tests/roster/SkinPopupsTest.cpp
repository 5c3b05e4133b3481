// The skin modal offers the step its mode names and runs it on the tile that opened it; the upsell
// shows and sends the player after the shard the skin actually costs; the skin reward tile shows a
// duplicate's converted amount and stays empty without an entry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "SkinScreensFixture.h"
#include "city/InventoryModalsScript.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/finditem/RewardRedirectList.h"
#include "roster/skins/SkinModalController.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/skins/SkinUpsellController.h"
#include "roster/tiles/ItemManager.h"
#include "ui/popups/PopupFrameController.h"

namespace RosterTest {
namespace {

// Stands for the skin select tile: counts the steps the modal runs on it.
class TileProbe : public Engine::Behaviour {
public:
    // Plain counters that nothing in the probe resets, so a test that uses the probe more than
    // once either zeroes them or counts on the running total.
    int unlocks = 0, loots = 0;
    void OnClickUnlockConfirmed() { ++unlocks; }
    void OnClickLootConfirmed() { ++loots; }
};

// The lambda runs while static objects are set up, before a test body starts, so both names are
// known by the time a modal is opened. The modal gets the probe only as an Engine::Component and
// cannot name this type, so the registered strings are the link between them: renaming a method
// here without keeping its string would break the step. The bool exists just to trigger the call,
// hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<TileProbe>("OnClickUnlockConfirmed", &TileProbe::OnClickUnlockConfirmed);
    Engine::Methods::Register<TileProbe>("OnClickLootConfirmed", &TileProbe::OnClickLootConfirmed);
    return true;
}();

using Mode = SkinModalController::Mode;

class SkinPopups : public SkinScreensFixture {
protected:
    void SetUp() override {
        // The base goes first because it provides the root that the tile is parented to.
        SkinScreensFixture::SetUp();
        probe = Engine::GameObject::Create("Tile", root->transform())->AddComponent<TileProbe>();
    }
    // Pushes the modal through the screen queue and settles, so the screen is up on return. The
    // result is null when the top screen is of another type, which is why callers assert on it
    // before using it. The look has to be an id from the fixture's visual table.
    SkinModalController* OpenModal(const char* look, std::optional<Mode> mode, bool withTile) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(SkinModalController::KEY_WRESTLER, racer);
        info->Add(SkinModalController::KEY_SKIN_VISUAL, SkinVisualDataManager::Instance().GetData(look));
        info->Add(SkinModalController::KEY_SKIN_COST, std::string("4/10"));
        info->Add(SkinModalController::KEY_SKIN_CURRENCY_ICON, std::string("Icon_Token"));
        if (withTile) {
            // The cast gives the entry the base pointer type; TileProbe is local to this file, so
            // screen code could not ask for it by its own type.
            info->Add(SkinModalController::KEY_SKIN_SELECT_TILE, static_cast<Engine::Component*>(probe));
        }
        // An empty mode leaves the key out altogether, which is a different input from passing
        // Mode::Unavailable; the table below covers both.
        if (mode) {
            info->Add(SkinModalController::KEY_MODE, *mode);
        }
        manager->QueuePush(SkinModalController::kShortName, info);
        Settle();
        return dynamic_cast<SkinModalController*>(manager->TopScreen());
    }
    // Invokes the click listeners directly and does not look at whether the button is active, so a
    // hidden button can be pressed too. A fatal assertion leaves only this helper: with a null
    // button the test is marked failed, but its body carries on after the call.
    static void Press(const Engine::Ref<Engine::GameObject>& button) {
        ASSERT_TRUE(button);
        button->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    // Expected texts are looked up by key, so the checks hold whatever wording the localization
    // table carries.
    static std::string L(const char* key) { return OrvCore::OrvLocalization::Get(key); }

    TileProbe* probe = nullptr;
};

TEST_F(SkinPopups, TheModalOffersTheStepOfItsModeAndRunsItOnTheTile) {
    struct Case {
        const char* name;
        std::optional<Mode> mode;
        bool withTile;
        bool purchaseShown, lootShown;
        int unlocks, loots;
    };
    // The last two numbers are the totals after both buttons have been pressed, so a purchase case
    // expects 1 and 0. The final row has a valid mode but no tile, and is expected to offer
    // nothing, just like the unavailable mode.
    const Case cases[] = {
        {"purchase", Mode::Purchase, true, true, false, 1, 0},
        {"loot", Mode::Loot, true, false, true, 0, 1},
        {"unavailable", Mode::Unavailable, true, false, false, 0, 0},
        {"no mode given", std::nullopt, true, false, false, 0, 0},
        {"a step without a tile", Mode::Purchase, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One probe serves all the cases; without the reset the loot case would still see the
        // unlock counted by the purchase case.
        probe->unlocks = probe->loots = 0;
        SkinModalController* modal = OpenModal("Look_G_1", c.mode, c.withTile);
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->purchaseButton->activeSelf(), c.purchaseShown);
        EXPECT_EQ(modal->lootButton->activeSelf(), c.lootShown);
        // Both are pressed: only the offered one reaches the tile.
        Press(modal->purchaseButton);
        Press(modal->lootButton);
        EXPECT_EQ(probe->unlocks, c.unlocks);
        EXPECT_EQ(probe->loots, c.loots);
        // The close has to finish before the next round, so that the next TopScreen call finds the
        // newly pushed modal and not this one.
        modal->CloseScreen();
        Settle();
    }
}

TEST_F(SkinPopups, TheModalDescribesTheLookAndItsRacer) {
    SkinModalController* modal = OpenModal("Look_G_3", Mode::Purchase, true);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->titleString, SkinVisualDataManager::Instance().GetData("Look_G_3")->SkinName());
    EXPECT_EQ(modal->val_WrestlerName->text(), racer->Form->Name());
    EXPECT_EQ(modal->val_SkinDesc->text(), "") << "no description given";
    EXPECT_EQ(modal->purchaseText->text(), L("!!BUTTON_UNLOCK"));
    EXPECT_EQ(modal->purchaseCost->text(), "4/10") << "the tile's cost text as it stands";

    // A tile gone by the time of the press is not called.
    Engine::GameObject::DestroyImmediate(probe->gameObject());
    // DestroyImmediate has already deleted the component, so the fixture's raw pointer would
    // dangle.
    probe = nullptr;
    // No counter is left to read here; the check is that the press returns without touching the
    // destroyed tile.
    Press(modal->purchaseButton);
}

// The step sits on the frame's own buttons: the purchase button filled and scaled, or the OK button
// named for the loot; the frame shrinks away under the unlock presentation.
TEST_F(SkinPopups, TheStepIsOfferedOnTheFramesButtonsAndTheFrameShrinksAway) {
    SkinModalController* modal = OpenModal("Look_G_1", Mode::Purchase, true);
    ASSERT_NE(modal, nullptr);
    PopupFrameController* frame = modal->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->buttonPurchase);
    // The modal has no purchase button of its own: its reference and the frame's lead to the same
    // object, so state set through one is seen through the other.
    EXPECT_EQ(modal->purchaseButton.Get(), frame->buttonPurchase->gameObject());
    EXPECT_TRUE(frame->buttonPurchase->gameObject()->activeSelf());
    EXPECT_FALSE(frame->buttonOK->gameObject()->activeSelf());
    EXPECT_EQ(frame->purchaseText->text(), L("!!BUTTON_UNLOCK"));
    EXPECT_EQ(frame->val_purchaseCost->text(), "4/10");
    EXPECT_FLOAT_EQ(frame->buttonPurchase->transform()->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(frame->currencyIcon->transform()->localPosition().y, 54.2f) << "not the hard currency";
    // Calls the frame's handler instead of the button's listeners, which shows that the frame
    // itself passes the click on to the tile.
    frame->OnClickPurchase();
    EXPECT_EQ(probe->unlocks, 1);

    // The flag is checked before settling because it must be set as soon as the shrink starts,
    // while the zero scale is reached only once the tween has run.
    modal->PlayShrinkFrameTween();
    EXPECT_TRUE(modal->PreventTweens);
    Settle();
    EXPECT_EQ(frame->framePanel->transform()->localScale().x, 0.0f) << "the shrink hide, not the plain hide";
    modal->CloseScreen();
    Settle();

    modal = OpenModal("Look_G_1", Mode::Loot, true);
    ASSERT_NE(modal, nullptr);
    // The frame is fetched again from the newly opened modal, since the pointer from the first
    // push may no longer be the one in use.
    frame = modal->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->buttonOK->gameObject()->activeSelf());
    EXPECT_FALSE(frame->buttonPurchase->gameObject()->activeSelf());
    EXPECT_EQ(frame->okText->text(), L("!!BUTTON_FIND_IN_LOOT"));
    frame->OnClickOK();
    frame->OnClickPurchase(); // the purchase of the earlier push is not kept
    EXPECT_EQ(probe->loots, 1);
    // The probe is not reset between the two halves, so this 1 is the unlock from the first modal;
    // a purchase handler left over from it would have made it 2.
    EXPECT_EQ(probe->unlocks, 1);
}

// The upsell shows the shard the skin costs and sends the player where the premium shard, the one
// every skin takes, is found.
TEST_F(SkinPopups, TheUpsellShowsAndRedirectsForTheShardNeeded) {
    // The two balances differ so that the amount shown reveals which currency was read.
    SetBalance("SkinShardToken", 4);
    SetBalance("SkinShardPremium", 7);
    struct Case {
        bool isPremium;
        const char* currency;
        const char* have;
        const char* description;
    };
    for (const Case& c : {Case{false, "SkinShardToken", "4", "!!SKIN_SHARD_TOKEN_DESC"},
                          Case{true, "SkinShardPremium", "7", "!!SKIN_SHARD_PREMIUM_DESC"}}) {
        SCOPED_TRACE(c.currency);
        SkinUpsellController::Show(25, c.isPremium);
        Settle();
        auto* upsell = dynamic_cast<SkinUpsellController*>(manager->TopScreen());
        ASSERT_NE(upsell, nullptr);
        // Expected to be the same in both rounds: only the amount held and the description follow
        // the isPremium argument, the redirect does not.
        EXPECT_EQ(upsell->redirectCurrency, "SkinShardPremium");
        ASSERT_TRUE(upsell->redirectList);
        EXPECT_EQ(upsell->redirectList->itemID, "SkinShardPremium");
        EXPECT_EQ(upsell->haveAmount->text(), c.have);
        EXPECT_EQ(upsell->costAmount->text(), "25");
        EXPECT_EQ(upsell->descriptionText->text(), L(c.description));
        EXPECT_EQ(upsell->titleString, L("!!SKINS_UPSELL_TITLE"));
        upsell->CloseScreen();
        Settle();
    }
}

TEST_F(SkinPopups, TheRewardTileShowsADuplicatesConvertedAmountAndStaysEmptyWithoutAnEntry) {
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(SkinTileScript::kTemplatePath), root->transform());
    ASSERT_NE(made, nullptr);
    auto* tile = made->GetComponent<SkinTileScript>();
    ASSERT_NE(tile, nullptr);

    // Done on a tile that has never been filled, so the empty state comes from the null entry and
    // not from clearing an earlier one.
    tile->Populate(nullptr);
    EXPECT_EQ(tile->skin, nullptr);
    EXPECT_FALSE(tile->rewardEntry);

    RewardEntry duplicate("Skin_1");
    // The entry string holds an id and an amount, so a duplicate of Skin_1 turns into 40 of
    // SoftCurrency, and both amount labels must read 40. The tile still refers to the skin, not to
    // the currency.
    duplicate.ConvertedToItem = std::make_shared<RewardEntry>("SoftCurrency:40");
    tile->Populate(&duplicate);
    EXPECT_EQ(tile->skin, SkinDataManager::Instance().GetData("Skin_1"));
    EXPECT_EQ(tile->CurrencyBannerLabel->text(), "40");
    EXPECT_EQ(tile->skinCurrencyAmount->text(), "40");
    tile->ShowCurrencyBanner();
    EXPECT_TRUE(tile->CurrencyBanner->activeSelf());
    tile->ShowConvertedToCurrency();
    EXPECT_FALSE(tile->CurrencyBanner->activeSelf());

    SkinTileScript* tapped = nullptr;
    tile->OnClickTile(); // no callback: nothing happens
    // The callback captures a local by reference, so the tile must not be tapped after this test
    // body ends.
    tile->OnClickCallback = [&](SkinTileScript* t) { tapped = t; };
    // Goes through the button, so the template's wiring from the button to the tile is covered as
    // well as the handler.
    made->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(tapped, tile);
}

// A skin reward tile the front end's item manager makes opens the item's detail modal, with its
// buttons, when tapped.
TEST_F(SkinPopups, ATapOnASkinRewardTileOpensItsItemModal) {
    ItemManager* items = ItemManager::Place();
    Engine::GameObject* made = items->PopulateItemPanel(
        root->transform(), std::make_shared<RewardEntry>("Skin_1"), PosterTileMode::DisplayOnly,
        CurrencyTileScript::TileMode::WithAmount, false, false);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<SkinTileScript>(), nullptr);
    // The record is static and shared between tests; clearing it first makes the single entry
    // below belong to this tap, and clearing it again afterwards leaves nothing for later tests.
    InventoryModalsScript::ClearRecorded();
    made->GetComponent<Engine::Button>()->onClick.Invoke();
    // Fatal on purpose: calling back on an empty record would be undefined.
    ASSERT_EQ(InventoryModalsScript::Recorded().size(), 1u);
    const auto& shown = InventoryModalsScript::Recorded().back();
    EXPECT_EQ(shown.kind, "reward");
    EXPECT_EQ(shown.itemID, "Skin_1");
    EXPECT_FALSE(shown.noButtons);
    InventoryModalsScript::ClearRecorded();
    Settle();
    // The test placed the item manager itself, so it also removes it, after settling whatever the
    // tap started.
    Engine::Object::DestroyImmediate(items->gameObject());
}

} // namespace
} // namespace RosterTest
