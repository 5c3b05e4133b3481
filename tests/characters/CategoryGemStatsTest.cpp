// Categories, character gems, stat columns and posters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CharacterTablesFixture.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "characters/tables/CharacterStatsDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {

using CharacterTest::CharacterTables;

// Small JSON tables are loaded into the shared managers for categories, gems, stat columns and
// posters, and the tests check how columns are read, what bad or absent values turn into, and how
// rows find each other. The managers are singletons that outlive a test, so each test reloads the
// tables it reads before asking for rows. Where one table refers to another, the one referred to
// is loaded first. Where messages are checked, the log capture is opened before the load, so it
// also sees what loading reports.
std::vector<std::string> Walk(const CharacterCategoryData* category, bool recurse) {
    std::vector<std::string> out;
    for (const CharacterCategoryData* parent : category->GetParentCategories(recurse)) {
        out.push_back(parent->ID());
    }
    return out;
}

// Offers the one method the stat list needs from whatever it describes. Power answers 42 and other
// fields 1, so a value shows which field was asked for.
struct Racer {
    float GetCurrentFieldValue(std::string_view field) const { return field == "Power" ? 42.0f : 1.0f; }
};

} // namespace

// Three rows cover good, bad and absent columns. A bad colour, background or value is reported in
// the log and replaced, and the row itself stays in the table.
TEST_F(CharacterTables, CategoryColumns) {
    // Loaded before the categories, whose rows point at background rows. BG_1 comes first and so
    // becomes the default for a name that is not found.
    TableRows::Reload(BattleBackgroundDataManager::Instance(), R"([{"id": "BG_1"}, {"id": "BG_2"}])");
    Engine::LogCapture log;
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Two", "LinkCategory": "Color", "clr": ["FF0000", "#00FF00"], "bg": "BG_2"},
        {"ID": "Bad", "LinkCategory": "color", "clr": ["zz", ""], "bg": "Nowhere", "LinkResultValue2": "Sideways"},
        {"ID": "Plain", "LinkResultValue2": "Multiplier", "StartTime": "01/02/2026 10:00:00"}])");
    const auto* two = CharacterCategoryDataManager::Instance().GetData("Two");
    const auto* bad = CharacterCategoryDataManager::Instance().GetData("Bad");
    const auto* plain = CharacterCategoryDataManager::Instance().GetData("Plain");
    EXPECT_EQ(two->Category(), Link_Category::Color);
    EXPECT_EQ(bad->Category(), Link_Category::Undefined) << "exact case only";
    EXPECT_EQ(plain->Category(), Link_Category::Undefined);
    // A colour is read with or without the leading hash: "FF0000" gives red here and "#00FF00"
    // gives green below.
    EXPECT_EQ(two->GetColor(0), Engine::Color::red());
    EXPECT_EQ(two->GetColor(5), Engine::Color::green()) << "past the end, the last colour";
    // GetColor falls back to the last entry, so HasColor is the way to learn whether an index
    // really has one: this row has two colours, at 0 and 1.
    EXPECT_FALSE(two->HasColor(2));
    EXPECT_EQ(plain->GetColor(0), Engine::Color::white());
    // An unreadable and an empty code each become white and keep their place, so later indexes do
    // not shift.
    EXPECT_EQ(bad->Colors, (std::vector<Engine::Color>{Engine::Color::white(), Engine::Color::white()}));
    EXPECT_TRUE(log.Contains("DATA ERROR: EraAndStable TeamColor is not valid HTML color code: zz"));
    EXPECT_EQ(two->BattleBG, BattleBackgroundDataManager::Instance().GetData("BG_2"));
    EXPECT_EQ(bad->BattleBG, BattleBackgroundDataManager::Instance().GetData("BG_1")) << "the first serves";
    EXPECT_TRUE(log.Contains("character category battle background data is missing: Bad. Using default."));
    EXPECT_TRUE(log.Contains("Illegal Parameter Type for ID[Bad]   Value2 [Sideways]"));
    // "Multiplier" is an accepted second value, unlike "Sideways", so this row draws no such
    // message.
    EXPECT_FALSE(log.Contains("ID[Plain]"));
    // The month comes first, so "01/02/2026" is the second of January, and the time is taken as
    // UTC.
    EXPECT_EQ(plain->StartTime(), Engine::DateTime(2026, 1, 2, 10, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(CharacterCategoryDataManager::GetGemTypeForClass("Color_Purple"), GemType::Purple);
    // The class name must match in case: the lower-case form gives None.
    EXPECT_EQ(CharacterCategoryDataManager::GetGemTypeForClass("color_red"), GemType::None);
}

// With recursion a parent's own parents come straight after it: A gives B, D, C, where going level
// by level would give B, C, D.
TEST_F(CharacterTables, ParentWalksGoDepthFirstAndStopAtACycle) {
    Engine::LogCapture log;
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "A", "cat": ["B", "C"]}, {"ID": "B", "cat": ["D", "Gone"]}, {"ID": "C"}, {"ID": "D"},
        {"ID": "Loop", "cat": ["Back"]}, {"ID": "Back", "cat": ["Loop"]}])");
    const auto* a = CharacterCategoryDataManager::Instance().GetData("A");
    EXPECT_EQ(Walk(a, false), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Walk(a, true), (std::vector<std::string>{"B", "D", "C"}));
    EXPECT_TRUE(log.Contains("DATA ERROR: missing parent character category: Gone"));
    // A walk again starts over.
    EXPECT_EQ(Walk(a, true), (std::vector<std::string>{"B", "D", "C"}));
    // The starting row is listed when a parent leads back to it: Loop yields Back, Back yields
    // Loop, and the walk ends there because Back has already been visited.
    EXPECT_EQ(Walk(CharacterCategoryDataManager::Instance().GetData("Loop"), true),
              (std::vector<std::string>{"Back", "Loop"}));
}

// The first parameter keeps its place even when empty, while the second and third add a comma and
// their text when they have any. So 5, nothing, 7 gives "5,7", but nothing, 6, 7 gives ",6,7".
TEST_F(CharacterTables, GemParametersJoinThePresentOnesBehindTheFirst) {
    const struct {
        const char* p1;
        const char* p2;
        const char* p3;
        const char* text;
    } cases[] = {
        {"5", "", "7", "5,7"}, // an empty parameter leaves no place
        {"5", "6", "", "5,6"}, {"", "6", "7", ",6,7"}, {"", "", "", ""},
        {"5", "", "", "5"},    {"", "", "7", ",7"},
    };
    for (const auto& c : cases) {
        CharacterGemData gem;
        gem.param1 = c.p1;
        gem.param2 = c.p2;
        gem.param3 = c.p3;
        EXPECT_EQ(gem.BuildParamString(), c.text) << c.p1 << "|" << c.p2 << "|" << c.p3;
    }
    CharacterGemData gem;
    gem.gemCount = 3;
    gem.param1 = "40";
    // Param2 is empty here, so its token stays in the text as written.
    EXPECT_EQ(gem.ReplaceDescriptionTokens("Place <GemCount> gems, <Param1> damage <Param2>"),
              "Place 3 gems, 40 damage <Param2>");

    TableRows::Reload(
        CharacterGemDataManager::Instance(),
        R"([{"ObstacleID": "G", "ObstacleType": "CharacterGem_Shuffle", "pt": "Start_Defense", "gc": "2.5"}])");
    const CharacterGemData* g = CharacterGemDataManager::GetCharacterGemData("G");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ObstacleType, GXProto::ObstacleType::CharacterGem_Shuffle);
    EXPECT_EQ(g->trigger, CharacterGemData::PlacementTrigger::Start_Defense);
    // The column holds the text "2.5" and reads as 3, so a fraction is rounded and not cut off.
    EXPECT_EQ(g->gemCount, 3);
    // The row has no column for points or starting HP; 1000 and 1 are the values a gem has without
    // them.
    EXPECT_EQ(g->Points, 1000);
    EXPECT_EQ(g->startingHP, 1);
    // Enum names have to match exactly: "Shuffle" lacks its prefix and "start_defense" differs in
    // case. Either one fails the load, whereas an unknown category link above just became
    // Undefined.
    for (const char* bad : {R"([{"ObstacleID": "G", "ObstacleType": "Shuffle"}])",
                            R"([{"ObstacleID": "G", "pt": "start_defense"}])"}) {
        EXPECT_NE(TableRows::LoadError(CharacterGemDataManager::Instance(), bad), "") << bad;
    }
}

// Of five rows two are shown. "1", true and 2 count as yes and "yes" does not; the second Power
// row and the row with an empty ID are left out.
TEST_F(CharacterTables, StatColumnsShownAndTheirValues) {
    TableRows::Reload(CharacterStatsDataManager::Instance(), R"([
        {"ID": "Power", "ForDisplay": "1", "MaxValue": 200, "StatsColumnName": "min_pwr"},
        {"ID": "Power", "ForDisplay": true, "DisplayName": "Second"},
        {"ID": "Drift", "ForDisplay": "yes"}, {"ID": "Jump", "ForDisplay": 2}, {"ID": "", "ForDisplay": true}])");
    // The list holds pointers to rows, each with CurrentValue filled in from the object passed.
    const std::vector<CharacterStatsData*> shown =
        CharacterStatsDataManager::Instance().GetCurrentDisplayStatsList(Racer{});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->ID(), "Power");
    EXPECT_FLOAT_EQ(shown[0]->CurrentValue, 42.0f);
    EXPECT_EQ(shown[1]->ID(), "Jump");
    // The source row has "min_pwr" as its column name, and the copy comes out without it while
    // keeping the maximum and the current value.
    const CharacterStatsData copy(*shown[0]);
    EXPECT_EQ(copy.StatsColumnName(), "") << "a copy keeps the display fields only";
    EXPECT_FLOAT_EQ(copy.MaxValue(), 200.0f);
    // Lists of copies are copied again as they grow: each copy keeps the value it shows.
    EXPECT_FLOAT_EQ(copy.CurrentValue, 42.0f);
    // A row answers 0 for every field.
    LoadCharacters(R"([{"ID": "X"}])");
    // The same table asked about a character row instead of a Racer: Power now shows 0 where it
    // showed 42.
    EXPECT_FLOAT_EQ(
        CharacterStatsDataManager::Instance().GetCurrentDisplayStatsList(*Row("X"))[0]->CurrentValue, 0.0f);
}

// A poster takes its rarity, group and shard from the character it recruits, so the character row
// is loaded first.
TEST_F(CharacterTables, PostersRecruitRowsOfGroups) {
    LoadCharacters(R"([{"ID": "G_2", "a0": "2", "e8": "G", "f1": "S"}])");
    auto& posters = PosterDataManager::Instance();
    TableRows::Reload(posters, R"([
        {"PosterID": "P_None", "WrestlerToUnlock": ""}, {"PosterID": "P_Gone", "WrestlerToUnlock": "Nobody"},
        {"PosterID": "P_1", "WrestlerToUnlock": "G_2", "PosterTexture": "Poster_01", "AbilityColor": "Blue"},
        {"PosterID": "P_2", "WrestlerToUnlock": "G_2", "AbilityColor": "Purple"}])");
    // P_1 and P_2 both recruit G_2, and the earlier row answers, by character as well as by group.
    EXPECT_EQ(posters.GetPosterThatRecruitWrestler("G_2")->ID(), "P_1");
    EXPECT_EQ(posters.GetPosterBySSGroupId("G")->ID(), "P_1");
    // P_Gone does name "Nobody", but no character row has that ID, so the poster is not found by
    // it.
    EXPECT_EQ(posters.GetPosterThatRecruitWrestler("Nobody"), nullptr);
    // The poster row itself can still be fetched. Without its character it answers rarity 0 and no
    // shard.
    const PosterData* none = posters.GetData("P_Gone");
    EXPECT_EQ(none->Rarity(), 0);
    EXPECT_FALSE(none->ConvertToShardId());
    EXPECT_EQ(posters.GetData("P_1")->Rarity(), 2);
    EXPECT_EQ(posters.GetData("P_1")->ConvertToShardId(), "S");
    // The column holds the bare texture name; the folder is put in front when the row is read.
    EXPECT_EQ(posters.GetData("P_1")->PosterTexture, "UI/Posters/Poster_01");
    const Engine::Color blue = posters.GetData("P_1")->GetPosterColorForText();
    EXPECT_FLOAT_EQ(blue.r, 12.0f / 255.0f);
    EXPECT_FLOAT_EQ(blue.g, 202.0f / 255.0f);
    EXPECT_FLOAT_EQ(blue.b, 1.0f);
    EXPECT_EQ(posters.GetData("P_2")->GetPosterColor(), Engine::Color(0.5f, 0.0f, 0.5f, 1.0f));
    // P_None has no AbilityColor, which gives white.
    EXPECT_EQ(posters.GetData("P_None")->GetPosterColor(), Engine::Color::white());
    // The colour name is case-sensitive too: "blue" fails the load where "Blue" is accepted.
    EXPECT_NE(TableRows::LoadError(posters, R"([{"PosterID": "P", "AbilityColor": "blue"}])"), "");
}

TEST_F(CharacterTables, CategoryRowsReadTheSameInAnyOrderAndTheFirstBadColumnIsTheReadersFirst) {
    // Joins the text columns and the parsed category into one string, so a single comparison
    // covers the whole row.
    auto summary = [](const CharacterCategoryData& c) {
        return c.ID() + " " + c.Name() + " " + c.ShortName() + " " + c.Description() + " " + c.LogoTexture() +
               " " + c.LinkCategory() + " " + c.LinkResultValue1() + " " + c.LinkResultValue2() + " " +
               c.Buff() + " " + std::to_string(static_cast<int>(c.Category()));
    };
    // The first row is the reference. The second reverses the columns and adds keys that differ by
    // case, a trailing space or missing letters. The third repeats Name and LinkCategory with
    // other values first.
    const char* rows[] = {
        R"([{"ID": "K", "Name": "n", "shnm": "s", "Description": "d", "LogoTexture": "logo", "LinkCategory": "Era",
             "LinkResultValue1": "v1", "BuffType": "b"}])",
        R"([{"BuffType": "b", "LinkResultValue1": "v1", "LinkCategory": "Era", "LogoTexture": "logo",
             "Description": "d", "shnm": "s", "Name": "n", "ID": "K", "id": "no", "Shnm": "no", "Buff": "no",
             "LinkResultValue": "no", "LinkCategory ": "Team"}])",
        R"([{"ID": "K", "Name": "old", "shnm": "s", "Description": "d", "LogoTexture": "logo",
             "LinkCategory": "Team", "LinkResultValue1": "v1", "BuffType": "b", "Name": "n",
             "LinkCategory": "Era"}])",
    };
    std::vector<std::string> summaries;
    for (const char* text : rows) {
        TableRows::Reload(CharacterCategoryDataManager::Instance(), text);
        // Kept as text because the next Reload replaces the row it was taken from.
        summaries.push_back(summary(*CharacterCategoryDataManager::Instance().GetData("K")));
    }
    // The two spaces after "v1" are where the absent LinkResultValue2 stands, empty between its
    // separators.
    EXPECT_EQ(summaries[0], "K n s d logo Era v1  b " + std::to_string(static_cast<int>(Link_Category::Era)));
    EXPECT_EQ(summaries[1], summaries[0]) << "another order, and keys that miss a column by a little";
    EXPECT_EQ(summaries[2], summaries[0]) << "columns written twice hold their last values";
    // "Name" is read before "LinkCategory", wherever the row puts them.
    for (const char* text : {R"([{"ID": "K", "LinkCategory": 1, "Name": 2}])",
                             R"([{"Name": 2, "LinkCategory": 1, "ID": "K"}])"}) {
        EXPECT_NE(TableRows::LoadError(CharacterCategoryDataManager::Instance(), text)
                      .find("the value at key 'Name'"),
                  std::string::npos)
            << text;
    }
}

// A category's logo, by row or by position, and a featured loot item's logo all load on demand
// into the image they are given; no logo asks for nothing.
TEST_F(CharacterTables, EraIconsLoadOnDemandFromTheCategoryOrAFeaturedItem) {
    // Row order matters here: the lookup by position further down uses index 1, which is Team_B.
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Era_A", "LinkCategory": "Era", "LogoTexture": "UI/Eras/Era_A"},
                          {"ID": "Team_B", "LinkCategory": "Team", "LogoTexture": "UI/Teams/Team_B"}])");
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // Each call makes a new object with its own image, since a pending load is looked up by path
    // and image together.
    auto image = [] { return Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>(); };
    Engine::Image* byRow = image();
    CharacterCategoryDataManager::LoadEraIconFromODL(
        CharacterCategoryDataManager::Instance().GetData("Era_A"), byRow);
    EXPECT_TRUE(resources->IsODLLoading("UI/Eras/Era_A", byRow));
    Engine::Image* byIndex = image();
    CharacterCategoryDataManager::LoadEraIconFromODL(1, byIndex);
    EXPECT_TRUE(resources->IsODLLoading("UI/Teams/Team_B", byIndex));
    Engine::Image* featured = image();
    CharacterCategoryDataManager::LoadEraIconFromODL(std::optional<std::string>("UI/Links/Link_C"), featured);
    EXPECT_TRUE(resources->IsODLLoading("UI/Links/Link_C", featured));
    Engine::Image* none = image();
    // Two ways of having nothing to load, tried on one image: an optional without a value, and
    // index 5 in a table of two rows.
    CharacterCategoryDataManager::LoadEraIconFromODL(std::optional<std::string>(), none);
    CharacterCategoryDataManager::LoadEraIconFromODL(5, none);
    EXPECT_TRUE(none->enabled()) << "nothing to load leaves the image as it was";
    EXPECT_FALSE(resources->IsODLLoading("", none));
}
