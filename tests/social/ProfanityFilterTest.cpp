#include <gtest/gtest.h>

#include <string>

#include "engine/util/Unicode.h"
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
    EXPECT_EQ(Filter().ReplaceProfanity("bad\t\nword"), "*********");
    EXPECT_EQ(Filter().ReplaceProfanity("badword"), "*******");
    EXPECT_TRUE(Filter().ContainsProfanity("Bad Word"));
    EXPECT_FALSE(Filter().ContainsProfanity("bad"));
}

// Only a listed blank stands for any white space; a listed tab is itself.
TEST_F(ProfanityFilterTest, AListedTabMatchesOnlyATab) {
    TableRows::Reload(Filter(), R"([{"Index": "P1", "BadWord": "bad\tword"}])");
    EXPECT_TRUE(Filter().ContainsProfanity("bad\tword"));
    EXPECT_FALSE(Filter().ContainsProfanity("bad word"));
    EXPECT_FALSE(Filter().ContainsProfanity("badword"));
}

// Words of other scripts are words too: the whole word holding the listed one is starred, one
// asterisk per character, whatever its case. The vowel signs and viramas of Devanagari and Thai
// belong to the word, so it is neither split at them nor missed when the listed word ends in one.
TEST_F(ProfanityFilterTest, WordsOfAnyScriptAreStarredWholeByCharacter) {
    TableRows::Reload(Filter(),
                      R"([{"Index": "R1", "BadWord": "плох"}, {"Index": "K1", "BadWord": "바보"},
                          {"Index": "H1", "BadWord": "बुरा"}, {"Index": "T1", "BadWord": "ชั่ว"}])");
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"ты ПЛОХОЙ человек", "ты ****** человек"}, Case{"плохо, плохо!", "*****, *****!"},
          Case{"너는 바보야 정말", "너는 *** 정말"}, Case{"바보", "**"}, Case{"хороший день", "хороший день"},
          Case{"वह बुरा है", "वह **** है"}, Case{"यह बुराई", "यह *****"}, Case{"ตัวชั่ว มาก", "******* มาก"},
          Case{"плох\u203Fой", "*******"}}) {
        const std::string out = Filter().ReplaceProfanity(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(Engine::Unicode::CodePointCount(out), Engine::Unicode::CodePointCount(c.in)) << c.in;
    }
    EXPECT_TRUE(Filter().ContainsProfanity("  ПЛОХИШ "));
    EXPECT_TRUE(Filter().ContainsProfanity("바보야"));
    EXPECT_FALSE(Filter().ContainsProfanity("Хорошо"));
    EXPECT_TRUE(Filter().ContainsProfanity("वह बुरा है"));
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
