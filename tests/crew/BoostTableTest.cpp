// The boost table and held boosts: the source, event and target columns, schedules, the boosts
// in force by mode, and the saved form of a held boost.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "battle/model/PlayerType.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/RJUtils.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "crew/boosts/TrophyBoosts.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "session/SessionHooks.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"

namespace {

using TableRows::Reload;

// Loads small boost tables into the shared manager and checks what the rows turn into. The
// category table has to be there before the boost rows are read, because a row's target depends on
// whether its group is a category and whether that category is an era. Tests therefore call Reload
// for the boosts themselves, after SetUp.
class Boosts : public ::testing::Test {
protected:
    // Era_1 carries the link category that makes a boost target a whole group. Team_1 is a
    // category without one, for the contrary case.
    void SetUp() override {
        Reload(CharacterCategoryDataManager::Instance(),
               R"([{"ID": "Era_1", "LinkCategory": "Era"}, {"ID": "Team_1"}])");
    }
    // Looks the row up at each call, so a table reloaded between two calls is seen.
    BoostData* Row(const char* id) { return BoostDataManager::Instance().GetData(id, true); }
    Engine::Testing::World world;
};

} // namespace

TEST_F(Boosts, TypesTargetsAndValues) {
    // The capture has to be there before the reload, as the messages checked below are logged
    // while the rows are read.
    Engine::LogCapture log;
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "Limited", "Type": "TimeLimited"}, {"ID": "Kept", "Type": "Persistent"},
        {"ID": "Untyped"}, {"ID": "Trophy", "Type": "Trophy", "WrestlerGroupID": "SSGroup_1"},
        {"ID": "Card", "Type": "FightCard", "EventAffected": "Sometimes"}, {"ID": "Auto", "Type": "Automatic",
         "EventAffected": "FF", "WrestlerGroupID": "Era_1", "BoostResultValue2": "GREEN", "LogoTexture": "Star"},
        {"ID": "Mine", "Type": "Item", "WrestlerGroupID": "SSGroup_1"}, {"ID": "Side", "Type": "Item", "WrestlerGroupID": "Opponent"},
        {"ID": "Team", "Type": "Item", "WrestlerGroupID": "Team_1"}])");
    // The target comes from the group column, but the type can override it: SSGroup_1 gives Single
    // on an Item row and All_Gantreks_Hybrids on a Trophy row. A row with no readable type falls
    // back to OneTime and is still loaded, and the two deprecated names map to the types their
    // messages recommend.
    const struct {
        const char* id;
        Boost_Source_Type source;
        Boost_Character_Type target;
    } cases[] = {
        {"Limited", Boost_Source_Type::Automatic, Boost_Character_Type::Persistent},
        {"Kept", Boost_Source_Type::Item, Boost_Character_Type::Persistent},
        {"Untyped", Boost_Source_Type::OneTime, Boost_Character_Type::Persistent},
        {"Trophy", Boost_Source_Type::ConditionLimited, Boost_Character_Type::All_Gantreks_Hybrids},
        {"Card", Boost_Source_Type::ConditionLimited, Boost_Character_Type::Persistent},
        {"Auto", Boost_Source_Type::Automatic, Boost_Character_Type::Group},
        {"Mine", Boost_Source_Type::Item, Boost_Character_Type::Single},
        {"Side", Boost_Source_Type::Item, Boost_Character_Type::Opponent},
        {"Team", Boost_Source_Type::Item, Boost_Character_Type::Single}, // a category, but no era
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Row(c.id)->SourceType, c.source) << c.id;
        EXPECT_EQ(Row(c.id)->CharacterType, c.target) << c.id;
    }
    EXPECT_TRUE(log.Contains("Boost Type 'TimeLimited' is deprecated, please use 'Automatic' instead."));
    EXPECT_TRUE(log.Contains("Boost Type 'Persistent' is deprecated, please use 'Item' instead."));
    EXPECT_TRUE(log.Contains("DATA ERROR: Type field could not convert to defined type [] on ID [Untyped]"));
    EXPECT_TRUE(
        log.Contains("EventAffected field could not convert to defined type [Sometimes] on ID [Card]"));
    // A word that is not an event type is logged and read as Both, so the row stays usable.
    EXPECT_EQ(Row("Card")->EventAffectType, Boost_Event_Type::Both);
    EXPECT_EQ(Row("Auto")->EventAffectType, Boost_Event_Type::FF);
    // The trophy row named SSGroup_1, and reading it replaced the column itself, not only the
    // target type.
    EXPECT_EQ(Row("Trophy")->WrestlerGroupID, "All_Gantreks_Hybrids");
    // A word written in capitals is stored with only its first letter large, the spelling that the
    // held boost's parser recognises as a gem colour.
    EXPECT_EQ(Row("Auto")->BoostResultValue2, "Green");
    EXPECT_EQ(Row("Auto")->LogoTexture, "UI/JobIcons/Star");
    // The folder is put in front even of a missing logo, so an empty column does not leave an
    // empty path.
    EXPECT_EQ(Row("Kept")->LogoTexture, "UI/JobIcons/");

    // A boost aimed at the opponent is decided by the side alone, which is why no character is
    // needed here.
    EXPECT_TRUE(Row("Side")->IsBoostActive(nullptr, OrvCore::PlayerType::Opponent()));
    EXPECT_FALSE(Row("Side")->IsBoostActive(nullptr, OrvCore::PlayerType::User()));
    EXPECT_TRUE(BoostDataManager::IsIndividualBoostActive(&BoostDataManager::Instance().GetDatabase()));
    // A missing table is answered with false instead of being read.
    EXPECT_FALSE(BoostDataManager::IsIndividualBoostActive(nullptr));
}

// Only Automatic rows with an open schedule may appear in the lists: Held is an Item, Past has
// ended, and Open has a start but no end, which counts as inactive. The remaining four rows differ
// in event type, so the cases below show which types each mode lets through.
TEST_F(Boosts, SchedulesAndTheBoostsInForceByMode) {
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "Always", "Type": "Automatic", "EventAffected": "All", "BoostType": "LT"},
        {"ID": "Pve", "Type": "Automatic", "EventAffected": "PVE", "BoostType": "LT", "WrestlerGroupID": "G"},
        {"ID": "Both", "Type": "Automatic", "BoostType": "LT", "WrestlerGroupID": "G"},
        {"ID": "Feud", "Type": "Automatic", "EventAffected": "FF"},
        {"ID": "Open", "Type": "Automatic", "StartTime": "01/01/2000 00:00:00"},
        {"ID": "Past", "Type": "Automatic", "StartTime": "01/01/2000 00:00:00", "EndTime": "01/01/2001 00:00:00"},
        {"ID": "Held", "Type": "Item"}])");
    // Neither a start nor an end makes the row perpetual, so a moment in 2020 is as good as the
    // present.
    EXPECT_TRUE(Row("Always")->IsPerpetual());
    EXPECT_TRUE(
        Row("Always")->IsScheduleActive(Engine::DateTime(2020, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc)));
    EXPECT_FALSE(Row("Open")->IsScheduleActive(OrvCore::RJUtils::ServerTimeUtc())) << "a start and no end";
    EXPECT_FALSE(Row("Past")->IsScheduleActive(OrvCore::RJUtils::ServerTimeUtc()));

    // Keeps the order of the list, so the comparisons also check that rows come back in table
    // order.
    auto ids = [](const std::vector<BoostData*>& rows) {
        std::vector<std::string> out;
        for (const BoostData* row : rows) {
            out.push_back(row->ID());
        }
        return out;
    };
    auto& table = BoostDataManager::Instance();
    const auto& user = OrvCore::PlayerType::User();
    // Both covers PVE and PVP but not FF, so the row of that name is missing under FF. A PVE row
    // is in force under FC as well, and ALL lets every event type through.
    const struct {
        MatchMode mode;
        std::vector<std::string> rows;
    } cases[] = {
        {MatchMode::FC, {"Always", "Pve", "Both"}},
        {MatchMode::PVE, {"Always", "Pve", "Both"}},
        {MatchMode::PVP, {"Always", "Both"}},
        {MatchMode::FF, {"Always", "Feud"}},
        {MatchMode::ALL, {"Always", "Pve", "Both", "Feud"}},
    };
    // A row of group G targets a character of G only.
    CharacterData character;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"ID": "C", "e8": "G"})");
    // With group G the character satisfies the rows that name a group, so only the mode decides in
    // the loop below.
    character.Populate(&row.as_object());
    for (const auto& c : cases) {
        EXPECT_EQ(ids(table.GetActiveBoosts(&character, user, c.mode)), c.rows) << static_cast<int>(c.mode);
    }
    EXPECT_EQ(ids(table.GetAllActiveBoosts()), (std::vector<std::string>{"Always", "Pve", "Both", "Feud"}));
    // Three rows have this boost type, yet G comes back once: Pve and Both share it, and Always
    // names no group.
    EXPECT_EQ(table.CheckActiveLTBoost("LT"), std::vector<std::string>{"G"});
    // A type with no rows gives no value at all, which differs from an empty list.
    EXPECT_FALSE(table.CheckActiveLTBoost("Nope"));

    // The limited-time lists are filled as rows are read: a reload lists each row once.
    Reload(table, R"([{"ID": "One", "Type": "Automatic", "BoostType": "LT"}])");
    // The table before had three LT rows. Entries left over from it would make four here, and
    // would still refer to the rows of the earlier table.
    ASSERT_EQ(table.LTBoostDict.at("LT").size(), 1u);
    EXPECT_EQ(table.LTBoostDict.at("LT")[0]->ID(), "One");
}

// A range counts both ends and needs the first number below the second. Equal or reversed ends and
// an empty text all give the single value 1, so "3-3" is {1} and not {3}, while a lone number
// gives itself.
TEST_F(Boosts, RangesAndDirections) {
    const struct {
        const char* text;
        std::vector<int> range;
    } ranges[] = {{"2-5", {2, 3, 4, 5}}, {"3-3", {1}}, {"", {1}}, {"7", {7}}, {"5-2", {1}}};
    for (const auto& c : ranges) {
        EXPECT_EQ(BoostData::GetRangeFromString(c.text), c.range) << c.text;
    }
    // Each value adds only its sign: 0.1 and -3 give 1 - 1 = 0 although the second is far larger,
    // and -1 with -2 gives -2. An empty text, a word or a zero adds nothing, so "Red" with "2"
    // gives 1.
    const struct {
        const char* v1;
        const char* v2;
        int direction;
    } directions[] = {{"0.1", "", 1}, {"0.1", "-3", 0}, {"-1", "-2", -2}, {"Red", "2", 1}, {"0", "0", 0}};
    for (const auto& c : directions) {
        BoostData row;
        row.BoostResultValue1 = c.v1;
        row.BoostResultValue2 = c.v2;
        EXPECT_EQ(row.GetBoostNetDirection(), c.direction) << c.v1 << " " << c.v2;
    }
}

// The text decides which type the value holds, and std::get throws for any other, so each line
// checks the type as well as the value. Names must match in case: "Green" is a gem colour and
// "green" stays plain text.
TEST_F(Boosts, HeldBoostValuesAndTheirSavedForm) {
    EXPECT_EQ(std::get<GemType>(BoostItem::ParseValData("Green")), GemType::Green);
    EXPECT_EQ(std::get<int>(BoostItem::ParseValData("12")), 12);
    EXPECT_EQ(std::get<GemModifierAffectedPlayer>(BoostItem::ParseValData("Both")),
              GemModifierAffectedPlayer::Both);
    EXPECT_EQ(std::get<GemSelectionType>(BoostItem::ParseValData("Random")), GemSelectionType::Random);
    EXPECT_EQ(std::get<std::string>(BoostItem::ParseValData("green")), "green");

    Reload(BoostDataManager::Instance(),
           R"([{"ID": "B", "Name": "Bee", "Type": "Automatic", "EventAffected": "PVP",
        "BoostResultValue1": "3", "BoostResultValue2": "RED", "Duration": 4, "BoostType": "LT", "WrestlerGroupID": "G"}])");
    // The saved object has only an ID and dates, so the name, values and duration come from the
    // table row. The capital RED arrives here as a gem because the table already changed its
    // spelling.
    BoostItem held(
        Engine::Json::Parse(R"({"ID": "B", "Start": "03/15/2021 14:05:09 PM", "End": "x"})").as_object());
    // Hours are saved on the 24-hour clock with the marker added, so 14 with PM stays 14 and gets
    // no further 12 hours.
    EXPECT_EQ(held.Start, Engine::DateTime(2021, 3, 15, 14, 5, 9, Engine::DateTimeKind::Utc));
    EXPECT_EQ(held.name, "Bee");
    EXPECT_EQ(std::get<GemType>(held.value2), GemType::Red);
    EXPECT_EQ(held.duration, 4);
    EXPECT_EQ(held.logo, "UI/ErasAndStables/UI_GroupLogo_Link_Gen");
    // These three do not follow the table row, which says Automatic, PVP and G. A held boost built
    // from its saved form has the defaults instead.
    EXPECT_EQ(held.SourceType(), Boost_Source_Type::OneTime);
    EXPECT_EQ(held.EventType(), Boost_Event_Type::Both);
    EXPECT_EQ(held.boostGroup, "");
    // The same form when writing: half past midnight is 00:30 with AM, not 12:30.
    EXPECT_EQ(BoostItem::DateText(Engine::DateTime(2021, 3, 15, 0, 30, 0, Engine::DateTimeKind::Utc)),
              "03/15/2021 00:30:00 AM");

    // Unreadable dates read as the minimum: a saved boost with two of them comes back permanent
    // instead of being dropped from the player's save.
    QFPlayerData player;
    Engine::LogCapture log;
    // Both entries name the same boost and both are kept, in their saved order, so the list may
    // hold a boost twice. The second has readable dates and keeps its limits, which shows that
    // only unreadable ones lead to a permanent boost.
    player.DeserializeBoosts(Engine::Json::Parse(R"([{"ID": "B", "Start": "soon", "End": "later"},
        {"ID": "B", "Start": "03/15/2021 14:05:09 PM", "End": "03/16/2021 14:05:09 PM"}])")
                                 .as_array());
    ASSERT_EQ(player.ActiveBoosts.size(), 2u);
    EXPECT_TRUE(player.ActiveBoosts[0].IsPerpetual());
    EXPECT_EQ(player.ActiveBoosts[0].name, "Bee");
    EXPECT_FALSE(player.ActiveBoosts[1].IsPerpetual());
    EXPECT_TRUE(log.Contains("the held boost B has an unreadable Start date [soon]"));
}

TEST_F(Boosts, ColumnsReadTheSameInAnyOrderAndTheFirstBadOneIsTheReadersFirst) {
    // Joins the fields read from a row into one text, so a single comparison covers them all, with
    // the enums as numbers.
    auto summary = [](const BoostData& b) {
        return b.ID() + " " + b.Name + " " + b.LogoTexture + " " + b.WrestlerGroupID + " " +
               std::to_string(b.Duration) + " " + b.BoostResultValue1 + " " + b.BoostResultValue2 + " " +
               b.Description + " " + b.Buff + " " + b.BoostType + " " +
               std::to_string(static_cast<int>(b.SourceType)) + " " +
               std::to_string(static_cast<int>(b.EventAffectType)) + " " +
               std::to_string(static_cast<int>(b.CharacterType));
    };
    // The second row reverses the first and adds keys that differ by case, a trailing space or a
    // plural, which must not be taken for the real columns. The third repeats Name and Duration
    // with other values first, and gives the duration once as text and once as a number.
    const char* rows[] = {
        R"([{"ID": "B", "Name": "N", "LogoTexture": "logo", "Type": "Item", "EventAffected": "PVE",
             "WrestlerGroupID": "Era_1", "Duration": "30", "BoostResultValue1": "5", "BoostResultValue2": "ATK",
             "Description": "D", "BuffType": "Buff"}])",
        R"([{"BuffType": "Buff", "Description": "D", "BoostResultValue2": "ATK", "BoostResultValue1": "5",
             "Duration": "30", "WrestlerGroupID": "Era_1", "EventAffected": "PVE", "Type": "Item",
             "LogoTexture": "logo", "Name": "N", "ID": "B", "id": "no", "name": "no", "Type ": "no",
             "BoostTypes": "no", "Durations": 9}])",
        R"([{"ID": "B", "Name": "Old", "LogoTexture": "logo", "Type": "Item", "EventAffected": "PVE",
             "WrestlerGroupID": "Era_1", "Duration": "1", "BoostResultValue1": "5", "BoostResultValue2": "ATK",
             "Description": "D", "BuffType": "Buff", "Name": "N", "Duration": 30}])",
    };
    std::vector<std::string> summaries;
    for (const char* text : rows) {
        Reload(BoostDataManager::Instance(), text);
        ASSERT_NE(Row("B"), nullptr) << text;
        // The summary is kept as text because the next pass reloads the table and replaces row B.
        summaries.push_back(summary(*Row("B")));
    }
    // Pins the readable front part of the first summary, so that the comparisons after it cannot
    // pass with three equally wrong rows. The length 38 ends just after the description and its
    // space.
    EXPECT_EQ(summaries[0].substr(0, 38), "B N UI/JobIcons/logo Era_1 30 5 Atk D ");
    EXPECT_EQ(summaries[1], summaries[0]) << "another order, and keys that miss a column by a little";
    EXPECT_EQ(summaries[2], summaries[0]) << "columns written twice hold their last values";
    // "Name" is read before "Duration", wherever the row puts them.
    for (const char* text : {R"([{"ID": "B", "Duration": "long", "Name": 5}])",
                             R"([{"Name": 5, "Duration": "long", "ID": "B"}])"}) {
        EXPECT_NE(TableRows::LoadError(BoostDataManager::Instance(), text).find("the value at key 'Name'"),
                  std::string::npos)
            << text;
    }
}

// An era boost reaches a character through the link table: Era_1 is linked to groups A and B, so
// the boost Era acts for those and not for C. No link names Era_2, so Lost acts for nobody and
// reports the gap.
TEST_F(Boosts, EraGroupBoostsTargetTheirLinkGroupAndTrophyBoostsLeadTheBoostsInForce) {
    Reload(CharacterCategoryDataManager::Instance(),
           R"([{"ID": "Era_1", "LinkCategory": "Era"}, {"ID": "Era_2", "LinkCategory": "Era"}])");
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}])");
    Reload(WrestlerLinksDataManager::Instance(),
           R"([{"ID": "L_A", "SS1": "A", "Link": "Era_1"}, {"ID": "L_B", "SS1": "B", "Link": "Era_1"}])");
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "Era", "Type": "Automatic", "WrestlerGroupID": "Era_1"},
        {"ID": "Lost", "Type": "Automatic", "WrestlerGroupID": "Era_2"},
        {"ID": "Cup", "Type": "Trophy"}, {"ID": "Medal", "Type": "Trophy"}])");
    // Both rows must be group targets, or the activity checks below would pass or fail for another
    // reason.
    ASSERT_EQ(Row("Era")->CharacterType, Boost_Character_Type::Group);
    ASSERT_EQ(Row("Lost")->CharacterType, Boost_Character_Type::Group);

    Engine::LogCapture log;
    const struct {
        const char* boost;
        const char* group;
        bool active;
    } cases[] = {
        {"Era", "A", true}, {"Era", "B", true}, {"Era", "C", false}, {"Lost", "A", false}, {"Lost", "C", false},
    };
    for (const auto& c : cases) {
        CharacterData character;
        const Engine::Json::Value row =
            Engine::Json::Parse(std::string(R"({"ID": "C", "e8": ")") + c.group + "\"}");
        character.Populate(&row.as_object());
        EXPECT_EQ(Row(c.boost)->IsBoostActive(&character, OrvCore::PlayerType::User()), c.active)
            << c.boost << " " << c.group;
    }
    // The loop asks Lost twice, for A and for C, and the message must still appear a single time.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const Engine::LogCapture::Line& line) {
                                return line.message.find("DATA ERROR: boost [Lost] names the era link group [Era_2]") !=
                                       std::string::npos;
                            }),
              1)
        << "once per row, however often it is asked";

    // The hooks are installed before the current one is saved, so that the restore below puts an
    // installed source back.
    SessionHooks::EnsureInstalled();
    const auto saved = TrophyBoosts::playerTrophyBoostIds;
    // The order differs from the table, where Cup stands before Medal, and the middle ID has no
    // row. The result shows that trophies keep the player's order, that an unknown ID is passed
    // over, and that the automatic rows follow in table order.
    TrophyBoosts::playerTrophyBoostIds = [] { return std::vector<std::string>{"Medal", "Nope", "Cup"}; };
    std::vector<std::string> ids;
    for (const BoostData* row : BoostDataManager::Instance().GetAllActiveBoosts()) {
        ids.push_back(row->ID());
    }
    // The source is static and outlives the test, so it is put back as soon as the walk is done.
    TrophyBoosts::playerTrophyBoostIds = saved;
    // Lost is listed although it acts for no character, because this question names none and looks
    // only at source and schedule.
    EXPECT_EQ(ids, (std::vector<std::string>{"Medal", "Cup", "Era", "Lost"}));
    // The fixture does not reload these shared tables, so they are emptied here to keep the links
    // and groups out of later tests.
    Reload(WrestlerLinksDataManager::Instance(), "[]");
    Reload(SSGroupDataManager::Instance(), "[]");
}
