// Whole-name glob matching as the boards' name patterns use it.
#include <gtest/gtest.h>

#include "engine/util/Wildcard.h"

namespace {

// The pattern has to use up the whole text, so "Tile_*d" rejects "Tile_Reddish": the last d is
// still followed by "ish". In "abcbc" against "a*bc" the first "bc" leaves two characters unread,
// so the star must give up that match and take "bc" itself before the closing "bc" fits. An empty
// pattern matches empty text alone, while "*" also accepts it.
TEST(Wildcard, StarAndQuestionMarkMatchWholeNamesCaseSensitively) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"GridCell_A1", "GridCell_*", true},  {"GridCell_A1", "GridCell_?1", true},
        {"GridCell_A1", "GridCell_?", false}, {"GridCell_A1", "gridcell_*", false},
        {"GridCell_A1", "*A1", true},         {"GridCell_A1", "*B1", false},
        {"Tile_Red", "Tile_*d", true},        {"Tile_Reddish", "Tile_*d", false},
        {"", "*", true},                      {"", "?", false},
        {"", "", true},                       {"a", "", false},
        {"abc", "a*b*c", true},               {"abcbc", "a*bc", true},
        {"a.c", "a.c", true},                 {"abc", "a.c", false}, // "." is no wildcard
        {"a*c", "a*c", true},                 {"aXc", "a**c", true},
        {"Jelly(Clone)", "Jelly(*)", true},   {"ab", "a?b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::WildcardMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
    }
}

} // namespace
