// Class advantage: damage modifiers between colour classes, strong and weak, comparisons, the
// favourite and weakest targets, and the racing boosts between categories.
#include <gtest/gtest.h>

#include "CharacterTablesFixture.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/RPSDataManager.h"
#include "gear/boosts/BoostDataManager.h"

namespace {

// Loads a small table of damage percentages and boosts between categories, then asks it the same
// questions by category ID, by character row and by opponent record. The fixture fills the boosts
// and categories first, then the advantage rows that name them, and last the characters whose
// categories lead to those rows. The expected values in the tests all follow from these rows, so
// changing one percentage or boost can affect several tests.
class ClassAdvantage : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // The boosts must be in place before the advantage rows, whose "bst" lists name them;
        // otherwise "Up" and "Down" would be missing as well.
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Up", "Type": "ConditionLimited", "BoostResultValue1": "0.1"},
            {"ID": "Down", "Type": "ConditionLimited", "BoostResultValue1": "-0.1", "BoostResultValue2": "-2"}])");
        // This replaces the base fixture's categories, which have no green, blue or purple.
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Color_Green", "LinkCategory": "Color"},
            {"ID": "Color_Blue", "LinkCategory": "Color"}, {"ID": "Color_Purple", "LinkCategory": "Color"},
            {"ID": "Era_1", "LinkCategory": "Era"}])");
        // The missing boost is logged while the table loads, before a test body runs, so the
        // capture sits here and its result is kept in a member.
        Engine::LogCapture log;
        // Rows with the same ID add up to one record with several targets. The short column names
        // "vs" and "pct" and the long "StrongAgainst" and "DamageBonusPercent" are both accepted.
        // A negative percentage marks a weakness, even under the name "StrongAgainst".
        TableRows::Reload(Rps(), R"([
            {"ID": "Color_Red", "vs": "Color_Green", "pct": 20, "bst": "Up, Missing"},
            {"ID": "Color_Red", "vs": "Color_Blue", "pct": -20},
            {"ID": "Color_Green", "StrongAgainst": "Color_Red", "DamageBonusPercent": -20},
            {"ID": "Color_Blue", "StrongAgainst": "Color_Green", "DamageBonusPercent": 25},
            {"ID": "Color_Blue", "vs": "Color_Red", "pct": 10},
            {"ID": "Era_1", "vs": "Color_Red", "bst": "Down"},
            {"ID": "Color_Purple", "vs": "Color_Blue", "pct": 10},
            {"ID": "Color_Blue", "vs": "Color_Purple", "pct": 10}])");
        missingBoostLogged = log.Contains("RPSData: for RPS Entry Color_Red. boost ID Missing not found");
        // Plain has no category and so no class, and RedEra belongs to two categories that both
        // have advantage rows.
        LoadCharacters(R"([{"ID": "Red", "cat": ["Color_Red"]}, {"ID": "Green", "cat": ["Color_Green"]},
                           {"ID": "RedEra", "cat": ["Color_Red", "Era_1"]}, {"ID": "Plain"}])");
    }
    RPSDataManager& Rps() { return RPSDataManager::Instance(); }
    bool missingBoostLogged = false;
};

} // namespace

TEST_F(ClassAdvantage, ModifiersSignsAndStrength) {
    // The modifier is the percentage divided by 100, so 20 gives 0.2. Its sign decides strong or
    // weak, and 0 is neither. Pairs have a direction: blue against green is listed, green against
    // blue is not and gives 0.
    const struct {
        const char* attacker;
        const char* target;
        float modifier;
        int sign;
        bool strong;
        bool weak;
    } cases[] = {
        {"Color_Red", "Color_Green", 0.2f, 1, true, false},
        {"Color_Red", "Color_Blue", -0.2f, -1, false, true},
        {"Color_Blue", "Color_Green", 0.25f, 1, true, false}, // read from the long column names
        {"Color_Green", "Color_Blue", 0.0f, 0, false, false}, // not listed
        {"Color_Yellow", "Color_Red", 0.0f, 0, false, false}, // no record
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Rps().GetRPSModifier(c.attacker, c.target), c.modifier)
            << c.attacker << " " << c.target;
        EXPECT_EQ(Rps().GetRPSModifierSign(c.attacker, c.target), c.sign) << c.attacker << " " << c.target;
        EXPECT_EQ(Rps().IsStrongAgainst(c.attacker, c.target), c.strong) << c.attacker << " " << c.target;
        EXPECT_EQ(Rps().IsWeakAgainst(c.attacker, c.target), c.weak) << c.attacker << " " << c.target;
    }
    EXPECT_TRUE(Rps().IsStrongAgainst(Row("Red"), Row("Green")));
    // The cast picks the overload for character rows, as a bare null would fit several pointer
    // types. A null target answers false.
    EXPECT_FALSE(Rps().IsWeakAgainst(Row("Red"), static_cast<const CharacterData*>(nullptr)));
    EXPECT_FLOAT_EQ(Rps().GetRPSModifier(Row("Plain"), Row("Red")), 0.0f);
}

TEST_F(ClassAdvantage, ComparisonsAndFavouriteTargets) {
    // Both directions count: red deals +20 % to green and green -20 % to red, yet the result is 1
    // and not a sum of percentages.
    EXPECT_EQ(Rps().CompareAdvantage("Color_Red", "Color_Green"), 1);
    EXPECT_EQ(Rps().CompareAdvantage("Color_Green", "Color_Red"), -1);
    EXPECT_EQ(Rps().CompareAdvantage("Color_Purple", "Color_Blue"), 0) << "each deals +10 % to the other";
    EXPECT_EQ(Rps().CompareAdvantage("Color_Yellow", "Color_Black"), 0);
    // The lists are compared pair by pair and the results added: red against green gives 1 and
    // blue against green gives 1. For blue one listed direction is enough.
    EXPECT_EQ(Rps().CompareAdvantage(std::vector<std::string>{"Color_Red", "Color_Blue"},
                                     std::vector<std::string>{"Color_Green"}),
              2);
    // The null opponent is skipped, and green counts once for each time it appears: 1 + 1 = 2.
    const std::vector<const CharacterData*> opponents{Row("Green"), nullptr, Row("Green")};
    EXPECT_EQ(Rps().CompareAdvantage(Row("Red"), &opponents), 2);
    // Red's record holds +20 against green and -20 against blue, so these are its favourite and
    // its weakest target.
    EXPECT_EQ(Rps().GetStrongAgainstColor("Color_Red"), "Color_Green");
    EXPECT_EQ(Rps().GetWeakAgainstColor("Color_Red"), "Color_Blue");
    EXPECT_EQ(Rps().GetStrongAgainstColor("Color_Yellow"), "");
}

// A PvP opponent's record is compared through the character row its ID names.
TEST_F(ClassAdvantage, AnOpponentsRecordAnswersThroughItsRow) {
    // Only the ID is set, so the class can come from nowhere but the character table.
    QFOpponentCharacterData green, unknown;
    green.ID = "Green";
    unknown.ID = "NoSuchRow";
    EXPECT_TRUE(Rps().IsStrongAgainst(Row("Red"), &green));
    EXPECT_FALSE(Rps().IsWeakAgainst(Row("Red"), &green));
    EXPECT_FALSE(Rps().IsWeakAgainst(Row("Green"), static_cast<const QFOpponentCharacterData*>(nullptr)));
    EXPECT_EQ(Rps().CompareAdvantage(Row("Red"), &green), 1);
    // No row lists green against itself, so equal classes compare as 0.
    EXPECT_EQ(Rps().CompareAdvantage(Row("Green"), &green), 0);
    EXPECT_FALSE(Rps().IsStrongAgainst(Row("Red"), &unknown)) << "a record without a row answers false";
    EXPECT_EQ(Rps().CompareAdvantage(Row("Red"), &unknown), 0);
}

TEST_F(ClassAdvantage, RacingBoostsBetweenCategories) {
    EXPECT_TRUE(missingBoostLogged);
    const std::vector<BoostData*> boosts = RPSDataManager::GetBoosts("Color_Red", "Color_Green");
    // The list "Up, Missing" yields one boost, as the unknown name is dropped. The size is
    // asserted before the first element is read.
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_EQ(boosts[0]->ID(), "Up");
    // Red against blue has a record with a percentage but no boosts, and the answer is an empty
    // list.
    EXPECT_TRUE(RPSDataManager::GetBoosts("Color_Red", "Color_Blue").empty()) << "never nothing";
    EXPECT_TRUE(RPSDataManager::GetBoosts("Color_Yellow", "Color_Red").empty());
    // "Down" counts with its second result value, -2. "Up" gives no second value and counts as 1,
    // as red against green shows below.
    EXPECT_EQ(RPSDataManager::GetNetBoostEffect("Era_1", "Color_Red"), -2);
    // Red against red with its era: +1 from nowhere, -2 from the era against red.
    EXPECT_EQ(RPSDataManager::GetNetBoostEffect(Row("RedEra"), Row("Red")), -2);
    EXPECT_EQ(RPSDataManager::GetNetBoostEffect(Row("Red"), Row("Green")), 1);
    // The racing checks follow the sign of the net boost effect: 1 makes red strong against green,
    // -2 makes RedEra weak against red.
    EXPECT_TRUE(RPSDataManager::IsStrongAgainstRacer(Row("Red"), Row("Green")));
    EXPECT_TRUE(RPSDataManager::IsWeakAgainstRacer(Row("RedEra"), Row("Red")));
    // Here a single category is set against a whole character, whose own categories supply the
    // other side of the pair.
    const std::vector<BoostData*> againstOpponent =
        CharacterCategoryDataManager::GetBoosts("Color_Red", Row("Green"));
    ASSERT_EQ(againstOpponent.size(), 1u);

    // A second boost list for one pair stops the load.
    EXPECT_NE(TableRows::LoadError(Rps(), R"([{"ID": "Color_Red", "vs": "Color_Green", "bst": "Up"},
                                             {"ID": "Color_Red", "vs": "Color_Green", "bst": "Down"}])")
                  .find("a second boost list against Color_Green"),
              std::string::npos);
}

TEST_F(ClassAdvantage, OnlyTheFirstThreeColoursHaveIcons) {
    Engine::LogCapture log;
    // Purple has both a category and advantage rows in this fixture, so the null icon is not due
    // to missing data.
    EXPECT_EQ(Rps().GetIconForClass("Color_Purple"), nullptr);
    EXPECT_TRUE(log.Contains("<color=orange>No Icon for Class: [ Color_Purple ]</color>"));
}
