// The grab-bag popup's rules: the overflow warning by its three keys (a currency without a maximum
// is never full), the tag line, the reply turned into rewards and merged per item, the pool tiles'
// range texts and pictures (drawn only when there is one, fitted to the tile), and a bag view that
// keeps its bag after the offer list changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagLayout.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "loot/grabbags/screens/GrabBagModalTileScript.h"
#include "navigation/BottomMenuController.h"
#include "session/economy/EconomyFixture.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/UIToolTipController.h"

namespace {

using Popup = GrabBagModalScript;
using Storage = GrabBagModalScript::Storage;
using EconomyTest::Reload;

// Each row is traced by hand with one bag giving 500 oil. 9700 + 500 = 10200 passes 10000, so a
// single bag already overflows. 9000 + 500 fits, but three bags make 10500, which earns the
// open-all text. 1000 + 1500 leaves room. A balance at or above the maximum counts as full even
// with no bag held.
TEST(GrabBagPopup, TheOverflowWarningNamesTheCurrencyThatWouldOverflow) {
    const Popup::OverflowMap oil{{"SoftCurrency_Oil", 500}};
    const struct Case {
        const char* what;
        // The pair is the amount held, then the maximum. A maximum of -1 means there is none, so
        // it must not be compared as a number: every balance would be above it.
        Storage oil;
        int bagsHeld;
        // An empty key means no warning is shown.
        const char* key;
    } cases[] = {
        {"within one bag of the maximum", {9700, 10000}, 1, "!!GRABBAG_OPEN_OVERFLOW"},
        {"one bag fits, all held do not", {9000, 10000}, 3, "!!GRABBAG_OPEN_ALL_OVERFLOW"},
        {"already at the maximum", {10000, 10000}, 1, "!!GRABBAG_FULL_OVERFLOW"},
        {"above the maximum", {10400, 10000}, 0, "!!GRABBAG_FULL_OVERFLOW"},
        {"room for every bag", {1000, 10000}, 3, ""},
        {"no maximum at all", {50000, -1}, 3, ""},
        {"no maximum and nothing held", {0, -1}, 1, ""},
    };
    for (const Case& c : cases) {
        std::string chosen;
        EXPECT_EQ(Popup::OverflowKey(oil, {{"SoftCurrency_Oil", c.oil}}, c.bagsHeld, chosen), c.key) << c.what;
        // The chosen currency is reported only together with a key. The string is new for each
        // row, so this shows that nothing is written when there is no warning, not that an old
        // name is cleared.
        EXPECT_EQ(chosen, *c.key ? "SoftCurrency_Oil" : "") << c.what;
    }
}

// The string chosen is shared by all the calls below, and the expected name changes from one call
// to the next, so each call has to write its own result.
TEST(GrabBagPopup, AFullCurrencyStopsTheWalkAndAnUnlimitedOneIsPassedOver) {
    const Popup::OverflowMap flows{{"SoftCurrency_Oil", 500}, {"SoftCurrency_Supply", 100}};
    std::string chosen;
    // Oil has no maximum (it is passed over); supply is full.
    EXPECT_EQ(Popup::OverflowKey(flows, {{"SoftCurrency_Oil", {999999, -1}}, {"SoftCurrency_Supply", {200, 200}}}, 1,
                                 chosen),
              "!!GRABBAG_FULL_OVERFLOW");
    // Compared with -1 as if it were a limit, the 999999 oil would have been reported first.
    EXPECT_EQ(chosen, "SoftCurrency_Supply");
    // Oil full first: the walk stops there.
    EXPECT_EQ(Popup::OverflowKey(flows, {{"SoftCurrency_Oil", {10, 10}}, {"SoftCurrency_Supply", {150, 200}}}, 1, chosen),
              "!!GRABBAG_FULL_OVERFLOW");
    // Supply would earn a warning too, as 150 + 100 is above 200, but oil comes earlier in the
    // bag's flows and is already full, so supply is not reached.
    EXPECT_EQ(chosen, "SoftCurrency_Oil");
    // Both full: the walk goes in the order the bag's groups named the currencies, not by name.
    const Popup::OverflowMap supplyFirst{{"SoftCurrency_Supply", 100}, {"SoftCurrency_Oil", 500}};
    // A std::map sorts by name and puts oil before supply whatever the bag says. The order of the
    // walk can therefore come only from the flows, which have to keep the order in which they were
    // filled.
    const std::map<std::string, Storage> bothFull{{"SoftCurrency_Oil", {10, 10}},
                                                  {"SoftCurrency_Supply", {200, 200}}};
    EXPECT_EQ(Popup::OverflowKey(supplyFirst, bothFull, 1, chosen), "!!GRABBAG_FULL_OVERFLOW");
    EXPECT_EQ(chosen, "SoftCurrency_Supply");
    EXPECT_EQ(Popup::OverflowKey(flows, bothFull, 1, chosen), "!!GRABBAG_FULL_OVERFLOW");
    EXPECT_EQ(chosen, "SoftCurrency_Oil");
}

// With equal counts the whole "{0} - {1}" is replaced by one number. A text that joins the two in
// another way has both places filled separately, hence "1 to 1".
TEST(GrabBagPopup, TheTagLineShowsOneNumberWhenThePullCountsAreEqual) {
    EXPECT_EQ(Popup::TagLine("Gives {0} - {1} items", 2, 3), "Gives 2 - 3 items");
    EXPECT_EQ(Popup::TagLine("Gives {0} - {1} items", 3, 3), "Gives 3 items");
    EXPECT_EQ(Popup::TagLine("{0} to {1}", 1, 1), "1 to 1") << "only the joined pair becomes one number";
}

class GrabBagPopupEconomy : public EconomyTest::Economy {};

// The parsed JSON is a temporary that lives until the end of the return statement, so the
// constructor reads the object while it still exists.
std::shared_ptr<GrabBagOpenData> Drawn(const char* json) {
    return std::make_shared<GrabBagOpenData>(Engine::Json::Parse(json).as_object());
}

// The four draws cover a plain currency, a poster converted to shards, an unknown item and the
// same currency again. The first names its amount in the id as well, yet counts as 100 once: 100 +
// 50 gives the merged 150.
TEST_F(GrabBagPopupEconomy, AReplyBecomesRewardsMergedPerItemInTheOrderTheyCame) {
    const auto rewards = Popup::RewardsOf({
        Drawn(R"({"bag_id": "GB", "item_id": "SoftCurrency:100", "amount": 100})"),
        Drawn(R"({"bag_id": "GB", "item_id": "Poster_A", "amount": 1, "converted_to": "Shard_A",
                  "converted_to_amount": 5})"),
        Drawn(R"({"bag_id": "GB", "item_id": "NoSuchItem", "amount": 3})"),
        Drawn(R"({"bag_id": "GB", "item_id": "SoftCurrency", "amount": 50})"),
    });
    // This is an ASSERT because the lines below index into the list. The unknown item gives no
    // entry at all, not a null one.
    ASSERT_EQ(rewards.size(), 3u) << "an item no table knows is left out";
    ASSERT_TRUE(rewards[1]->ConvertedToItem);
    EXPECT_EQ(rewards[1]->ConvertedToItem->GetItemID(), "Shard_A");
    EXPECT_EQ(rewards[1]->ConvertedToItem->Amount, 5);
    const auto merged = Popup::MergeRewards(rewards);
    // The two currency draws fold into one entry at the place of the first, so the poster moves
    // from index 1 of 3 to index 1 of 2 and stays behind the currency.
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(merged[0]->Amount, 150);
    EXPECT_EQ(merged[1]->GetItemID(), "Poster_A");
    // Merging must add up in entries of its own. If it added into the first reward, this would
    // read 150 and the single draws could no longer be told apart.
    EXPECT_EQ(rewards[0]->Amount, 100) << "the reply's own entries are left as they came";
}

// Loads a small pool table and turns one pool at a time into the group a tile is filled from.
class GrabBagPoolTiles : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
          {"ItemID": "SoftCurrency:100", "P_Coins": 1}, {"ItemID": "SoftCurrency:500", "P_Coins": 1},
          {"ItemID": "SoftCurrency:250", "P_Coins": 1}, {"ItemID": "HardCurrency:500", "P_Two": 1},
          {"ItemID": "HardCurrency", "P_Bare": 1}, {"ItemID": "Poster_A", "P_Poster": 1}])"));
    }
    // Builds a bag row that names just this pool and runs the real grouping on it, so the tiles
    // are tested on groups made the way a bag makes them. Only the first group is returned. A pool
    // that yields none gives an empty group, whose description is an empty text.
    static GrabBagInfo::PoolGroup Group(const char* pool) {
        GrabBagData row;
        row.BagPoolIDs = {pool};
        auto groups = GrabBagInfo::GeneratePool(&row, -1);
        return groups.empty() ? GrabBagInfo::PoolGroup{} : groups.front();
    }
};

// The coin rows come as 100, 500, 250, with the largest in the middle, so taking the first and
// last row would give the wrong range. The expected texts go through the same localization keys as
// the tile and do not depend on the wording.
TEST_F(GrabBagPoolTiles, ATileTellsTheRangeOrTheSingleAmountOfItsGroup) {
    const std::string range = Engine::Format(OrvCore::OrvLocalization::Get("!!GRAB_BAG_POOL_ITEM_GENERIC"), 100, 500);
    const std::string coins = OrvCore::OrvLocalization::Get("Coins");
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Coins"), "Coins"), range + " " + coins);
    // Without a title the range stands alone, with no space left at its end.
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Coins"), ""), range);
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Two"), "Gems"),
              "x500 " + OrvCore::OrvLocalization::Get("Gems"));
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Bare"), "Gems"),
              "x1 " + OrvCore::OrvLocalization::Get("Gems"))
        << "an amount of 0 reads as one";
    // The "x" belongs to the title: the same group reads "x1" plus the name with a title and a
    // bare "1" without.
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Bare"), ""), "1");
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(GrabBagInfo::PoolGroup{}, "Gems"), "");
    int low = 0, high = 0;
    // Both results start at 0, so 100 and 500 can only have been written by the call.
    GrabBagModalTileScript::GetMinMaxValuesFromPoolGroup(Group("P_Coins"), low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 500);
}

// The tile is put together by hand with only its image bound, because drawing or not drawing that
// image is all that is checked.
TEST_F(GrabBagPoolTiles, ATileDrawsItsImageOnlyWithAPicture) {
    Engine::GameObject* go = Engine::GameObject::Create("PoolTile");
    auto* tile = go->AddComponent<GrabBagModalTileScript>();
    Engine::GameObject* image = Engine::GameObject::Create("ItemImage", go->transform());
    tile->ItemImage.Reset(image->AddComponent<Engine::Image>());
    // The poster group's data name no picture for it: the tile shows its words alone.
    tile->PopulateODL(Group("P_Poster"), nullptr, "", "", false, false, "");
    EXPECT_FALSE(tile->ItemImage->enabled());
    // Given its picture, the same tile draws it.
    const auto poster = Engine::Sprite::Create("Poster", {64, 64});
    // Filling a tile again has to switch the image back on. The first call disabled it, and a tile
    // that only ever disabled its image would stay blank.
    tile->PopulateODL(Group("P_Poster"), poster, "", "", false, false, "");
    EXPECT_TRUE(tile->ItemImage->enabled());
}

// The rules of the line that need no table: poster groups tell rarities, a skin tells nothing.
TEST(GrabBagPoolTile, PostersTellTheirRarityAndASkinTellsNothing) {
    // Makes a group directly from a kind and a list of values, without going through a pool table.
    auto group = [](GrabBagInfo::PoolItemType type, std::vector<int> values) {
        GrabBagInfo::PoolGroup g;
        for (int v : values) {
            // The item has no table row behind it, so the description has to come from the type
            // and the value set here.
            GrabBagInfo::PoolItemData item(nullptr, 0);
            item.type = type;
            item.val = v;
            g.items.push_back(item);
        }
        return g;
    };
    using T = GrabBagInfo::PoolItemType;
    // Shared by the first two rows. The second lists its rarities as 5 and 3, so the range is
    // sorted and does not follow the order of the items.
    const std::string range =
        Engine::Format(OrvCore::OrvLocalization::Get("!!GRAB_BAG_POOL_ITEM_GENERIC"), 3, 5);
    // The titles are there to be ignored: one poster of rarity 4 titled "Racers" reads "4", where
    // a currency would read "x4 Racers". Two equal rarities collapse to one number, and a skin's
    // values never reach the text.
    const struct Case {
        const char* what;
        GrabBagInfo::PoolGroup group;
        const char* title;
        std::string text;
    } cases[] = {
        {"posters of rarities 3 and 5", group(T::PosterWrestlerAcrobat, {3, 5}), "Racers", range},
        {"the plain poster kind too", group(T::PosterWrestler, {5, 3}), "", range},
        {"one poster of rarity 4", group(T::PosterWrestlerTrickster, {4}), "Racers", "4"},
        {"two posters of one rarity", group(T::PosterWrestlerStriker, {4, 4}), "", "4"},
        {"a skin", group(T::Skin, {1}), "Skins", ""},
        {"two skins", group(T::Skin, {1, 2}), "Skins", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(c.group, c.title), c.text) << c.what;
    }
}

// Tiles made from the popup's own tile template, as the popup makes them.
class GrabBagPoolTileTaps : public GrabBagPoolTiles {
protected:
    // The base SetUp fills the same pool table with its own rows, so it has to run before the
    // Reload here and not after it.
    void SetUp() override {
        GrabBagPoolTiles::SetUp();
        Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
          {"ItemID": "HardCurrency:500", "P_Two": 1}, {"ItemID": "W_1", "P_Weapon": 1},
          {"ItemID": "Skin_A", "P_Skin": 1}])"));
        // The template is registered only when nobody has done so yet. The flag remembers it, so
        // that TearDown removes this fixture's own template and leaves one that was there before.
        if (!Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
            // The item tile as far as a pool tile embeds it.
            Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
                Engine::GameObject* go = Engine::GameObject::Create("ItemTile");
                go->AddComponent<ItemTileScript>();
                go->SetActive(false);
                return go;
            });
            registeredItemTile = true;
        }
        // The popup's template must be registered before it can be loaded by its path.
        GrabBagLayout::RegisterTemplates();
        auto* popup = Engine::Resources::Load(GrabBagLayout::kPopupPath)->GetComponent<GrabBagModalScript>();
        // A fatal failure in SetUp skips the test body but still runs TearDown, which relies on
        // nothing but the flag set above.
        ASSERT_TRUE(popup && popup->TilePrefab);
        tilePrefab = popup->TilePrefab.Get();
        list = Engine::GameObject::Create("PoolList");
        // The controller is not handed to the tiles. A tapped tile finds it by itself, and the
        // tests read the shown text from it.
        tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    }
    void TearDown() override {
        if (registeredItemTile) {
            Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        }
        GrabBagPoolTiles::TearDown();
    }
    // Makes a tile under the list, so that hiding the list hides the tile too. The copy is
    // switched on explicitly and does not depend on the active state of the template.
    GrabBagModalTileScript* Tile() {
        auto* tile = Engine::Instantiate(tilePrefab, list->transform());
        tile->gameObject()->SetActive(true);
        return tile;
    }

    bool registeredItemTile = false;
    const GrabBagModalTileScript* tilePrefab = nullptr;
    Engine::GameObject* list = nullptr;
    UIToolTipController* tips = nullptr;
};

// One tile is used for both halves, first as a weapon and then as a currency, so the second half
// also checks that nothing of the weapon is left on it.
TEST_F(GrabBagPoolTileTaps, AWeaponTilePassesItsTapToItsItemTileAndOthersShowTheirTitleAndDetail) {
    GrabBagModalTileScript* weapon = Tile();
    weapon->PopulateODL(Group("P_Weapon"), nullptr, "", "", false, false, "");
    ASSERT_TRUE(weapon->itemTile);
    EXPECT_EQ(weapon->itemTile->transform()->parent(), weapon->ItemImage->transform());
    // The item tile is a child of the image. The image is therefore made transparent and kept
    // active, as switching its object off would hide the item tile as well.
    EXPECT_EQ(weapon->ItemImage->color(), Engine::Color::clear());
    // A parent's scale also applies to its children, so the image is at full size while it carries
    // an item tile.
    EXPECT_EQ(weapon->ItemImage->transform()->localScale(), Engine::Vector3(1, 1, 1));
    int itemTaps = 0;
    weapon->itemTile->onClick = [&](Engine::GameObject*) { ++itemTaps; };
    // The sound player keeps a running total, so the number of plays is taken as a difference
    // around each tap.
    int before = OrvCore::OrvSoundPlayer::playCount();
    weapon->OnClickTile();
    EXPECT_EQ(itemTaps, 1);
    EXPECT_EQ(tips->textOrigin, "") << "the item's own detail, no tool tip";
    // The pool tile plays one click, and the item tile adds its own if it has one, so the tap is
    // heard once or twice.
    const int itemClick = weapon->itemTile->clickSound ? 1 : 0;
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount() - before, 1 + itemClick);

    // The same tile given another group drops its item tile and is drawn at 0.7 again.
    GrabBagModalTileScript* gems = weapon;
    gems->PopulateODL(Group("P_Two"), nullptr, "Gems", "", false, false, "");
    EXPECT_FALSE(gems->itemTile);
    EXPECT_EQ(gems->ItemImage->color(), Engine::Color::white());
    EXPECT_EQ(gems->ItemImage->transform()->localScale(), Engine::Vector3(0.7f, 0.7f, 1));
    before = OrvCore::OrvSoundPlayer::playCount();
    gems->OnClickTile();
    const std::string title = Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("Gems"));
    // The title is in capitals and bold, and the detail follows on a new line. No detail was
    // passed in, so the tile's own "x500" line takes its place.
    EXPECT_EQ(tips->textOrigin,
              "<size=+4><b>" + title + "</b></size>\r\nx500 " + OrvCore::OrvLocalization::Get("Gems"))
        << "without a detail the tile's own line is the detail";
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount() - before, 1);
    // Reading the last element of an empty list is undefined, so the test stops here if no clip
    // was heard.
    ASSERT_FALSE(OrvCore::OrvSoundPlayer::heardClips().empty());
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().back(), OrvCore::OrvSoundPlayer::kClickClip1);
}

TEST_F(GrabBagPoolTileTaps, AMysteryCardFillsTheEmptyTitleAndDetailAndTheTitleIsLogged) {
    Reload(
        GrabBagMysteryDataManager::Instance(),
        std::string(
            R"([{"ID": "Skin", "Title": "Racer looks", "Description": "A new look.", "TextureName": "skin"}])"));
    // Title and detail are filled independently: the card replaces just the one that is empty, and
    // a given text wins over the card.
    const struct Case {
        const char* title;
        const char* detail;
        const char* shownTitle;
        const char* shownDetail;
    } cases[] = {
        {"", "", "Racer looks", "A new look."},
        {"Mine", "", "Mine", "A new look."},
        {"", "Given.", "Racer looks", "Given."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "/" + c.detail);
        GrabBagModalTileScript* tile = Tile();
        // Each row captures its own log, so a line written for an earlier row cannot satisfy the
        // checks of a later one.
        Engine::LogCapture log;
        tile->PopulateODL(Group("P_Skin"), nullptr, c.title, c.detail, false, false, "");
        EXPECT_EQ(tile->mItemInfoTitle, c.shownTitle);
        EXPECT_EQ(tile->mItemInfoDetail, c.shownDetail);
        // The logged title is the one after the card was applied. In the first and third rows an
        // empty title goes in and "Racer looks" is logged.
        EXPECT_TRUE(log.Contains(std::string("EEEE 2 : itemInfoTitle is not null: ") + c.shownTitle));
        EXPECT_TRUE(log.Contains(std::string("EEEE 3 : itemInfoTitle is not null: ") + c.shownTitle));
        EXPECT_EQ(tile->DescriptionText->text(), "") << "a skin tile has no line";
    }
    // The card table is loaded by this test alone, so the test also unloads it. The checks above
    // are EXPECTs, which do not end the test, so this line is reached even when one fails.
    GrabBagMysteryDataManager::Instance().Unload();
}

// A tile filled while its list is hidden waits with its resize until it is shown.
TEST_F(GrabBagPoolTileTaps, ATileFilledWhileHiddenResizesWhenShown) {
    GrabBagModalTileScript* tile = Tile();
    // The box is read before the tile is filled, because the resize writes to the same rectangle.
    const Engine::Vector2 box =
        tile->ItemImage->gameObject()->GetComponent<Engine::RectTransform>()->sizeDelta();
    // Hiding the parent leaves the tile's own active flag on, yet the tile is inactive in the
    // scene and its frame work stands still.
    list->SetActive(false);
    tile->PopulateODL(Group("P_Two"), Engine::Sprite::Create("Wide", {200, 100}), "Gems", "", false, true,
                      "");
    EXPECT_TRUE(tile->ResizePending());
    world.Step(2);
    // The height alone tells the two states apart: a landscape picture keeps the width of the box,
    // so x is the same before and after.
    EXPECT_EQ(tile->ItemImage->gameObject()->GetComponent<Engine::RectTransform>()->sizeDelta().y, box.y)
        << "nothing runs while hidden";
    list->SetActive(true);
    world.Step(2);
    EXPECT_FALSE(tile->ResizePending());
    const Engine::Vector2 size =
        tile->ItemImage->gameObject()->GetComponent<Engine::RectTransform>()->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, box.x);
    // The picture is 200 by 100, twice as wide as high, so at the full width of the box its height
    // is half that width.
    EXPECT_FLOAT_EQ(size.y, box.x / 2);
}

// One factor scales both sides. For 200 by 100 it is 130 / 200 = 0.65, which gives 130 by 65. A
// small picture is enlarged too: 50 by 50 grows by 2.6 to fill the box.
TEST(GrabBagPoolTile, APictureKeepsItsShapeInsideTheTilesBox) {
    const Engine::Vector2 box{130, 130};
    const struct Case {
        Engine::Vector2 sprite, size;
    } cases[] = {
        {{200, 100}, {130, 65}},  // landscape keeps the width
        {{100, 200}, {65, 130}},  // portrait keeps the height
        {{50, 50}, {130, 130}},   // square fills the box
    };
    for (const Case& c : cases) {
        const Engine::Vector2 got = GrabBagModalTileScript::FittedSize(box, c.sprite);
        EXPECT_FLOAT_EQ(got.x, c.size.x);
        EXPECT_FLOAT_EQ(got.y, c.size.y);
    }
}

class GrabBagViews : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        Reload(GrabBagDataManager::Instance(), std::string(R"([
          {"BagID": "GB_Gems", "BagCost": "HardCurrency:100", "BagStock": "3"},
          {"BagID": "GB_Free", "BagCost": "SoftCurrency:10"}])"));
        Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
        // Assigning a new manager drops the offers an earlier test may have left in the singleton.
        GrabBagManager::Instance() = GrabBagManager();
    }
    void TearDown() override { GrabBagManager::Instance() = GrabBagManager(); }
    // Hands the bags to the manager as one complete server reply, which replaces the offers it
    // held before.
    static void Offer(const std::string& json) {
        std::vector<std::shared_ptr<GrabBagPurchasableData>> list;
        // The parsed value needs a name: looping straight over the array of a temporary would
        // leave the loop reading memory already released.
        const Engine::Json::Value parsed = Engine::Json::Parse(json);
        for (const auto& e : parsed.as_array()) {
            list.push_back(std::make_shared<GrabBagPurchasableData>(e.as_object()));
        }
        GrabBagManager::Instance().OnRequestBagsComplete(list);
    }
};

TEST_F(GrabBagViews, AViewKeepsItsBagWhenTheOfferListIsReplacedUntilItRefreshes) {
    Offer(R"([{"bag_id": "GB_Gems", "remaining_stock": 3, "stock_limit": 3}])");
    GrabBagInfo view;
    // The view shares ownership of the bag, so the bag outlives its place in the manager's list.
    view.SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared("GB_Gems"));
    ASSERT_EQ(view.availableCount(), 3);
    // A new reply replaces every bag; the view still reads its own.
    Offer(R"([{"bag_id": "GB_Gems", "remaining_stock": 2, "stock_limit": 3}])");
    EXPECT_EQ(view.availableCount(), 3);
    // Refreshing looks the bag up again in the manager's current list, and this is the step at
    // which the view moves to the new object.
    view.Refresh();
    EXPECT_EQ(view.availableCount(), 2);
    // The last bag bought: the bag leaves the list, and the view keeps reading it until it refreshes.
    GrabBagManager::Instance().UpdateGrabBag("GB_Gems", 0);
    // The count drops to 0 without a refresh, because the update wrote to the very bag the view
    // has held since its last refresh. A new reply, in contrast, brings new objects the view does
    // not see.
    EXPECT_EQ(view.availableCount(), 0);
    EXPECT_FALSE(view.hasAvailableStock());
    view.Refresh();
    // The sold-out bag is no longer in the list, so the lookup finds nothing and the view ends up
    // without a bag. Whoever refreshes a view has to expect null afterwards.
    EXPECT_EQ(view.AvailableGrabBag(), nullptr);
    EXPECT_FALSE(view.hasAvailableTime());
}

TEST_F(GrabBagViews, AnUnlimitedPerpetualBagHasStockAndTimeButAViewWithoutOneHasNeither) {
    Offer(R"([{"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0}])");
    GrabBagInfo view;
    view.SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared("GB_Free"));
    // A stock limit of 0 means unlimited, so a remaining stock of 0 does not count as sold out
    // here.
    EXPECT_TRUE(view.hasAvailableStock());
    EXPECT_TRUE(view.hasAvailableTime());
    // A bag without an end also reports 0 time left. Whether it can still be had must be asked
    // through hasAvailableTime, not by testing this number.
    EXPECT_EQ(view.timeLeft(), 0);
    EXPECT_EQ(view.maxCount(), 0);
    // A view that was never given a bag answers no to both questions and has no data row, so its
    // data must be checked for null before use.
    GrabBagInfo none;
    EXPECT_FALSE(none.hasAvailableStock());
    EXPECT_FALSE(none.hasAvailableTime());
    EXPECT_EQ(none.data(), nullptr);
}

} // namespace
