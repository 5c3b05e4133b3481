// The moves tab's rows on its template: one row object per move however often the tab is filled,
// the unlocked and locked heights, the maxed block, and a locked move without an unlock rarity
// showing "(unlock criteria)".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/text/OrvRichGlyphLabel.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace MenusTest;

// The filled stars among the shown ones of a star grid.
int FilledStars(Engine::Transform* grid) {
    // The colour comes from the live holder when there is one and from its static default
    // otherwise, so the count also works in a scene without a holder.
    const Engine::Color fill = SharedSpritesHolder::HasInstance()
                                   ? SharedSpritesHolder::Instance()->RarityStarFillColor
                                   : SharedSpritesHolder::kRarityStarFill;
    int filled = 0;
    // The null test sits in the loop condition, so a missing grid gives 0 rather than a crash.
    for (int i = 0; grid && i < grid->childCount(); ++i) {
        Engine::GameObject* star = grid->GetChild(i)->gameObject();
        auto* image = star->GetComponent<Engine::Image>();
        // A star counts only if it is itself shown, has an Image and carries exactly the fill
        // colour; a hidden star left in the fill colour from an earlier fill is not counted.
        filled += star->activeSelf() && image && image->color() == fill ? 1 : 0;
    }
    return filled;
}

// Sets up a superstar of level 3 with two moves in three slots. Kick has a cost row for its next
// level, Slam has none and the last slot is empty, so one fill of the tab covers an upgradable
// row, a maxed row and a slot without a row.
class MovesRows : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "AbilityUpgrade_Token_01"}])");
        // Offers are recorded as "currency:amount". The completion callback is dropped, so with
        // this hook in place no purchase ever finishes.
        RosterSuperstarMovesController::Upsell() = [this](const std::string& currency, int amount,
                                                          std::function<void()>) {
            offers.push_back(currency + ":" + std::to_string(amount));
        };
        // A cost row's ID is the next level, an underscore and the move's a3 value: Kick at level
        // 1 looks up "2_P", which the table below has, while Slam looks up "2_Bare", which it does
        // not.
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a0": "Kick", "a3": "P"},
            {"ID": "Slam", "b0": "10", "a0": "Slam", "a3": "Bare"}])");
        Reload(AbilityUpgradeCostDataManager::Instance(), R"([{"ID": "2_P", "c": "SoftCurrency:100",
            "a0": "AbilityUpgrade_Token_01:1"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        character->Level = 3;
        // The items come after the table reloads because an ability item reads its table row when
        // it is made.
        kick = std::make_shared<AbilityItem>("Kick", false);
        slam = std::make_shared<AbilityItem>("Slam", false);
        character->AbilitySet = {kick, slam, nullptr};
        // Must run before MakeTab, which loads the template by its path.
        RosterSuperstarMovesController::RegisterTemplate();
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture is destroyed. The
        // tables are singletons and would carry their rows into the next test if they stayed
        // loaded.
        RosterSuperstarMovesController::Upsell() = nullptr;
        AbilityUpgradeCostDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Each call clones the registered template under the root and switches the copy on, so the tab
    // runs whatever active state the template is kept in.
    RosterSuperstarMovesController* MakeTab() {
        Engine::GameObject* copy =
            Engine::Instantiate(Engine::Resources::Load(RosterSuperstarMovesController::kTemplatePath), root->transform());
        copy->SetActive(true);
        return copy->GetComponent<RosterSuperstarMovesController>();
    }
    // Wraps the superstar in a fresh ScreenInfo and fills the tab with it. Tests call it again
    // after changing a balance or the slots, which refills the same tab instead of making another.
    void Show(RosterSuperstarMovesController* tab) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(RosterSuperstarMovesController::infoWrestler, character);
        tab->Populate(info);
    }

    std::shared_ptr<CharacterItem> character;
    // Kept beside the superstar's slots so that a test can rebuild AbilitySet or pass a move
    // straight to a row.
    std::shared_ptr<AbilityItem> kick, slam;
    std::vector<std::string> offers;
};

TEST_F(MovesRows, EachMoveHasOneRowObjectAndAMoveWithoutACostRowShowsMaxed) {
    // One token meets Kick's need of one while the balance of 0 is short of 100, so the press
    // further down takes the offer path instead of doing nothing.
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 0);
    auto* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    Show(tab);
    // The second fill is the point: rows that were added rather than reused would give four
    // children in the grid instead of two.
    Show(tab);
    ASSERT_EQ(tab->rowViews.size(), 2u);
    EXPECT_EQ(tab->EquippedMovesGrid->transform()->childCount(), 2);
    // The row the others are copied from stays hidden and is not among the two counted children.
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
    // The tab remembers the index of the pressed row, which it needs to ask for the same upgrade
    // again after a purchase.
    EXPECT_EQ(tab->selectedAbilityTile, 0);

    // Slam leaves its slot, so the tab has to drop the second row and keep the first.
    character->AbilitySet = {kick, nullptr, nullptr};
    Show(tab);
    EXPECT_EQ(tab->rowViews.size(), 1u) << "a row no longer needed is destroyed";
}

// Back from buying the price's currency, the row shows the new balance as the upgrade is asked
// again.
TEST_F(MovesRows, ABoughtCurrencyRedrawsTheRowAsTheUpgradeIsAskedAgain) {
    std::function<void()> bought;
    std::vector<std::string> sent;
    // Replaces the fixture's recorder because this test needs the completion callback that the
    // recorder drops.
    RosterSuperstarMovesController::Upsell() = [&](const std::string&, int, std::function<void()> done) {
        bought = std::move(done);
    };
    // Returning true tells the tab the request went out. The reply callback is ignored, so no
    // presentation starts and only the redraw and the repeated request are seen.
    RosterSuperstarMovesController::Send() = [&](const std::shared_ptr<CharacterItem>& c,
                                                 const std::shared_ptr<AbilityItem>& move, std::function<void(bool)>) {
        sent.push_back(c->ID + " " + move->AbilityID);
        return true;
    };
    // The fixture's TearDown resets Upsell but not Send, and this hook refers to a local vector. A
    // destructor clears it even when an ASSERT leaves the test early, and being declared after the
    // vector it runs before the vector is gone.
    struct Restore {
        ~Restore() { RosterSuperstarMovesController::Send() = nullptr; }
    } restore;
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 30);
    auto* tab = MakeTab();
    ASSERT_NE(tab, nullptr);
    Show(tab);
    ASSERT_FALSE(tab->rowViews.empty());
    // The art is looked up once and read again after the purchase, which relies on the refill
    // keeping the row object and its button.
    UIButtonArt* art = tab->rowViews[0]->upgradeButtonArt.Get();
    ASSERT_TRUE(art && art->val_PurchaseCost);
    // A copy of the text, so the later redraw cannot change the value it is compared with.
    const std::string shortPrice = art->val_PurchaseCost->text();
    tab->rowViews[0]->OnClickUpgradeMove();
    ASSERT_TRUE(bought);
    // The balance goes up before the callback and the return of focus, so the repeated request
    // finds 100 of 100 and reaches Send; in the other order it would still be short.
    SetBalance("SoftCurrency", 100);
    bought();
    tab->OnFocus();
    EXPECT_NE(art->val_PurchaseCost->text(), shortPrice) << "the row shows the bought balance";
    EXPECT_EQ(sent, std::vector<std::string>{"C1 Kick"});
}

TEST_F(MovesRows, AnAcceptedUpgradeShowsItsBannerOnTheRowAndThenRefreshesTheHost) {
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 100);
    std::function<void(bool)> reply;
    // The reply callback is kept so the test decides when the server's answer arrives.
    RosterSuperstarMovesController::Send() = [&](const std::shared_ptr<CharacterItem>&,
                                                 const std::shared_ptr<AbilityItem>&, std::function<void(bool)> done) {
        reply = std::move(done);
        return true;
    };
    auto* tab = MakeTab();
    int refreshed = 0;
    // Counts the host's refresh, which must wait for the end of the banner and not come with the
    // reply.
    tab->onUpgradeShown = [&] { ++refreshed; };
    Show(tab);
    tab->rowViews[0]->OnClickUpgradeMove();
    ASSERT_TRUE(reply);
    reply(true);
    EXPECT_TRUE(tab->IsUpgradePresentation());
    // The token, the wait and the move take one and a half seconds; the banner then stays two.
    world.StepSeconds(1.3f);
    // At 1.3 seconds the one and a half are not over, so the banner must not be there yet.
    Engine::Transform* early = tab->rowViews[0]->BannerAttachRoot->transform();
    EXPECT_EQ(early->childCount(), 0);
    // 1.3 + 0.3 = 1.6 seconds, just past the moment the banner appears; the host has still heard
    // nothing.
    world.StepSeconds(0.3f);
    Engine::Transform* bannerRoot = tab->rowViews[0]->BannerAttachRoot->transform();
    EXPECT_EQ(bannerRoot->childCount(), 1);
    EXPECT_EQ(refreshed, 0);
    // 1.6 + 2.1 = 3.7 seconds, past the banner's end at 1.5 + 2 = 3.5, so the presentation is over
    // and the host was told exactly once.
    world.StepSeconds(2.1f);
    EXPECT_FALSE(tab->IsUpgradePresentation());
    EXPECT_EQ(refreshed, 1);
    RosterSuperstarMovesController::Send() = nullptr;
}

TEST_F(MovesRows, ALockedRowShowsItsStarsOrTheUnlockCriteria) {
    // Rarity 0 means the move names none and gives the placeholder text; 1 and 4 show stars and
    // leave the text empty. Stars and text never appear together.
    const struct {
        int rarity;
        bool stars;
        const char* criteria;
    } cases[] = {{0, false, "(unlock criteria)"}, {1, true, ""}, {4, true, ""}};
    for (const auto& c : cases) {
        const auto texts = MoveRowTexts::Of(*kick, *character, false, c.rarity, false);
        EXPECT_EQ(texts.showUnlockStars, c.stars) << c.rarity;
        EXPECT_EQ(texts.unlockCriteria, c.criteria) << c.rarity;
        // The height follows the lock state alone, so it is the same for all three rarities.
        EXPECT_FLOAT_EQ(texts.height, RosterMovesTileScript::kLockedHeight);
    }
    // Rarity 0 again, but unlocked: the criteria text stays empty because the lock state decides
    // before the rarity does.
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
    // The hook is a static shared by all tests, so its value is saved here and put back at the
    // end.
    const auto saved = RosterSuperstarXPSpinner::ShowUpsellAndFind;
    RosterSuperstarXPSpinner::ShowUpsellAndFind = [&](const RosterSuperstarXPSpinner::FindItemRequest& request) {
        asked.push_back(request);
    };
    auto* tab = MakeTab();
    // One token is needed. The first pass holds none and the second holds one, and the second also
    // shows that a refill replaces the tile instead of adding another.
    for (int owned : {0, 1}) {
        SetBalance("AbilityUpgrade_Token_01", owned);
        Show(tab);
        RosterMovesTileScript* row = tab->rowViews[0].Get();
        ASSERT_EQ(row->tokenTileList.size(), 1u) << "one tile per token, however often the row is filled";
        EXPECT_EQ(row->UpgradeTokenGrid->childCount(), 1);
        RosterMovesTokenTileScript* token = row->tokenTileList[0].Get();
        EXPECT_EQ(token->ReqCheck->activeSelf(), owned >= 1) << owned;
        // The expected text comes from the price formatter itself, with the needed amount first
        // and the owned amount second.
        EXPECT_EQ(token->val_AmtOwned->text(), UIButtonArt::FormatPriceText(1, owned, true, "", ""));
        auto* item = token->ItemAttachPoint->GetComponentInChildren<ItemTileScript>();
        ASSERT_NE(item, nullptr);
        // The tap asks in both passes, whether or not enough is held, which is why two requests
        // are expected below.
        item->OnClickItem();
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].targetCurrency, "AbilityUpgrade_Token_01");
    // The request targets the one token tapped but lists all nine, 01 to 09, although Kick's cost
    // names only the first.
    EXPECT_EQ(asked[0].targetCurrencyList, RosterMovesTileScript::TokenItems());
    ASSERT_EQ(asked[0].targetCurrencyList.size(), 9u);
    EXPECT_EQ(asked[0].targetCurrencyList.back(), "AbilityUpgrade_Token_09");

    // The grids hold as many stars as the highest rarity, the first ones filled.
    Reload(MiscParams::Instance(), R"([{"Parameter": "WrestlerRarityMax", "Value": 6},
        {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
        {"Parameter": "ChildDirectedAdsAge", "Value": 13}, {"Parameter": "HelpCount", "Value": 1}])");
    RosterMovesTileScript* row = tab->rowViews[0].Get();
    // Fills the row directly, without the tab: locked, rarity 3 and an empty upgrade block. The
    // token tile of the previous fill has to go, and one requirement line takes its place.
    row->Populate(*kick, *character, false, 3, MoveUpgradeBlock{});
    EXPECT_TRUE(row->tokenTileList.empty());
    ASSERT_EQ(row->requirementTileList.size(), 1u);
    RosterMovesRequirementTileScript* line = row->requirementTileList[0].Get();
    EXPECT_EQ(line->transform()->parent(), row->UnlockRequirementGrid.Get());
    EXPECT_EQ(line->val_RequirementText->text(), OrvCore::OrvLocalization::Get("!!MOVES_REQ_GANTREK_RARITY"));
    EXPECT_TRUE(line->XMark->activeSelf());
    EXPECT_TRUE(line->RarityStarGroup->activeSelf());
    // Of the six stars that WrestlerRarityMax allows, the first three carry the fill colour.
    EXPECT_EQ(FilledStars(line->RarityStarGrid.Get()), 3);
    // The row itself shows the rarity's stars too, and none for a move that names no rarity.
    EXPECT_TRUE(row->unlockRarityStarsGroup->activeSelf());
    EXPECT_EQ(FilledStars(row->RarityStarGrid->transform()), 3);
    EXPECT_FALSE(row->val_UnlockCriteria->gameObject()->activeSelf());
    // The same row again with rarity 0, so the stars shown by the previous fill must be switched
    // off and the criteria text switched on.
    row->Populate(*kick, *character, false, 0, MoveUpgradeBlock{});
    EXPECT_FALSE(row->unlockRarityStarsGroup->activeSelf());
    EXPECT_TRUE(row->val_UnlockCriteria->gameObject()->activeSelf());
    MiscParams::Instance().Unload();
    RosterSuperstarXPSpinner::ShowUpsellAndFind = saved;
}

// What a row draws beside its texts: the move's icon from its row, the cost colour's gem and the
// active mark for an active move, the passive mark for a passive one; name and level white and the
// description in the unlocked colour while unlocked, all three in the locked colour once locked.
TEST_F(MovesRows, ARowShowsItsMovesArtAndTakesItsColoursFromItsLockState) {
    // The fixture's own Kick was made from the earlier table without a2, so the test makes a new
    // item after this reload.
    Reload(AbilityDataManager::Instance(),
           R"([{"ID": "Kick", "b0": "10", "a0": "Kick", "a3": "P", "a2": "Gem_Frame_Red"},
        {"ID": "Slam", "b0": "10", "a0": "Slam", "a3": "Bare"}])");
    SharedSpritesHolder* holder =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // A holder is made only when the scene has none. An existing one may be used by others, so its
    // gem list is kept and put back at the end.
    if (!holder) {
        holder = Engine::GameObject::Create("SharedSprites", root->transform())
                     ->AddComponent<SharedSpritesHolder>();
    }
    const auto keptGems = holder->GemIcons;
    holder->GemIcons.clear();
    // Each sprite is named after its index, which lets the test tell from the name alone which gem
    // the row picked.
    for (int i = 0; i < 8; ++i) {
        holder->GemIcons.push_back(Engine::Sprite::Create("Gem" + std::to_string(i), {4, 4}));
    }
    const std::string red = "Gem" + std::to_string(SharedSpritesHolder::GetGemTypeIndex(GemType::Red));
    auto* tab = MakeTab();
    // A copy made from the tab's row template but placed under the root, outside the tab's grid.
    // The template is inactive, so the copy has to be switched on.
    RosterMovesTileScript* row =
        Engine::Instantiate(tab->rowTemplate.Get(), root->transform())->GetComponent<RosterMovesTileScript>();
    row->gameObject()->SetActive(true);
    const Engine::Color locked = row->color_DescLocked;
    // If the locked colour were white, the title checks below would pass for either lock state and
    // prove nothing.
    ASSERT_FALSE(locked == Engine::Color::white()) << "the template's locked colour stands out";
    const struct {
        const char* name;
        bool unlocked, passive;
        Engine::Color title, description;
    } cases[] = {{"unlocked active", true, false, Engine::Color::white(), row->color_DescUnlocked},
                 {"unlocked passive", true, true, Engine::Color::white(), row->color_DescUnlocked},
                 {"locked active", false, false, locked, locked}};
    // Made after the table it reads.
    AbilityItem move("Kick", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        move.isPassive = c.passive;
        // Cleared before each fill, so a gem found afterwards was set by this case and not left by
        // the one before.
        row->img_GemIcon->SetSprite(nullptr);
        Engine::LogCapture log;
        row->Populate(move, *character, c.unlocked, 0, MoveUpgradeBlock::Build(move, *character, c.unlocked));
        EXPECT_TRUE(row->val_MoveName->color() == c.title);
        EXPECT_TRUE(row->val_MoveLevel->color() == c.title);
        EXPECT_TRUE(row->val_MoveDesc->color() == c.description);
        EXPECT_EQ(row->icon_Passive->activeSelf(), c.passive);
        EXPECT_EQ(row->icon_Active->activeSelf(), !c.passive);
        // A passive move shows no gem, and the missing sprite is read as an empty name.
        EXPECT_EQ(row->img_GemIcon->sprite() ? row->img_GemIcon->sprite()->name : "", c.passive ? "" : red);
        // The icon is the packed picture the move's row names (none is packed here).
        EXPECT_TRUE(log.Contains("UI/Gems/Gem_Frame_Red"));
        EXPECT_FALSE(row->img_MoveIcon->enabled()) << "no picture: nothing drawn";
    }
    holder->GemIcons = keptGems;
}

// The price art shows the cost over the balance with the cost currency's row for its icon and
// takes taps only while tokens and conditions hold; a row short of tokens that names a bag shows
// the get-more button with the bag's store picture, asked for once while it loads.
TEST_F(MovesRows, ThePriceCarriesItsCurrencyAndTheGetMoreButtonLoadsItsBagsPicture) {
    // Adds a bag to Kick's cost row, which the fixture's version lacks; without one the get-more
    // button would not appear.
    Reload(AbilityUpgradeCostDataManager::Instance(), R"([{"ID": "2_P", "c": "SoftCurrency:100",
        "a0": "AbilityUpgrade_Token_01:1", "bag": "Bag_Tokens"}])");
    Reload(GrabBagDataManager::Instance(), R"([{"BagID": "Bag_Tokens", "BagTextureStore": "Store_Tokens"}])");
    SetBalance("SoftCurrency", 40);
    auto* tab = MakeTab();
    // With one token the upgrade button shows and takes taps although only 40 of 100 is held,
    // since a short currency leads to an offer. With none the get-more button takes its place.
    for (int tokens : {1, 0}) {
        SCOPED_TRACE(tokens);
        SetBalance("AbilityUpgrade_Token_01", tokens);
        // Starts before the first fill and lasts through the second, so it would catch a load
        // requested twice.
        Engine::LogCapture log;
        Show(tab);
        RosterMovesTileScript* row = tab->rowViews[0].Get();
        ASSERT_NE(row->upgradeButtonArt, nullptr);
        EXPECT_EQ(row->upgradeButtonArt->currentPriceIconCurrencyData,
                  UIButtonArt::CurrencyRow("SoftCurrency"));
        // Searched for rather than compared whole, because the label may hold more than the
        // amounts.
        EXPECT_NE(row->upgradeButtonArt->val_PurchaseCost->text().find(
                      UIButtonArt::FormatPriceText(100, 40, true, "SoftCurrency", "")),
                  std::string::npos);
        EXPECT_EQ(row->upgradeButtonArt->isInteractive, tokens == 1);
        EXPECT_EQ(row->UpgradeButton->interactable(), tokens == 1);
        EXPECT_EQ(row->GetMoreButtonRoot->activeSelf(), tokens == 0);
        EXPECT_EQ(row->UpgradeButton->gameObject()->activeSelf(), tokens == 1);
        // No frame runs between the fill and this check, so the load is still under way. The path
        // is the bag folder followed by the row's BagTextureStore value.
        EXPECT_EQ(OrvCore::OrvResourceManager::Instance()->IsODLLoading("UI/GrabBags/Store_Tokens",
                                                                        row->GetMoreBagImage.Get()),
                  tokens == 0);
        if (tokens == 0) {
            Show(tab);
            EXPECT_FALSE(log.Contains("ODL is already loading")) << "a running load is not asked again";
        }
    }
    GrabBagDataManager::Instance().Unload();
}

// The tab covers whatever area hosts it, put back every frame.
TEST_F(MovesRows, TheTabStretchesOverItsParentEveryFrame) {
    auto* tab = MakeTab();
    auto* rect = dynamic_cast<Engine::RectTransform*>(tab->transform());
    ASSERT_NE(rect, nullptr);
    // Values the tab must undo: with stretched anchors a size delta of (-300, 40) would leave it
    // 300 narrower and 40 taller than its parent, and the position would shift it as well.
    rect->SetSizeDelta({-300, 40});
    rect->SetAnchoredPosition({25, -60});
    world.Step(1);
    // Anchors at opposite corners with no size delta and no offset make the rectangle equal to its
    // parent's, whatever size that has.
    EXPECT_EQ(rect->anchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(0, 0));
}

// A row's two presses reach only a subscriber, each with its own click sound.
TEST_F(MovesRows, ARowsPressesGoToTheirSubscribersWithTheirClicks) {
    auto* tab = MakeTab();
    Show(tab);
    RosterMovesTileScript* row = tab->rowViews[0].Get();
    std::vector<RosterMovesTileScript*> pressed, replaced;
    // The list of heard clips may already hold earlier sounds, so the checks count from here and
    // not from zero.
    const std::size_t before = OrvCore::OrvSoundPlayer::heardClips().size();
    row->OnButtonClick();
    row->OnReplaceClick();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), before) << "no subscriber: no sound";
    row->onClicked = [&](RosterMovesTileScript* r) { pressed.push_back(r); };
    row->onReplaceClicked = [&](RosterMovesTileScript* r) { replaced.push_back(r); };
    row->OnButtonClick();
    row->OnReplaceClick();
    // The row passes itself to the subscriber, so one handler can serve several rows.
    EXPECT_EQ(pressed, std::vector<RosterMovesTileScript*>{row});
    EXPECT_EQ(replaced, std::vector<RosterMovesTileScript*>{row});
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    ASSERT_EQ(heard.size(), before + 2);
    // The sounds come in the order of the presses: the row's press first, then the replace press
    // with its different clip.
    EXPECT_EQ(heard[before], OrvCore::OrvSoundPlayer::kClickClip2);
    EXPECT_EQ(heard[before + 1], OrvCore::OrvSoundPlayer::kClickClip1);
}

} // namespace
