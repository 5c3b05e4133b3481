// The gem and modifier tables of the classic board: the weight bonus, the gem-type sequences, the
// rows' enumeration texts, the side a modifier acts on, its pictures, the parameter texts and the
// description tokens.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/abilities/AbilityDescription.h"
#include "classic/board/GemTypeExtensions.h"
#include "engine/util/Log.h"

namespace {

using ClassicTest::ClassicBoard;
// Exercises the singleton tables behind the classic board's gems and modifiers, together with the
// helpers that turn their values into sequences, picture paths and text. The fixture adds nothing
// to ClassicBoard, so tests that load no rows work on those already in the tables. A test that
// needs other rows replaces a whole table through TableRows::Reload and then looks its rows up by
// ID or gem type. The text tests then build on those rows: a stored value becomes words, and a
// description has its tokens filled from a small view of a gem.
class ClassicGemTables : public ClassicBoard {};

TEST_F(ClassicGemTables, TheWeightBonusScalesTheStoredWeightAndNeverGoesBelowZero) {
    GemData* red = GemDataManager::Instance().GetDataByGemType(GemType::Red);
    ASSERT_NE(red, nullptr);
    struct Case {
        float percent;
        int weight;
    };
    // Each Set replaces the bonus before it: were they summed, 15 after -150 would still give 0.
    // The stored weight is 10, so -150 percent would be -5 and stops at 0, and 15 percent makes
    // 11.5, which loses its fraction and gives 11.
    for (const Case c : {Case{0, 10}, Case{50, 15}, Case{-150, 0}, Case{15, 11}}) {
        GemDataManager::Instance().SetWeightBonusPercentage(GemType::Red, c.percent);
        EXPECT_EQ(red->NormalWeight(), c.weight) << c.percent;
    }
    // Relies on the 15 percent left by the loop's last case. The percentages add up to 50 and
    // apply to the stored 10, giving 15; 35 percent on top of the already reduced 11 would give
    // only 14.
    GemDataManager::Instance().AddWeightBonusPercentage(GemType::Red, 35);
    EXPECT_EQ(red->NormalWeight(), 15);
    GemDataManager::Instance().ClearWeightBonus(GemType::Red);
    EXPECT_EQ(red->NormalWeight(), 10);
    // The bonus is keyed by the exact type: Blue keeps its weight.
    EXPECT_EQ(GemDataManager::Instance().GetDataByGemType(GemType::Blue)->NormalWeight(), 10);
    EXPECT_EQ(red->TexturePath_Blank, "UI/Gems/Red");
    EXPECT_EQ(red->TexturePath_Icon, "UI/");
}

// The flag matters for Rainbow: without it the walk yields Rainbow itself, with it the seven types
// listed in all, Loot included. Other values are split into their bits either way.
TEST_F(ClassicGemTables, GemTypeSequencesExpandBitsInDeclaredOrderAndWalkAgain) {
    using V = std::vector<GemType>;
    struct Case {
        GemType type;
        bool expand;
        V expected;
    };
    const V all = {GemType::Black, GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple, GemType::Loot};
    // Red is bit 2 and Blue bit 4, so 6 walks as Red, then Blue. Bit 128 adds no entry of its own
    // beside another bit, so 128 | 2 gives Red alone. None still yields one entry rather than an
    // empty sequence.
    const Case cases[] = {
        {GemType::None, true, {GemType::None}},
        {GemType::Red, true, {GemType::Red}},
        {GemType::Rainbow, false, {GemType::Rainbow}},
        {GemType::Rainbow, true, all},
        {GemType::Loot, false, {GemType::Loot}},
        {GemType(6), false, {GemType::Red, GemType::Blue}},
        {GemType(128 | 2), false, {GemType::Red}},
    };
    for (const Case& c : cases) {
        const auto sequence = GemTypeExtensions::GetGemTypes(c.type, c.expand);
        EXPECT_EQ(sequence.ToVector(), c.expected) << int(c.type);
        // Walks the same sequence object again: a walk must start from the beginning and not use
        // the sequence up.
        EXPECT_EQ(sequence.ToVector(), c.expected) << "a second walk of " << int(c.type);
    }
    EXPECT_FALSE(GemTypeExtensions::IsColoredGem(GemType::Rainbow));
    EXPECT_FALSE(GemTypeExtensions::IsColoredGem(GemType::Loot));
    // Two colours combined do not count as a coloured gem, though each bit is a colour.
    EXPECT_FALSE(GemTypeExtensions::IsColoredGem(GemType(6)));
}

TEST_F(ClassicGemTables, RowTextsNameValuesCaseSensitivelyAndABadNameFailsTheTable) {
    // A list of names is combined into bits with the space after the comma ignored (Red 2 and Blue
    // 4 make 6), a number is taken as the value itself, and a missing column reads as None.
    TableRows::Reload(GemDataManager::Instance(), R"([
      {"GemID": "A", "BlockColor": "Red, Blue"}, {"GemID": "B", "BlockColor": "12"}, {"GemID": "C"}])");
    EXPECT_EQ(GemDataManager::Instance().GetData("A")->BlockColor, GemType(6));
    EXPECT_EQ(GemDataManager::Instance().GetData("B")->BlockColor, GemType(12));
    EXPECT_EQ(GemDataManager::Instance().GetData("C")->BlockColor, GemType::None);
    // A wrong letter case fails just as an unknown name does, and the error has to name the column
    // so that the bad row can be found.
    for (const char* rows : {R"([{"GemID": "A", "BlockColor": "red"}])", R"([{"GemID": "A", "BlockColor": "Crimson"}])"}) {
        EXPECT_NE(TableRows::LoadError(GemDataManager::Instance(), rows).find("BlockColor"), std::string::npos) << rows;
    }
    // Puts the standard gem rows back in place of A, B and C, because the Blast row below lists
    // gems by their IDs.
    TableRows::Reload(GemDataManager::Instance(), ClassicTest::kGemRows);
    // The modifier's ID is itself read as an enumeration name, so its letter case counts too. In
    // the second row the ID is good and only the side is unknown.
    for (const char* rows : {R"([{"GemModifierID": "multiplier"}])",
                             R"([{"GemModifierID": "Trap", "AffectedPlayer": "Nobody"}])"}) {
        EXPECT_FALSE(TableRows::LoadError(GemModifierDataManager::Instance(), rows).empty()) << rows;
    }
    // A listed gem that the gem table lacks only warns: the row loads, and no gem carries it.
    TableRows::Reload(GemModifierDataManager::Instance(),
                      R"([{"GemModifierID": "Blast", "ValidGemIDs": " Gem_Red , ,Gem_Black,Gem_Nowhere"}])");
    const GemModifierData* blast = GemModifierDataManager::Instance().GetData("Blast");
    // IDs are trimmed, the blank entry is dropped and the rest are sorted. The unknown Gem_Nowhere
    // stays in the list.
    EXPECT_EQ(blast->ValidGemIDs, (std::vector<std::string>{"Gem_Black", "Gem_Nowhere", "Gem_Red"}));
    EXPECT_EQ(blast->gemModifier, GemModifier::Blast);
    EXPECT_TRUE(blast->IsValidGemType(GemType::Red));
    EXPECT_FALSE(blast->IsValidGemType(GemType::Blue));
    // The row names no side, and a missing side means Both.
    EXPECT_EQ(blast->affectedPlayer, GemModifierData::AffectedPlayer::Both);
}

TEST_F(ClassicGemTables, ATableThatCanGiveNoGemIsReportedWhenItLoads) {
    struct Case {
        const char* rows;
        bool gives;
    };
    // A missing NormalWeight counts as 0, so Blue cannot save the first table. A negative weight
    // does not help either, and one row of weight 1 is enough.
    const Case cases[] = {
        {R"([{"GemID": "R", "BlockColor": "Red", "NormalWeight": 0}, {"GemID": "B", "BlockColor": "Blue"}])", false},
        {R"([{"GemID": "R", "BlockColor": "Red", "NormalWeight": -5}])", false},
        {R"([])", false},
        {R"([{"GemID": "R", "BlockColor": "Red", "NormalWeight": 0}, {"GemID": "B", "BlockColor": "Blue", "NormalWeight": 1}])", true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, opened before the load, so a message from an earlier
        // table cannot satisfy this one.
        Engine::LogCapture log;
        TableRows::Reload(GemDataManager::Instance(), c.rows);
        EXPECT_EQ(GemDataManager::Instance().CanGiveGem(), c.gives) << c.rows;
        EXPECT_EQ(log.Contains("DATA ERROR: Blueprints/db_Gem.json: no row weighs more than 0"), !c.gives) << c.rows;
        // The table still loads: the start-up goes on and only the classic board refuses it.
        EXPECT_TRUE(GemDataManager::Instance().IsLoaded()) << c.rows;
    }
}

TEST_F(ClassicGemTables, TheSideAModifierActsOnAndThePictureItShows) {
    const auto row = [](const char* id) { return GemModifierDataManager::Instance().GetData(id); };
    struct Case {
        const char* id;
        int player;
        int owner;
        bool affects;
        const char* texture; // nullptr: none
    };
    // The side affected depends on player and owner together, the picture on the owner and the
    // counter alone: Multiplier owned by 0 shows Mult_3 for both players, owned by 1 MultEnemy_3.
    // Without an owner, Multiplier affects nobody and has no picture. Player 2 lies outside the
    // two sides, so even Silenced does not reach it.
    const Case cases[] = {
        {"Silenced", 0, -1, true, "UI/"},          {"Silenced", 2, -1, false, "UI/"},
        {"Multiplier", 0, -1, false, nullptr},    {"Multiplier", 0, 0, true, "UI/Mods/Mult_3"},
        {"Multiplier", 1, 0, false, "UI/Mods/Mult_3"}, {"Multiplier", 1, 1, true, "UI/Mods/MultEnemy_3"},
        {"Submission", 1, 0, true, "UI/Mods/SubEnemy"}, {"Submission", 0, 0, false, "UI/Mods/SubEnemy"},
        {"Charge", 0, 1, true, nullptr},          {"Charge", 1, 0, true, "UI/Mods/Charge"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row(c.id)->AffectsPlayer(c.player, c.owner), c.affects) << c.id << " " << c.player << " " << c.owner;
        const std::optional<std::string> path = row(c.id)->GetTexturePath(c.owner, 3);
        EXPECT_EQ(path.has_value(), c.texture != nullptr) << c.id << " owner " << c.owner;
        // A mismatch was already reported above and the test goes on, so both must be present
        // before they are compared.
        if (path && c.texture) {
            EXPECT_EQ(*path, c.texture);
        }
    }
    EXPECT_TRUE(row("Multiplier")->HasOwnership());
    // Charge acts on either player whoever owns it, so ownership means nothing for it, although
    // its picture still depends on the owner.
    EXPECT_FALSE(row("Charge")->HasOwnership());
    // A Trap shows only when player 0 owns it; with no owner or with owner 1 it stays hidden.
    // Blast has no such rule.
    EXPECT_FALSE(GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, -1));
    EXPECT_FALSE(GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, 1));
    EXPECT_TRUE(GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, 0));
    EXPECT_TRUE(GemModifierDataManager::IsGemModifierVisible(GemModifier::Blast, 1));
}

TEST_F(ClassicGemTables, ParameterTextsUseTheInvariantFormsAndNegateByKind) {
    struct Case {
        std::any value;
        bool negate;
        const char* text;
    };
    // std::any matches the exact stored type, so each width of number needs its own case. Negating
    // the int16 minimum gives 32768, which only fits after widening. 0.1f must print as a float,
    // since widening it to double would bring out extra digits. Negating a bool flips it, while
    // strings and gem types ignore the flag.
    const Case cases[] = {
        {5, false, "5"},
        {5, true, "-5"},
        {std::int16_t(-32768), true, "32768"},
        {std::int64_t(7), true, "-7"},
        {1.5f, false, "1.5"},
        {0.1f, true, "-0.1"},
        {2.25, false, "2.25"},
        {true, true, "False"},
        {false, false, "False"},
        {std::string("Heal"), true, "Heal"},
        {GemType::Red, true, "red"},
        {GemModifier::Multiplier, false, "Multiplier"},
        {GemModifierAffectedPlayer::Owner, false, "Owner"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GemModifierData::ConvertToString(c.value, c.negate), c.text);
    }
}

// An ability text names a stored gem colour or modifier by the board row's display name; a value
// of another kind, or one no row holds, keeps its own text.
TEST_F(ClassicGemTables, AbilityTextsNameGemsAndModifiersByTheirRows) {
    const GemData* red = GemDataManager::Instance().GetDataByGemType(GemType::Red);
    const GemModifierData* multiplier = GemModifierDataManager::Instance().GetData("Multiplier");
    // Stops the test here when a row is missing, because both pointers are followed below.
    ASSERT_TRUE(red && multiplier);
    ASSERT_EQ(red->DisplayName, "red");
    EXPECT_EQ(AbilityDescriptions::ConvertToString(GemType::Red, false), "red");
    EXPECT_EQ(AbilityDescriptions::ConvertToString(GemModifier::Multiplier, false), multiplier->DisplayName);
    EXPECT_EQ(AbilityDescriptions::ConvertToString(7, true), "-7");
    EXPECT_EQ(AbilityDescriptions::ConvertToString(std::string("Heal"), false), "Heal");
}

TEST_F(ClassicGemTables, DescriptionTokensAreReplacedAndBadTriggerTokensSayWhy) {
    const GemModifierData* row = GemModifierDataManager::Instance().GetData("Multiplier");
    // The two parameters and the counter all differ, so a token filled from the wrong field shows
    // up in the text.
    GemModifierDescriptionView gem;
    gem.gemModifierParam1 = 3;
    gem.gemModifierParam2 = 4;
    gem.counter = 2;
    gem.ownerPlayerIndex = 0;
    EXPECT_EQ(row->ParseDescription(nullptr, "<Counter>", 0), "<Counter>");
    GemModifierDescriptionView unowned = gem;
    // A gem without an owner is treated like no gem at all: the token stays as written, even
    // though the counter is set.
    unowned.ownerPlayerIndex = -1;
    EXPECT_EQ(row->ParseDescription(&unowned, "<Counter>", 0), "<Counter>");
    struct Case {
        const char* desc;
        const char* expected;
    };
    // The number of arguments is checked before their names, so (a,b,c) is reported as too many
    // and not as an invalid a. After that the first argument is checked, then the second. An error
    // takes the token's place and the text around it survives. With parameters 3 and 4 and 0.5
    // passed below, InterpolatedParams gives the whole number 3.
    const Case cases[] = {
        {"x<GemModifierParam1> and <GemModifierParam2>, <Counter> left", "x3 and 4, 2 left"},
        {"<InterpolatedParams>", "3"},
        {"<GetTriggerScriptParam(GemModifierParam1)>", "[GetTriggerScriptParam error - too few parameters (requires 2)]"},
        {"<GetTriggerScriptParam(a,b,c)>", "[GetTriggerScriptParam error - too many parameters (requires 2)]"},
        {"<GetTriggerScriptParam(Nope, val1)>", "[GetTriggerScriptParam error - invalid parameter 1: Nope]"},
        {"<GetTriggerScriptParam(GemModifierParam2, val9)>", "[GetTriggerScriptParam error - invalid parameter 2: val9]"},
        // The token ends at the first ")>" of the text: one before it leaves the token as written.
        {"(x)> then <GetTriggerScriptParam(x)>", "(x)> then <GetTriggerScriptParam(x)>"},
        {"<GetTriggerScriptParam(x)> and <GetTriggerScriptParam(y)>",
         "[GetTriggerScriptParam error - too few parameters (requires 2)] and "
         "[GetTriggerScriptParam error - too few parameters (requires 2)]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row->ParseDescription(&gem, c.desc, 0.5f), c.expected) << c.desc;
    }
}

} // namespace
