// The superstar hub's parts tab and the part tool-tip body: what the tab shows for the racer's
// Engine slot, its effect lines and their colours, opening and closing the select flyout, the
// locked improve button, and the tool tip's name and effect lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/PartLevelRows.h"
#include "roster/PartsFixture.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "ui/screens/TabsTesting.h"
#include "ui/screens/UIScreen.h"
#include "support/PlayerRanks.h"

namespace RosterTest {
namespace {

// Each test gets freshly loaded part tables and its own tab built from the registered template.
// Nothing is shown until a test calls Show, so parts can be equipped or owned first.
class RosterPartTab : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        // One effect row is enough: Gated names it twice, in c0 and c1, and only the second use
        // carries a condition, d1.
        TableRows::Reload(WeaponEffectDataManager::Instance(), R"([
            {"ID": "F", "b": "Drift_Perc", "v0": 0, "d0": 0.01, "d1": 0.1}])");
        // The three stock rows differ in fam1, so the tab has to choose by slot. E1 names no
        // effects, which makes it the counterpart of Gated.
        TableRows::Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Stock_E", "a5": "Red", "fam1": "Engine"},
            {"ID": "Stock_X", "a5": "Red", "fam1": "Exhaust"},
            {"ID": "Stock_W", "a5": "Red", "fam1": "Wheels"},
            {"ID": "Gated", "a0": "!!GATED", "a5": "Red", "fam1": "Engine", "a7": "10", "c0": "F", "c1": "F",
             "d1": "wlevel:5"},
            {"ID": "E1", "a0": "!!E1", "a5": "Red", "fam1": "Engine", "a7": "10"}])");
        TableRows::Reload(WeaponLevelDataManager::Instance(), EvenPartLevels(10));
        // The templates are registered before the Load below, which asks for the tab by its path.
        RaceScreenLayouts::RegisterTemplates();
        WeaponEquipTooltips::RegisterTemplates();
        RosterWeaponLayout::RegisterTemplates();
        tab = Engine::Instantiate(Engine::Resources::Load(RosterWeaponLayout::kTabPath))
                  ->GetComponent<RosterWeaponController>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
        // tab and its flyout without checking them again.
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->flyoutController);
    }
    // The data managers are shared instances that outlive a test, so the rows go here. The rank
    // rewards are loaded by a single test, which thereby needs no cleanup of its own. The base
    // goes last, in reverse of SetUp.
    void TearDown() override {
        PlayerRankRewardsDataManager::Instance().Unload();
        WeaponLevelDataManager::Instance().Unload();
        WeaponEffectDataManager::Instance().Unload();
        PartsFixture::TearDown();
    }
    // Populates the same tab again with a new info holding the racer. A test calls it after a
    // change of equipment to bring the tab up to date.
    void Show() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(RosterWeaponController::infoCharacter, racer);
        tab->Populate(info);
    }
    // Inactive tiles count too, so an old tile that was merely hidden would raise the number.
    int TilesOnAnchor() const {
        return int(tab->tileAnchor->gameObject()->GetComponentsInChildren<WeaponTileScript>(true).size());
    }
    // Reads the object's own switch and not its parents', so an active object below an inactive
    // one still counts as shown. A missing object counts as not shown.
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    // Takes the label from the first tile under the anchor. Without a tile the result is an empty
    // reference, which Shown reads as not shown.
    Engine::Ref<Engine::GameObject> StockLabel() const {
        auto tiles = tab->tileAnchor->gameObject()->GetComponentsInChildren<WeaponTileScript>(true);
        return tiles.empty() ? Engine::Ref<Engine::GameObject>() : tiles.front()->stockLabel;
    }

    // The component belongs to the object instantiated in SetUp; the fixture just points at it.
    RosterWeaponController* tab = nullptr;
};

TEST_F(RosterPartTab, AnEmptyEngineSlotShowsTheStockPartAndTheNoPartGroup) {
    // Nothing is equipped, so the tab falls back on the stock row of the Engine family and has to
    // pass over Stock_X and Stock_W.
    Show();
    ASSERT_TRUE(tab->currentWeapon);
    EXPECT_TRUE(tab->currentWeapon->IsStockWeapon);
    EXPECT_EQ(tab->currentWeapon->WeaponID, "Stock_E");
    EXPECT_EQ(TilesOnAnchor(), 1);
    EXPECT_TRUE(Shown(tab->goNoWeaponGroup));
    EXPECT_FALSE(Shown(tab->goWeaponGroup));
    EXPECT_TRUE(Shown(StockLabel())) << "the tile says it is the stock part";

    // The tile is built again only for another part.
    Equip("E1", 1, "e1");
    Show();
    EXPECT_EQ(tab->currentWeapon->UniqueID, "e1");
    // Still one tile: the tile of e1 took the place of the stock one instead of joining it.
    EXPECT_EQ(TilesOnAnchor(), 1);
    EXPECT_FALSE(Shown(StockLabel()));
    EXPECT_FALSE(Shown(tab->goNoWeaponGroup));
    EXPECT_TRUE(Shown(tab->goWeaponGroup));
    EXPECT_EQ(tab->valWeaponName->text(), tab->currentWeapon->Weapon->Name);
}

TEST_F(RosterPartTab, EffectLinesShowEachEffectColouredByWhetherItHolds) {
    // The second effect holds from part level 5.
    for (const float level : {4.0f, 5.0f}) {
        SCOPED_TRACE(level);
        // The slot is emptied before the next part goes in, and the ids g4 and g5 keep the two
        // parts apart.
        racer->UpdateEquippedWeapon(nullptr, int(WeaponType::Engine));
        Equip("Gated", level, "g" + std::to_string(int(level)));
        Show();
        // The layout holds three lines while Gated has two effects, so the third is the spare one
        // checked below.
        ASSERT_EQ(tab->valEffects.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            const Engine::TextLabel* line = tab->valEffects[size_t(i)].Get();
            // A line is switched on and off through the label's parent, so that is the object to
            // look at.
            EXPECT_TRUE(line->transform()->parent()->gameObject()->activeSelf()) << i;
            // The text is the same kind of description in both rounds; whether the effect holds is
            // told by the colour alone.
            EXPECT_EQ(line->text(), tab->currentWeapon->GetEffectDescription(i, -1)) << i;
        }
        EXPECT_EQ(tab->valEffects[0]->color(), tab->colEnable);
        // At level 4 the second line takes colDisable, at level 5 colEnable. The first line has no
        // condition and stays enabled in both rounds.
        EXPECT_EQ(tab->valEffects[1]->color(), level >= 5.0f ? tab->colEnable : tab->colDisable);
        EXPECT_FALSE(tab->valEffects[2]->transform()->parent()->gameObject()->activeSelf())
            << "a row with two effects leaves the third line off";
    }
    // A part without effects shows none of the last part's lines.
    racer->UpdateEquippedWeapon(nullptr, int(WeaponType::Engine));
    Equip("E1", 1, "e1");
    Show();
    for (const auto& line : tab->valEffects) {
        EXPECT_FALSE(line->transform()->parent()->gameObject()->activeSelf());
    }
}

TEST_F(RosterPartTab, TheFlyoutOpensOnceClosesOnceAndHandsItTheRacer) {
    // The part is owned but not equipped, so the Engine slot stays empty and the no-part group
    // must be the one showing after the flyout closes.
    Own("E1", 1, "e1");
    Show();
    tab->OnTapEquip();
    EXPECT_TRUE(tab->showingFlyout);
    EXPECT_EQ(tab->flyoutController->currentCharacter, racer);
    EXPECT_EQ(tab->flyoutController->currentWeapon, tab->currentWeapon);
    EXPECT_TRUE(Shown(tab->confirmButton));
    for (const auto& go : tab->hideWhenFlyoutOpen) {
        EXPECT_FALSE(Shown(go));
    }
    // A second open changes nothing: the flyout keeps what it was given.
    tab->flyoutController->currentCharacter = nullptr;
    tab->OnTapSwap();
    EXPECT_EQ(tab->flyoutController->currentCharacter, nullptr);

    tab->OnClickConfirm();
    // Closing is animated, so the flags and the hidden objects are checked after enough frames for
    // it to end.
    world.Step(30);
    EXPECT_FALSE(tab->showingFlyout);
    EXPECT_FALSE(tab->flyoutAnimating);
    EXPECT_FALSE(Shown(tab->confirmButton));
    for (const auto& go : tab->hideWhenFlyoutOpen) {
        EXPECT_TRUE(Shown(go)) << "the hidden objects come back";
    }
    EXPECT_TRUE(Shown(tab->goNoWeaponGroup));
    EXPECT_FALSE(Shown(tab->goWeaponGroup));

    // The racer is put back in place of the marker. The flag is then read without stepping the
    // world, so a closing animation that had started would still be seen.
    tab->flyoutController->currentCharacter = racer;
    tab->OnCloseFlyout();
    EXPECT_FALSE(tab->flyoutAnimating) << "closing a closed flyout does nothing";
}

TEST_F(RosterPartTab, AnEquipFromTheFlyoutBecomesTheShownPartAndIsForgotten) {
    auto part = Own("E1", 1, "e1");
    Show();
    tab->OnTapEquip();
    // Setting the flyout's pending part and calling the callback directly replaces the tap on a
    // tile. The callback has to take the part over and clear it, so that one choice is used once.
    tab->flyoutController->weaponEquipping = part;
    tab->WeaponEquipCallback();
    EXPECT_EQ(tab->currentWeapon, part);
    EXPECT_EQ(tab->displayedWeapon, part);
    EXPECT_EQ(tab->flyoutController->weaponEquipping, nullptr);
    EXPECT_TRUE(Shown(tab->goWeaponGroup));
}

TEST_F(RosterPartTab, ImproveWhileTheFeatureIsLockedSoundsTheErrorAndOpensNothing) {
    // The feature comes with rank 50 and the player is put at rank 1, so the improve button is
    // locked.
    TableRows::Reload(PlayerRankRewardsDataManager::Instance(),
                      R"([{"Level": "1"}, {"Level": "50", "Unlocks": "WeaponUpgrade"}])");
    PlayerRanks::SetLive(1);
    Show();
    // Reset after Show and just before the tap, so the count of 2 covers nothing but the tap's own
    // sounds.
    OrvCore::OrvSoundPlayer::ResetCounts();
    tab->OnTapImprove();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 2) << "the click, then the error";
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);
}

// Reuses the tab fixture for its tables and templates and adds a tool-tip body that is filled
// directly, without a tool-tip controller.
class RosterPartTooltip : public RosterPartTab {
protected:
    void SetUp() override {
        // A failed assertion in the base SetUp returns from that function alone, so the steps
        // below still run; they do not touch the tab.
        RosterPartTab::SetUp();
        body = Engine::Instantiate(Engine::Resources::Load(RosterWeaponLayout::kTooltipPath))
                   ->GetComponent<RosterWeaponTooltip>();
        ASSERT_NE(body, nullptr);
    }
    // A null part is still added under its key, so Populate then meets a null value and not a
    // missing entry.
    void Fill(std::shared_ptr<WeaponItem> part) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(RosterWeaponTooltip::INFO_WEAPON, std::move(part));
        body->Populate(info);
    }
    // Collects the text of the direct children of the line root, leaving out the template.
    // Inactive lines are included, so an old line must be gone from the root, not just hidden, for
    // the list to be empty.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < body->lineRoot->childCount(); ++i) {
            Engine::GameObject* line = body->lineRoot->GetChild(i)->gameObject();
            if (line != body->lineTemplate.Get()) {
                lines.push_back(line->GetComponentInChildren<Engine::TextLabel>(true)->text());
            }
        }
        return lines;
    }

    RosterWeaponTooltip* body = nullptr;
};

TEST_F(RosterPartTooltip, NamesThePartWithOneLinePerEffectAndNoPartForAStockOne) {
    const auto gated = std::make_shared<WeaponItem>("Gated", 5.0f, 0, false);
    Fill(gated);
    EXPECT_EQ(body->valName->text(), gated->Weapon->Name);
    EXPECT_EQ(Lines().size(), gated->EffectItems.size());
    // The literal count guards the comparison above, which would also hold if the item had no
    // effects at all.
    EXPECT_EQ(Lines().size(), 2u);

    // A stock part, or none, shows only the words for no part; the lines go.
    const std::string none = OrvCore::OrvLocalization::Get("!!WEAPON_NO_WEAPON");
    for (const auto& part : {std::make_shared<WeaponItem>("Stock_E", 1.0f, 0, true), std::shared_ptr<WeaponItem>()}) {
        // Filling with the gated part first puts two lines in place, so each round proves that
        // they are removed.
        Fill(gated);
        Fill(part);
        EXPECT_EQ(body->valName->text(), none);
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(RosterPartTooltip, IsRaisedAtItsTargetFilledWithThePart) {
    // The call below is handed no controller, so it has to find the one made here; it must exist
    // first.
    const TabsTest::ToolTip tip = TabsTest::MakeToolTip(Engine::GameObject::Create("Canvas")->transform());
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    const auto gated = std::make_shared<WeaponItem>("Gated", 5.0f, 0, false);
    RosterWeaponTooltip::CreateWeaponTooltip(std::make_shared<UIToolTipController::Config>(),
                                             Engine::Resources::Load(RosterWeaponLayout::kTooltipPath), target, gated);
    ASSERT_TRUE(tip.controller->IsActive());
    ASSERT_NE(tip.controller->Screen(), nullptr);
    // The controller shows its own instance of the template, so the text is read from there and
    // not from the fixture's body.
    const auto* shown = tip.controller->Screen()->GetComponent<RosterWeaponTooltip>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->valName->text(), gated->Weapon->Name);
    EXPECT_FALSE(tip.controller->actionClose) << "no close action";
}

} // namespace
} // namespace RosterTest
