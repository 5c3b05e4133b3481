#include <gtest/gtest.h>

#include <string>

#include "social/ProfanityFilterDataManager.h"
#include "support/TableRows.h"

namespace {

class ProfanityFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([
          {"Index": "P1", "BadWord": "bad"},
          {"Index": "P2", "BadWord": "bad word"},
          {"Index": "P3", "BadWord": "#$!"},
          {"Index": "P4", "BadWord": ""},
          {"Index": "P1", "BadWord": "later"}
        ])");
    }
    void TearDown() override { ProfanityFilterDataManager::Instance().Unload(); }
    ProfanityFilterDataManager& Filter() { return ProfanityFilterDataManager::Instance(); }
};

TEST_F(ProfanityFilterTest, NamesHoldingAListedWordAreFlagged) {
    struct Case {
        const char* name;
        bool profane;
    };
    for (const Case& c :
         {Case{"  BADLY ", true}, Case{"so bad", true}, Case{"a#$!b", true}, Case{"Racer", false},
          Case{"", false}, Case{"la ter", false}, Case{"later", true}}) {
        EXPECT_EQ(Filter().ContainsProfanity(c.name), c.profane) << c.name;
    }
}

TEST_F(ProfanityFilterTest, APhraseMatchesAcrossAnyWhiteSpace) {
    TableRows::Reload(Filter(), R"([{"Index": "P1", "BadWord": "bad word"}])");
    EXPECT_EQ(Filter().ReplaceProfanity("bad   word!"), "**********!");
    EXPECT_EQ(Filter().ReplaceProfanity("badword"), "*******");
    EXPECT_TRUE(Filter().ContainsProfanity("Bad Word"));
    EXPECT_FALSE(Filter().ContainsProfanity("bad"));
}

// Rows replace in table order, each on the text the rows before it left.
TEST_F(ProfanityFilterTest, ReplacingStarsWholeWordsAndKeepsTheLength) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"so BADLY done", "so ***** done"}, Case{"bad   word!", "***   word!"},
          Case{"badword", "*******"}, Case{"x #$! y", "x *** y"}, Case{"bad and bad", "*** and ***"},
          Case{"clean text", "clean text"}, Case{"later", "later"}}) {
        const std::string out = Filter().ReplaceProfanity(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(out.size(), std::string(c.in).size()) << c.in;
    }
}

} // namespace
