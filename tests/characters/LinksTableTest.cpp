// The links table: its two indexes built while the rows are read, the era fall-back through the
// poster, and the rows it refuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CharacterTablesFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "engine/util/Log.h"

namespace {

using LinkMap = WrestlerLinkGroup::LinkMap;

// Groups A to E, the era links Era_1 and Era_2 and the shatter links Shatter_X and Shatter_Y.
class LinksTable : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(
            SSGroupDataManager::Instance(),
            R"([{"ID": "A", "d1": "Look_1"}, {"ID": "B", "d1": "Look_1"}, {"ID": "C", "d1": "Look_1"},
                              {"ID": "D", "d1": "Look_1"}, {"ID": "E", "d1": "Look_1"}])");
        TableRows::Reload(CharacterCategoryDataManager::Instance(),
                          R"([{"ID": "Era_1", "LinkCategory": "Era"}, {"ID": "Era_2", "LinkCategory": "Era"},
                              {"ID": "Shatter_X", "LinkCategory": "Allies"}, {"ID": "Shatter_Y", "LinkCategory": "Feuds"}])");
        // Without posters a group can get an era only from its own link rows. The one test of the
        // poster fall-back loads its own poster row.
        TableRows::Reload(PosterDataManager::Instance(), "[]");
    }
    // Links and posters are shared instances that outlive the fixture, so both are emptied before
    // other tests run.
    void TearDown() override {
        TableRows::Reload(Links(), "[]");
        TableRows::Reload(PosterDataManager::Instance(), "[]");
    }
    static WrestlerLinksDataManager& Links() { return WrestlerLinksDataManager::Instance(); }
    // A missing list turns into a marker entry that no row contains, so a comparison can tell a
    // group without a list from a group with an empty one.
    static LinkMap List(const char* group, SSLinkCategory category) {
        return Links().GetSSListForCategory(group, category).value_or(LinkMap{{"none", "none"}});
    }
};

} // namespace

TEST_F(LinksTable, RowsAreIndexedByGroupWhileTheyAreRead) {
    // L1 fills both groups of a pair. L2 leaves SS2 out and L4 gives it as empty text, the two
    // ways of naming a single group. L5 and L6 repeat the same half-empty pair with different
    // links.
    TableRows::Reload(Links(), R"([{"ID": "L1", "SS1": "A", "SS2": "B", "Link": "Shatter_X"},
                                   {"ID": "L2", "SS1": "A", "Link": "Shatter_Y"},
                                   {"ID": "L3", "SS1": "A", "Link": "Era_1"},
                                   {"ID": "L4", "SS1": "C", "SS2": "", "Link": "Era_1"},
                                   {"ID": "L5", "SS1": "E", "Link": "Shatter_Y"},
                                   {"ID": "L6", "SS1": "E", "Link": "Shatter_X"}])");
    // A's partner in L2 is missing, so that link is kept under an empty name. L1 appears again
    // under B with A as the partner.
    EXPECT_EQ(List("A", SSLinkCategory::Shatter), (LinkMap{{"B", "Shatter_X"}, {"", "Shatter_Y"}}));
    EXPECT_EQ(List("B", SSLinkCategory::Shatter), (LinkMap{{"A", "Shatter_X"}}));
    EXPECT_EQ(Links().GetLink(""), nullptr) << "an empty group gets no record";
    // An era list holds every group with a row for that era, including the group that was asked
    // for. A and C therefore get the same list although no row pairs them.
    EXPECT_EQ(List("A", SSLinkCategory::Era), (LinkMap{{"A", "Era_1"}, {"C", "Era_1"}}));
    EXPECT_EQ(List("C", SSLinkCategory::Era), List("A", SSLinkCategory::Era));
    EXPECT_EQ(Links().EraLinkGroups().at("Era_1"), (std::vector<std::string>{"A", "C"}));
    // A later row of the same pair and kind replaces the link in its place.
    EXPECT_EQ(List("E", SSLinkCategory::Shatter), (LinkMap{{"", "Shatter_X"}}));

    const struct {
        const char* group;
        const char* link;
        bool has;
    } cases[] = {{"A", "Era_1", true},     {"A", "Era_2", false},     {"A", "Shatter_X", true},
                 {"B", "Shatter_X", true}, {"B", "Shatter_Y", false}, {"D", "Shatter_X", false}};
    // A link counts from either side of its pair: B has Shatter_X although L1 names it second. D
    // is a valid group without link rows and simply has no link.
    for (const auto& c : cases) {
        EXPECT_EQ(Links().IsSSHasLink(c.group, c.link), c.has) << c.group << " " << c.link;
    }
    // Both lookups return no value for an unknown group rather than an empty list, so a caller has
    // to check before dereferencing.
    EXPECT_FALSE(Links().GetSSListForCategory("D", SSLinkCategory::Shatter)) << "no row names D";
    EXPECT_FALSE(Links().GetSSLinkList("D"));
    // The distinct category rows of A's links, its era first.
    std::vector<std::string> rows;
    // The result is kept in a local so that it can be checked first and stays alive while the loop
    // walks it.
    const auto listed = Links().GetSSLinkList("A");
    ASSERT_TRUE(listed);
    for (const CharacterCategoryData* row : *listed) {
        rows.push_back(row->ID());
    }
    // The rows of A come as Shatter_X, Shatter_Y, Era_1, so the era is moved to the front and not
    // listed in row order.
    EXPECT_EQ(rows, (std::vector<std::string>{"Era_1", "Shatter_X", "Shatter_Y"}));
    EXPECT_TRUE(Links().HasLinkRow("B", "Shatter_X"));
    EXPECT_FALSE(Links().HasLinkRow("C", "Shatter_X"));
}

TEST_F(LinksTable, AGroupWithoutAnEraRowTakesItsPostersEraOnce) {
    // The era is found in steps: group D has the poster P_D, the poster unlocks the character D1,
    // and D1 is in the category Era_1.
    LoadCharacters(R"([{"ID": "D1", "a0": "1", "e8": "D", "cat": ["Era_1"]}])");
    TableRows::Reload(PosterDataManager::Instance(), R"([{"PosterID": "P_D", "WrestlerToUnlock": "D1"}])");
    TableRows::Reload(Links(), R"([{"ID": "L1", "SS1": "A", "Link": "Era_1"},
                                   {"ID": "L2", "SS1": "D", "SS2": "B", "Link": "Shatter_X"}])");
    // This check has to come before the era list is asked for, because that request finds the
    // poster's era and stores it in the record.
    ASSERT_FALSE(Links().GetLink("D")->EraType);
    // The list is built from the groups that have a row for Era_1, which is only A. Finding D's
    // era through the poster does not add D to that index.
    EXPECT_EQ(List("D", SSLinkCategory::Era), (LinkMap{{"A", "Era_1"}})) << "D itself is on no era row";
    EXPECT_EQ(Links().GetLink("D")->EraType, "Era_1");
    // The single-link check does see the era found through the poster, unlike the link list below.
    EXPECT_TRUE(Links().IsSSHasLink("D", "Era_1"));
    // Only stored links are listed, not the era found through the poster.
    ASSERT_EQ(Links().GetSSLinkList("D")->size(), 1u);
    EXPECT_EQ(Links().GetSSLinkList("D")->front()->ID(), "Shatter_X");
    // B has no poster: no era.
    EXPECT_FALSE(Links().GetSSListForCategory("B", SSLinkCategory::Era));
}

TEST_F(LinksTable, BadRowsAreDataErrorsOfTheirRow) {
    const struct {
        const char* what;
        const char* row;
        const char* error;
    } cases[] = {
        {"no link", R"({"ID": "Bad", "SS1": "A"})", "neither an Era_ nor a Shatter_ link"},
        {"a kind of no name", R"({"ID": "Bad", "SS1": "A", "Link": "Team_1"})", "neither an Era_ nor"},
        {"the kind's case", R"({"ID": "Bad", "SS1": "A", "Link": "era_1"})", "neither an Era_ nor"},
        {"NoLink", R"({"ID": "Bad", "SS1": "A", "Link": "NoLink_1"})", "neither an Era_ nor"},
    };
    // A good row comes before each bad one. It puts the bad row at index 1, the number in the
    // logged message, and it would leave a record for A if the failed load kept what it had
    // already read. The prefixes are matched by case, so "era_1" is refused like an unknown kind.
    for (const auto& c : cases) {
        // A new capture for each case keeps the message of one case from satisfying the check of
        // the next.
        Engine::LogCapture log;
        const std::string error = TableRows::LoadError(
            Links(), std::string(R"([{"ID": "Good", "SS1": "A", "Link": "Era_1"}, )") + c.row + "]");
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_WrestlerLinks.json row 1 [Bad]")) << c.what;
        // The rows read before the bad one are not left in the indexes.
        EXPECT_EQ(Links().GetLink("A"), nullptr) << c.what;
        EXPECT_TRUE(Links().EraLinkGroups().empty()) << c.what;
    }
}

TEST_F(LinksTable, RowsNamingMissingGroupsOrCategoriesStillLoad) {
    // L1 names a group without a row, L2 names no group, and L3 names a link without a category
    // row. None of these stops the load.
    TableRows::Reload(Links(), R"([{"ID": "L1", "SS1": "A", "SS2": "Z", "Link": "Shatter_X"},
                                   {"ID": "L2", "Link": "Shatter_X"},
                                   {"ID": "L3", "SS1": "A", "Link": "Shatter_Z"}])");
    // L2 is kept as a row although it adds nothing to the group index.
    ASSERT_EQ(Links().GetDatabase().size(), 3u);
    EXPECT_EQ(List("A", SSLinkCategory::Shatter), (LinkMap{{"Z", "Shatter_X"}, {"", "Shatter_Z"}}));
    // Z gets its own record from the link row alone, with no check that the group exists.
    EXPECT_EQ(List("Z", SSLinkCategory::Shatter), (LinkMap{{"A", "Shatter_X"}}));
    // Shatter_Z is not a category row: the link list skips it.
    ASSERT_EQ(Links().GetSSLinkList("A")->size(), 1u);
    EXPECT_EQ(Links().GetSSLinkList("A")->front()->ID(), "Shatter_X");
}
