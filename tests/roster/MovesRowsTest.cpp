// The moves tab's rows on its template: one row object per move however often the tab is filled,
// the unlocked and locked heights, the maxed block, and a locked move without an unlock rarity
// showing "(unlock criteria)".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Transform.h"
#include "home/MenusFixture.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/widgets/UIButtonArt.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "roster/moves/RosterSuperstarMovesController.h"

namespace {

using namespace MenusTest;

class MovesRows : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "AbilityUpgrade_Token_01"}])");
        RosterSuperstarMovesController::Upsell() = [this](const std::string& currency, int amount,
                                                          std::function<void()>) {
            offers.push_back(currency + ":" + std::to_string(amount));
        };
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a0": "Kick", "a3": "P"},
            {"ID": "Slam", "b0": "10", "a0": "Slam", "a3": "Bare"}])");
        Reload(AbilityUpgradeCostDataManager::Instance(), R"([{"ID": "2_P", "c": "SoftCurrency:100",
            "a0": "AbilityUpgrade_Token_01:1"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        character->Level = 3;
        kick = std::make_shared<AbilityItem>("Kick", false);
        slam = std::make_shared<AbilityItem>("Slam", false);
        character->AbilitySet = {kick, slam, nullptr};
        RosterSuperstarMovesController::RegisterTemplate();
    }
    void TearDown() override {
        RosterSuperstarMovesController::Upsell() = nullptr;
        AbilityUpgradeCostDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    RosterSuperstarMovesController* MakeTab() {
        Engine::GameObject* copy =
            Engine::Instantiate(Engine::Resources::Load(RosterSuperstarMovesController::kTemplatePath), root->transform());
        copy->SetActive(true);
        return copy->GetComponent<RosterSuperstarMovesController>();
    }
    void Show(RosterSuperstarMovesController* tab) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(RosterSuperstarMovesController::infoWrestler, character);
        tab->Populate(info);
    }

    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> kick, slam;
    std::vector<std::string> offers;
};

TEST_F(MovesRows, EachMoveHasOneRowObjectAndAMoveWithoutACostRowShowsMaxed) {
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 0);
    auto* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    Show(tab);
    Show(tab);
    ASSERT_EQ(tab->rowViews.size(), 2u);
    EXPECT_EQ(tab->EquippedMovesGrid->transform()->childCount(), 2);
    EXPECT_FALSE(tab->rowTemplate->activeSelf());
    auto* first = tab->rowViews[0].Get();
    auto* second = tab->rowViews[1].Get();
    EXPECT_EQ(first->val_MoveName->text(), "Kick");
    EXPECT_TRUE(first->upgradeBlock->activeSelf());
    EXPECT_FALSE(first->maxedBlock->activeSelf());
    EXPECT_FLOAT_EQ(first->innerLayoutElement->preferredHeight(), RosterMovesTileScript::kUnlockedHeight);
    EXPECT_FALSE(second->upgradeBlock->activeSelf()) << "no cost row for Slam's next level";
    EXPECT_TRUE(second->maxedBlock->activeSelf());

    // The row's button presses the tab's upgrade of its own move.
    first->OnClickUpgradeMove();
    EXPECT_EQ(offers, std::vector<std::string>{"SoftCurrency:100"}) << "short of the price: the currency is offered";
    EXPECT_EQ(tab->selectedAbilityTile, 0);

    character->AbilitySet = {kick, nullptr, nullptr};
    Show(tab);
    EXPECT_EQ(tab->rowViews.size(), 1u) << "a row no longer needed is destroyed";
}

TEST_F(MovesRows, AnAcceptedUpgradeShowsItsBannerOnTheRowAndThenRefreshesTheHost) {
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 100);
    std::function<void(bool)> reply;
    RosterSuperstarMovesController::Send() = [&](const std::shared_ptr<CharacterItem>&,
                                                 const std::shared_ptr<AbilityItem>&, std::function<void(bool)> done) {
        reply = std::move(done);
        return true;
    };
    auto* tab = MakeTab();
    int refreshed = 0;
    tab->onUpgradeShown = [&] { ++refreshed; };
    Show(tab);
    tab->rowViews[0]->OnClickUpgradeMove();
    ASSERT_TRUE(reply);
    reply(true);
    EXPECT_TRUE(tab->IsUpgradePresentation());
    // The token, the wait and the move take one and a half seconds; the banner then stays two.
    world.StepSeconds(1.3f);
    Engine::Transform* early = tab->rowViews[0]->BannerAttachRoot->transform();
    EXPECT_EQ(early->childCount(), 0);
    world.StepSeconds(0.3f);
    Engine::Transform* bannerRoot = tab->rowViews[0]->BannerAttachRoot->transform();
    EXPECT_EQ(bannerRoot->childCount(), 1);
    EXPECT_EQ(refreshed, 0);
    world.StepSeconds(2.1f);
    EXPECT_FALSE(tab->IsUpgradePresentation());
    EXPECT_EQ(refreshed, 1);
    RosterSuperstarMovesController::Send() = nullptr;
}

TEST_F(MovesRows, ALockedRowShowsItsStarsOrTheUnlockCriteria) {
    const struct {
        int rarity;
        bool stars;
        const char* criteria;
    } cases[] = {{0, false, "(unlock criteria)"}, {1, true, ""}, {4, true, ""}};
    for (const auto& c : cases) {
        const auto texts = MoveRowTexts::Of(*kick, *character, false, c.rarity, false);
        EXPECT_EQ(texts.showUnlockStars, c.stars) << c.rarity;
        EXPECT_EQ(texts.unlockCriteria, c.criteria) << c.rarity;
        EXPECT_FLOAT_EQ(texts.height, RosterMovesTileScript::kLockedHeight);
    }
    const auto unlocked = MoveRowTexts::Of(*kick, *character, true, 0, true);
    EXPECT_TRUE(unlocked.unlockCriteria.empty());
    EXPECT_FLOAT_EQ(unlocked.height, RosterMovesTileScript::kUnlockedHeight);
}

// The next level's tokens each get an item tile with owned over needed and a mark when enough is
// held; a tap on the token's item opens the find-item screen on it, offering every upgrade token.
// A locked row shows one line naming the unlock rarity, with its stars.
TEST_F(MovesRows, TokenTilesOpenTheFindItemScreenAndALockedRowNamesItsRarity) {
    RaceScreenLayouts::RegisterTemplates(); // the item tile
    std::vector<RosterSuperstarXPSpinner::FindItemRequest> asked;
    const auto saved = RosterSuperstarXPSpinner::ShowUpsellAndFind;
    RosterSuperstarXPSpinner::ShowUpsellAndFind = [&](const RosterSuperstarXPSpinner::FindItemRequest& request) {
        asked.push_back(request);
    };
    auto* tab = MakeTab();
    for (int owned : {0, 1}) {
        SetBalance("AbilityUpgrade_Token_01", owned);
        Show(tab);
        RosterMovesTileScript* row = tab->rowViews[0].Get();
        ASSERT_EQ(row->tokenTileList.size(), 1u) << "one tile per token, however often the row is filled";
        EXPECT_EQ(row->UpgradeTokenGrid->childCount(), 1);
        RosterMovesTokenTileScript* token = row->tokenTileList[0].Get();
        EXPECT_EQ(token->ReqCheck->activeSelf(), owned >= 1) << owned;
        EXPECT_EQ(token->val_AmtOwned->text(), UIButtonArt::FormatPriceText(1, owned, true, "", ""));
        auto* item = token->ItemAttachPoint->GetComponentInChildren<ItemTileScript>();
        ASSERT_NE(item, nullptr);
        item->OnClickItem();
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].targetCurrency, "AbilityUpgrade_Token_01");
    EXPECT_EQ(asked[0].targetCurrencyList, RosterMovesTileScript::TokenItems());
    ASSERT_EQ(asked[0].targetCurrencyList.size(), 9u);
    EXPECT_EQ(asked[0].targetCurrencyList.back(), "AbilityUpgrade_Token_09");

    RosterMovesTileScript* row = tab->rowViews[0].Get();
    row->Populate(*kick, *character, false, 3, MoveUpgradeBlock{});
    EXPECT_TRUE(row->tokenTileList.empty());
    ASSERT_EQ(row->requirementTileList.size(), 1u);
    RosterMovesRequirementTileScript* line = row->requirementTileList[0].Get();
    EXPECT_EQ(line->transform()->parent(), row->UnlockRequirementGrid.Get());
    EXPECT_EQ(line->val_RequirementText->text(), OrvCore::OrvLocalization::Get("!!MOVES_REQ_GANTREK_RARITY"));
    EXPECT_TRUE(line->XMark->activeSelf());
    EXPECT_TRUE(line->RarityStarGroup->activeSelf());
    int stars = 0;
    for (int i = 0; i < line->RarityStarGrid->childCount(); ++i) {
        stars += line->RarityStarGrid->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(stars, 3);
    RosterSuperstarXPSpinner::ShowUpsellAndFind = saved;
}

} // namespace
