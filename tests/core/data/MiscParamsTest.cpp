/*
 * Feeds small JSON tables to MiscParams and checks what its getters answer: defaults, parsed
 * values, refused files and the queries built on top of them. File puts the required rows in front
 * of a test's own rows, and Parse unloads the table and loads the result. The values sit in static
 * state that outlives a test, and a file with at least one row sets the parameters it does not
 * name back to their defaults, while an empty one leaves them as they were. The currency, store
 * and tutorial tables are loaded first because parameters refer to their rows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include "core/data/MiscParams.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "store/StoreDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

// The three keys every parameter file must give.
const char* kRequired = R"({"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
                           {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
                           {"Parameter": "ChildDirectedAdsAge", "Value": 13})";

// Puts the required rows first and the extra ones after a comma, so extraRows must be complete
// JSON objects separated by commas with none at either end. With no argument the result is the
// smallest file that loads.
std::string File(const std::string& extraRows = "") {
    std::string text = "[";
    text += kRequired;
    if (!extraRows.empty()) {
        text += ",";
        text += extraRows;
    }
    text += "]";
    return text;
}

class MiscParamsTest : public ::testing::Test {
protected:
    // Gives the other tables a known content before parameters are parsed: two currencies, no
    // store packages and no tutorial rows. A test that needs more loads its own table before it
    // calls Parse.
    void SetUp() override {
        LoadTable(CurrencyDataManager::Instance(),
                  R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        LoadTable(StoreDataManager::Instance(), "[]");
        LoadTable(TutorialDataManager::Instance(), "[]");
    }

    // A fatal assertion in here leaves just this helper; the calling test goes on, with the
    // failure recorded.
    template <class Table> static void LoadTable(Table& table, const std::string& text) {
        table.Unload();
        table.Load(text);
        ASSERT_TRUE(table.IsLoaded());
    }

    // For files that are expected to load. Tests of refused files call Load themselves, since a
    // throw or an unloaded table is what they look for.
    static void Parse(const std::string& text) {
        MiscParams::Instance().Unload();
        MiscParams::Instance().Load(text);
        ASSERT_TRUE(MiscParams::Instance().IsLoaded());
    }
};

// The file holds nothing but the three required rows, so every other value checked here is a
// default. It also shows that values set by an earlier test do not leak through a parse.
TEST_F(MiscParamsTest, AnyRowAppliesEveryDefault) {
    Parse(File());
    struct Case {
        const char* name;
        std::function<bool()> holds;
    };
    // Holds functions and not results, so a getter runs in the loop below and a failure there
    // carries the name of its case.
    const Case cases[] = {
        {"CharacterRarityMax 10", [] { return MiscParams::CharacterRarityMax() == 10; }},
        {"XPRatio 150", [] { return MiscParams::XPRatio() == 150; }},
        {"CharacterLevelUpCurrency", [] { return MiscParams::CharacterLevelUpCurrency() == "SoftCurrency"; }},
        {"DefaultCharacterGroup none", [] { return !MiscParams::DefaultCharacterGroup().has_value(); }},
        {"GantrekLevelGraceProgressionCap 20",
         [] { return MiscParams::GantrekLevelGraceProgressionCap() == 20; }},
        {"MissionRushCost 50", [] { return MiscParams::MissionRushCost() == 50; }},
        {"FirstPostFTUEQuest", [] { return MiscParams::FirstPostFTUEQuest() == "Q_B1_CH1_N1"; }},
        {"InjuredStateRecoveryModifier 3", [] { return MiscParams::InjuredStateRecoveryModifier() == 3.0f; }},
        {"VarianceModifier 0.05", [] { return MiscParams::VarianceModifier() == 0.05f; }},
        {"BattleSpeedUp 1.5", [] { return MiscParams::BattleSpeedUp() == 1.5f; }},
        {"WildMatchGemModifier WildBlast",
         [] { return MiscParams::WildMatchGemModifier() == GemModifier::WildBlast; }},
        {"WildMatchGemModifierParam1 text",
         [] { return std::get<std::string>(MiscParams::WildMatchGemModifierParam1()).empty(); }},
        {"PVPCostToFindNewMatch 0 soft",
         [] { return MiscParams::PVPCostToFindNewMatch() == CurrencyAmount("SoftCurrency", 0); }},
        {"AllianceCreateCost 12000 soft",
         [] { return MiscParams::AllianceCreateCost() == CurrencyAmount("SoftCurrency", 12000); }},
        {"HealthPackBankRatio 0.5", [] { return MiscParams::HealthPackBankRatio() == 0.5f; }},
        {"ten resurrect costs unaffordable",
         [] { return MiscParams::ResurrectCost() == std::vector<int>(10, MiscParams::kNoEntry); }},
        {"ten injury times", [] { return MiscParams::InjuryMinute() == std::vector<int>(10, 10000); }},
        {"LootBoxHealBonus 2 3 5",
         [] {
             // The order matters as much as the values, because the list is read by position.
             return MiscParams::LootBoxHealBonus() == std::vector<int>{2, 3, 5};
         }},
        {"TBoost list",
         [] {
             return MiscParams::LT_Boost_ID_List_In_Roster() ==
                    std::vector<std::string>{"Boost_Champion_Major", "Boost_Challenger_Minor"};
         }},
        {"DefaultWeaponsR2 one empty entry",
         [] { return MiscParams::DefaultWeaponsR2() == std::vector<std::string>{""}; }},
        {"TP grab bags by colour",
         [] {
             // The list has an entry for a colour even when no bag belongs to it; such an entry is
             // absent, as at 6 and 7, which keeps the positions of the others in place.
             const auto& bags = MiscParams::GrabBagID_TP_Upsell();
             return bags.size() == 9 && bags[0] == "TPBag_Mid" && bags[5] == "TPBag_Mid" && !bags[6] &&
                    !bags[7];
         }},
        {"TP default bag is the token bag",
         [] { return MiscParams::GrabBagID_TP_Upsell_Default() == "TokenBag_Low"; }},
        {"loot open costs",
         [] {
             // Entries 1 and 2 have a cost and the rest have none. Presence is tested before the
             // entry is read, and the size before both.
             const auto& costs = MiscParams::LootOpenCost();
             return costs.size() == 5 && !costs[0] && costs[1] && costs[1]->CurrencyID() == "HardCurrency" &&
                    costs[1]->CurrencyAmount() == 100 && costs[2] && !costs[3] && !costs[4];
         }},
        {"first playable levels",
         [] { return MiscParams::FirstPlayableCharacterLvls() == std::vector<int>(5, 1); }},
        {"no tutorial characters", [] { return MiscParams::FtueCharacters().empty(); }},
        {"Notification_IgnoreTime", [] { return MiscParams::Notification_IgnoreTime() == 1209600; }},
        {"AllowFacebookConnect", [] { return MiscParams::AllowFacebookConnect(); }},
        {"ToSVersion -9999", [] { return MiscParams::ToSVersion() == -9999; }},
        {"Adjust tier 3", [] { return MiscParams::AdjustTrigger_PlayerLevel_Tier3() == 15; }},
        {"required decimals read",
         [] {
             // One of the two required values is written as a number and the other as text; both
             // must read as decimals.
             return MiscParams::BattlePrepHealthWarning() == 0.25f &&
                    MiscParams::BattlePrepTalentWarning() == 0.75f;
         }},
        {"required integer read", [] { return MiscParams::ChildDirectedAdsAge() == 13; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

TEST_F(MiscParamsTest, ValuesAndAbsentValues) {
    // Mixes value forms on purpose: numbers, numbers as text, "TRUE" and 1 for a flag, pairs with
    // a colon, lists with blanks, and rows with no value.
    Parse(File(R"({"Parameter": "TutorialFirstID"}, {"Parameter": "XPRatio"},
                  {"Parameter": "WrestlerRarityMax", "Value": "3"}, {"Parameter": "HealthBarMult", "Value": 2.5},
                  {"Parameter": "IsAbilityBoostedByRPS", "Value": "TRUE"}, {"Parameter": "HPRecoveryScalingWithHP", "Value": 1},
                  {"Parameter": "SellPercentageofXP", "Value": 25}, {"Parameter": "MaxLevelUpCap", "Value": 50},
                  {"Parameter": "AllianceCreateCost", "Value": "HardCurrency : 300"},
                  {"Parameter": "PVPCostToFindNewMatch", "Value": "25"},
                  {"Parameter": "TutorialCharacter_2", "Value": "Hero_B"}, {"Parameter": "TutorialCharacter_4", "Value": ""},
                  {"Parameter": "LootRedirectExcludeList", "Value": "x, y,x"},
                  {"Parameter": "TBoost_ID_List", "Value": " a ,,b"},
                  {"Parameter": "WildMatchGemModifierParam1", "Value": "Damage:12"},
                  {"Parameter": "WildMatchGemModifierParam2", "Value": "Red"})"));
    // A row without "Value" is the empty text: a text key takes it, an integer key its default.
    EXPECT_EQ(MiscParams::TutorialFirstID(), "");
    EXPECT_EQ(MiscParams::XPRatio(), 150);
    EXPECT_EQ(MiscParams::CharacterRarityMax(), 3);
    // The list of costs follows the rarity maximum of 3 set above; with the default maximum it has
    // ten entries.
    EXPECT_EQ(MiscParams::ResurrectCost().size(), 3u);
    EXPECT_EQ(MiscParams::HealthBarMult(), 2.5f);
    EXPECT_TRUE(MiscParams::IsAbilityBoostedByRPS());
    EXPECT_TRUE(MiscParams::HPRecoveryScalingWithHP());
    // The row holds a percentage and the getter gives a fraction: 25 becomes 0.25.
    EXPECT_FLOAT_EQ(MiscParams::SellPercentageofXP(), 0.25f);
    // The 50 from the row does not show here: the getter answers with the largest 32-bit integer.
    EXPECT_EQ(MiscParams::MaxLevelUpCap(), 2147483647);
    // Currency and amount are split at the colon and the blanks around it are dropped. An amount
    // alone, like the "25" below, is taken as soft currency.
    EXPECT_EQ(MiscParams::AllianceCreateCost(), CurrencyAmount("HardCurrency", 300));
    EXPECT_EQ(MiscParams::PVPCostToFindNewMatch(), CurrencyAmount("SoftCurrency", 25));
    // "TutorialCharacter_4" is empty and the other numbers have no row, so the list closes up to
    // one name and does not keep the numbers as positions.
    EXPECT_EQ(MiscParams::FtueCharacters(), std::vector<std::string>{"Hero_B"});
    // This list drops repeats: "x, y,x" gives x and y.
    EXPECT_EQ(MiscParams::LootRedirectExcludeList(), (std::vector<std::string>{"x", "y"}));
    // This list keeps an empty entry, unlike the tutorial blocks further down: " a ,,b" gives
    // three entries, the middle one empty.
    EXPECT_EQ(MiscParams::LT_Boost_ID_List_In_Roster(), (std::vector<std::string>{"a", "", "b"}));
    // The type held depends on the text. "Damage:12" yields the integer 12 and "Red" a gem type,
    // while the default is an empty string. Asking for the wrong type would make std::get throw.
    EXPECT_EQ(std::get<int>(MiscParams::WildMatchGemModifierParam1()), 12);
    EXPECT_EQ(std::get<GemType>(MiscParams::WildMatchGemModifierParam2()), GemType::Red);
}

TEST_F(MiscParamsTest, AnEmptyFileAssignsNothing) {
    Parse(File(
        R"({"Parameter": "WrestlerRarityMax", "Value": 7}, {"Parameter": "FirstFTUEQuest", "Value": "Q_X"})"));
    // Parse unloads before it loads, so the values survive the unload as well as the empty file.
    // The table still counts as loaded without a single row.
    Parse("[]");
    EXPECT_EQ(MiscParams::CharacterRarityMax(), 7);
    EXPECT_EQ(MiscParams::FirstFTUEQuest(), "Q_X");
}

// An empty table keeps what is set, but the level-up currency is never left without a name.
TEST_F(MiscParamsTest, AnEmptyFileStillGivesTheLevelUpCurrency) {
    // Remembered and put back at the end, since an empty file would otherwise carry the value on
    // into later tests.
    const std::string before = MiscParams::WeaponLevelUpCurrency();
    const struct {
        const char* set;
        const char* expected;
    } cases[] = {{"", "SoftCurrency"}, {"HardCurrency", "HardCurrency"}};
    for (const auto& c : cases) {
        // Set before the parse: an empty name is replaced by "SoftCurrency" during the load, and a
        // name already present is left alone.
        MiscParams::SetWeaponLevelUpCurrency(c.set);
        Parse("[]");
        EXPECT_EQ(MiscParams::WeaponLevelUpCurrency(), c.expected) << "set to '" << c.set << "'";
    }
    MiscParams::SetWeaponLevelUpCurrency(before);
}

// The first three files each lack one required key. The others have the required rows plus a key
// given twice, a text for an integer, a number for a text key, an unknown gem modifier and a
// difficulty count of zero.
TEST_F(MiscParamsTest, BadFilesFailTheLoad) {
    const std::string cases[] = {
        R"([{"Parameter": "BattlePrepTalentWarning", "Value": 1}, {"Parameter": "ChildDirectedAdsAge", "Value": 1}])",
        R"([{"Parameter": "BattlePrepHealthWarning", "Value": 1}, {"Parameter": "ChildDirectedAdsAge", "Value": 1}])",
        R"([{"Parameter": "BattlePrepHealthWarning", "Value": 1}, {"Parameter": "BattlePrepTalentWarning", "Value": 1}])",
        File(R"({"Parameter": "XPRatio", "Value": 1}, {"Parameter": "XPRatio", "Value": 2})"),
        File(R"({"Parameter": "XPRatio", "Value": "many"})"),
        File(R"({"Parameter": "FirstFTUEQuest", "Value": 12})"),
        File(R"({"Parameter": "WildMatchGemModifier", "Value": "Sparkle"})"),
        File(R"({"Parameter": "DifficultyTypeMax", "Value": 0})"),
    };
    Engine::LogCapture capture;
    for (const std::string& text : cases) {
        MiscParams::Instance().Unload();
        EXPECT_ANY_THROW(MiscParams::Instance().Load(text)) << text;
        // A failed load must not leave the table marked as loaded, or callers would take half-read
        // parameters for complete ones.
        EXPECT_FALSE(MiscParams::Instance().IsLoaded()) << text;
    }
}

// The values sit on both sides of each limit. The difficulty count runs from 1 to 16, with 0
// refused in BadFilesFailTheLoad, the rarity maximum from 0 to 20 and the other counts from 0 to
// 16.
TEST_F(MiscParamsTest, CountsThatSizeListsHaveBounds) {
    const struct {
        const char* param;
        int value;
        bool loads;
    } cases[] = {
        {"DifficultyTypeMax", 1, true},          {"DifficultyTypeMax", 16, true},
        {"DifficultyTypeMax", 17, false},        {"DifficultyTypeMax", 100000000, false},
        {"WrestlerRarityMax", 0, true},          {"WrestlerRarityMax", 20, true},
        {"WrestlerRarityMax", -1, false},        {"WrestlerRarityMax", 21, false},
        {"WrestlerRarityMax", 100000000, false}, {"TrainerSlotsMax", 0, true},
        {"TrainerSlotsMax", 16, true},           {"TrainerSlotsMax", -1, false},
        {"TrainerSlotsMax", 17, false},          {"TrainerSlotsMax", 2147483647, false},
        {"DailyPvEQuestCount", 0, true},         {"DailyPvEQuestCount", 16, true},
        {"DailyPvEQuestCount", -1, false},       {"DailyPvEQuestCount", 17, false},
        {"DailyPvEQuestCount", 2147483647, false},
        {"GantrekGearSlotCount", 0, true},       {"GantrekGearSlotCount", 16, true},
        {"GantrekGearSlotCount", -1, false},     {"GantrekGearSlotCount", 17, false},
        {"GantrekGearSlotCount", 100000000, false},
        {"WeaponEffectCheckArrayLength", 0, true},
        {"WeaponEffectCheckArrayLength", 16, true},
        {"WeaponEffectCheckArrayLength", -1, false},
        {"WeaponEffectCheckArrayLength", 17, false},
        {"WeaponEffectCheckArrayLength", 2147483647, false},
    };
    Engine::LogCapture capture;
    for (const auto& c : cases) {
        // Writes the value as a bare JSON number, so the bound is tested and not the reading of a
        // text.
        const std::string text = File("{\"Parameter\": \"" + std::string(c.param) +
                                      "\", \"Value\": " + std::to_string(c.value) + "}");
        MiscParams::Instance().Unload();
        if (c.loads) {
            EXPECT_NO_THROW(MiscParams::Instance().Load(text)) << c.param << " " << c.value;
        } else {
            // The exception type is part of the check. A count of 100000000 has to be refused as a
            // bad argument, not by running out of memory while a list is being sized.
            EXPECT_THROW(MiscParams::Instance().Load(text), OrvCore::ArgumentException)
                << c.param << " " << c.value;
        }
        EXPECT_EQ(MiscParams::Instance().IsLoaded(), c.loads) << c.param << " " << c.value;
    }
}

// The rows are increments added up along the combo and not finished factors. In the second case
// combo 2 gives 1 + 0.5 = 1.5 and combo 3 gives 1.5 + 0.25 = 1.75. No row gives a 4, and the row
// for 5 leaves combo 7 at 1.75. Combos 0 and 1 leave the damage factor at 1.
TEST_F(MiscParamsTest, MatchComboMultipliers) {
    struct Case {
        std::string rows;
        std::vector<std::pair<int, float>> expected;
    };
    const Case cases[] = {
        {"", {{0, 1.0f}, {1, 1.0f}, {2, 1.25f}, {3, 1.5f}, {5, 2.0f}, {9, 2.0f}}},
        {R"({"Parameter": "MatchCombo2Multiplier", "Value": 0.5}, {"Parameter": "MatchCombo3Multiplier", "Value": 0.25},
            {"Parameter": "MatchCombo5Multiplier", "Value": 4})",
         {{1, 1.0f}, {2, 1.5f}, {3, 1.75f}, {7, 1.75f}}},
    };
    for (const Case& c : cases) {
        Parse(File(c.rows));
        for (const auto& [combo, multiplier] : c.expected) {
            EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(combo), multiplier)
                << c.rows << " combo " << combo;
        }
    }
}

// Rarities count from 1, so rarity 1 is the first list entry. With a maximum of 2, both 0 and 3
// lie outside and answer kNoEntry.
TEST_F(MiscParamsTest, RarityQueriesAnswerNoEntryBeyondTheLists) {
    Parse(File(
        R"({"Parameter": "WrestlerRarityMax", "Value": 2}, {"Parameter": "ResurrectCost_1Star", "Value": 10},
                  {"Parameter": "ResurrectCostIncrease_1Star", "Value": 5}, {"Parameter": "InjuryCost_2Star", "Value": 40},
                  {"Parameter": "InjuryTimeInMin_1Star", "Value": 30})"));
    const MiscParams& p = MiscParams::Instance();
    EXPECT_EQ(p.GetResurrectionCost(1, 0), 10);
    // The base cost plus the increase for each earlier revive: 10 + 2 * 5 = 20.
    EXPECT_EQ(p.GetResurrectionCost(1, 2), 20);
    EXPECT_EQ(p.GetResurrectionCost(3, 0), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetResurrectionCost(0, 0), MiscParams::kNoEntry);
    // The default entries are the unaffordable value: a second revive must not wrap to a
    // negative (free) cost.
    EXPECT_EQ(p.GetResurrectionCost(2, 1), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetRecoveryFromInjuryCost(2), 40);
    EXPECT_EQ(p.GetRecoveryFromInjuryCost(1), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetRecoveryFromInjuryCost(3), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetInjuryMinute(1), 30);
    // Rarity 2 is inside the list but has no row, so it has the default time. Rarity 3 is outside
    // the list and gets kNoEntry, a different answer.
    EXPECT_EQ(p.GetInjuryMinute(2), 10000);
    EXPECT_EQ(p.GetInjuryMinute(3), MiscParams::kNoEntry);
    EXPECT_EQ(MiscParams::GetStarHPReq(3), MiscParams::kNoEntry);
}

// The quest line decides which parameter is read. Main and Tutorial follow the "Regular" rows, so
// difficulty 1 is open for them; Daily follows its own, so difficulty 2 is. Difficulty 0 is open
// without a row except for FightCard and PVESimple, which stay closed throughout.
TEST_F(MiscParamsTest, DifficultyByQuestLine) {
    Parse(File(
        R"({"Parameter": "Difficulty_1_PVE_Regular", "Value": true}, {"Parameter": "Difficulty_2_PVE_Daily", "Value": "1"})"));
    const MiscParams& p = MiscParams::Instance();
    struct Case {
        QuestLineEnum line;
        bool open0, open1, open2;
    };
    const Case cases[] = {
        {QuestLineEnum::Main, true, true, false},        {QuestLineEnum::Tutorial, true, true, false},
        {QuestLineEnum::Special, true, false, false},    {QuestLineEnum::Event, true, false, false},
        {QuestLineEnum::Recurrent, true, false, false},  {QuestLineEnum::Character, true, false, false},
        {QuestLineEnum::Daily, true, false, true},       {QuestLineEnum::FightCard, false, false, false},
        {QuestLineEnum::PVESimple, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.IsDifficultyOpen(0, c.line), c.open0) << int(c.line);
        EXPECT_EQ(p.IsDifficultyOpen(1, c.line), c.open1) << int(c.line);
        EXPECT_EQ(p.IsDifficultyOpen(2, c.line), c.open2) << int(c.line);
        // A difficulty beyond the configured count is closed rather than read out of range.
        EXPECT_FALSE(p.IsDifficultyOpen(3, c.line));
        EXPECT_FALSE(p.IsDifficultyOpen(-1, c.line));
    }
}

TEST_F(MiscParamsTest, TutorialBlocksAreTrimmedCheckedAndKeptInOrder) {
    // Rows carry both the block and the state id, so they serve whether blocks are looked up by
    // either.
    LoadTable(
        TutorialDataManager::Instance(),
        R"([{"State": "A", "Block": "A"}, {"State": "B", "Block": "B"}, {"State": "C", "Block": "C"}])");
    // Starts before the parse, because the blocks are checked against the tutorial table while the
    // file is loading.
    Engine::LogCapture capture;
    Parse(File(
        R"({"Parameter": "TutorialBlocks", "Value": " A, ,B ,Zed"}, {"Parameter": "TutorialLastBlock", "Value": "C"})"));
    // From " A, ,B ,Zed" the names are trimmed, the blank entry is dropped, and "Zed" is left out
    // because the tutorial table has no such block.
    EXPECT_EQ(MiscParams::FtueBlocks(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(MiscParams::FtueLastBlocks(), std::vector<std::string>{"C"});
    // Exactly one report is expected, and it names "Zed". The blank entry between the commas is
    // dropped without a message.
    int errors = 0;
    for (const auto& line : capture.lines) {
        if (line.message.find("DATA ERROR: tutorial block does not exist: ") != std::string::npos) {
            ++errors;
            EXPECT_NE(line.message.find("Zed"), std::string::npos);
        }
    }
    EXPECT_EQ(errors, 1);
}

// The lookup goes from the most specific source to the least: an entry in the upsell map, then the
// package "Conversion_HC_to_" plus the currency, then "HC_to_" plus the currency. Tickets has both
// packages in the store and gets the first. Gems has a conversion package too, but its map entry
// names an item that does not exist, and that settles the answer as none.
TEST_F(MiscParamsTest, UpsellForCurrencyOrder) {
    LoadTable(CurrencyDataManager::Instance(),
              R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Gems"},
                  {"CurrencyID": "Tickets"}, {"CurrencyID": "Shards"}])");
    LoadTable(StoreDataManager::Instance(),
              R"([{"PackageID": "Conversion_HC_to_Gems"}, {"PackageID": "Conversion_HC_to_Tickets"},
                  {"PackageID": "HC_to_Tickets"}, {"PackageID": "HC_to_Shards"}, {"PackageID": "HC_to_HardCurrency"},
                  {"PackageID": "Pack_SoftCurrency"}])");
    Parse(File(
        R"({"Parameter": "Upsell_Gems", "Value": "NoSuchItem"}, {"Parameter": "Upsell_HealthPack", "Value": "HC_to_Shards"},
                  {"Parameter": "Upsell_HardCurrency", "Value": "Pack_SoftCurrency"}, {"Parameter": "Upsell_Tickets", "Value": ""})"));
    StoreDataManager& store = StoreDataManager::Instance();
    const MiscParams& p = MiscParams::Instance();
    struct Case {
        const char* currency;
        const char* expected; // null: none
    };
    const Case cases[] = {
        {"Gems", nullptr},                       // the map's entry wins, even when it is none
        {"HealthPack", "HC_to_Shards"},          // a fixed map entry
        {"SimTicket", nullptr},                  // a fixed map entry whose item is missing
        {"Tickets", "Conversion_HC_to_Tickets"}, // an empty "Upsell_" key adds nothing
        {"Shards", "HC_to_Shards"},              // the "HC_to_" row
        {"HardCurrency", "HC_to_HardCurrency"},  // hard currency never gets a map entry
        {"Nothing", nullptr},
    };
    for (const Case& c : cases) {
        // Compares pointers to rows, so the answer has to be the store table's own row and not an
        // equal copy.
        EXPECT_EQ(p.GetUpsellForCurrency(c.currency), c.expected ? store.GetData(c.expected) : nullptr)
            << c.currency;
    }
    // Shows the map itself: an entry is kept even when its item is missing, while an empty value
    // and the hard currency add none.
    EXPECT_TRUE(MiscParams::HCUpsells().count("Gems"));
    EXPECT_FALSE(MiscParams::HCUpsells().count("Tickets"));
    EXPECT_FALSE(MiscParams::HCUpsells().count("HardCurrency"));
}

// Whether the store rows carry their conversion columns yet.
template <class Row> constexpr bool kStoreRowsConvert = requires(const Row& r) {
    r.CurrencyConvertFrom;
    r.CurrencyConvertTo;
    r.CurrencyCountTo;
};

TEST_F(MiscParamsTest, UpsellFallsBackToTheSmallestHardCurrencyConversion) {
    if (!kStoreRowsConvert<StoreData>) {
        GTEST_SKIP() << "the store rows do not read their conversion columns yet";
    }
    // No package is named after Coins, so the conversion columns decide. "FromSoft" has the lowest
    // count but converts from the wrong currency, "Big" gives 100, and "Small" and "Small2" tie at
    // 10, where the earlier row wins.
    LoadTable(
        StoreDataManager::Instance(),
        R"([{"PackageID": "Big", "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "Coins", "CurrencyCountTo": 100},
                  {"PackageID": "FromSoft", "Convert_Currency_From": "SoftCurrency", "Convert_Currency_To": "Coins", "CurrencyCountTo": 1},
                  {"PackageID": "Small", "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "Coins", "CurrencyCountTo": 10},
                  {"PackageID": "Small2", "Convert_Currency_From": "HardCurrency", "Convert_Currency_To": "Coins", "CurrencyCountTo": 10}])");
    Parse(File());
    EXPECT_EQ(MiscParams::Instance().GetUpsellForCurrency("Coins"),
              StoreDataManager::Instance().GetData("Small"));
}

// Slots without a requirement of their own are open from level 0, so the level makes no difference
// to the count.
TEST_F(MiscParamsTest, TrainerSlots) {
    Parse(File(R"({"Parameter": "TrainerSlotsMax", "Value": 3})"));
    for (int level : {0, 1, 50}) {
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_FALSE(MiscParams::IsTrainerSlotLocked(slot, level));
        }
        EXPECT_EQ(MiscParams::GetTrainerSlotCount(level), 3);
    }
    EXPECT_EQ(MiscParams::GetPlayerLevelForRequiredTrainerCount(3), 0);
    // With no slots the requirement list is empty: every query still answers.
    Parse(File());
    EXPECT_EQ(MiscParams::GetTrainerSlotRequirement(1), 0);
    EXPECT_EQ(MiscParams::GetPlayerLevelForRequiredTrainerCount(1), 0);
    // The slot count answers 3 even with the empty list, while the two queries above it answer 0.
    EXPECT_EQ(MiscParams::GetTrainerSlotCount(0), 3);
}

// The sample file has to meet the rules the tests above pin, such as required keys, single rows
// and bounds. It is loaded against the small tables from SetUp, so names it refers to may be
// absent there; what is checked is that the load completes. An exception from Load would fail the
// test.
TEST_F(MiscParamsTest, TheSampleDataSetLoads) {
    MiscParams::Instance().Unload();
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/db_MiscParams.json");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MiscParams::Instance().Load(text);
    EXPECT_TRUE(MiscParams::Instance().IsLoaded());
}

} // namespace
