// One cell of the inventory list: the badge bubble that carries the quantity, and the "full"
// overlay of a bag token whose bag could give a currency already at its cap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "city/InventoryTileScript.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagPoolDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/QFResourceData.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Builds one cell by hand and wires its references to bare objects, so the tests can watch what
// Populate switches on and off without loading a real layout.
class InventoryTile : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CurrencyDataManager::Instance(), R"([
          {"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "Bag_Coins", "CurrencyCategory": "BagToken"},
          {"CurrencyID": "Bag_Empty", "CurrencyCategory": "BagToken"},
          {"CurrencyID": "Bag_None", "CurrencyCategory": "BagToken"}])");
        EconomyTest::Reload(GrabBagPoolDataManager::Instance(),
                            R"([{"ItemID": "SoftCurrency:100", "P_Coins": 1}])");
        // Two bags cost Bag_Coins, and only the first has a pool. The token can therefore be full
        // only if the first bag is the one looked at. No bag at all costs Bag_None.
        EconomyTest::Reload(GrabBagDataManager::Instance(), R"([
          {"BagID": "GB_Coins", "BagCost": "Bag_Coins", "BagPool_1": "P_Coins"},
          {"BagID": "GB_Coins_Again", "BagCost": "Bag_Coins"},
          {"BagID": "GB_Empty", "BagCost": "Bag_Empty"}])");

        Engine::GameObject* cell = Engine::GameObject::Create("InventoryTile");
        tile = cell->AddComponent<InventoryTileScript>();
        tile->button.Reset(cell->AddComponent<Engine::Button>());
        stack = Engine::GameObject::Create("StackObjectBlack");
        tile->StackObjectBlack.Reset(stack);
        full = Engine::GameObject::Create("FullOverlay");
        // Starts hidden, so that an overlay seen later was shown by the tile.
        full->SetActive(false);
        tile->FullOverlay.Reset(full);
        badge = Engine::GameObject::Create("StackSpawner");
        tile->StackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    }
    void TearDown() override {
        // The bag tables belong to shared managers that outlast the fixture, so what SetUp loaded
        // is dropped here before the base class cleans up.
        GrabBagDataManager::Instance().Unload();
        GrabBagPoolDataManager::Instance().Unload();
        Economy::TearDown();
    }
    // A cap is kept in the same inventory as the balances, under the currency's id with a suffix,
    // so both are set in one call.
    void Balance(int soft, int cap) {
        Res().SetCurrencyInventory(
            {{"SoftCurrency", soft}, {std::string("SoftCurrency") + QFResourceData::CAPACITY_SUFFIX, cap}});
    }
    const CurrencyData* Currency(const char* id) { return CurrencyDataManager::Instance().GetData(id, true); }

    InventoryTileScript* tile = nullptr;
    Engine::GameObject* stack = nullptr;
    Engine::GameObject* full = nullptr;
    Engine::GameObject* badge = nullptr;
};

TEST_F(InventoryTile, TheBadgeCarriesTheQuantityAndHidesWithTheStack) {
    // The count goes to the spawner even though its bubble stays hidden.
    tile->Populate(Currency("HardCurrency"), 7, nullptr);
    EXPECT_EQ(tile->StackSpawner->startingCount, 7);
    EXPECT_FALSE(badge->activeSelf()) << "the amount label shows the quantity, not the bubble";
    EXPECT_TRUE(stack->activeSelf());

    // Switched on by hand first, because the badge is already hidden after Populate and the check
    // on hiding it would pass without any work done.
    badge->SetActive(true);
    tile->ToggleStackDisplay(false);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(stack->activeSelf());
    EXPECT_EQ(tile->StackSpawner->startingCount, 0);

    // Turning the display back on restores the stack only; the badge stays off.
    tile->ToggleStackDisplay(true);
    EXPECT_TRUE(stack->activeSelf());
    EXPECT_FALSE(badge->activeSelf());

    // The boost grid's fill takes the same common part.
    tile->Populate(std::shared_ptr<BoostData>(), 3, nullptr);
    // A null boost is accepted: the quantity is set without any data behind it.
    EXPECT_EQ(tile->StackSpawner->startingCount, 3);
}

// A bag token is full when the first bag bought with it could give a currency at its cap; only
// a full one covers the cell and cannot be tapped.
TEST_F(InventoryTile, ABagTokenIsFullWhenItsBagCouldGiveACappedCurrency) {
    // The limit itself counts as full: 500 of 500 covers the cell and 499 does not. The last row
    // holds SoftCurrency at its own cap and is still not full, because only what a token's bag
    // could give is looked at.
    const struct {
        const char* what;
        const char* currency;
        int soft;
        int cap;
        bool full;
    } cases[] = {
        {"its bag gives coins at their cap", "Bag_Coins", 500, 500, true},
        {"coins above their cap", "Bag_Coins", 600, 500, true},
        {"coins below their cap", "Bag_Coins", 499, 500, false},
        {"a bag without pools", "Bag_Empty", 500, 500, false},
        {"a token that opens no bag", "Bag_None", 500, 500, false},
        {"not a bag token", "SoftCurrency", 500, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Balance(c.soft, c.cap);
        EXPECT_EQ(InventoryTileScript::ContainsCurrencyOverLimit(c.currency), c.full);
        // Puts back the look of a cell that is not full, since a full case leaves the overlay
        // shown and the button off for the next one.
        full->SetActive(false);
        tile->button->SetInteractable(true);
        tile->Populate(Currency(c.currency), 1, nullptr);
        // The static rule was checked above; these two lines check that the tile follows it in
        // both the overlay and the button.
        EXPECT_EQ(full->activeSelf(), c.full);
        EXPECT_EQ(tile->button->interactable(), !c.full);
    }
}

} // namespace
