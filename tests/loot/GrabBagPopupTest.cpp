// The grab-bag popup's rules: the overflow warning by its three keys (a currency without a maximum
// is never full), the tag line, the reply turned into rewards and merged per item, the pool tiles'
// range texts and pictures (drawn only when there is one, fitted to the tile), and a bag view that
// keeps its bag after the offer list changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "loot/grabbags/screens/GrabBagModalTileScript.h"
#include "navigation/BottomMenuController.h"
#include "session/economy/EconomyFixture.h"
#include "gear/economy/RewardEntry.h"

namespace {

using Popup = GrabBagModalScript;
using Storage = GrabBagModalScript::Storage;
using EconomyTest::Reload;

TEST(GrabBagPopup, TheOverflowWarningNamesTheCurrencyThatWouldOverflow) {
    const std::map<std::string, int> oil{{"SoftCurrency_Oil", 500}};
    const struct Case {
        const char* what;
        Storage oil;
        int bagsHeld;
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
        EXPECT_EQ(chosen, *c.key ? "SoftCurrency_Oil" : "") << c.what;
    }
}

TEST(GrabBagPopup, AFullCurrencyStopsTheWalkAndAnUnlimitedOneIsPassedOver) {
    const std::map<std::string, int> flows{{"SoftCurrency_Oil", 500}, {"SoftCurrency_Supply", 100}};
    std::string chosen;
    // Oil has no maximum (it is passed over); supply is full.
    EXPECT_EQ(Popup::OverflowKey(flows, {{"SoftCurrency_Oil", {999999, -1}}, {"SoftCurrency_Supply", {200, 200}}}, 1,
                                 chosen),
              "!!GRABBAG_FULL_OVERFLOW");
    EXPECT_EQ(chosen, "SoftCurrency_Supply");
    // Oil full first: the walk stops there.
    EXPECT_EQ(Popup::OverflowKey(flows, {{"SoftCurrency_Oil", {10, 10}}, {"SoftCurrency_Supply", {150, 200}}}, 1, chosen),
              "!!GRABBAG_FULL_OVERFLOW");
    EXPECT_EQ(chosen, "SoftCurrency_Oil");
}

TEST(GrabBagPopup, TheTagLineShowsOneNumberWhenThePullCountsAreEqual) {
    EXPECT_EQ(Popup::TagLine("Gives {0} - {1} items", 2, 3), "Gives 2 - 3 items");
    EXPECT_EQ(Popup::TagLine("Gives {0} - {1} items", 3, 3), "Gives 3 items");
    EXPECT_EQ(Popup::TagLine("{0} to {1}", 1, 1), "1 to 1") << "only the joined pair becomes one number";
}

class GrabBagPopupEconomy : public EconomyTest::Economy {};

std::shared_ptr<GrabBagOpenData> Drawn(const char* json) {
    return std::make_shared<GrabBagOpenData>(Engine::Json::Parse(json).as_object());
}

TEST_F(GrabBagPopupEconomy, AReplyBecomesRewardsMergedPerItemInTheOrderTheyCame) {
    const auto rewards = Popup::RewardsOf({
        Drawn(R"({"bag_id": "GB", "item_id": "SoftCurrency:100", "amount": 100})"),
        Drawn(R"({"bag_id": "GB", "item_id": "Poster_A", "amount": 1, "converted_to": "Shard_A",
                  "converted_to_amount": 5})"),
        Drawn(R"({"bag_id": "GB", "item_id": "NoSuchItem", "amount": 3})"),
        Drawn(R"({"bag_id": "GB", "item_id": "SoftCurrency", "amount": 50})"),
    });
    ASSERT_EQ(rewards.size(), 3u) << "an item no table knows is left out";
    ASSERT_TRUE(rewards[1]->ConvertedToItem);
    EXPECT_EQ(rewards[1]->ConvertedToItem->GetItemID(), "Shard_A");
    EXPECT_EQ(rewards[1]->ConvertedToItem->Amount, 5);
    const auto merged = Popup::MergeRewards(rewards);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(merged[0]->Amount, 150);
    EXPECT_EQ(merged[1]->GetItemID(), "Poster_A");
    EXPECT_EQ(rewards[0]->Amount, 100) << "the reply's own entries are left as they came";
}

class GrabBagPoolTiles : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        Reload(GrabBagPoolDataManager::Instance(), std::string(R"([
          {"ItemID": "SoftCurrency:100", "P_Coins": 1}, {"ItemID": "SoftCurrency:500", "P_Coins": 1},
          {"ItemID": "SoftCurrency:250", "P_Coins": 1}, {"ItemID": "HardCurrency:500", "P_Two": 1},
          {"ItemID": "HardCurrency", "P_Bare": 1}, {"ItemID": "Poster_A", "P_Poster": 1}])"));
    }
    static GrabBagInfo::PoolGroup Group(const char* pool) {
        GrabBagData row;
        row.BagPoolIDs = {pool};
        auto groups = GrabBagInfo::GeneratePool(&row, -1);
        return groups.empty() ? GrabBagInfo::PoolGroup{} : groups.front();
    }
};

TEST_F(GrabBagPoolTiles, ATileTellsTheRangeOrTheSingleAmountOfItsGroup) {
    const std::string range = Engine::Format(OrvCore::OrvLocalization::Get("!!GRAB_BAG_POOL_ITEM_GENERIC"), 100, 500);
    const std::string coins = OrvCore::OrvLocalization::Get("Coins");
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Coins"), "Coins"), range + " " + coins);
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Coins"), ""), range);
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Two"), "Gems"),
              "x500 " + OrvCore::OrvLocalization::Get("Gems"));
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Bare"), "Gems"),
              "x1 " + OrvCore::OrvLocalization::Get("Gems"))
        << "an amount of 0 reads as one";
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(Group("P_Bare"), ""), "1");
    EXPECT_EQ(GrabBagModalTileScript::DescriptionOf(GrabBagInfo::PoolGroup{}, "Gems"), "");
    int low = 0, high = 0;
    GrabBagModalTileScript::GetMinMaxValuesFromPoolGroup(Group("P_Coins"), low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 500);
}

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
    tile->PopulateODL(Group("P_Poster"), poster, "", "", false, false, "");
    EXPECT_TRUE(tile->ItemImage->enabled());
}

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
        GrabBagManager::Instance() = GrabBagManager();
    }
    void TearDown() override { GrabBagManager::Instance() = GrabBagManager(); }
    static void Offer(const std::string& json) {
        std::vector<std::shared_ptr<GrabBagPurchasableData>> list;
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
    view.SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared("GB_Gems"));
    ASSERT_EQ(view.availableCount(), 3);
    // A new reply replaces every bag; the view still reads its own.
    Offer(R"([{"bag_id": "GB_Gems", "remaining_stock": 2, "stock_limit": 3}])");
    EXPECT_EQ(view.availableCount(), 3);
    view.Refresh();
    EXPECT_EQ(view.availableCount(), 2);
    // The last bag bought: the bag leaves the list, and the view keeps reading it until it refreshes.
    GrabBagManager::Instance().UpdateGrabBag("GB_Gems", 0);
    EXPECT_EQ(view.availableCount(), 0);
    EXPECT_FALSE(view.hasAvailableStock());
    view.Refresh();
    EXPECT_EQ(view.AvailableGrabBag(), nullptr);
    EXPECT_FALSE(view.hasAvailableTime());
}

TEST_F(GrabBagViews, AnUnlimitedPerpetualBagHasStockAndTimeButAViewWithoutOneHasNeither) {
    Offer(R"([{"bag_id": "GB_Free", "remaining_stock": 0, "stock_limit": 0}])");
    GrabBagInfo view;
    view.SetAvailableGrabBag(GrabBagManager::Instance().GetPurchasableShared("GB_Free"));
    EXPECT_TRUE(view.hasAvailableStock());
    EXPECT_TRUE(view.hasAvailableTime());
    EXPECT_EQ(view.timeLeft(), 0);
    EXPECT_EQ(view.maxCount(), 0);
    GrabBagInfo none;
    EXPECT_FALSE(none.hasAvailableStock());
    EXPECT_FALSE(none.hasAvailableTime());
    EXPECT_EQ(none.data(), nullptr);
}

} // namespace
