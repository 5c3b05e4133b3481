// The item tile as the front end makes it: a tap runs the tile's action or shows its item's tip
// (a part's in the part tip body), the crate marks empty for unused crates, and the front end's
// item manager makes a currency tile for a currency and nothing for a kind it has no tile for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartsFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/FrontEndLayouts.h"
#include "gear/economy/RewardEntry.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/tiles/ItemManager.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "ui/screens/TabsTesting.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Builds item tiles from the registered front-end templates and checks what a tap does, how stars
// and crate marks are drawn, and what the item manager makes for an entry. SetUp prepares the
// templates, a canvas and a tip; the tests then fill a tile with a RewardEntry, call its methods
// directly and read the result from the tile's widgets or from the tip's controller. The tile's
// callbacks are static and outlive a test, so the fixture saves them when it is built and puts
// them back when it is destroyed.
class ItemTileRoad : public RosterTest::PartsFixture {
protected:
    // The canvas has to exist before the tip, which is made from its transform. Tile() uses the
    // same transform, so tile and tip share one canvas.
    void SetUp() override {
        PartsFixture::SetUp();
        FrontEndLayouts::RegisterTemplates();
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        tip = TabsTest::MakeToolTip(canvas->transform());
    }
    // The hooks the front end fills go back to what they were.
    struct Hooks {
        // Each initialiser copies the static's value while the fixture object is being built. That
        // is before SetUp runs, so what is kept are the values from before RegisterTemplates and
        // before anything the test sets.
        decltype(ItemTileScript::superstarHubOnTop) onTop = ItemTileScript::superstarHubOnTop;
        decltype(ItemTileScript::rosterInventoryLootId) loot = ItemTileScript::rosterInventoryLootId;
        decltype(ItemTileScript::populatePartTooltip) part = ItemTileScript::populatePartTooltip;
        decltype(RewardTileScript::ShowCurrencyDetail) currency = RewardTileScript::ShowCurrencyDetail;
        decltype(ItemTileScript::populateRarityStars) stars = ItemTileScript::populateRarityStars;
        // Runs when the fixture object is destroyed, after TearDown, and also when a failed ASSERT
        // has ended the test body early.
        ~Hooks() {
            ItemTileScript::populateRarityStars = stars;
            ItemTileScript::superstarHubOnTop = onTop;
            ItemTileScript::rosterInventoryLootId = loot;
            ItemTileScript::populatePartTooltip = part;
            RewardTileScript::ShowCurrencyDetail = currency;
        }
    } hooks;
    static std::shared_ptr<RewardEntry> Entry(const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    }
    ItemTileScript* Tile() { return ItemTileScript::CreateItemTile(canvas->transform()); }
    Engine::GameObject* canvas = nullptr;
    TabsTest::ToolTip tip;
};

TEST_F(ItemTileRoad, ATapRunsTheTilesActionOrShowsItsItemsTip) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->clickSound);
    EXPECT_EQ(tile->toolTipRoot.Get(), tile->gameObject());
    std::vector<Engine::GameObject*> clicked;
    // The action records the object it is handed, which shows both how often it ran and that it
    // was given the tile's own object.
    tile->Populate(Entry("SoftCurrency", 5), ItemNumberOrientation::Below, -1,
                   [&clicked](Engine::GameObject* go) { clicked.push_back(go); });
    tile->OnClickItem();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], tile->gameObject());
    EXPECT_FALSE(tip.controller->screen) << "an action shows no tip";

    // Filling the same tile again without an action must drop the earlier one: the next tap leaves
    // the click count at 1 and fills the tip instead.
    tile->Populate(Entry("SoftCurrency", 5), ItemNumberOrientation::Below);
    tile->OnClickItem();
    EXPECT_EQ(clicked.size(), 1u);
    // Only the opening markup is looked for, so the check does not depend on the currency's name
    // or description.
    EXPECT_NE(tip.controller->textOrigin.find("<size=+4><b>"), std::string::npos)
        << tip.controller->textOrigin;
}

TEST_F(ItemTileRoad, APartsTipIsThePartTipBodyFilledForThePartAtLevelOne) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->tooltipWeaponPrefab);
    tile->Populate(Entry("X1", 1), ItemNumberOrientation::None);
    // A part takes another way than a currency: the tap gives the tip controller a screen holding
    // a WeaponEquipTooltip and leaves its text empty.
    tile->OnClickItem();
    ASSERT_TRUE(tip.controller->screen);
    auto* body = tip.controller->screen->GetComponentInChildren<WeaponEquipTooltip>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->val_WeaponPower->text(), "10") << "the part's power at level 1";
    EXPECT_TRUE(tip.controller->textOrigin.empty()) << "no name-and-description text for a part";
}

// The reveal screens' and the screens' handles come with the template.
TEST_F(ItemTileRoad, TheTemplateCarriesItsTweensHighlightAndTipLayout) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->RevealAmountTween);
    EXPECT_TRUE(tile->ShowIconOnlyTween);
    EXPECT_TRUE(tile->setStarsSmallTween);
    EXPECT_TRUE(tile->setStarsLargeTween);
    ASSERT_TRUE(tile->HighlightBG);
    EXPECT_FALSE(tile->HighlightBG->activeSelf()) << "screens switch it on";
    EXPECT_TRUE(tile->toolTipConfig);
    EXPECT_TRUE(tile->StarFilledSprite);
}

// A poster's stars run to the game's highest rarity, the first ones filled; a refill recolours
// the same stars rather than adding more.
TEST_F(ItemTileRoad, APostersStarsRunToTheHighestRarityWithItsOwnFilled) {
    // Both managers are singletons, so the rows loaded below would stay for later tests. The
    // destructor unloads them however the body ends, a failed ASSERT included.
    struct Unload {
        ~Unload() {
            MiscParams::Instance().Unload();
            PosterDataManager::Instance().Unload();
        }
    } unload;
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "WrestlerRarityMax", "Value": 5},
        {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
        {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
    // Has to match the WrestlerRarityMax value loaded above, as it is the number of stars expected
    // on the grid.
    const int most = 5;
    TableRows::Reload(PosterDataManager::Instance(),
                      R"([{"PosterID": "Poster_R", "WrestlerToUnlock": "R"}])");
    const PosterData* poster = PosterDataManager::Instance().GetData("Poster_R", true);
    ASSERT_NE(poster, nullptr);
    // The row names no rarity, so the value is read from the poster instead of being written here.
    // The asserts want it strictly between 0 and 5, so that the grid must hold both filled and
    // unfilled stars.
    const int rarity = poster->Rarity();
    ASSERT_GT(rarity, 0);
    ASSERT_GT(most, rarity);
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    // Counts the stars by colour: each comparison adds 1 or 0, so a poster of rarity 2 on a grid
    // of five gives 2. It reads the grid anew at each call, and each child needs an Image.
    const auto filled = [&] {
        int n = 0;
        Engine::Transform* grid = tile->RarityStarsGrid->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            n += grid->GetChild(i)->GetComponent<Engine::Image>()->color() ==
                 SharedSpritesHolder::kRarityStarFill;
        }
        return n;
    };
    // The second pass fills the same tile again. If a refill added stars, the grid would then hold
    // 10 children instead of 5.
    for (int fill = 0; fill < 2; ++fill) {
        tile->Populate(Entry("Poster_R", 1), ItemNumberOrientation::None);
        EXPECT_TRUE(tile->RarityStarGroup->activeSelf());
        EXPECT_EQ(tile->RarityStarsGrid->transform()->childCount(), most);
        EXPECT_EQ(filled(), rarity);
    }
}

TEST_F(ItemTileRoad, UnusedCratesShowTheEmptyMark) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->LootCrates.size(), 3u);
    ASSERT_TRUE(tile->StarEmptySprite);
    auto mark = [tile](std::size_t i) { return tile->LootCrates[i]->sprite()->name; };
    // Read before ShowLootCrates, while the crate still has the template's sprite, which is what
    // the used crates are compared with.
    const std::string filled = mark(0);
    // Four flags for three crates: the first three map to crates 0 to 2, and the last has no crate
    // to mark.
    tile->ShowLootCrates({true, false, true, false});
    EXPECT_TRUE(tile->LootCrateGroup->activeSelf());
    EXPECT_EQ(mark(0), filled);
    EXPECT_EQ(mark(1), tile->StarEmptySprite->name);
    EXPECT_EQ(mark(2), filled) << "a used crate keeps its mark";
    // If the two sprites shared a name, the checks above could not tell a used crate from an
    // unused one.
    EXPECT_NE(filled, tile->StarEmptySprite->name);
}

TEST_F(ItemTileRoad, TheItemManagerMakesATileByKind) {
    ItemManager* manager = ItemManager::Place();
    ASSERT_TRUE(manager->PosterTilePrefab);
    ASSERT_TRUE(manager->CurrencyTilePrefab);
    ASSERT_TRUE(manager->SkinTilePrefab);
    Engine::Transform* parent = canvas->transform();
    using Mode = CurrencyTileScript::TileMode;
    Engine::GameObject* made = manager->PopulateItemPanel(
        parent, Entry("SoftCurrency", 7), PosterTileMode::DisplayOnly, Mode::WithoutAmount, false, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent);
    auto* currency = made->GetComponent<CurrencyTileScript>();
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->mode, Mode::WithoutAmount);
    // The amount is written in either case; the mode only hides the object that shows it, so the
    // text can be checked while it is switched off.
    EXPECT_EQ(currency->Amount->text(), "x 7");
    EXPECT_FALSE(currency->AmountObject->activeSelf()) << "without amount";
    EXPECT_TRUE(currency->OnClickCallback);
    made = manager->PopulateItemPanel(parent, Entry("SoftCurrency", 7), PosterTileMode::DisplayOnly,
                                      Mode::WithAmount, true, false);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->GetComponent<CurrencyTileScript>()->OnClickCallback)
        << "a reveal's tile opens nothing";
    EXPECT_EQ(manager->PopulateItemPanel(parent, Entry("X1", 1), PosterTileMode::DisplayOnly,
                                         Mode::WithAmount, false, false),
              nullptr)
        << "a part has no tile here";
    // A null entry gives null, just as a kind without a tile does, so a caller has to check the
    // result before using it.
    EXPECT_EQ(manager->PopulateItemPanel(parent, nullptr, PosterTileMode::DisplayOnly, Mode::WithAmount,
                                         false, false),
              nullptr);
    // The test placed this manager itself, so it also removes it, at once and not at the end of a
    // frame.
    Engine::Object::DestroyImmediate(manager->gameObject());
}

} // namespace
