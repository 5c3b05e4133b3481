// Move upgrade costs: rows keyed "<level+1>_<pattern>", the affordability checks (both agree, an
// empty token list is satisfied), and the rows that do not read (no upgrade, a data error).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "../support/TableRows.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "battle/scripts/TriggerScriptBuffTableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"

namespace {

// Shared ground for the cost tests: a test loads its rows with Costs, puts what the player holds
// into balance, then asks about a one-row move made by Move. The managers are singletons that
// outlive a test, so what a test puts in them has to be taken out again in TearDown.
class UpgradeCosts : public ::testing::Test {
protected:
    Engine::Testing::World world;
    // The transparent comparator lets find take the string_view the hook receives without building
    // a std::string first.
    std::map<std::string, int, std::less<>> balance;
    CharacterItem character;

    void SetUp() override {
        // Only these three currencies are known until a test reloads the table. A cost in another
        // one, such as Diamonds:5 further down, is expected to be a data error.
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Token_A"}, {"CurrencyID": "Token_B"}])");
        // The hook captures this and reads balance when it is called, not when it is set. A test
        // can therefore change balance between two checks and the second check sees the new
        // amounts. A currency missing from the map counts as 0.
        AbilityUpgradeCostData::CurrencyBalance() = [this](std::string_view id) {
            const auto at = balance.find(id);
            return at == balance.end() ? 0 : at->second;
        };
        character.Level = 3;
    }
    void TearDown() override {
        // The lambda from SetUp points at this fixture, so it must be replaced before the fixture
        // is destroyed; a later balance query would otherwise read a dead map.
        AbilityUpgradeCostData::CurrencyBalance() = [](std::string_view) { return 0; };
        AbilityUpgradeCostDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
    }
    static void Costs(const char* json) { TableRows::Reload(AbilityUpgradeCostDataManager::Instance(), json); }
    static AbilityUpgradeCostData* Cost(const char* id) {
        return AbilityUpgradeCostDataManager::Instance().GetData(id, true);
    }
    // A move of the pattern at the level.
    AbilityItem Move(const char* pattern, int level) {
        // Every call reloads the ability table with the single row M. The pattern is pasted into
        // the JSON unescaped, so it must not hold a quote or a backslash.
        TableRows::Reload(AbilityDataManager::Instance(),
                          std::string(R"([{"ID": "M", "b0": "10", "a3": ")") + pattern + R"("}])");
        AbilityItem item(AbilityDataManager::Instance().GetData("M", true), false, false);
        item.SetAbilityLevel(level);
        return item;
    }
};

} // namespace

TEST_F(UpgradeCosts, TheRowOfTheLevelReachedAndPatternIsUsed) {
    Costs(R"([{"ID": "4_Pattern_2", "c": "SoftCurrency:10"}, {"ID": "2_Pattern_1", "c": "SoftCurrency:5"},
              {"ID": "2_Pattern_1", "c": "SoftCurrency:7", "b0": "Boost_A, Boost_B", "bag": "Bag_1"}])");
    const auto& table = AbilityUpgradeCostDataManager::Instance();
    // The lookup takes the level the move has now and reads the row of the next one: level 3 leads
    // to 4_Pattern_2, while level 4 would need 5_Pattern_2, which is not in the table, and gives
    // null.
    EXPECT_EQ(table.GetEntry("Pattern_2", 3), Cost("4_Pattern_2"));
    EXPECT_EQ(table.GetEntry("Pattern_2", 4), nullptr);
    // A later row of the same id replaces the earlier one.
    ASSERT_TRUE(table.GetEntry("Pattern_1", 1));
    EXPECT_EQ(table.GetEntry("Pattern_1", 1)->UpgradeCost().CurrencyAmount(), 7);
    // The boosts exist only in the later row, and the blank after the comma must not end up in the
    // second name.
    EXPECT_EQ(table.GetEntry("Pattern_1", 1)->BonusBoosts(), (std::vector<std::string>{"Boost_A", "Boost_B"}));
    EXPECT_EQ(Move("Pattern_2", 3).GetUpgradeCostData(), Cost("4_Pattern_2"));
    EXPECT_FALSE(Move("Pattern_9", 1).isUpgradeAvailable(character));
}

TEST_F(UpgradeCosts, BothChecksAgreeWithOrWithoutTokens) {
    // The blank item in "Token_A:1, ,Token_B:3" has to be skipped rather than read as a token: the
    // first Both case below can only pass if it is.
    Costs(R"([{"ID": "2_Coins", "c": "SoftCurrency:500"},
              {"ID": "2_Tokens", "c": "0", "a0": "Token_A:2"},
              {"ID": "2_Both", "c": "SoftCurrency:100", "a0": "Token_A:1, ,Token_B:3"},
              {"ID": "2_TokenOnly", "a0": "Token_B:1"},
              {"ID": "2_Locked", "c": "SoftCurrency:1", "u": "level:5"}])");
    struct Case {
        const char* pattern;
        std::map<std::string, int, std::less<>> held;
        bool affordable;
    };
    // The cases sit on the boundary: 500 coins pay a price of 500 and 499 do not, so holding
    // exactly the price is enough. Locked holds 9 coins for a price of 1, which leaves the
    // character's level 3 against the required 5 as the only ground for refusal.
    for (const Case& c : {Case{"Coins", {{"SoftCurrency", 500}}, true}, Case{"Coins", {{"SoftCurrency", 499}}, false},
                          Case{"Tokens", {{"Token_A", 2}}, true}, Case{"Tokens", {{"Token_A", 1}}, false},
                          Case{"Both", {{"SoftCurrency", 100}, {"Token_A", 1}, {"Token_B", 3}}, true},
                          Case{"Both", {{"SoftCurrency", 100}, {"Token_A", 1}, {"Token_B", 2}}, false},
                          // An empty cost is free currency: the tokens decide.
                          Case{"TokenOnly", {{"Token_B", 1}}, true}, Case{"TokenOnly", {}, false},
                          Case{"Locked", {{"SoftCurrency", 9}}, false}}) {
        balance = c.held;
        const AbilityItem move = Move(c.pattern, 1);
        const AbilityUpgradeCostData* row = move.GetUpgradeCostData();
        ASSERT_TRUE(row) << c.pattern;
        // The row is asked directly and then through the move that found it, so a check that
        // looked at the coins but forgot the tokens would show up as a difference between the two.
        EXPECT_EQ(row->hasEnoughCurrencyForUpgrade(character), c.affordable) << c.pattern;
        EXPECT_EQ(move.isUpgradeAvailable(character), c.affordable) << c.pattern;
    }
    character.Level = 5;
    balance = {{"SoftCurrency", 1}};
    EXPECT_TRUE(Move("Locked", 1).isUpgradeAvailable(character));
}

TEST_F(UpgradeCosts, RowsThatDoNotReadOfferNoUpgradeAndNameTheRow) {
    // The capture starts before the rows load, so messages written during the load are caught as
    // well.
    Engine::LogCapture log;
    Costs(R"([{"ID": "2_Bad", "c": "Gold:lots"},
              {"ID": "2_Unknown", "c": "Diamonds:5"},
              {"ID": "2_BadToken", "c": "SoftCurrency:1", "a0": "Token_A:x"},
              {"ID": "2_BadTerm", "c": "SoftCurrency:1", "u": "level:high"},
              {"ID": "Pattern_1_2", "c": "SoftCurrency:1"},
              {"ID": "2_Fine", "c": "SoftCurrency:1"}])");
    // More is held than these rows could ask, even of the two ids the currency table does not
    // know. A refusal below therefore comes from the row itself and not from a short balance.
    balance = {{"SoftCurrency", 1000000}, {"Token_A", 1000}, {"Gold", 1000}, {"Diamonds", 1000}};
    for (const char* pattern : {"Bad", "Unknown", "BadToken", "BadTerm"}) {
        const AbilityItem move = Move(pattern, 1);
        // A row that does not read stays in the table and is found by its key; IsValid is what
        // marks it as unusable.
        ASSERT_TRUE(move.GetUpgradeCostData()) << pattern;
        EXPECT_FALSE(move.GetUpgradeCostData()->IsValid()) << pattern;
        EXPECT_FALSE(move.isUpgradeAvailable(character)) << pattern;
        EXPECT_TRUE(log.Contains(std::string("DATA ERROR: db_AbilityUpgradeCost.json row 2_") + pattern)) << pattern;
    }
    EXPECT_TRUE(log.Contains("DATA ERROR: db_AbilityUpgradeCost.json row Pattern_1_2: the id is not"));
    // The cost of this row is well formed, only its id has the number at the wrong end. No level
    // and pattern can lead to such an id, so the row is fetched by ID here.
    EXPECT_FALSE(Cost("Pattern_1_2")->hasEnoughCurrencyForUpgrade(character));
    EXPECT_TRUE(Move("Fine", 1).isUpgradeAvailable(character));
    EXPECT_FALSE(log.Contains("row 2_Fine"));
}

namespace {
std::string SampleFile(const std::string& path) {
    // A path that cannot be opened gives an empty string, not an error at this point.
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

// The sample moves, their scripts, buff rows and upgrade costs load without a data error, and the
// new player of the development server holds what the first upgrade of its racer's first move asks.
TEST_F(UpgradeCosts, TheSampleTablesLoadCleanAndTheNewPlayerCanPayOneUpgrade) {
    Engine::LogCapture log;
    TableRows::Reload(CurrencyDataManager::Instance(), SampleFile("blueprints/db_Currency.json"));
    TableRows::Reload(TriggerScriptBuffTableDataManager::Instance(),
                      SampleFile("blueprints/db_AbilityTriggerBuffTable.json"));
    TableRows::Reload(TriggerScriptDataManager::Instance(), SampleFile("blueprints/db_AbilityTriggerScript.json"));
    TableRows::Reload(AbilityDataManager::Instance(), SampleFile("blueprints/db_Ability.json"));
    // The temporary string lives until the end of this statement, which covers the whole reload.
    Costs(SampleFile("blueprints/db_AbilityUpgradeCost.json").c_str());
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    for (const auto& row : AbilityUpgradeCostDataManager::Instance().GetDatabase()) {
        EXPECT_TRUE(row->IsValid()) << row->ID();
    }

    // The seed's currency object becomes the balance, so the hook answers with what a new player
    // starts with.
    const auto seed = Engine::Json::Parse(SampleFile("devserver/economy/new_player.json"));
    balance.clear();
    for (const auto& member : seed.as_object().at("currency").as_object()) {
        balance[std::string(member.key())] = int(member.value().to_number<long long>());
    }
    // No level is set here; the row found below, 2_Pattern_1, shows that a fresh item counts as
    // level 1.
    AbilityItem first(AbilityDataManager::Instance().GetData("Ability_1", true), false, false);
    const AbilityUpgradeCostData* cost = first.GetUpgradeCostData();
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->ID(), "2_Pattern_1");
    ASSERT_EQ(cost->RequireTokens().size(), 1u);
    EXPECT_TRUE(first.isUpgradeAvailable(character));
    // Without the token the upgrade waits.
    balance.erase(cost->RequireTokens()[0].CurrencyID());
    EXPECT_FALSE(first.isUpgradeAvailable(character));
    // TearDown does not touch these two tables because no other test here fills them, so they are
    // emptied on the spot.
    TriggerScriptBuffTableDataManager::Instance().Unload();
    TriggerScriptDataManager::Instance().Unload();
}
