// The revive offer over a lost match: its price against the player's hard currency, the packs
// offered for a shortfall only when a purchase template is set, and its show and hide tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "engine/objects/GameObject.h"
#include "session/PlayerInfoScript.h"
#include "support/TwoFighters.h"
#include "teams/ResurrectionPopup.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/UITweenController.h"

namespace {

class RevivePopup : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        user = PlayerState::Create(0);
        opponent = PlayerState::Create(1);
        game.a = user.get();
        game.b = opponent.get();
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>()->Register(&game);
        player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        player->SaveData.ResourceData.SetCurrencyInventory({{"HardCurrency", 40}});
        popup = Engine::GameObject::Create("Revive")->AddComponent<ResurrectionPopup>();
    }

    std::shared_ptr<PlayerState> user, opponent;
    Testing::TwoFighters game;
    PlayerInfoScript* player = nullptr;
    ResurrectionPopup* popup = nullptr;
};

// A fighter of no known rarity costs the largest int: the player cannot pay, and only a popup with
// a purchase template offers the packs (once, until the offer closes).
TEST_F(RevivePopup, AShortfallOffersThePacksOnlyWithAPurchaseTemplate) {
    ASSERT_EQ(popup->GetCost(), ResurrectionPopup::kNoCost);
    bool revived = false;
    popup->OnResurrect = [&] { revived = true; };
    popup->YesClicked();
    EXPECT_FALSE(popup->storePackOfferPopupShown) << "nothing to offer without the template";

    popup->currencyPurchaseScreenPrefab.Reset(Engine::GameObject::Create("CashPacks"));
    popup->YesClicked();
    EXPECT_TRUE(popup->storePackOfferPopupShown);
    EXPECT_FALSE(popup->Resurrect()) << "still short: no request";
    EXPECT_FALSE(revived);
}

// Shown, the popup asks for the hard-currency bar once and plays its show tween; hidden, its
// hide tween.
TEST_F(RevivePopup, ShowingAsksForTheCurrencyBarOnceAndPlaysTheTweens) {
    auto* show = Engine::GameObject::Create("Show")->AddComponent<UITweenController>();
    auto* hide = Engine::GameObject::Create("Hide")->AddComponent<UITweenController>();
    popup->showTween.Reset(show);
    popup->hideTween.Reset(hide);
    popup->Show(true);
    popup->Show(true);
    EXPECT_TRUE(popup->ResurrectionPopupOpen());
    popup->Show(false);
    popup->Show(true);
    EXPECT_EQ(show->timesPlayed, 2) << "a show of a shown popup changes nothing";
    EXPECT_EQ(hide->timesPlayed, 1);
    ASSERT_TRUE(popup->createResourceBarsOnPush.has_value());
    EXPECT_EQ(*popup->createResourceBarsOnPush, std::vector<std::string>{"HardCurrency"});
}

} // namespace
