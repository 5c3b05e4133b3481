// The league table: windows in their patterns on the server clock, availability and the "new"
// label, the book index and its queries, the map templates and the quests' numbering by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/progress/MapPackage.h"
#include "campaign/tables/LeagueManager.h"
#include "core/ReaderErrors.h"
#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::DateTime;
using Engine::DateTimeKind;

namespace {

// Checks the league table from the reading of a row to the questions asked of it: schedule
// windows, the new label, books, rewards, weekly bonuses, and the map templates that number a
// league's quests. Many tests populate a LeagueData directly from a JSON row, while those about
// books, bindings or seen times load whole tables through the Tables fixture. Time comes from the
// fixture's clock, and availability is kept with a refresh time, so a test that moves the clock
// either relies on the refresh or recomputes by hand.
DateTime At(int year, int month, int day, int hour, int minute = 0) {
    return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Utc);
}

// A league of one window read from its two texts, its availability computed at now.
struct Window {
    Window(const char* start, const char* end, DateTime now) {
        // The clock must be set before Populate, which computes the availability as it reads the
        // windows.
        tables.SetNow(now);
        Engine::Json::Object row{{"ID", "L"}, {"StartTime1", start}, {"EndTime1", end}};
        league.Populate(&row);
    }
    // The order of these members matters: tables is built from texts, so texts has to be declared
    // first.
    TableTexts texts;
    Tables tables{texts};
    // Stands on its own and is not a row of the league manager, so lookups by id do not find it.
    LeagueData league;
};

} // namespace

TEST(LeagueWindows, WeeklyWindowsMoveToTheCurrentWeek) {
    // 2026-01-05 is a Monday.
    {
        // The end day is the start day but at an earlier hour, so the window wraps round nearly a
        // whole week: from Monday 10:00 to the next Monday 09:00 is 6 * 24 + 23 = 167 hours. At
        // 09:30 the clock is in the one-hour gap between two such windows. The lower-case day name
        // is accepted as well.
        Window w("Monday, 10:00", "monday, 09:00", At(2026, 1, 5, 9, 30));
        ASSERT_EQ(w.league.AvailabilityTimes.size(), 1u);
        const auto& window = w.league.AvailabilityTimes[0];
        EXPECT_EQ(window.AvailabilityType, QuestAvailabilityType::Weekly);
        EXPECT_EQ((window.EndTime - window.StartTime).TotalHours(), 6 * 24 + 23);
        EXPECT_FALSE(w.league.Active());
        EXPECT_EQ(w.league.refreshAvailabilityTime, At(2026, 1, 5, 10));
        // Moves the clock exactly onto the start, which counts as inside the window. No update is
        // called: Active does it.
        w.tables.SetNow(At(2026, 1, 5, 10));
        EXPECT_TRUE(w.league.Active()) << "recomputed once its refresh time has come";
    }
    {
        Window w("Friday, 18:00", "Sunday, 23:00", At(2026, 1, 10, 12));
        EXPECT_TRUE(w.league.Active());
        // Saturday noon to Sunday 23:00 is 12 + 23 = 35 hours, given in seconds.
        EXPECT_EQ(w.league.GetTimeLeft(), 35u * 3600u);
        // The end itself is outside the window. At Sunday 23:00 the league is off, no time is left
        // and the next start is Friday 16 January at 18:00.
        w.tables.SetNow(At(2026, 1, 11, 23));
        EXPECT_FALSE(w.league.Active());
        EXPECT_EQ(w.league.refreshAvailabilityTime, At(2026, 1, 16, 18));
        EXPECT_EQ(w.league.GetTimeLeft(), 0u);
    }
}

// The kind follows from how the text is written: a full date with a year is fixed, month and day
// repeat each year, a day number repeats each month and a day name each week. The rows also cover
// 12-hour and 24-hour times, seconds, and the optional comma. Two rows cross a boundary: 12/20 to
// 01/05 holds on 2 January 2027, and 25 to 05 holds on 3 February.
TEST(LeagueWindows, EachPatternGivesItsKindAndItsPeriod) {
    struct Case {
        const char* start;
        const char* end;
        DateTime now;
        QuestAvailabilityType type;
        bool active;
    } cases[] = {
        {"12/24/2025 10:00 PM", "12/26/2025 08:00 AM", At(2025, 12, 25, 12), QuestAvailabilityType::FixedDate,
         true},
        {"12/24/2025 10:00:30 PM", "12/26/2025 08:00:00 AM", At(2025, 12, 27, 0),
         QuestAvailabilityType::FixedDate, false},
        {"12/24/2025, 22:00", "12/26/2025, 08:00", At(2025, 12, 25, 0), QuestAvailabilityType::FixedDate,
         true},
        {"12/24/2025 22:00", "12/26/2025 08:00", At(2025, 12, 24, 21), QuestAvailabilityType::FixedDate,
         false},
        {"12/20, 00:00", "01/05, 00:00", At(2027, 1, 2, 0), QuestAvailabilityType::Annual, true},
        {"03/01 00:00", "03/31 00:00", At(2027, 4, 1, 0), QuestAvailabilityType::Annual, false},
        {"25, 00:00", "05, 00:00", At(2026, 2, 3, 0), QuestAvailabilityType::Monthly, true},
        {"25, 00:00", "05, 00:00", At(2026, 2, 10, 0), QuestAvailabilityType::Monthly, false},
        {"Tuesday, 08:30", "Tuesday, 20:00", At(2026, 1, 13, 9), QuestAvailabilityType::Weekly, true},
    };
    for (const auto& c : cases) {
        // Each pass loads the tables anew and drops them at its end, so the window made after the
        // loop never overlaps with one of these.
        Window w(c.start, c.end, c.now);
        ASSERT_EQ(w.league.AvailabilityTimes.size(), 1u) << c.start;
        EXPECT_EQ(w.league.AvailabilityTimes[0].AvailabilityType, c.type) << c.start;
        EXPECT_EQ(w.league.Active(), c.active) << c.start;
        // Having a window is what makes a league limited in time, whether or not the window is
        // open now.
        EXPECT_TRUE(w.league.LimitedTimeLeague());
    }
    // The monthly window spans the turn of the month.
    Window monthly("25, 00:00", "05, 00:00", At(2026, 2, 3, 0));
    // On 3 February the coming 25th would be too late, so the start is taken from the month before
    // while the end stays in the current month.
    EXPECT_EQ(monthly.league.currentAvailability->StartTime, At(2026, 1, 25, 0));
    EXPECT_EQ(monthly.league.currentAvailability->EndTime, At(2026, 2, 5, 0));
}

// The three rows fail for different reasons: an end in another pattern than the start, an end
// before the start, and a text that matches no pattern. In each case the window is dropped and the
// league is left without any.
TEST(LeagueWindows, WindowsThatDoNotReadAreReportedAndLeftOut) {
    struct Case {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"12/24/2025 22:00", "Friday, 10:00", "DATA ERROR: schedule end format does not match start format"},
        {"12/26/2025 22:00", "12/24/2025 22:00", "DATA ERROR: StartTime is after the EndTime."},
        {"next week", "soon", "DATA ERROR: league schedule has unexpected format: next week"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        Window w(c.start, c.end, At(2026, 1, 1, 0));
        EXPECT_TRUE(w.league.AvailabilityTimes.empty()) << c.start;
        EXPECT_TRUE(log.Contains(c.message)) << c.start;
        EXPECT_TRUE(w.league.Active()) << "a league without windows is always on";
    }
    Engine::LogCapture log;
    // An hour that does not parse does not drop the window. It is logged and counts as 0 while the
    // minutes are still read, so "x:10" becomes 00:10, which is 10 minutes into the day.
    Window hour("Monday, x:10", "Monday, 12:00", At(2026, 1, 5, 0, 5));
    EXPECT_TRUE(log.Contains("Failed to parse Hour. [ x:10]"));
    EXPECT_EQ(hour.league.AvailabilityTimes[0].StartTime.TimeOfDay().TotalMinutes(), 10);
}

TEST(LeagueWindows, WindowKeysStopAtTheFirstGapAndAtAStartWithoutAnEnd) {
    TableTexts texts;
    // "NoEnd" has a start without an end, "NoFirst" begins its numbering at 2, and "Two" has a
    // fixed window long past followed by a weekly one. Windows of different kinds may share a
    // league, and a past one is still kept.
    texts.leagues = R"([
        {"ID": "NoEnd", "StartTime1": "Monday, 10:00"},
        {"ID": "NoFirst", "StartTime2": "Monday, 10:00", "EndTime2": "Monday, 12:00"},
        {"ID": "Two", "StartTime1": "01/01/2020 10:00", "EndTime1": "01/02/2020 10:00",
         "StartTime2": "Monday, 10:00", "EndTime2": "Monday, 12:00"}])";
    // Created before the tables because these messages are logged while the rows load.
    Engine::LogCapture log;
    Tables tables(texts);
    EXPECT_TRUE(Tables::League("NoEnd")->AvailabilityTimes.empty());
    EXPECT_TRUE(log.Contains("No Event end date. You need to set End date as well, if you set a Start date. "
                             "League ID [NoEnd]"));
    EXPECT_FALSE(Tables::League("NoFirst")->LimitedTimeLeague());
    EXPECT_TRUE(log.Contains("league 'NoFirst' has StartTime2 without StartTime1; it is not read"));
    EXPECT_EQ(Tables::League("Two")->AvailabilityTimes.size(), 2u);
}

TEST(LeagueWindows, ALeagueIsNewUntilTheLastSeenTimePassesItsStart) {
    Engine::Testing::World world;
    TableTexts texts;
    // Event_A and Event_B share a book, and Event_B has no window, which makes it a handy way to
    // stamp the book without touching Event_A itself. "Forever" has neither book nor window.
    texts.leagues = R"([{"ID": "Event_A", "QuestLine": "Event", "BookID": "Book_E",
                         "StartTime1": "03/10/2026 12:00", "EndTime1": "03/20/2026 12:00"},
                        {"ID": "Event_B", "QuestLine": "Event", "BookID": "Book_E"},
                        {"ID": "Forever", "QuestLine": "Event"}])";
    Tables tables(texts);
    tables.SetNow(At(2026, 3, 1, 0));
    LeagueData* league = Tables::League("Event_A");
    league->UpdateAvailability();
    EXPECT_TRUE(league->IsNew()) << "a window still to come";
    // Without a window there is no start for the seen time to be compared with, so the league is
    // not new.
    EXPECT_FALSE(Tables::League("Forever")->IsNew());

    // Seen before the window opened: new once it opens, until seen again. Both chapters of the
    // book share the seen time.
    LeagueDataManager::LogLastSeenTime(Tables::League("Event_B"));
    // A league with a book is known by the book's id here, and that id forms the settings key.
    // This is why seeing one chapter stamps the other.
    EXPECT_EQ(LeagueDataManager::GetID(league), "Book_E");
    EXPECT_TRUE(Engine::SettingsStore::HasKey("LastSeen_Book_E"));
    tables.SetNow(At(2026, 3, 11, 0));
    // The stamp is from 1 March and the window opened on 10 March at 12:00, so the start is later
    // than the last visit.
    EXPECT_TRUE(league->IsNew());
    EXPECT_EQ(LeagueDataManager::GetLastSeenTime(league), At(2026, 3, 1, 0)) << "the stamp reads back";
    LeagueDataManager::LogLastSeenTime(league);
    // The stamp is now 11 March 00:00, past the start.
    EXPECT_FALSE(league->IsNew());
    // An hour past noon shows that the stored text keeps the half of the day: 14:30 must not come
    // back as 02:30.
    tables.SetNow(At(2026, 3, 11, 14, 30));
    LeagueDataManager::LogLastSeenTime(league);
    EXPECT_EQ(LeagueDataManager::GetLastSeenTime(league), At(2026, 3, 11, 14, 30))
        << "an afternoon stamp too";
}

TEST(LeagueTable, TheBookIndexAndTheActiveEvents) {
    Engine::Testing::World world;
    TableTexts texts;
    // In book B1, A is over while C and C2 are open until 2030. D is open and has no book. The
    // last two have no windows at all, so they do not show up among the active events.
    texts.leagues = R"([
        {"ID": "A", "QuestLine": "Event", "BookID": "B1", "StartTime1": "01/01/2020 10:00", "EndTime1": "01/02/2020 10:00"},
        {"ID": "C", "QuestLine": "Event", "BookID": "B1", "StartTime1": "01/01/2020 10:00", "EndTime1": "01/01/2030 10:00"},
        {"ID": "C2", "QuestLine": "Daily", "BookID": "B1", "StartTime1": "01/01/2020 10:00", "EndTime1": "01/01/2030 10:00"},
        {"ID": "D", "QuestLine": "Daily", "StartTime1": "01/01/2020 10:00", "EndTime1": "01/01/2030 10:00"},
        {"ID": "League_FTUE", "QuestLine": "Tutorial"},
        {"ID": "Plain", "QuestLine": "Main", "BookTitleColor": "255, 0, 51", "r": [" R0 ", "Missing"]}])";
    Tables tables(texts);
    tables.SetNow(At(2026, 1, 1, 0));
    // The clock was set after the tables were loaded, so what the leagues computed while loading
    // may belong to another time and is computed again.
    for (LeagueData* league : LeagueDataManager::Instance().GetDatabase()) {
        league->UpdateAvailability();
    }
    auto ids = [](const std::vector<LeagueData*>& leagues) {
        std::vector<std::string> out;
        for (const LeagueData* league : leagues) {
            out.push_back(league->ID());
        }
        return out;
    };
    auto& table = LeagueDataManager::Instance();
    // With the second argument true a book gives one league, its first active one, so C stands for
    // B1 and C2 is left out. With false both are listed.
    EXPECT_EQ(ids(table.GetActiveEvents(true, true, {})), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(ids(table.GetActiveEvents(true, false, {})), (std::vector<std::string>{"C", "C2", "D"}));
    // The quest line filter comes before the choice of one league per book: C is an event, so C2
    // now stands for B1.
    EXPECT_EQ(ids(table.GetActiveEvents(true, true, {QuestLineEnum::Daily})),
              (std::vector<std::string>{"C2", "D"}));
    // Both C2 and D are open daily leagues; the first in table order is taken.
    EXPECT_EQ(LeagueDataManager::GetCurrentDailyPvEEvent(), Tables::League("C2"));
    ASSERT_EQ(table.BookDict().size(), 1u);
    // The index keeps A although its window is over. It lists a book's chapters in row order and
    // does not look at the time, unlike the count of active chapters below, which is 2.
    EXPECT_EQ(ids(table.BookDict()[0].second), (std::vector<std::string>{"A", "C", "C2"}));
    EXPECT_EQ(ids(table.NonBookData()), (std::vector<std::string>{"D", "League_FTUE", "Plain"}));
    EXPECT_EQ(LeagueDataManager::GetActiveChapterCountInBook(LeagueDataManager::GetLeagueListByBookID("B1")),
              2);

    // The first-run league is over once the first run is.
    LeagueData* ftue = Tables::League("League_FTUE");
    // A static flag, set both ways here so that the result does not depend on what an earlier test
    // left in it.
    TutorialController::sFTUEComplete = false;
    EXPECT_TRUE(LeagueDataManager::IsLeagueActive(ftue));
    TutorialController::sFTUEComplete = true;
    EXPECT_FALSE(LeagueDataManager::IsLeagueActive(ftue));

    const LeagueData* plain = Tables::League("Plain");
    // Colour parts are written from 0 to 255 and kept from 0 to 1: 51 / 255 = 0.2.
    EXPECT_NEAR(plain->BookTitleColor.b, 0.2f, 1e-6f);
    // The ids are trimmed as they are read but not looked up, so an id of no reward row is found
    // out at the first request for it.
    EXPECT_EQ(plain->RewardsByDifficulty, (std::vector<std::string>{"R0", "Missing"}));
    Engine::LogCapture log;
    EXPECT_EQ(plain->GetLeagueRewardData(1), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: league reward data is not found: Missing"));
    // The text is hours and minutes with one minute added: 59 becomes 60 and shows as "1:00", and
    // 0 shows as "0:01" so that a running timer does not read zero.
    EXPECT_EQ(LeagueData::FormatTimeString(59), "1:00");
    EXPECT_EQ(LeagueData::FormatTimeString(0), "0:01");
    EXPECT_EQ(table.GetLeagueNameByID("Nobody"), "");
}

TEST(LeagueTable, AMalformedQuestLineOrColourFailsTheTable) {
    for (const char* row :
         {R"([{"ID": "X", "QuestLine": "Sideways"}])", R"([{"ID": "X", "BookTitleColor": "12,3"}])"}) {
        // Unloaded before and after each row, because Load ends in an exception and must not leave
        // a half-read table to the next row or test.
        LeagueDataManager::Instance().Unload();
        EXPECT_ANY_THROW(LeagueDataManager::Instance().Load(std::string(row))) << row;
        LeagueDataManager::Instance().Unload();
    }
}

TEST(MapTemplates, RowsReadTheirNodesAndIconsByColumn) {
    TableTexts texts;
    // Of the three node columns just Q1 counts: Q2 is empty and Q30 lies past the last column
    // read. An icon text is a name, then an x scale, then a y scale.
    texts.templates = R"([{"MapNodeTemplateID": "T", "BGTheme": "Docks", "Q1": "Qa", "Q2": "", "Q30": "Qz",
                           "C3": " Flag , 2", "C4": "Buoy, big, 0.5"}])";
    Tables tables(texts);
    const MapNodeTemplateData* map = MapNodeTemplateDataManager::Instance().GetData("T");
    ASSERT_EQ(map->MapNodesAssignDict().size(), 1u);
    EXPECT_EQ(map->MapNodesAssignDict()[0].first, "Q1");
    // The theme's name serves as both folder and file.
    EXPECT_EQ(map->PackagePath(), "Map/Docks/Docks");
    ASSERT_TRUE(map->MapNodeIconAssignDict());
    const auto& icons = *map->MapNodeIconAssignDict();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].second.Icon, "Flag");
    EXPECT_EQ(icons[0].second.Xscale, 2.0f);
    // A scale that is not given is 1.
    EXPECT_EQ(icons[0].second.Yscale, 1.0f);
    // "big" is no number, so the x scale falls back to 1. The y scale after it is still read.
    EXPECT_EQ(icons[1].second.Xscale, 1.0f);
    EXPECT_EQ(icons[1].second.Yscale, 0.5f);
    EXPECT_EQ(icons[1].second.Path(), "UI/MapProp/Buoy");
    // A template whose nodes have no boss mark answers null, so callers must be ready for it.
    EXPECT_EQ(map->GetBossNode(), nullptr);

    const Engine::Color orange = MapPackage::GetColorFromString("[255, 128, 0]");
    // Brackets and spaces are accepted, and 128 / 255 is about 0.50196. With three parts the alpha
    // is 1; a fourth part sets it, as 51 does below.
    EXPECT_NEAR(orange.g, 0.50196f, 1e-5f);
    EXPECT_EQ(orange.a, 1.0f);
    EXPECT_NEAR(MapPackage::GetColorFromString("0,0,0,51").a, 0.2f, 1e-6f);
    MapPackage package;
    package.SubPath2.ClickVFXColor2 = Engine::Color(0, 1, 0, 1);
    // The index counts from 0, so 1 picks the field whose name ends in 2.
    EXPECT_EQ(package.GetVFXColor(MapPathType::Sub2, 1).g, 1.0f);
    EXPECT_EQ(package.GetVFXColor(MapPathType::Main, 2).r, 0.0f);
    EXPECT_EQ(package.GetVFXColor(MapPathType::Main, 2).g, 0.0f);
}

TEST(MapTemplates, NodesAndIconsFollowTheColumnsNotTheRowsOrderAndOnlyExactColumnNames) {
    TableTexts texts;
    // The row mixes the order of the columns and adds near misses: a leading zero, a sign, a space
    // and a letter instead of a number. These are neither read as nodes nor reported as errors.
    texts.templates = R"([{"MapNodeTemplateID": "T", "C12": "Rock", "Q12": "Qc", "Q03": "Qx", "Q-1": "Qy", "Q+4": "Qw",
                           "Q 5": "Qv", "Q29": "Qd", "Q0": "Qa", "Qb": "Qu", "C7": "Tree", "C0": "Sign",
                           "C-0": "Bush", "Q7": "Qb"}])";
    Tables tables(texts);
    const MapNodeTemplateData* map = MapNodeTemplateDataManager::Instance().GetData("T");
    std::vector<std::string> nodes;
    for (const auto& [key, node] : map->MapNodesAssignDict()) {
        nodes.push_back(key + "=" + node->qid);
    }
    // The order is by number: sorted as text, Q12 would come before Q7. The 0 and 29 at the ends
    // show the range that is read.
    EXPECT_EQ(nodes, (std::vector<std::string>{"Q0=Qa", "Q7=Qb", "Q12=Qc", "Q29=Qd"}));
    ASSERT_TRUE(map->MapNodeIconAssignDict());
    std::vector<std::string> icons;
    for (const auto& [key, icon] : *map->MapNodeIconAssignDict()) {
        icons.push_back(key + "=" + icon.Icon);
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"C0=Sign", "C7=Tree", "C12=Rock"}));

    // The table is emptied first, so that the failing row is the only one in play, and again
    // afterwards to clear what the failed load may have left.
    MapNodeTemplateDataManager::Instance().Unload();
    EXPECT_THROW(MapNodeTemplateDataManager::Instance().Load(std::string(R"([{"MapNodeTemplateID": "T", "Q4": 7}])")),
                 OrvCore::InvalidCastException)
        << "a numbered column of another kind fails the row";
    MapNodeTemplateDataManager::Instance().Unload();
}

TEST(MapTemplates, QuestsAreNumberedByTheirKeysWithoutALayoutAndByTheLayoutWithOne) {
    Engine::Testing::World world;
    TableTexts texts;
    texts.templates = R"([{"MapNodeTemplateID": "T", "Q1": "Qa", "Q2": "Qb", "Q3": "Qc"}])";
    texts.leagues = R"([{"ID": "L", "MapNodeTemplateID_0": "T"}])";
    // The "o" values would put Qb first, then Qc, then Qa, which is unlike the template's order,
    // so the checks can tell which of the two was used.
    texts.quests[0] = R"([{"QuestID": "Qa", "a0": "L", "o": 3}, {"QuestID": "Qb", "a0": "L", "o": 1},
                          {"QuestID": "Qc", "a0": "L", "o": 2}])";
    Tables tables(texts);
    LeagueData* league = Tables::League("L");
    auto* manager = Engine::GameObject::Create("leagues")->AddComponent<LeagueManager>();
    // The league knows its map template only after this call has bound it.
    manager->Initiate();
    ASSERT_EQ(league->GetMapNodeTemplate(0)->ID(), "T");
    EXPECT_EQ(league->GetFirstQuest(0), Tables::Quest("Qa")) << "the template, not the sort order";
    EXPECT_EQ(Tables::Quest("Qc")->GetNodeNumberInLeague(), 3);
    EXPECT_EQ(league->GetLastQuest(0), Tables::Quest("Qc"));
    EXPECT_EQ(league->GetNodeByQuestID(0, "Qb")->qid, "Qb");

    // A layout that leads back to an earlier node ends the walk; a quest it never reaches is -1.
    MapNodeTemplateData* map = MapNodeTemplateDataManager::Instance().GetData("T");
    // Giving a node a next node switches the numbering from the column keys to a walk along the
    // links. Here the walk is Q1, Q2 and back to Q1, where it must stop, or it would never end.
    map->GetNode("Q1")->NextQuestNode1 = "Q2";
    map->GetNode("Q2")->NextQuestNode1 = "Q1";
    Engine::LogCapture log;
    EXPECT_EQ(Tables::Quest("Qb")->GetNodeNumberInLeague(), 2);
    // Q3 is in the template but no link leads to it, so its quest has no number and the failure is
    // logged.
    EXPECT_EQ(Tables::Quest("Qc")->GetNodeNumberInLeague(), -1);
    EXPECT_TRUE(log.Contains("DATA ERROR: league 'L' does not contain quest 'Qc' for difficulty 0"));
    // With a boss marked, its node gives the last quest, even though the walk over the links does
    // not reach it.
    map->GetNode("Q3")->IsBoss = true;
    EXPECT_EQ(league->GetLastQuest(0), Tables::Quest("Qc"));
}

TEST(LeagueTable, ColumnsReadTheSameInAnyOrderAndTheFirstBadOneIsTheReadersFirst) {
    TableTexts texts;
    Tables tables{texts};
    // Fills a league that is not in the manager. The parsed row is local to the call, so the
    // league must be complete when Populate returns.
    auto read = [](const char* text, LeagueData& league) {
        const Engine::Json::Value row = Engine::Json::Parse(text);
        league.Populate(&row.get_object());
    };
    // Three spellings of one league: the columns in one order; the reverse order with near misses
    // such as "id", "arena" and "Priority " added; and a row that has two keys twice. In the last,
    // the later value wins, so "Main" gives way to "daily".
    const char* rows[] = {
        R"({"ID": "L", "QuestLine": "daily", "BookID": "B", "BookTexture": "t", "LogoArt": "logo", "Arena": "A",
            "IsFightCard": "TRUE", "Priority": "3", "Unlock": "L1, ,L2", "r": [" R1 ", "R2"],
            "BookTitleColor": "255, 0, 51", "SuperStarID": "S"})",
        R"({"SuperStarID": "S", "BookTitleColor": "255, 0, 51", "r": [" R1 ", "R2"], "Unlock": "L1, ,L2",
            "Priority": "3", "IsFightCard": "TRUE", "Arena": "A", "LogoArt": "logo", "BookTexture": "t",
            "BookID": "B", "QuestLine": "daily", "ID": "L",
            "id": "no", "Book ID": "no", "LogoArts": "no", "arena": "no", "Priority ": 9, "R": ["no"]})",
        R"({"ID": "L", "QuestLine": "Main", "BookID": "B", "BookTexture": "t", "LogoArt": "logo", "Arena": "A",
            "IsFightCard": "TRUE", "Priority": "3", "Unlock": "L1, ,L2", "r": [" R1 ", "R2"],
            "BookTitleColor": "255, 0, 51", "SuperStarID": "S", "QuestLine": "daily", "Priority": 3})",
    };
    for (const char* text : rows) {
        LeagueData league;
        read(text, league);
        EXPECT_EQ(league.ID(), "L") << text;
        EXPECT_EQ(league.QuestLine, QuestLineEnum::Daily) << text;
        // Follows from the quest line; no column sets it.
        EXPECT_TRUE(league.DailyLeague) << text;
        EXPECT_EQ(league.BookID, "B") << text;
        EXPECT_EQ(league.BookTexture, "UI/Book/t") << text;
        EXPECT_EQ(league.LogoArt, "UI/EventLogos/logo") << text;
        // A missing art column stays empty, whereas a missing map name still gives the bare folder
        // on the next line. Code that tests for a map must not take a non-empty path as proof.
        EXPECT_EQ(league.LeagueArt, std::nullopt) << text;
        EXPECT_EQ(league.MapPrefab, "UI/Maps/") << text;
        EXPECT_EQ(league.Arena, "A") << text;
        EXPECT_TRUE(league.IsFightCard) << text;
        // The priority may be written as text or as a number, and both read as 3.
        EXPECT_EQ(league.Priority, 3) << text;
        EXPECT_EQ(league.RosterSizeRequirement, 0) << text;
        // The blank item between the two commas is dropped, not kept as an empty requirement.
        EXPECT_EQ(league.LeagueRequirements, (std::vector<std::string>{"L1", "L2"})) << text;
        EXPECT_EQ(league.RewardsByDifficulty, (std::vector<std::string>{"R1", "R2"})) << text;
        EXPECT_FLOAT_EQ(league.BookTitleColor.r, 1.0f) << text;
        EXPECT_FLOAT_EQ(league.BookTitleColor.b, 0.2f) << text;
        EXPECT_EQ(league.SuperStarID, "S") << text;
    }
    // "Name" is read before "QuestLine", whichever the row writes first.
    for (const char* text : {R"({"QuestLine": "Sideways", "Name": 5, "ID": "L"})",
                             R"({"ID": "L", "Name": 5, "QuestLine": "Sideways"})"}) {
        LeagueData league;
        try {
            read(text, league);
            // Reached if no exception came, which would otherwise pass unnoticed.
            ADD_FAILURE() << text << " is read";
        } catch (const std::exception& error) {
            // Both values are bad in both rows, so the message shows which column was read first.
            EXPECT_NE(std::string(error.what()).find("the value at key 'Name'"), std::string::npos)
                << error.what();
        }
    }
}

// The weekly bonus on the server clock: the first bonus whose week-day window holds now, with the
// minutes left to its end; windows are moved forward to the coming start and end week-days.
TEST(LeagueBonuses, TheFirstBonusWhoseWindowHoldsNowIsActiveWithTheTimeToItsEnd) {
    using D = Engine::DayOfWeek;
    using Engine::TimeSpan;
    LeagueData league;
    // Fields are the kind, the start day, the end day, the start time and the end time. The first
    // window lies within the second, so on Monday between 10:00 and 12:00 the order of the list
    // decides.
    league.QuestBonuses = {
        {QuestBonusType::ReducedStamina, D::Monday, D::Monday, TimeSpan(10, 0, 0), TimeSpan(12, 0, 0)},
        {QuestBonusType::BonusXp, D::Monday, D::Wednesday, TimeSpan(0, 0, 0), TimeSpan(23, 0, 0)},
    };
    // The texts show the time left plus one minute: 11:00 to 12:00 gives "1:01", and Monday 08:00
    // to Wednesday 23:00 is 16 + 24 + 23 = 63 hours, so "63:01". At exactly 12:00 the first bonus
    // still holds, so its end is included. On Tuesday the start moves on to Monday the 12th while
    // the end is Wednesday the 7th, so the window does not hold although it began the day before.
    struct Case {
        const char* name;
        DateTime now;
        bool active;
        QuestBonusType type;
        const char* text;
    };
    // 2026-01-05 is a Monday.
    const Case cases[] = {
        {"Monday 11:00: both hold, the first wins", At(2026, 1, 5, 11), true, QuestBonusType::ReducedStamina,
         " for 1:01"},
        {"Monday at its very end", At(2026, 1, 5, 12), true, QuestBonusType::ReducedStamina, " for 0:01"},
        {"Tuesday: the second's end is a day ahead, its start a week ahead", At(2026, 1, 6, 9), false,
         QuestBonusType::None, ""},
        {"Monday 08:00: only the second holds", At(2026, 1, 5, 8), true, QuestBonusType::BonusXp,
         " for 63:01"},
        {"Thursday: none", At(2026, 1, 8, 9), false, QuestBonusType::None, ""},
    };
    for (const Case& c : cases) {
        // The outputs start with wrong or stale values, so the call has to write them even when no
        // bonus is active.
        bool active = !c.active;
        QuestBonusType type = QuestBonusType::BonusXp;
        std::string text = "stale";
        league.GetBonusStatus(active, type, text, c.now);
        EXPECT_EQ(active, c.active) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// The tiers a qualifier reaches, in order, stopping at the first it does not reach (a later
// lower tier is not given).
TEST(LeagueRewards, TheQualifiedRewardsStopAtTheFirstTierAboveTheQualifier) {
    // The default currency table holds the two currencies that the reward texts below name.
    TableTexts texts;
    Tables tables{texts};
    LeagueRewardData row;
    // The second value is the qualifier a tier needs. The last tier needs 2, less than the two
    // before it, which sets the order of the list against the order of the values.
    row.r = {{"SoftCurrency:100", 0}, {"HardCurrency:5", 3}, {"SoftCurrency:500", 6}, {"HardCurrency:1", 2}};
    struct Case {
        int qualifier;
        std::vector<std::string> rewards;
    };
    // A qualifier of 5 passes 0 and 3 and stops at 6, so the last tier is not given although 5 is
    // above 2. At 9 nothing stops the walk, and at -1 even the first tier is out of reach.
    const Case cases[] = {
        {-1, {}},
        {0, {"SoftCurrency:100"}},
        {5, {"SoftCurrency:100", "HardCurrency:5"}},
        {9, {"SoftCurrency:100", "HardCurrency:5", "SoftCurrency:500", "HardCurrency:1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& entry : row.GetAllQualifiedRewards(c.qualifier)) {
            got.push_back(entry->GetItemID() + ":" + std::to_string(entry->Amount));
        }
        EXPECT_EQ(got, c.rewards) << c.qualifier;
    }
    EXPECT_TRUE(LeagueRewardData().GetAllQualifiedRewards(9).empty()) << "no tiers";
}

TEST(LeagueIds, AnIdThatIsANumberReadsAsOneAndAnyOtherAsMinusOne) {
    // The whole id has to be a number: "4x" is refused and not read as 4, and the empty id gives
    // -1 as well. "0" shows that a true zero stays apart from that failure value.
    const std::pair<const char*, int> cases[] = {{"42", 42}, {"0", 0}, {"L42", -1}, {"", -1}, {"4x", -1}};
    for (const auto& [id, value] : cases) {
        LeagueData league;
        Engine::Json::Object row{{"ID", id}};
        league.Populate(&row);
        EXPECT_EQ(league.GetIntLeagueId(), value) << id;
    }
}
