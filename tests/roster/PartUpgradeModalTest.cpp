// The merge's confirmation popup on the screen stack: its consumed parts scroll and each opening
// starts at the first, its grid takes the popup's cell size once a tile is there, its price shows
// the cost currency's icon, and the answer closes the popup itself, not a screen laid over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/PartCacheRequests.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/UIButtonArt.h"

namespace RosterTest {
namespace {

using Modal = WeaponUpgradeModalController;
using TableRows::Reload;

// The player owns one target part and thirty parts to be consumed by it, and the popup is opened
// on the screen stack through its own static entry point. The merge request is held in pending
// instead of being sent, so a test decides when the answer arrives and whether it is a success.
class PartUpgradeModal : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        // Merges are paid in the hard currency here, so the icon cannot be the default's by chance.
        Reload(MiscParams::Instance(), R"([{"Parameter": "WeaponLevelUpCurrency", "Value": "HardCurrency"},
            {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
            {"Parameter": "ChildDirectedAdsAge", "Value": 13}, {"Parameter": "HealthPackHealAmount", "Value": 5},
            {"Parameter": "HealthPackRemoveInjuryCost", "Value": 1}])");
        Reload(WeaponDataManager::Instance(),
               R"([{"ID": "RedA", "a0": "RA", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "1"}])");
        RaceScreenLayouts::RegisterTemplates();
        Modal::RegisterTemplate();
        // An empty probe screen that the last test lays over the popup by this name.
        ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("over");
        // The icon lookup is a static hook shared by all tests, so the old one is kept for
        // TearDown. The replacement builds a name from the currency's id.
        savedIcon = UIButtonArt::CurrencyIconTexture;
        UIButtonArt::CurrencyIconTexture = [](const CurrencyData& row) {
            return "icon_" + CurrencyView::Current().Id(row);
        };
        holder = Engine::GameObject::Create("Managers", root->transform())->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        target = Own("t");
        // Thirty tiles are enough to overflow the scroller's view, which the scrolling test
        // depends on.
        for (int i = 0; i < 30; ++i) {
            consumed.push_back("c" + std::to_string(i));
            Own(consumed.back());
        }
        HoldPartCacheRequests(sent, pending, false);
    }
    void TearDown() override {
        // The held senders report into this fixture's members, so they are cleared before those
        // members go away with the test.
        WeaponCacheTabController::RequestSenders() = {};
        UIButtonArt::CurrencyIconTexture = savedIcon;
        WeaponDataManager::Instance().Unload();
        Reload(MiscParams::Instance(), "[]");
        ScreensFixture::TearDown();
    }
    // The part is stored under the same id it carries, so GetWeapon finds it by that id. The
    // inventory and the caller share ownership.
    std::shared_ptr<WeaponItem> Own(const std::string& uid) {
        auto part = std::make_shared<WeaponItem>(Engine::Json::Object{{"UniqueID", uid}, {"ID", "RedA"}});
        holder->SaveData.ResourceData.Weapons.emplace_back(uid, part);
        return part;
    }
    // Opening goes through the screen stack, so the popup is on top only after Settle. The cast
    // gives null if some other screen is there, which is why callers assert the result first. The
    // 250 is the price the button must show.
    Modal* OpenModal() {
        Modal::OpenWeaponUpgradeModal(target, consumed, 1, 3, 250);
        Settle();
        return dynamic_cast<Modal*>(manager->TopScreen());
    }

    PlayerInfoScript* holder = nullptr;
    std::shared_ptr<WeaponItem> target;
    std::vector<std::string> consumed;
    std::vector<std::string> sent;
    // Empty until the popup sends its merge request; calling it delivers the answer.
    WeaponCacheTabController::RequestDone pending;
    std::function<std::string(const CurrencyData&)> savedIcon;
};

TEST_F(PartUpgradeModal, TheConsumedPartsScrollFromTheFirstAndTakeTheCellSize) {
    Modal* modal = OpenModal();
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(modal->mMultiScroller);
    Engine::RectTransform* list = modal->mMultiScroller->content();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 30);
    auto* grid = modal->consumedGrid->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The cell size is not expected right after opening: the grid is given two frames to take it.
    Frames(2);
    EXPECT_EQ(grid->cellSize(), Engine::Vector2(100, 100));
    // Thirty tiles do not fit the view: the list scrolls.
    EXPECT_GT(list->rect().height, modal->mMultiScroller->viewport()->rect().height);

    // Scrolled down, then filled again: back at the first part.
    list->SetAnchoredPosition({0, 400});
    // Called directly on the open popup, so the reset must come from Populate itself and not from
    // the list being newly built.
    modal->Populate();
    EXPECT_EQ(list->anchoredPosition(), Engine::Vector2(0, 0));
}

TEST_F(PartUpgradeModal, ThePriceShowsTheCostCurrencysIcon) {
    Modal* modal = OpenModal();
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(modal->upgardeButtonArt);
    ASSERT_NE(modal->upgardeButtonArt->currentPriceIconCurrencyData, nullptr);
    EXPECT_EQ(CurrencyView::Current().Id(*modal->upgardeButtonArt->currentPriceIconCurrencyData),
              "HardCurrency");
    // Looks for the number inside the text, so any formatting around it does not matter.
    EXPECT_NE(modal->valPrice->text().find("250"), std::string::npos) << modal->valPrice->text();
}

// A screen pushed over the popup before the answer stays; the popup goes once it is on top again.
TEST_F(PartUpgradeModal, TheAnswerClosesThePopupAndNotAScreenOverIt) {
    // The refusal has to come first: it leaves the consumed parts owned, so the same list can be
    // opened again. After a success they are gone.
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success ? "merged" : "refused");
        Modal* modal = OpenModal();
        ASSERT_NE(modal, nullptr);
        modal->OnTapUpgrade();
        // The tap must have sent a request that is still waiting, otherwise there would be no
        // answer to deliver under the other screen.
        ASSERT_TRUE(pending);
        manager->QueuePush("over", nullptr);
        Settle();
        ASSERT_EQ(Stack().front(), "over");
        auto done = std::move(pending);
        // Cleared by hand so that the next round's check on pending can pass only through a new
        // request.
        pending = nullptr;
        done(success);
        Settle();
        EXPECT_EQ(Stack().front(), "over") << "the screen over the popup stays";
        // Removing the upper screen puts the popup on top, and it must then close without another
        // tap.
        manager->QueuePop();
        Settle();
        // The whole stack is searched, so a popup left lower down would be caught too.
        for (const std::string& name : Stack()) {
            EXPECT_NE(name, Modal::prefabName) << "the popup closed once on top";
        }
        // A refusal keeps c0 in the inventory and a success takes it out, so ownership must be the
        // opposite of success.
        EXPECT_EQ(holder->SaveData.ResourceData.GetWeapon("c0") != nullptr, !success);
        sent.clear();
        if (success) {
            break;
        }
    }
}

} // namespace
} // namespace RosterTest
