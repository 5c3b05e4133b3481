// A character row: its keys applied in row order, the category list, the cost lists, the costs
// and registrations it makes while it loads, and the rows a bad input stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTablesFixture.h"
#include "battle/model/CharacterStat.h"
#include "core/data/GemType.h"
#include "engine/util/Json.h"
#include "gear/economy/ItemDataStrings.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using CharacterTest::CharacterTables;

// Gives the IDs in list order, so a comparison with an expected vector checks the order as well as
// the members. A null entry would be dereferenced, so the list must hold none.
std::vector<std::string> Ids(const std::vector<CharacterCategoryData*>& categories) {
    std::vector<std::string> out;
    for (const auto* c : categories) {
        out.push_back(c->ID());
    }
    return out;
}

// Each cost becomes its currency and amount in one text, such as "S 30", so a single comparison
// covers currency, amount and position in the list.
std::vector<std::string> Items(const std::vector<ItemDataStrings>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item.CurrencyID() + " " + std::to_string(item.CurrencyAmount()));
    }
    return out;
}

} // namespace

TEST_F(CharacterTables, StatsReadHalfUpAndOtherColumnsGiveZeroForText) {
    // Numbers come both as quoted text and as bare JSON numbers, and the two are read alike. The
    // empty "b2" and the words in "e9" and "b15" are there to show what unreadable text gives.
    LoadCharacters(R"([{"ID": "X", "b0": "12.5", "b1": 7.5, "b2": "", "b3": "-2.5", "b14": "1.25", "e9": "x",
                        "a7": "30", "e5": "6", "e4": "0.5", "b15": "two"}])");
    const CharacterData* x = Row("X");
    ASSERT_NE(x, nullptr);
    // Halves go up: floor(12.5 + 0.5) = 13, and the bare 7.5 becomes floor(8.0) = 8. The minimum
    // may end up above the maximum; the row keeps both as read.
    EXPECT_EQ(x->MinHP(), 13);
    EXPECT_EQ(x->MaxHP(), 8);
    // The empty text in "b2" counts as 0 and does not stop the load.
    EXPECT_EQ(x->GetStat(CharacterStat::ATK).Min(), 0);
    EXPECT_EQ(x->GetStat(CharacterStat::ATK).Max(), -2); // floor(-2.5 + 0.5)
    EXPECT_EQ(x->GetStat(CharacterStat::CHT).Max(), 0);
    EXPECT_FLOAT_EQ(x->GrowthFactor(), 1.25f);
    EXPECT_EQ(x->Tier(), 0) << "text that is no integer holds 0, not the default 1";
    // "b15" holds "two", which like the tier's "x" reads as 0.
    EXPECT_EQ(x->AbilitySlot(), 0);
    EXPECT_EQ(x->MaxLevel(), 30);
    EXPECT_EQ(x->EvoMaxRarity(), 6);
    // The same "e5" column answers here as a float and above as an integer.
    EXPECT_FLOAT_EQ(x->MaxRarityAfterEvo(), 6.0f);
    EXPECT_FLOAT_EQ(x->HpRecoveryRate(), 0.5f);
    EXPECT_EQ(x->Rarity(), 1) << "no \"a0\": the default";
}

// Each colour feeds one stat; its maximum is the top of that stat's range.
TEST_F(CharacterTables, AColoursMaximumIsTheTopOfTheStatItFeeds) {
    // Only the maximum columns are given. The 100 in "b1" is the top of the health range, and no
    // gem may return it.
    LoadCharacters(R"([{"ID": "X", "b1": "100", "b3": "11", "b5": "12", "b7": "13", "b9": "14", "b11": "15",
                        "b13": "16"}])");
    const CharacterData* x = Row("X");
    ASSERT_NE(x, nullptr);
    const struct {
        GemType gem;
        int max;
    } cases[] = {{GemType::Black, 11},  {GemType::Red, 12},    {GemType::Blue, 13}, {GemType::Green, 14},
                 {GemType::Yellow, 15}, {GemType::Purple, 16}, {GemType::None, 0},  {GemType::Loot, 0}};
    // None and Loot feed no stat, so they answer 0 and not the maximum of some neighbouring stat.
    for (const auto& c : cases) {
        EXPECT_EQ(x->GetMaxStatForGemType(c.gem), c.max) << int(c.gem);
    }
}

TEST_F(CharacterTables, CategoriesWithCommasAreSplitAndMovedToTheEnd) {
    // The capture opens before the load so that it holds whatever is logged from the load up to
    // the check below.
    Engine::LogCapture log;
    LoadCharacters(R"([{"ID": "X", "cat": ["A", "B,C", "D", "E,F"]}, {"ID": "Y", "cat": ["A, B"]},
                       {"ID": "Z"}])");
    // "A" and "D" keep their places, while the entries with commas leave the list and their pieces
    // go to its end. The last such entry comes first: "E,F" gives E and F ahead of the B and C of
    // "B,C".
    EXPECT_EQ(Ids(Row("X")->Categories()), (std::vector<std::string>{"A", "D", "E", "F", "B", "C"}));
    // Pieces are not trimmed: " B" names no category and is logged.
    EXPECT_EQ(Ids(Row("Y")->Categories()), std::vector<std::string>{"A"});
    EXPECT_TRUE(log.Contains("DATA ERROR: missing character category:  B"));
    EXPECT_FALSE(Row("Z")->HasCategories());
    // Of this row's categories only "A" has the link category Era, so the look-up by enum and the
    // one by text must both find just that one.
    EXPECT_EQ(Row("X")->GetCategory(Link_Category::Era)->ID(), "A");
    EXPECT_EQ(Ids(Row("X")->GetCategories("Era")), std::vector<std::string>{"A"});
}

TEST_F(CharacterTables, TheGroupHoldsTheRowAtTheRarityReadBeforeIt) {
    // G3 gives "a0" before "e8", so it registers at 3. G1 gives "e8" first and registers at the
    // default rarity 1, which its later "a0" of 1 does not contradict. In H0 the word "none" reads
    // as rarity 0.
    LoadCharacters(R"([{"ID": "G3", "a0": "3", "e8": "G"}, {"ID": "G1", "e8": "G", "a0": "1"},
                       {"ID": "H0", "a0": "none", "e8": "H"}])");
    const SSGroupData* g = SSGroupDataManager::Instance().GetData("G");
    EXPECT_EQ(g->GetCharacterByRarity(3), Row("G3"));
    EXPECT_EQ(g->GetCharacterByRarity(1), Row("G1"));
    // Rarity 2 lies between two registered rows, and the gap answers null rather than the nearest
    // row.
    EXPECT_EQ(g->GetCharacterByRarity(2), nullptr);
    EXPECT_EQ(Row("G3")->SSGroup(), g);
    // Rarity 0 (text that is no integer) is not registered.
    EXPECT_TRUE(SSGroupDataManager::Instance().GetData("H")->CharactersByRarity.empty());
    // Names come from the group; NickName is the group's short name.
    EXPECT_EQ(Row("G3")->Name(), "!!NAME_G");
    EXPECT_EQ(Row("G3")->NickName(), "!!SHORT_G");
    // The path joins the group's "b1" ("brawlers") with the "a4" of its look Look_1 ("kit"), which
    // is used twice.
    EXPECT_EQ(Row("G3")->Prefab(), "brawlers/kit/kit");
}

TEST_F(CharacterTables, BadRowsStopTheLoadAndSayWhichRow) {
    // Each case is loaded as a table of one row, and the last text is a part of the error that the
    // load must give.
    const struct {
        const char* what;
        const char* rows;
        const char* error;
    } cases[] = {
        // Registered at rarity 1 while the row is rarity 3: its group would answer it for the
        // wrong rarity.
        {"rarity after the group", R"([{"ID": "X", "e8": "G", "a0": "3"}])", "gives \"a0\" after \"e8\""},
        {"categories not a list", R"([{"ID": "X", "cat": "A"}])", "\"cat\" of character X must be a list"},
        {"a number where text is wanted", R"([{"ID": "X", "e9": 2}])", "must be a text"},
        {"a null gem", R"([{"ID": "X", "cg1": null}])", "must be a text"},
        {"contract break amount not an integer", R"([{"ID": "X", "a9": "Gold:x"}])", "no integer: Gold:x"},
        // The group would keep a slot for every rarity up to it.
        {"a rarity far out of range", R"([{"ID": "X", "a0": "2000000000", "e8": "G"}])",
         "above the highest 20"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a line logged by an earlier case from passing the
        // check of a later one.
        Engine::LogCapture log;
        const std::string error = TableRows::LoadError(CharacterDataManager::Instance(), c.rows);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // The log names the table, the row's position counted from 0 and its ID, so a bad row can
        // be found in the data.
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_Character.json row 0 [X]")) << c.what;
    }
}

TEST_F(CharacterTables, MissingGroupsAreLoggedAndLeaveTheRowWithoutOne) {
    Engine::LogCapture log;
    // X names a group that is not in the table, Y names none at all. Neither stops the load.
    LoadCharacters(R"([{"ID": "X", "a0": "2", "e8": "Nowhere"}, {"ID": "Y"}])");
    EXPECT_EQ(Row("X")->SSGroup(), nullptr);
    // The group's ID stays readable as written even though no group was found for it.
    EXPECT_EQ(Row("X")->GroupID(), "Nowhere");
    EXPECT_TRUE(log.Contains("DATA ERROR: character X names a missing superstar group: Nowhere"));
    // The name comes from the group, so a row without one has an empty name.
    EXPECT_EQ(Row("Y")->Name(), "");
}

TEST_F(CharacterTables, CostListsPutTheShardFirstUnlessAPieceNamesIt) {
    // "f1" names the shard, "f2" gives its amount and "f6" lists further costs. Without a text in
    // "f6" the result is SoftCurrency 0 and the shard is left out. A piece without an amount
    // counts as 1, so "Gold:100, S" gives "S 1", with the space before S ignored. A shard that is
    // not in the currency table adds no cost.
    const struct {
        const char* columns;
        std::vector<std::string> unlock;
    } cases[] = {
        {R"("f1": "S", "f2": "30")", {"SoftCurrency 0"}},
        {R"("f1": "S", "f2": "30", "f6": "")", {"SoftCurrency 0"}},
        {R"("f1": "S", "f2": "30", "f6": "Gold:100")", {"S 30", "Gold 100"}},
        {R"("f1": "S", "f2": "30", "f6": "Gold:100, S")", {"Gold 100", "S 1"}},
        // The list already prices the shards: they are not asked for twice.
        {R"("f1": "S", "f2": "30", "f6": "Gold:100,S:40")", {"Gold 100", "S 40"}},
        {R"("f6": "Gold:100")", {"Gold 100"}},
        {R"("f1": "Unknown", "f6": "Gold:100")", {"Gold 100"}},
    };
    for (const auto& c : cases) {
        // The columns are pasted in as written, so each row gives them in the order shown in the
        // case.
        LoadCharacters(std::string(R"([{"ID": "X", )") + c.columns + "}]");
        EXPECT_EQ(Items(Row("X")->UnlockCurrency), c.unlock) << c.columns;
    }
    // Promotion takes its shard amount from "f4", and the plain 250 in "f7" is counted in
    // SoftCurrency. The shard again comes first.
    LoadCharacters(R"([{"ID": "X", "f1": "S", "f4": "7", "f7": "250"}])");
    EXPECT_EQ(Items(Row("X")->PromoteCurrency), (std::vector<std::string>{"S 7", "SoftCurrency 250"}));
}

TEST_F(CharacterTables, ContractBreakCostAndShardGroups) {
    // "a9" is a currency and an amount joined by a colon. The rows cover a good pair, a text of
    // three parts and a currency that is not in the table.
    LoadCharacters(R"([{"ID": "X", "e8": "G", "f1": "S", "a9": "HardCurrency:50"},
                       {"ID": "Y", "e8": "H", "f1": "S", "a9": "Gold:10:5"},
                       {"ID": "Z", "a9": "Nope:3"}])");
    EXPECT_EQ(Row("X")->ContractBreakCurrency, CurrencyDataManager::Instance().GetData("HardCurrency"));
    EXPECT_EQ(Row("X")->ContractBreakCost, 50);
    EXPECT_EQ(Row("Y")->ContractBreakCurrency, nullptr) << "three parts change nothing";
    EXPECT_EQ(Row("Y")->ContractBreakCost, 0);
    // An unknown currency leaves the pointer null, but the amount 3 is still kept, so a cost above
    // 0 does not prove that there is a currency.
    EXPECT_EQ(Row("Z")->ContractBreakCurrency, nullptr);
    EXPECT_EQ(Row("Z")->ContractBreakCost, 3);
    // The first row of a shard answers for it; the last row decides the shard's group.
    EXPECT_EQ(CharacterDataManager::Instance().GetCharacterFromShard("S"), Row("X"));
    EXPECT_EQ(CharacterDataManager::Instance().GetCharacterFromShard("Gold"), nullptr);
    EXPECT_EQ(CurrencyDataManager::Instance().GetData("S")->CharacterShardGroupId(), "H");
}

TEST_F(CharacterTables, RowsNameTheirMovesGemsAndCurve) {
    // The digit at the end of "c", "d", "alv" and "cc" is the index of the move slot. Any of these
    // keys can create the slot: slot 2 exists through "d2" and "cc2" alone.
    LoadCharacters(R"([{"ID": "X", "c0": "Move_1", "alv0": "3", "d2": "5", "cc2": "Alt_2", "c9": "Missing",
                        "e0": "Passive_1", "plv": "2", "cg2": "Gem_1", "cg3": "Nope", "g1": "s1"},
                       {"ID": "Y", "g1": "s1"}, {"ID": "Z", "g1": ""}])");
    const auto& slots = Row("X")->InnateCards();
    // The checks below dereference these three slots, so the test stops here if one is empty.
    ASSERT_TRUE(slots[0] && slots[2] && slots[9]);
    EXPECT_EQ(slots[0]->data, AbilityDataManager::Instance().GetData("Move_1"));
    EXPECT_EQ(slots[0]->abilityLevel, 3);
    // No "d0" is given, so the unlock level is the default 1.
    EXPECT_EQ(slots[0]->unlockLevel, 1);
    EXPECT_EQ(slots[2]->data, nullptr);
    EXPECT_EQ(slots[2]->unlockLevel, 5);
    EXPECT_EQ(slots[2]->altID, "Alt_2");
    // "c9" names a move that is not in the table: the slot exists but has no data, unlike slot 1,
    // which no key mentions and which stays empty.
    EXPECT_EQ(slots[9]->data, nullptr);
    EXPECT_FALSE(slots[1]);
    ASSERT_TRUE(Row("X")->PassiveAbility);
    EXPECT_EQ(Row("X")->PassiveAbility->abilityLevel, 2);
    // The gem keys count from 1 and the array from 0, so "cg2" fills index 1. "cg1" is absent and
    // "cg3" names no gem, and both leave null.
    EXPECT_EQ(Row("X")->CharacterGems[0], nullptr);
    EXPECT_NE(Row("X")->CharacterGems[1], nullptr);
    EXPECT_EQ(Row("X")->CharacterGems[2], nullptr);
    EXPECT_FALSE(Row("Y")->PassiveAbility);
    // X and Y name the same curve, which is kept once, and the empty name in Z is not registered.
    // The fixture unloads this table beforehand, so only names from these rows can appear.
    EXPECT_EQ(CharacterLevelDataManager::Instance().CurveNames(), (std::set<std::string, std::less<>>{"s1"}));
}

TEST_F(CharacterTables, ClassComesFromTheColourCategoryElseTheFirstMove) {
    // ByMove has no colour category, but its first move is Blue in the ability table. None has
    // neither to go by.
    LoadCharacters(
        R"([{"ID": "Red", "cat": ["A", "Color_Red"]}, {"ID": "ByMove", "cat": ["A"], "c0": "Move_1"},
                       {"ID": "None", "cat": ["A"]}])");
    EXPECT_EQ(Row("Red")->GetCharacterClass(), GemType::Red);
    EXPECT_EQ(Row("Red")->GetClassID(), "Color_Red");
    Engine::LogCapture log;
    // The class from the move is a fallback: it gives an answer but also logs that the categories
    // gave none.
    EXPECT_EQ(Row("ByMove")->GetCharacterClass(), GemType::Blue);
    EXPECT_TRUE(log.Contains("Could not obtain character class from stable:ByMove"));
    EXPECT_EQ(Row("None")->GetCharacterClass(), GemType::None);
    EXPECT_TRUE(log.Contains("Could not obtain character class from stable nor from innate abilities: None"));
    EXPECT_EQ(Row("None")->GetClassID(), "");
}

// Scenes that load no shared art holder (the front end, the basketball match) still colour a
// character by its class: the class category row's own colour; white only without one.
TEST_F(CharacterTables, WithoutTheSharedArtTheClassColourIsTheClassRowsColour) {
    // This replaces the fixture's categories, where Color_Red has no colour of its own and
    // Color_Blue does not exist. It runs before the characters are loaded because they refer to
    // these rows.
    TableRows::Reload(
        CharacterCategoryDataManager::Instance(),
        R"([{"ID": "A", "LinkCategory": "Era"}, {"ID": "Color_Red", "LinkCategory": "Color", "clr": ["FF3030"]},
                          {"ID": "Color_Blue", "LinkCategory": "Color"}])");
    LoadCharacters(R"([{"ID": "Red", "cat": ["A", "Color_Red"]}, {"ID": "Blue", "cat": ["Color_Blue"]},
                       {"ID": "None", "cat": ["A"]}])");
    // The test covers only the case without the holder, so it stops if an instance exists.
    ASSERT_FALSE(SharedSpritesHolder::HasInstance());
    const Engine::Color red = Row("Red")->GetCharacterClassColor();
    EXPECT_EQ(red, CharacterCategoryDataManager::Instance().GetData("Color_Red", true)->GetColor(0));
    // White is the fallback, so equality with the row's colour alone would also pass if both were
    // white.
    EXPECT_NE(red, Engine::Color::white());
    EXPECT_EQ(Row("Blue")->GetCharacterClassColor(), Engine::Color::white())
        << "a class row without a colour";
    EXPECT_EQ(Row("None")->GetCharacterClassColor(), Engine::Color::white()) << "no class";
}

namespace {

// What a row's keys set, as one text, to compare rows read from differently written rows.
std::string Summary(const CharacterData& c) {
    std::string out = c.ID();
    // The cast relies on the stats being numbered from 0 to kCharacterStatCount - 1.
    for (int i = 0; i < kCharacterStatCount; ++i) {
        const MinMax& stat = c.GetStat(static_cast<CharacterStat>(i));
        out += " " + std::to_string(stat.Min()) + "/" + std::to_string(stat.Max());
    }
    out += " growth " + std::to_string(c.GrowthFactor()) + " slot " + std::to_string(c.AbilitySlot()) +
           " rarity " + std::to_string(c.Rarity()) + " level " + std::to_string(c.MaxLevel()) + " tier " +
           std::to_string(c.Tier()) + " group " + (c.SSGroup() ? c.SSGroup()->ID() : "-");
    // Empty slots write nothing, but each card carries its index, so a card in the wrong slot
    // changes the text.
    for (std::size_t i = 0; i < c.InnateCards().size(); ++i) {
        if (const auto& card = c.InnateCards()[i]) {
            // A card without a move writes "-". The alternative ID comes last, and when it is
            // empty the text keeps a trailing space.
            out += " card" + std::to_string(i) + " " + (card->data ? card->data->ID() : "-") + " " +
                   std::to_string(card->unlockLevel) + " " + std::to_string(card->abilityLevel) + " " +
                   card->altID;
        }
    }
    if (c.PassiveAbility) {
        out += " passive " + std::to_string(c.PassiveAbility->unlockLevel) + " " +
               std::to_string(c.PassiveAbility->abilityLevel);
    }
    // Empty gem places are written too, so the text shows which place holds the gem.
    for (const auto* gem : c.CharacterGems) {
        out += gem ? " gem" : " -";
    }
    return out + " shards " + std::to_string(c.UnlockShardCost) + " curve " + c.CostCurve;
}

} // namespace

TEST_F(CharacterTables, KeysMeanTheSameInAnyOrderAndNearMissesMeanNothing) {
    // One row a load: the rows share their ID.
    const char* rows[] = {"first", "second", "third", "wide"};
    std::vector<std::string> summaries;
    // The second row reverses most keys but still gives "a0" before "e8", since the group
    // registers the row at the rarity read so far. Its extra keys differ from real ones by case, a
    // digit, a letter or a space. The third row gives "b0" and "a7" twice, first with wrong
    // values.
    const Engine::Json::Value all = Engine::Json::Parse(R"([
        {"ID": "X", "b0": "1", "b1": "2", "b2": " 12", "b3": 7.5, "b12": "-5", "b13": "6", "b14": "1.5",
         "b15": "2", "a0": "2", "a7": "30", "e9": "3", "e8": "G", "c0": "Move_1", "d0": "4", "alv0": "2",
         "cc0": "Alt", "c9": "Move_1", "e1": "5", "plv": "2", "cg2": "Gem_1", "f2": "7", "g1": "s1"},
        {"g1": "s1", "f2": "7", "cg2": "Gem_1", "plv": "2", "e1": "5", "c9": "Move_1", "cc0": "Alt",
         "alv0": "2", "d0": "4", "c0": "Move_1", "a0": "2", "e8": "G", "e9": "3", "a7": "30", "b15": "2",
         "b14": "1.5", "b13": "6", "b12": "-5", "b3": 7.5, "b2": " 12", "b1": "2", "b0": "1", "ID": "X",
         "c10": "Move_1", "C0": "Move_1", "cg0": "Gem_1", "cg4": "Gem_1", "b00": "99", "B1": "99", "b16": "9",
         "alv": "5", "e10": "9", "d": "8", "IDs": "Q", "cat ": ["A"]},
        {"ID": "X", "b0": "9", "b1": "2", "b2": " 12", "b3": 7.5, "b12": "-5", "b13": "6", "b14": "1.5",
         "b15": "2", "a0": "2", "a7": "1", "e9": "3", "e8": "G", "c0": "Move_1", "d0": "4", "alv0": "2",
         "cc0": "Alt", "c9": "Move_1", "e1": "5", "plv": "2", "cg2": "Gem_1", "f2": "7", "g1": "s1",
         "b0": "1", "a7": "30"}])");
    // The first row again, with more keys than a row usually has.
    Engine::Json::Object wide = all.get_array()[0].get_object();
    // None of the 150 added keys, "z0" to "z149", means anything to a character row, so the result
    // must stay that of the first row.
    for (int i = 0; i < 150; ++i) {
        wide["z" + std::to_string(i)] = "filler";
    }
    // The loader takes text, so the parsed values are written out again, each to be loaded as a
    // table of its own.
    const std::string texts[] = {Engine::Json::Write(all.get_array()[0]),
                                 Engine::Json::Write(all.get_array()[1]),
                                 Engine::Json::Write(all.get_array()[2]), Engine::Json::Write(wide)};
    for (std::size_t i = 0; i < 4; ++i) {
        LoadCharacters("[" + texts[i] + "]");
        ASSERT_NE(Row("X"), nullptr) << rows[i];
        summaries.push_back(Summary(*Row("X")));
        // The second row's "cat " ends in a space and must not be taken for the category list.
        EXPECT_FALSE(Row("X")->HasCategories()) << rows[i];
    }
    // " 12" reads as 12 despite its space, and 7.5 rounds to 8. Card 0 shows unlock level 4 and
    // level 2, while card 9 has the default 1 for both and no alternative ID, hence the two
    // spaces. The passive exists through "e1" and "plv" alone, without an "e0" to name it.
    EXPECT_EQ(summaries[0], "X 1/2 12/8 0/0 0/0 0/0 0/0 -5/6 growth 1.500000 slot 2 rarity 2 level 30 tier 3 "
                            "group G card0 Move_1 "
                            "4 2 Alt card9 Move_1 1 1  passive 5 2 - gem - shards 7 curve s1");
    EXPECT_EQ(summaries[1], summaries[0]) << "another order, and keys that miss a key by a little";
    EXPECT_EQ(summaries[2], summaries[0]) << "keys written twice hold their last values";
    EXPECT_EQ(summaries[3], summaries[0]) << "a row of many keys";
}
