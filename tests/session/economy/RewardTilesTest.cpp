// The item, reward and currency tiles: what a refilled tile shows, tier numerals, the rank XP
// texts, the milestone ticks and the loot cycle's order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/UIAssets.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/ClearCheck.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

using EconomyTest::Economy;

// Replaces the currency table for these tests. Token_Tier_3 and Token_R have the same overlay
// texture, but one id ends in a number and the other does not. The five ids the loot cycle tests
// hand out are all listed here too.
constexpr const char* kTileCurrencies = R"([
  {"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
  {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
  {"CurrencyID": "FF_LootBox_Health", "CurrencyCategory": "NormalCurrency"},
  {"CurrencyID": "PlayerRankXP", "CurrencyCategory": "NormalCurrency"},
  {"CurrencyID": "Token_Tier_3", "CurrencyCategory": "NormalCurrency", "IconOverlayTexture": "UI/Icons/tier"},
  {"CurrencyID": "Token_R", "CurrencyCategory": "NormalCurrency", "IconOverlayTexture": "UI/Icons/tier"}
])";

// Builds a tile by hand in place of a prefab. SetUp registers this function under the tile's
// template path, so the objects and references set here are what a tile in these tests has to work
// with. A field the tile comes to need in these tests has to be wired here as well.
Engine::GameObject* BuildTile() {
    Engine::GameObject* root = Engine::GameObject::Create("Tile");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 200});
    auto* tile = root->AddComponent<ItemTileScript>();
    // Adds a 100 by 100 child under the 200 by 200 root. It captures the root pointer by value and
    // returns the new object so that the caller can add the component it needs.
    auto child = [root](const char* name) {
        Engine::GameObject* go = Engine::GameObject::Create(name, root->transform());
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        return go;
    };
    tile->img_Item.Reset(child("Icon")->AddComponent<Engine::Image>());
    // The number's root and its text sit on one object, so switching the root off hides the amount
    // with it.
    Engine::GameObject* num = child("Number");
    tile->numRoot.Reset(num);
    tile->numAmountText.Reset(num->AddComponent<Engine::Text>());
    tile->val_TierText.Reset(child("Tier")->AddComponent<Engine::Text>());
    tile->img_Overlay.Reset(child("Overlay")->AddComponent<Engine::Image>());
    tile->RarityStarGroup.Reset(child("Stars"));
    // The grid starts empty and the star template is its sibling, not its child. The grid's child
    // count is therefore the number of stars shown, with the template left out.
    tile->RarityStarsGrid.Reset(Engine::GameObject::Create("Grid", tile->RarityStarGroup->transform()));
    tile->RarityStar.Reset(Engine::GameObject::Create("Star", tile->RarityStarGroup->transform()));
    tile->RarityStar->SetActive(false);
    Engine::GameObject* stack = child("Stack");
    // The bubble starts hidden, so a test that finds it active knows that filling the tile
    // switched it on.
    stack->SetActive(false);
    tile->stackSpawner.Reset(stack->AddComponent<StackBubbleSpawner>());
    return root;
}

// Shared ground for the tile tests, which the rank tile and loot cycle fixtures extend: the tile
// currency table, the hand-built tile template and a parent with a rect to hang tiles on.
class RewardTiles : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // Loaded after the base set-up, so this is the currency table in force when a test body
        // runs.
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(kTileCurrencies));
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, BuildTile);
        parent = Engine::GameObject::Create("parent");
        parent->AddComponent<Engine::RectTransform>();
    }
    // The template registration is static and outlives the fixture, so it is taken back here;
    // otherwise later tests would still get BuildTile's tile under that path.
    void TearDown() override {
        Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        Economy::TearDown();
    }
    // Makes a new tile on each call; earlier ones stay under the same parent. Tests that check a
    // refill must therefore keep the pointer and populate it again.
    ItemTileScript* Tile() { return ItemTileScript::CreateItemTile(parent->transform()); }
    static std::shared_ptr<RewardEntry> Entry(const char* id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    }
    Engine::GameObject* parent = nullptr;
};

TEST_F(RewardTiles, ARefilledItemTileStartsFromItsOwnSuffixAndLoadsTheNewItemsIcon) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    const std::string x = ItemTileScript::kDefaultCountPrefix;
    // The first fill leaves a "%" suffix behind, which the second fill must drop: 50 of the health
    // box gives "50%", then 5 of a plain currency gives the default prefix and "5".
    tile->Populate(Entry("FF_LootBox_Health", 50), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->itemCountString, "50%") << "the health box shows a percentage without the x";
    tile->Populate(Entry("SoftCurrency", 5), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->itemCountString, x + "5") << "the last fill's % must not stay";

    // An icon was loaded once; the refill with another item must load that item's icon.
    tile->lastItemID = "SoftCurrency";
    // Sets by hand the state of a tile whose icon has already been requested for another item. The
    // remembered id must then move to the new item and not be held back by the earlier request.
    tile->imageLoadRequested = true;
    tile->Populate(Entry("HardCurrency", 2), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->lastItemID, "HardCurrency");

    // An own prefix set by a screen holds for every later fill.
    tile->OverrideCountPrefixAndSuffix("", " left");
    tile->Populate(Entry("FF_LootBox_Health", 7), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->itemCountString, "7%");
    tile->Populate(Entry("SoftCurrency", 7), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->itemCountString, "7 left");
}

// The numeral comes from the number that ends the id, with or without an underscore before it:
// "Token_Tier_3" and "Tier3" both give III. An ending that is no number, a zero, or a number too
// high for the numerals gives an empty text; 12 still has one and 16 does not.
TEST_F(RewardTiles, TieredCurrenciesShowTheNumeralOfTheirIdsLastPiece) {
    struct Case {
        const char* id;
        const char* numeral;
    };
    for (const Case& c : std::vector<Case>{{"Token_Tier_3", "III"}, {"Gear_12", "XII"}, {"Gear_16", ""},
                                           {"Token_R", ""}, {"Tier3", "III"}, {"Tier_0", ""}}) {
        EXPECT_EQ(ItemTileScript::TierNumeral(c.id), c.numeral) << c.id;
    }
    // One tile takes both fills, so the second has a visible numeral to hide. The placement is
    // None, which shows that the numeral does not depend on where the amount goes.
    ItemTileScript* tile = Tile();
    tile->Populate(Entry("Token_Tier_3", 1), ItemNumberOrientation::None);
    EXPECT_TRUE(tile->val_TierText->gameObject()->activeSelf());
    EXPECT_EQ(tile->val_TierText->text(), "III");
    tile->Populate(Entry("SoftCurrency", 1), ItemNumberOrientation::None);
    EXPECT_FALSE(tile->val_TierText->gameObject()->activeSelf()) << "an untiered refill hides the numeral";
}

TEST_F(RewardTiles, APosterShowsOneStarPerPointOfRarityUntilRefilledOrSuppressed) {
    // The expected count is read from the poster's data, so a change of the table does not break
    // the test. It must be above zero, or there would be no stars to see and nothing for the later
    // refill to hide.
    const int rarity = PosterDataManager::Instance().GetData("Poster_A", true)->Rarity();
    ASSERT_GT(rarity, 0);
    ItemTileScript* tile = Tile();
    tile->Populate(Entry("Poster_A", 1), ItemNumberOrientation::None);
    EXPECT_TRUE(tile->RarityStarGroup->activeSelf());
    EXPECT_EQ(tile->RarityStarsGrid->transform()->childCount(), rarity);
    tile->Populate(Entry("SoftCurrency", 1), ItemNumberOrientation::None);
    EXPECT_FALSE(tile->RarityStarGroup->activeSelf());
    tile->Populate(Entry("Poster_Plain", 1), ItemNumberOrientation::None);
    EXPECT_FALSE(tile->RarityStarGroup->activeSelf()) << "a poster that recruits no one has no rarity";
}

// Checks where a fill puts the amount and the icon. For Below the amount goes to y -60 and the
// icon up to y 15; OnLeft does the same along x. InStack centres the icon, leaves the separate
// amount hidden and where it was, and hands the count to the bubble.
TEST_F(RewardTiles, ThePlacementPutsTheAmountBesideTheIconOrInTheStackBubble) {
    const std::string x = ItemTileScript::kDefaultCountPrefix;
    // A marker position that none of the placements produces. With it, an icon left alone can be
    // told from one moved to the origin; the amount has a marker of its own at 3, 3 for the same
    // reason.
    const Engine::Vector3 untouched(7, 7, 0);
    struct Case {
        ItemNumberOrientation placement;
        int count;
        bool amountShown;
        Engine::Vector3 amountAt;
        Engine::Vector3 iconAt;
        bool bubbleShown;
    };
    const Engine::Vector3 amountUntouched(3, 3, 0);
    for (const Case& c : std::vector<Case>{
             {ItemNumberOrientation::Below, 5, true, {0, -60, 0}, {0, 15, 0}, false},
             {ItemNumberOrientation::OnLeft, 5, true, {-60, 0, 0}, {15, 0, 0}, false},
             {ItemNumberOrientation::InStack, 5, false, amountUntouched, {0, 0, 0}, true},
             // A count of one shows no amount anywhere: the placement counts as none.
             {ItemNumberOrientation::InStack, 1, false, amountUntouched, untouched, false},
             {ItemNumberOrientation::Below, 1, false, amountUntouched, untouched, false}}) {
        // A new tile for each row, with both markers set before the fill, so that no position or
        // visibility carries over from the row before.
        ItemTileScript* tile = Tile();
        tile->numRoot->transform()->SetLocalPosition(amountUntouched);
        tile->img_Item->transform()->SetLocalPosition(untouched);
        tile->Populate(Entry("SoftCurrency", c.count), c.placement);
        const int placement = static_cast<int>(c.placement);
        EXPECT_EQ(tile->numRoot->activeSelf(), c.amountShown) << placement << " x" << c.count;
        EXPECT_EQ(tile->numRoot->transform()->localPosition(), c.amountAt) << placement << " x" << c.count;
        EXPECT_EQ(tile->img_Item->transform()->localPosition(), c.iconAt) << placement << " x" << c.count;
        EXPECT_EQ(tile->stackSpawner->gameObject()->activeSelf(), c.bubbleShown) << placement << " x" << c.count;
        if (c.bubbleShown) {
            // The 5 is written out because the one row that shows the bubble has a count of 5.
            // Another such row with a different count needs this taken from the row.
            EXPECT_EQ(tile->stackSpawner->startingString, x + "5");
        }
    }
}

// A boost's amount is its duration and not a number of pieces. The expected text comes from the
// same formatter the game has, so this checks that the formatter is chosen, not how it words the
// time.
TEST_F(RewardTiles, ABoostShowsItsDurationInPlaceOfACount) {
    ItemTileScript* tile = Tile();
    tile->Populate(Entry("Boost_1", 604800), ItemNumberOrientation::Below);
    EXPECT_EQ(tile->itemCountString, PlayerInfoScript::BuildSeasonDaysString(604800));
}

class RankTile : public RewardTiles {
protected:
    // Builds a reward tile with or without the separate label for the added amount, since the tile
    // words its amount differently in the two layouts.
    RewardTileScript* Make(bool withDelta) {
        auto* go = Engine::GameObject::Create("reward", parent->transform());
        auto* tile = go->AddComponent<RewardTileScript>();
        auto label = [go](const char* name) {
            return Engine::GameObject::Create(name, go->transform())->AddComponent<Engine::Text>();
        };
        tile->Amount.Reset(label("Amount"));
        tile->Rank.Reset(label("Rank"));
        if (withDelta) {
            tile->AmountDelta.Reset(label("Delta"));
        }
        tile->CurrencyFillBar.Reset(Engine::GameObject::Create("Bar", go->transform())->AddComponent<Engine::Image>());
        // Fixed level progress: 40 earned and 60 to go make the 100 shown as the total, and 40 of
        // 100 is the 0.4 of the bar. The fraction is stored separately, so change the three values
        // together. The tests expect them to survive Populate.
        XPLevelData level;
        level.mCurrentLevel = 4;
        level.mXPEarnedWithinCurrentLevel = 40;
        level.mRemainingXPToLevelUp = 60;
        level.mPercentThroughCurrentLevel = 0.4f;
        tile->mLevelData = level;
        return tile;
    }
};

// Without a delta label the added amount is appended to the progress, as "40 / 100 (+ 25)". With
// one, the progress stands alone and the label reads "+25", without the space. RewardAdded is set
// after Populate and the texts are then refreshed, by UpdateFillBar for the first tile and by
// Update for the second.
TEST_F(RankTile, RankXpShowsTheXpWithinTheLevelAndWhatWasAdded) {
    RewardTileScript* alone = Make(false);
    alone->Populate(Entry("PlayerRankXP", 25), true, false);
    alone->RewardAdded = 25;
    alone->UpdateFillBar();
    EXPECT_EQ(alone->Amount->text(), "40 / 100 (+ 25)");
    EXPECT_EQ(alone->Rank->text(), "4");
    EXPECT_FLOAT_EQ(alone->CurrencyFillBar->fillAmount(), 0.4f);

    RewardTileScript* split = Make(true);
    split->Populate(Entry("PlayerRankXP", 25), true, false);
    split->RewardAdded = 25;
    split->Update(); // counting up: refreshed each frame
    EXPECT_EQ(split->Amount->text(), "40 / 100");
    EXPECT_EQ(split->AmountDelta->text(), "+25");
}

TEST_F(RankTile, OtherModesShowTheirCounts) {
    RewardTileScript* tile = Make(false);
    tile->Populate(Entry("SoftCurrency", 1), false, false);
    EXPECT_EQ(tile->Amount->text(), "") << "a count of one shows no number";
    // The mode is switched by hand after the fill. The text then comes from RewardAdded and
    // MaxLootGemCount, and the entry's own count of one no longer blanks it.
    tile->TileMode = RewardTileMode::LootGemCounter;
    tile->RewardAdded = 3;
    tile->MaxLootGemCount = 9;
    tile->UpdateFillBar();
    EXPECT_EQ(tile->Amount->text(), "3 / 9");
    // An empty reward is a valid fill: it must drop the entry held from before without reading
    // through the null pointer.
    tile->Populate(nullptr, false, false);
    EXPECT_EQ(tile->Reward, nullptr);
}

// The requirement's share t of the maximum is held between 0 and 1 and eased by 3t² - 2t³. For 2
// of 10, t is 0.2 and the result 0.12 - 0.016 = 0.104, so the tick sits at 100 + 200 * 0.104 =
// 120.8. Requirements of 15 and -3 land on the anchors.
TEST(MilestoneTicks, TicksSitOnASmoothStepBetweenTheAnchors) {
    struct Case {
        int requirement;
        float x;
    };
    // Anchor of 0 at x 100, anchor of the maximum (10) at x 300.
    for (const Case& c : std::vector<Case>{{0, 100}, {10, 300}, {5, 200}, {15, 300}, {-3, 100}, {2, 100 + 200 * 0.104f}}) {
        EXPECT_NEAR(RewardTileScript::MilestoneX(c.requirement, 10, 100, 300), c.x, 1e-3) << c.requirement;
    }
}

// Records the textures the tiles ask for.
struct RecordingAssets : UIAssets {
    // Keeps the paths in the order asked for, repeats included, so comparing the whole list also
    // shows how many loads were requested.
    std::vector<std::string> loaded;
    // Notes the path and stops there: no texture is loaded, the image is not touched and the
    // callback is not run.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image*, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loaded.push_back(path);
    }
};

TEST_F(RewardTiles, ACurrencyTileOfAPosterLoadsThePostersPictureNotItsId) {
    RecordingAssets assets;
    UIAssets* previous = &UIAssets::Current();
    UIAssets::Install(&assets);
    auto* go = Engine::GameObject::Create("CurrencyTile");
    auto* tile = go->AddComponent<CurrencyTileScript>();
    tile->Icon.Reset(Engine::GameObject::Create("Icon", go->transform())->AddComponent<Engine::Image>());
    tile->Populate(Entry("Poster_A", 1), false);
    // The recorder lives on this function's stack, so the previous assets go back before the first
    // assertion. A failing ASSERT returns at once and would otherwise leave a pointer to a
    // destroyed object installed.
    UIAssets::Install(previous);
    const PosterData* poster = PosterDataManager::Instance().GetData("Poster_A", true);
    ASSERT_NE(poster, nullptr);
    // Comparing the whole list shows that the picture is the one texture requested; an extra
    // request under the poster's id would fail here too.
    EXPECT_EQ(assets.loaded, std::vector<std::string>{poster->PosterTexture});
}

TEST(CurrencyTiles, AFactionFeudMatchShowsHealthPercent) {
    EXPECT_EQ(CurrencyTileScript::AmountText(25, true), "+25% HP");
    EXPECT_EQ(CurrencyTileScript::AmountText(25, false), "x 25");
}

// Drives the loot cycler by explicit time steps, so the tests do not depend on frames or real
// time.
class LootCycle : public RewardTiles {
protected:
    // Fills the cycler's fields directly and starts nothing; the test calls StartCycle itself.
    // There are five ids, so rewards must not exceed 5. A second call points the member at a new
    // cycler, which Shown and Alpha then read.
    LootDisplayCycler* Make(int slots, int rewards) {
        auto* go = Engine::GameObject::Create("cycler", parent->transform());
        cycler = go->AddComponent<LootDisplayCycler>();
        std::vector<Engine::GameObject*> roots;
        for (int i = 0; i < slots; ++i) {
            Engine::GameObject* slot = Engine::GameObject::Create("slot", go->transform());
            slot->AddComponent<Engine::RectTransform>();
            roots.push_back(slot);
        }
        const char* ids[] = {"SoftCurrency", "HardCurrency", "PlayerRankXP", "Token_Tier_3", "Token_R"};
        std::vector<std::shared_ptr<RewardEntry>> list;
        for (int i = 0; i < rewards; ++i) {
            list.push_back(Entry(ids[i], 2));
        }
        // The cycle is stepped by hand below.
        cycler->possibleRewardList = list;
        for (Engine::GameObject* root : roots) {
            cycler->displayCanvasGroups.emplace_back(root->AddComponent<Engine::CanvasGroup>());
        }
        return cycler;
    }
    // The item shown in each slot: its newest tile's item.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& group : cycler->displayCanvasGroups) {
            Engine::Transform* slot = group->transform();
            std::string id;
            // Walks all the children without stopping at the first tile, so a later tile overrides
            // an older one still under the slot. A slot without a tile gives an empty string.
            for (int i = 0; i < slot->childCount(); ++i) {
                if (auto* tile = slot->GetChild(i)->gameObject()->GetComponent<ItemTileScript>()) {
                    id = tile->rewardEntry ? tile->rewardEntry->GetItemID() : "";
                }
            }
            out.push_back(id);
        }
        return out;
    }
    float Alpha(int slot) const { return cycler->displayCanvasGroups[std::size_t(slot)]->alpha(); }
    LootDisplayCycler* cycler = nullptr;
};

// Follows one slot through hold, fade out, swap and fade in. The hold lasts one second and each
// fade about a third: 0.9 is still holding, and 0.2 more passes the second and starts the fade.
TEST_F(LootCycle, FiveRewardsInThreeSlotsRefreshOneSlotAtATime) {
    Make(3, 5);
    ASSERT_TRUE(cycler->StartCycle());
    using V = std::vector<std::string>;
    EXPECT_EQ(Shown(), (V{"SoftCurrency", "HardCurrency", "PlayerRankXP"}));
    // Slot 0: hold, fade out, the fourth reward, fade in.
    cycler->CycleStep(0.9f);
    EXPECT_EQ(cycler->state(), LootDisplayCycler::CycleState::HOLDING);
    cycler->CycleStep(0.2f);
    EXPECT_EQ(cycler->state(), LootDisplayCycler::CycleState::FADING_OUT);
    // Time left over from a phase is not carried into the next. The hold was overrun by 0.1, yet
    // after this step the alpha is 1 - 0.1 / 0.333, about 0.7; with the overrun carried in it
    // would be about 0.4.
    cycler->CycleStep(0.1f);
    EXPECT_NEAR(Alpha(0), 1 - 0.1f / 0.333f, 1e-3);
    EXPECT_EQ(Alpha(1), 1.0f);
    // The fade has now run 0.4 and is over. The reward is swapped while the slot is fully
    // transparent, so the change is not seen, and the other two slots keep theirs.
    cycler->CycleStep(0.3f);
    EXPECT_EQ(Alpha(0), 0.0f);
    EXPECT_EQ(Shown(), (V{"Token_Tier_3", "HardCurrency", "PlayerRankXP"}));
    cycler->CycleStep(0.34f);
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_EQ(cycler->nextSlotIndex(), 1);
    // Slot 1 gets the fifth, then slot 2 wraps round to the first.
    for (int slot = 1; slot <= 2; ++slot) {
        // Three steps, each just longer than its phase: hold, fade out, fade in. One step longer
        // than two phases would not do, as a step ends at most one phase.
        cycler->CycleStep(1.01f);
        cycler->CycleStep(0.34f);
        cycler->CycleStep(0.34f);
    }
    EXPECT_EQ(Shown(), (V{"Token_Tier_3", "Token_R", "SoftCurrency"}));
}

// With no more rewards than slots there is nothing to rotate, so StartCycle fills the slots and
// returns false. Spare slots start again from the front of the list: slot 2 with two rewards shows
// reward 2 % 2 = 0, the first.
TEST_F(LootCycle, AsManySlotsAsRewardsShowsThemAllWithoutCycling) {
    Make(3, 2);
    EXPECT_FALSE(cycler->StartCycle());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SoftCurrency", "HardCurrency", "SoftCurrency"}));
    Make(2, 0);
    EXPECT_FALSE(cycler->StartCycle()) << "no rewards: nothing to show";
    // Stepping a cycle that never started, with no rewards to pick from, must be harmless; getting
    // past this call is the check.
    cycler->CycleStep(5);
}

} // namespace

namespace {

// A cleared reward gets a copy of the tile's clear check at the tile's origin, shown with its
// background, while the template stays hidden; the icon and amount colours and the icon's
// material can be overridden.
TEST_F(RewardTiles, TheClearCheckAndTheColourOverrides) {
    ItemTileScript* tile = Tile();
    ASSERT_NE(tile, nullptr);
    tile->Populate(Entry("SoftCurrency", 50), ItemNumberOrientation::Below);
    tile->SetClearCheck(false); // without a template: nothing
    Engine::GameObject* cleared = Engine::GameObject::Create("Cleared", tile->transform());
    cleared->SetActive(false);
    auto* check = cleared->AddComponent<ClearCheck>();
    check->RootHolder.Reset(Engine::GameObject::Create("Check", cleared->transform()));
    check->BGFadeHolder.Reset(Engine::GameObject::Create("BG", cleared->transform()));
    // Both holders start hidden, as does the template itself, so what is found active on the copy
    // was switched on by SetClearCheck.
    check->RootHolder->SetActive(false);
    check->BGFadeHolder->SetActive(false);
    // Placed off the origin on purpose: a copy that merely kept the template's position would be
    // at 30, 40 and fail the check below.
    cleared->transform()->SetLocalPosition({30, 40, 0});
    tile->clearCheckPrefab.Reset(cleared);
    // Counted after the template was added under the tile, so the template is included. The copy
    // is appended last, which makes this count its index.
    const int before = tile->transform()->childCount();
    tile->SetClearCheck(false);
    ASSERT_EQ(tile->transform()->childCount(), before + 1);
    Engine::GameObject* copy = tile->transform()->GetChild(before)->gameObject();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->localPosition(), (Engine::Vector3{0, 0, 0}));
    auto* shown = copy->GetComponent<ClearCheck>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->RootHolder->activeSelf());
    EXPECT_TRUE(shown->BGFadeHolder->activeSelf());
    EXPECT_FALSE(cleared->activeSelf()) << "the template stays hidden";

    tile->OverrideImageColorAndMaterial(Engine::Color(1, 0, 0, 1), "UI/Grey");
    EXPECT_EQ(tile->img_Item->color(), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(tile->img_Item->material, "UI/Grey");
    tile->OverrideImageColorAndMaterial(Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(tile->img_Item->material, "UI/Grey") << "no material given keeps it";
    tile->OverrideTextColor(Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(tile->numAmountText->color(), Engine::Color(0, 0, 1, 1));
    tile->SetNoRedirectFlag(true);
    EXPECT_TRUE(tile->noRedirect);
}

} // namespace

namespace {

// A tile filled while a tutorial runs lets taps through to the tutorial's own targets; one
// filled outside a tutorial keeps its taps.
TEST_F(RewardTiles, ATileFilledDuringATutorialIgnoresTaps) {
    // Comes before the guard, which copies the hook as it stands. In this order the hook put back
    // at the end is the installed one.
    TutorialHooks::EnsureInstalled();
    // Saves the hook when constructed and restores it when the test leaves the scope, also on a
    // failed assertion. The hook is static, so a changed one would reach later tests.
    struct Guard {
        std::function<bool()> saved = TutorialHooks::isAnyTutorialActive;
        ~Guard() { TutorialHooks::isAnyTutorialActive = saved; }
    } guard;
    for (bool tutorial : {false, true}) {
        // Captures the flag by value, because the hook outlives the loop variable of this pass.
        TutorialHooks::isAnyTutorialActive = [tutorial] { return tutorial; };
        ItemTileScript* tile = Tile();
        tile->Populate(Entry("SoftCurrency", 5), ItemNumberOrientation::Below);
        auto* blocker = tile->gameObject()->GetComponent<IgnoreButtonInput>();
        EXPECT_EQ(blocker != nullptr, tutorial) << "tutorial " << tutorial;
        if (blocker) {
            EXPECT_TRUE(blocker->Lock);
            tile->Populate(Entry("SoftCurrency", 6), ItemNumberOrientation::Below);
            EXPECT_EQ(tile->gameObject()->GetComponents<IgnoreButtonInput>().size(), 1u)
                << "a refill adds no second one";
        }
    }
}

// Every placement that puts the amount beside the icon centres it; the others leave it as set.
TEST_F(RewardTiles, PlacementsBesideTheIconCentreTheAmount) {
    struct Case {
        ItemNumberOrientation placement;
        Engine::TextAnchor aligned;
    };
    using A = Engine::TextAnchor;
    using O = ItemNumberOrientation;
    for (const Case& c : std::vector<Case>{{O::Below, A::LowerCenter},
                                           {O::Above, A::LowerCenter},
                                           {O::OnRight, A::LowerCenter},
                                           {O::OnLeft, A::LowerCenter},
                                           {O::InStack, A::LowerCenter},
                                           {O::Overlapping, A::LowerCenter},
                                           {O::XP, A::LowerCenter},
                                           {O::ConvertFind, A::LowerLeft},
                                           {O::RewardFrame, A::LowerLeft},
                                           {O::None, A::LowerLeft}}) {
        ItemTileScript* tile = Tile();
        // The reference can hold a plain text or a rich label, as the end of this test shows, so
        // the plain type has to be asked for before its alignment can be set.
        auto* label = dynamic_cast<Engine::Text*>(tile->numAmountText.Get());
        ASSERT_NE(label, nullptr);
        // Starts at the left and on the lower line. LowerCenter afterwards means the tile changed
        // the horizontal part and kept the vertical one; LowerLeft means it did not touch the
        // alignment.
        label->alignment = A::LowerLeft;
        // The count must be above one: a count of one is treated as no placement, and the centred
        // rows would then fail.
        tile->Populate(Entry("SoftCurrency", 5), c.placement);
        EXPECT_EQ(label->alignment, c.aligned) << static_cast<int>(c.placement);
    }
    // A rich label keeps its vertical part too.
    ItemTileScript* tile = Tile();
    Engine::GameObject* rich = Engine::GameObject::Create("Rich", tile->numRoot->transform());
    auto* glyphs = rich->AddComponent<RGlyph::OrvRichGlyphLabel>();
    glyphs->alignment = Engine::TextAlignmentOptions::TopRight;
    // Swaps the label before the fill. From TopRight the result is Top, centred across with the
    // upper line kept, which a fixed lower centre would not give.
    tile->numAmountText.Reset(glyphs);
    tile->Populate(Entry("SoftCurrency", 5), ItemNumberOrientation::Above);
    EXPECT_EQ(glyphs->alignment, Engine::TextAlignmentOptions::Top);
}

// The item-id form shows the count by the usual rule even for an id that names no item, and the
// refill form keeps the item while overriding its picture and count.
TEST_F(RewardTiles, TheIdFormAndTheRefillForm) {
    const std::string x = ItemTileScript::kDefaultCountPrefix;
    struct Case {
        const char* id;
        int count;
        std::string shown;
    };
    // The count decides what is shown, not whether the id is known: 1 gives no text and a hidden
    // number, 4 gives the prefix and "4" for both ids.
    for (const Case& c : std::vector<Case>{{"SoftCurrency", 1, ""},
                                           {"SoftCurrency", 4, x + "4"},
                                           {"NoSuchItem", 1, ""},
                                           {"NoSuchItem", 4, x + "4"}}) {
        ItemTileScript* tile = Tile();
        tile->Populate(c.id, ItemNumberOrientation::Below, c.count);
        EXPECT_EQ(tile->itemCountString, c.shown) << c.id << " x" << c.count;
        EXPECT_EQ(tile->numRoot->activeSelf(), !c.shown.empty()) << c.id << " x" << c.count;
    }

    ItemTileScript* tile = Tile();
    Engine::GameObject* xtra = Engine::GameObject::Create("Xtra", tile->transform());
    tile->GachaXtraGroup.Reset(xtra);
    tile->GachaXtraAmountText.Reset(xtra->AddComponent<Engine::Text>());
    // The last argument is the extra amount: 2 extra and 1 for the tile itself give "+3". The
    // count of 9 plays no part in the badge.
    tile->Populate("HardCurrency", ItemNumberOrientation::Below, 9, nullptr, 2);
    EXPECT_TRUE(xtra->activeSelf());
    EXPECT_EQ(tile->GachaXtraAmountText->text(), "+3")
        << "the badge counts the extra amount and the tile's own";
    auto sprite = Engine::Sprite::Create("Override", {50, 100});
    // Relies on the fill above, whose entry is the one kept; the id passed here does not replace
    // it. The count drops from 9 to 1 and is still shown, unlike a 1 in the id form.
    tile->Populate("ignored", sprite, 1, ItemNumberOrientation::Below);
    ASSERT_NE(tile->rewardEntry, nullptr);
    EXPECT_EQ(tile->rewardEntry->GetItemID(), "HardCurrency") << "the refill keeps the item";
    EXPECT_EQ(tile->img_Item->sprite(), sprite);
    EXPECT_EQ(tile->itemCount, 1);
    EXPECT_EQ(tile->itemCountString, x + "1") << "a count override shows even a count of one";
}

// A new list without rewards empties the slots the last list filled.
TEST_F(LootCycle, AnEmptyListClearsTheSlots) {
    Make(2, 3);
    // The slot objects are collected first because the populate call takes plain objects, while
    // the cycler stores their canvas groups.
    std::vector<Engine::GameObject*> roots;
    for (const auto& group : cycler->displayCanvasGroups) {
        roots.push_back(group->gameObject());
    }
    // Fills the slots without a StartCycle from the test: two slots take the first two of the
    // three rewards.
    cycler->PopulateLootDisplayCycler(cycler->possibleRewardList, roots, ItemNumberOrientation::None,
                                      nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SoftCurrency", "HardCurrency"}));
    // The slots are checked straight after this call with no frame in between, so the old tiles
    // must leave their slots at once and not at the end of a frame.
    cycler->PopulateLootDisplayCycler({}, roots, ItemNumberOrientation::None, nullptr);
    for (const auto& group : cycler->displayCanvasGroups) {
        EXPECT_EQ(group->transform()->childCount(), 0);
    }
}

} // namespace
