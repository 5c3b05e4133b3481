// The inventory's lists and order: which currencies each tab lists, the comparer (main key by
// direction, ties always reversed), and the item modal's choice between itself and the find
// screen.
#include <gtest/gtest.h>

#include "city/InventoryController.h"
#include "city/InventoryModalsScript.h"
#include "loot/grabbags/GrabBagManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyFixture.h"

namespace {

using Sort = InventoryController::SortType;
using Entry = InventoryController::ScrollerDataLoot;

// Feeds the inventory's static functions from its own Sources instead of the player's account. The
// tests change the stored amounts, the faction flag or the bag there, and the next call sees the
// change.
class Inventory : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CurrencyDataManager::Instance(), std::string(R"([
          {"CurrencyID": "Coins", "CurrencyName": "Coins", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "Gems", "CurrencyName": "Gems", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "Empty", "CurrencyName": "Empty", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "Energy", "CurrencyName": "Energy", "CurrencyCategory": "NormalCurrency", "RegenType": "Delay",
           "RegenValue": 5, "Max": 10},
          {"CurrencyID": "Secret", "CurrencyName": "Secret", "CurrencyCategory": "NormalCurrency", "Hidden": "true"},
          {"CurrencyID": "FactionToken", "CurrencyName": "Faction", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "BagToken_1", "CurrencyName": "Bag one", "CurrencyCategory": "BagToken"},
          {"CurrencyID": "BagToken_2", "CurrencyName": "Bag two", "CurrencyCategory": "BagToken"},
          {"CurrencyID": "Nitro", "CurrencyName": "Nitro", "CurrencyCategory": "Consumable"},
          {"CurrencyID": "Shield", "CurrencyName": "Shield", "CurrencyCategory": "Consumable"},
          {"CurrencyID": "Parts", "CurrencyName": "Parts", "CurrencyCategory": "Materials"}])"));
        // The table borrows row pointers from the manager, so it is filled only after the reload.
        // The ids expected from each tab follow this row order.
        for (const CurrencyData* row : CurrencyDataManager::Instance().GetDatabase()) {
            sources.table.push_back(row);
        }
        // Shield is left out on purpose, to stand for a currency never stored, while Empty and
        // Energy are stored with 0.
        sources.stored = {{"Coins", 50}, {"Gems", 50}, {"Empty", 0}, {"Energy", 0}, {"Secret", 9}, {"FactionToken", 3},
                          {"BagToken_1", 1}, {"BagToken_2", 1}, {"Nitro", 2}, {"Parts", 5}};
        // Reads the map at each call, and an id that is not in it counts as 0.
        sources.balance = [this](const std::string& id) {
            const auto found = sources.stored.find(id);
            return found == sources.stored.end() ? 0 : found->second;
        };
        // BagToken_2 gets no bag although its balance is 1, so the missing bag alone keeps it out
        // of the list.
        sources.tokenBag = [this](const std::string& id) { return id == "BagToken_1" ? bag : nullptr; };
    }
    // Builds the entries afresh and joins their ids in list order, marking those that carry a grab
    // bag, so one string checks content, order and bags together.
    std::string Listed(InventoryType type) {
        std::string ids;
        for (const Entry& entry : InventoryController::BuildEntries(type, sources)) {
            ids += entry.inventoryData->ID() + (entry.mGrabBag ? "(bag)" : "") + " ";
        }
        return ids;
    }
    static const CurrencyData* Row(const char* id) { return CurrencyDataManager::Instance().GetData(id, true); }

    InventoryController::Sources sources;
    std::shared_ptr<GrabBag> bag = std::make_shared<GrabBag>();
};

TEST_F(Inventory, EachTabListsItsCurrencies) {
    EXPECT_EQ(Listed(InventoryType::Loot), "Coins Gems Energy BagToken_1(bag) ")
        << "nothing at 0 unless it regenerates, nothing hidden, the faction token only in a faction, a bag token "
           "only with a bag";
    sources.inFaction = true;
    EXPECT_EQ(Listed(InventoryType::Loot), "Coins Gems Energy FactionToken BagToken_1(bag) ");
    EXPECT_EQ(Listed(InventoryType::Stratagems), "Nitro ") << "a balance of 0 is not listed";
    EXPECT_EQ(Listed(InventoryType::Materials), "Parts ");
    // A tab without matching rows gives an empty list, not an error.
    EXPECT_EQ(Listed(InventoryType::Shards), "");
}

TEST_F(Inventory, TheMainKeyFollowsTheDirectionAndTiesAreAlwaysReversed) {
    // One list is sorted in place by case after case, so every case starts from the order the one
    // before left. Reordering the cases can change what the last one expects.
    std::vector<Entry> entries = {{Row("Gems"), nullptr}, {Row("Nitro"), nullptr}, {Row("Coins"), nullptr},
                                  {Row("Shield"), nullptr}};
    // Shield has no entry here, and Coins and Gems tie at 50 so that the second key has to decide
    // between them.
    const InventoryController::Stored stored = {{"Coins", 50}, {"Gems", 50}, {"Nitro", 2}};
    const auto order = [&](const InventoryController::SortOption& keys, bool ascending) {
        InventoryController::Sort(entries, keys, ascending, stored);
        std::string ids;
        for (const Entry& entry : entries) {
            ids += entry.inventoryData->ID() + " ";
        }
        return ids;
    };
    // The first key is the main one and the rest break ties. By amount, ascending gives Nitro with
    // 2, the pair with 50, then the unstored Shield; descending turns that round. Within the pair
    // the names would give Coins before Gems, and the reversed tie gives Gems before Coins both
    // times.
    struct Case {
        InventoryController::SortOption keys;
        bool ascending;
        const char* order;
    } cases[] = {
        // Equal amounts fall back to the names, reversed in both directions; a currency not
        // stored sorts after the stored ones.
        {{Sort::Amount, Sort::Alphabetical}, false, "Shield Gems Coins Nitro "},
        {{Sort::Amount, Sort::Alphabetical}, true, "Nitro Gems Coins Shield "},
        {{Sort::Alphabetical}, true, "Coins Gems Nitro Shield "},
        {{Sort::ID, Sort::Amount}, false, "Shield Nitro Gems Coins "},
        {{Sort::Color}, true, "Shield Nitro Gems Coins "}, // a key that orders nothing keeps the order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order(c.keys, c.ascending), c.order) << (c.ascending ? "ascending" : "descending");
    }
}

TEST_F(Inventory, EachTabHasItsSortOptionsAndResetDirection) {
    // Every option is a list of keys, main key first and tie-breakers after it. The order of the
    // options is checked too, because the comparison is of whole vectors.
    EXPECT_EQ(InventoryController::SortOptions(InventoryType::Loot),
              (std::vector<InventoryController::SortOption>{{Sort::Amount, Sort::Alphabetical}, {Sort::Alphabetical}}));
    EXPECT_EQ(InventoryController::SortOptions(InventoryType::Firmware),
              (std::vector<InventoryController::SortOption>{{Sort::ID, Sort::Amount}, {Sort::Amount}}));
    EXPECT_EQ(InventoryController::SortOptions(InventoryType::Materials).front().front(), Sort::ItemID);
    // Loot and consumables reset to descending, research tokens to ascending.
    EXPECT_FALSE(InventoryController::ResetAscending(InventoryType::Loot));
    EXPECT_FALSE(InventoryController::ResetAscending(InventoryType::Stratagems));
    EXPECT_TRUE(InventoryController::ResetAscending(InventoryType::ResearchTokens));
}

TEST_F(Inventory, TheModalOrTheFindScreen) {
    using Facts = InventoryModalsScript::Facts;
    // Starts a case on the loot tab with only its category set, so that each variation below shows
    // the effect of the facts it adds.
    const auto loot = [](CurrencyCategoryEnum category) {
        Facts facts;
        facts.hasType = true;
        facts.type = InventoryType::Loot;
        facts.category = category;
        return facts;
    };
    struct Case {
        const char* what;
        Facts facts;
        bool modal;
    };
    Facts consumable = loot(CurrencyCategoryEnum::Consumable);
    consumable.type = InventoryType::Stratagems;
    Facts research = loot(CurrencyCategoryEnum::AbilityToken);
    research.type = InventoryType::ResearchTokens;
    // Copied from the research token, so the two differ in noFind alone and that flag must account
    // for the different answer.
    Facts researchNoFind = research;
    researchNoFind.noFind = true;
    Facts regenerating = loot(CurrencyCategoryEnum::NormalCurrency);
    regenerating.regenerates = true;
    Facts redeemable = loot(CurrencyCategoryEnum::GachaToken);
    redeemable.redeemable = true;
    Facts token = loot(CurrencyCategoryEnum::BagToken);
    token.grabBagToken = true;
    // Still carries grabBagToken from the copy: being a bag outweighs being a token.
    Facts bagEntry = token;
    bagEntry.isGrabBag = true;
    // Regenerating opens the modal for a normal currency, but the health pack category is stronger
    // and keeps it shut.
    Facts regeneratingPack = loot(CurrencyCategoryEnum::HealthPack);
    regeneratingPack.regenerates = true;
    const Case cases[] = {
        {"a consumable on its tab", consumable, true},
        {"a research token", research, true},
        {"a research token with finding off", researchNoFind, false},
        {"a plain loot currency", loot(CurrencyCategoryEnum::NormalCurrency), false},
        {"a regenerating loot currency", regenerating, true},
        {"a currency redeemable in a gacha event", redeemable, true},
        {"a grab bag token", token, true},
        {"a grab bag itself", bagEntry, false},
        {"a skin shard token", loot(CurrencyCategoryEnum::SkinShardToken), true},
        {"a health pack, even regenerating", regeneratingPack, false},
        {"an XP currency", loot(CurrencyCategoryEnum::CharacterXPCurrency), false},
        {"a cash contract token", loot(CurrencyCategoryEnum::CashContractToken), false},
        {"no inventory type", Facts{}, false},
    };
    // The choice is made from the facts alone, without a screen. Facts left at their defaults have
    // no inventory type and never reach the modal.
    for (const Case& c : cases) {
        EXPECT_EQ(InventoryModalsScript::ShowsModal(c.facts), c.modal) << c.what;
    }
}

TEST_F(Inventory, ItemCountsSumWhatIsHeldOfTheirKinds) {
    // Consumables by their stored amounts, the total over coins, gacha and bag tokens and
    // consumables; hidden rows and empty balances add nothing.
    EXPECT_EQ(InventoryController::GetItemCount(InventoryType::Stratagems, sources), 2);
    EXPECT_EQ(InventoryController::GetItemCount(InventoryType::Loot, sources), 0) << "only two tabs are counted";
    // The sum is 107. It is wider than the loot tab's list: the faction token's 3 count although
    // the player is in no faction here, and BagToken_2 counts although it has no bag.
    EXPECT_EQ(InventoryController::GetTotalItemCount(sources), 50 + 50 + 3 + 1 + 1 + 2) << "no secret, no parts";
}

// Needs no fixture, as the fitting is plain arithmetic. In a box of 300 by 200, a picture of 400
// by 200 takes the width 300 and the height 300 * 200 / 400 = 150. One of 100 by 400 takes the
// height 200 and the width 200 * 100 / 400 = 50.
TEST(InventoryModal, APictureFitsTheBoxByItsLongerSide) {
    struct Case {
        Engine::Vector2 picture, fitted;
    } cases[] = {
        {{400, 200}, {300, 150}}, // wide: the full width
        {{100, 400}, {50, 200}},  // tall: the full height
        {{200, 200}, {200, 200}}, // square: the height decides
        {{0, 0}, {300, 200}},     // no height: the box is kept
    };
    for (const Case& c : cases) {
        // A square must go by the height, since the full width would make it 300 high in a box of
        // 200. A picture without height has no ratio to divide by.
        const Engine::Vector2 fitted = InventoryModalsScript::FitImageSize({300, 200}, c.picture);
        EXPECT_FLOAT_EQ(fitted.x, c.fitted.x) << c.picture.x << "x" << c.picture.y;
        EXPECT_FLOAT_EQ(fitted.y, c.fitted.y) << c.picture.x << "x" << c.picture.y;
    }
}

} // namespace
