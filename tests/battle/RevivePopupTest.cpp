// The revive offer over a lost match: its price against the player's hard currency, the packs
// offered for a shortfall only when a purchase template is set, and its show and hide tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "engine/objects/GameObject.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TwoFighters.h"
#include "teams/ResurrectionPopup.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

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

// A side with no fighters left to pay for: the revive costs nothing, so the request goes out.
class EmptySide : public Testing::TwoFighters {
public:
    std::vector<PlayerState*> GetTeamPlayers(int t) const override {
        return t == 0 ? std::vector<PlayerState*>{} : std::vector<PlayerState*>{b};
    }
};

// The revive through the server: the request blocks the input until its reply; a refusal shows
// "Could not rescue" whose button declines, a success revives once and closes the popup.
class ReviveRequest : public RevivePopup {
protected:
    void SetUp() override {
        RevivePopup::SetUp();
        BattleSceneRegistry::Instance()->Register(&empty);
        auto* client = Engine::GameObject::Create("Client");
        bus = client->AddComponent<OrvCore::KQMultiplayer>();
        client->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        popup->OnResurrect = [this] { ++revived; };
        popup->OnDontResurrect = [this] { ++declined; };
    }
    void TearDown() override {
        bus->ForceEndBlockTillMessage();
        RevivePopup::TearDown();
    }
    EmptySide empty;
    OrvCore::KQMultiplayer* bus = nullptr;
    int revived = 0;
    int declined = 0;
};

TEST_F(ReviveRequest, AnAcceptedReviveRevivesOnceAndARefusedOneShowsTheErrorThenDeclines) {
    ASSERT_EQ(popup->GetCost(), 0);
    ASSERT_TRUE(popup->Resurrect());
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_EQ(bus->BlockedTillMessage(), std::to_string(int(OrvCore::KQMPMessageType::RESURRECT_ALL)));
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([[8006, -2090]])", 0.0));
    EXPECT_FALSE(bus->IsBlocked()) << "a refusal frees the input too";
    ASSERT_TRUE(popups->currentPopupData());
    EXPECT_EQ(popups->currentPopupData()->Title, "Could not rescue");
    EXPECT_EQ(popups->currentPopupData()->Body, "Error occurred rescuing Superstar");
    EXPECT_EQ(declined, 0) << "the decline waits for the error's button";
    popups->OnClickYes();
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(popup->isResurrected);
    EXPECT_EQ(revived, 0);

    ASSERT_TRUE(popup->Resurrect());
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([[8006, 0]])", 0.0));
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(popup->isResurrected);
    EXPECT_EQ(declined, 1) << "closing a revived popup declines nothing";
}

// The popup's own template: pushed by its short name in a match, it shows the price button.
TEST_F(ReviveRequest, ThePushedPopupShowsItsPriceButton) {
    ResurrectionPopup::RegisterTemplate();
    ResurrectionPopup::ShowPopup(
        1, [this] { ++revived; }, [this] { ++declined; });
    Settle();
    auto* shown = manager->TryGetScreen<ResurrectionPopup>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ResurrectCount, 1);
    ASSERT_TRUE(shown->restoreButtonArt);
    ASSERT_TRUE(shown->restoreButtonArt->val_PurchaseCost);
    EXPECT_NE(shown->restoreButtonArt->val_PurchaseCost->text().find("FREE"), std::string::npos)
        << "a side with nothing to pay for revives free: "
        << shown->restoreButtonArt->val_PurchaseCost->text();
    shown->CloseScreen();
    Settle();
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(revived, 0);
}

// A refusal declines through the error's button and leaves the popup up; closing it then must not
// decline a second time (the match would be ended twice), and a stray second reply after a revive
// revives nothing more.
TEST_F(ReviveRequest, EachAnswerReachesTheMatchOnce) {
    ResurrectionPopup::RegisterTemplate();
    ResurrectionPopup::ShowPopup(
        0, [this] { ++revived; }, [this] { ++declined; });
    Settle();
    auto* shown = manager->TryGetScreen<ResurrectionPopup>();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->Resurrect());
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([[8006, -2090]])", 0.0));
    popups->OnClickYes();
    EXPECT_EQ(declined, 1);
    shown->CloseScreen();
    Settle();
    EXPECT_EQ(declined, 1) << "closing after a refused revive declines no more";
    EXPECT_EQ(revived, 0);

    popup->OnReply(0);
    popup->OnReply(0);
    EXPECT_EQ(revived, 1) << "a second success reply revives no more";
}

} // namespace
