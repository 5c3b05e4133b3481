// The feud's tables: the feud row with its schedules and times, the talent multipliers with their
// grouping and three lookups, the scoring rows of one id, token boosts and trophies.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

namespace {

using Engine::DateTime;

// Minutes and seconds are fixed at zero and the kind is UTC, because these values serve both as
// the clock's now and as the expected schedule times.
DateTime At(int year, int month, int day, int hour) {
    return DateTime(year, month, day, hour, 0, 0, Engine::DateTimeKind::Utc);
}

// The tables are process-wide singletons, so whatever a test loads would still be there for the
// next one. TearDown therefore empties them, while feud rows are built as plain values and need no
// cleanup.
class FeudTables : public ::testing::Test {
protected:
    void TearDown() override {
        // The source installed by SetNow captures this fixture, so it must be gone before the
        // fixture is destroyed; a later clock read would otherwise call into a dead object.
        DateTime::SetUtcNowSource(nullptr);
        FactionFeudMultiplierDataManager::Instance().Unload();
        FactionFeudScoringDataManager::Instance().Unload();
        FactionFeudTrophyDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
    }
    void SetNow(DateTime when) {
        now = when;
        // The lambda reads the member through this instead of copying the time, so the clock
        // follows whatever now holds at the moment of the read.
        DateTime::SetUtcNowSource([this] { return now; });
    }
    // Builds a feud record from JSON text. The flag has to be set before Populate, which moves the
    // times onto the schedule as it reads the row. The parsed row is a local, so the pointer
    // handed over is good only during that call.
    static FactionFeudData Row(const std::string& json, bool fromTable = true) {
        FactionFeudData feud;
        feud.AllowUpdateSchedule = fromTable;
        const auto row = Engine::Json::Parse(json);
        feud.Populate(&row.as_object());
        return feud;
    }
    DateTime now;
};

// A Monday 10:00 to Wednesday 10:00 weekly window with its preparation a day before.
constexpr const char* kWeekly = R"({"FactionWarID": "F1", "PrepTime": "12/06/2026 10:00:00",
    "StartTime": "12/07/2026 10:00:00", "EndTime": "12/09/2026 10:00:00",
    "schedules": [["12/07/2026 10:00:00", "12/09/2026 10:00:00", true]]})";

TEST_F(FeudTables, AWeeklyRowMovesOntoTheWindowHoldingNow) {
    // A Tuesday noon two weeks on: that week's Sunday, Monday and Wednesday.
    SetNow(At(2026, 12, 22, 12));
    FactionFeudData feud = Row(kWeekly);
    // StartTime minus PrepTime, 7 December 10:00 less 6 December 10:00, is one day. That distance
    // is kept when the window moves, which puts the preparation on the 20th for a start on the
    // 21st.
    EXPECT_EQ(feud._PriorTimeSpan.Ticks(), Engine::TimeSpan::TicksPerDay);
    EXPECT_EQ(feud.priorTime, At(2026, 12, 20, 10));
    EXPECT_EQ(feud.startTime, At(2026, 12, 21, 10));
    EXPECT_EQ(feud.endTime, At(2026, 12, 23, 10));
    // From Tuesday 12:00 to Wednesday 10:00 is 22 hours.
    EXPECT_EQ(feud.secondsUntilEndTime, 22 * 3600);

    // The Sunday noon before a later Monday: the latest Monday has ended, so the times stay.
    SetNow(At(2026, 12, 27, 12));
    feud.UpdateSchedule();
    EXPECT_EQ(feud.startTime, At(2026, 12, 21, 10));
}

TEST_F(FeudTables, ServerRecordsAndBrokenSchedulesKeepTheirOwnTimes) {
    SetNow(At(2026, 12, 22, 12));
    // With the flag off the same row keeps 7 December as its start, although the clock stands in a
    // later week that the schedule would match.
    const FactionFeudData server = Row(kWeekly, false);
    EXPECT_EQ(server.startTime, At(2026, 12, 7, 10));

    // This entry ends two days before it begins. It is dropped from the list, and the row falls
    // back on its own StartTime.
    const FactionFeudData broken = Row(R"({"FactionWarID": "F2", "StartTime": "12/07/2026 10:00:00",
        "schedules": [["12/09/2026 10:00:00", "12/07/2026 10:00:00", false]]})");
    EXPECT_TRUE(broken._Schedules.empty());
    EXPECT_EQ(broken.startTime, At(2026, 12, 7, 10));
}

TEST_F(FeudTables, TheRowReadsItsTextsColoursAndCurrencies) {
    // The feud's currencies are resolved against this table, so it is filled before the row is
    // read. Soft sits between the two tokens to show that the category decides, not the position.
    CurrencyDataManager::Instance().Load(std::string(R"([
        {"CurrencyID": "TokenA", "CurrencyCategory": "FactionFeudToken"},
        {"CurrencyID": "Soft", "CurrencyCategory": "NormalCurrency"},
        {"CurrencyID": "TokenB", "CurrencyCategory": "FactionFeudToken"}])"));
    SetNow(At(2026, 12, 7, 9));
    const FactionFeudData feud = Row(R"({"FactionWarID": "F1", "StartTime": "12/07/2026 10:00:00",
        "EndTime": "12/09/2026 10:00:00", "WarTimer": "59.5", "PrimaryColor_1": "[255,0,0]",
        "PrepStateCarousel": "prep", "OpenStateCarousel": "open", "BattleHubOTAArt": "Hub"})");
    // Without a currency list every feud token is accepted, in table order.
    ASSERT_EQ(feud.costCurrencies().size(), 2u);
    EXPECT_EQ(feud.costCurrencies()[1]->ID(), "TokenB");
    EXPECT_FALSE(feud.AcceptsCurrency("Soft"));
    // The text "59.5" is read as a number and rounded; truncation would give 59.
    EXPECT_EQ(feud.warTimer, 60);
    EXPECT_EQ(feud.consumableLimit, 1);
    EXPECT_EQ(feud.primaryColor1, Engine::Color(1, 0, 0, 1));
    // A colour missing from the row is opaque black, not transparent.
    EXPECT_EQ(feud.secondaryColor1, Engine::Color(0, 0, 0, 1));
    EXPECT_EQ(feud.battleHubOTAArt, "UI/FactionFeuds/Hub");
    // Missing art stays empty instead of becoming the bare folder prefix, so an empty text still
    // means no art.
    EXPECT_EQ(feud.backgroundOTAArt, "");
    EXPECT_EQ(feud.GetSlotCounts(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(feud.EventCarouselID(), "prep");
    // The start itself already counts as open: 09:00 shows the preparation carousel and 10:00
    // sharp the open one.
    SetNow(At(2026, 12, 7, 10));
    EXPECT_EQ(feud.EventCarouselID(), "open");

    const FactionFeudData listed = Row(R"({"FactionWarID": "F3", "CostCurrencies": "TokenB,Nope"})");
    ASSERT_EQ(listed.costCurrencies().size(), 2u);
    // An unknown id keeps its place as a null entry, so code walking this list has to check each
    // pointer.
    EXPECT_EQ(listed.costCurrencies()[1], nullptr);
    EXPECT_TRUE(listed.AcceptsCurrency("TokenB"));
    EXPECT_FALSE(listed.AcceptsCurrency("TokenA"));
}

TEST_F(FeudTables, MultipliersReadTheFirstGroupOnly) {
    auto& table = FactionFeudMultiplierDataManager::Instance();
    float curr = 0, next = 0;
    // Both start at 7, a value no lookup here returns, so the zeros expected below prove that the
    // call wrote them.
    int lo = 7, hi = 7;
    // No rows at all.
    table.GetMultipliers(500, curr, next, lo, hi);
    // With no bands the multiplier is a neutral 1, and a next value of -1 says there is no higher
    // band.
    EXPECT_EQ(std::tuple(curr, next, lo, hi), std::tuple(1.0f, -1.0f, 0, 0));
    EXPECT_FLOAT_EQ(table.GetMultiplier(500), 1.0f);

    // The B row splits the A rows into two groups, so the last row with 7.0 must not join the
    // first three. Numbers given as text are accepted too.
    table.Load(std::string(R"([
        {"TableID": "A", "MinTalent": 0, "MaxTalent": 999, "Multiplier": 1.0},
        {"TableID": "A", "MinTalent": "1000", "MaxTalent": 1999, "Multiplier": "1.5"},
        {"TableID": "A", "MinTalent": 2000, "Multiplier": 2.0},
        {"TableID": "B", "MinTalent": 0, "Multiplier": 9.0},
        {"TableID": "A", "MinTalent": 0, "Multiplier": 7.0}])"));
    struct Case {
        int talent;
        float multiplier, curr, next;
        int lo, hi;
        float nextOnly;
        int nextMin;
    };
    // The lookups treat a band's lower edge differently. At 1000 GetMultiplier already gives 1.5,
    // while GetMultipliers still reports 1.0 from 0 and names 2000 as the next step. Past the last
    // band, GetMultipliers answers -1 for both next values, but GetNextMultiplier answers 1 and 0.
    const Case cases[] = {
        {1000, 1.5f, 1.0f, 2.0f, 0, 2000, 2.0f, 2000},   // 1000 is not strictly above 1000
        {999, 1.0f, 1.0f, 1.5f, 0, 1000, 1.5f, 1000},
        {2500, 2.0f, 2.0f, -1.0f, 2000, -1, 1.0f, 0},    // the last band runs on without a maximum
        {0, 1.0f, 1.0f, 1.5f, 0, 1000, 1.5f, 1000},
        {-5, 1.0f, 1.0f, 1.0f, 0, 0, 1.0f, 0},           // below every band: the next is the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talent);
        EXPECT_FLOAT_EQ(table.GetMultiplier(c.talent), c.multiplier);
        table.GetMultipliers(c.talent, curr, next, lo, hi);
        EXPECT_FLOAT_EQ(curr, c.curr);
        EXPECT_EQ(lo, c.lo);
        if (c.talent >= 0) {
            EXPECT_FLOAT_EQ(next, c.next);
            EXPECT_EQ(hi, c.hi);
        }
        int nextMin = -1;
        EXPECT_FLOAT_EQ(table.GetNextMultiplier(c.talent, nextMin), c.talent < 0 ? 1.0f : c.nextOnly);
        EXPECT_EQ(nextMin, c.talent < 0 ? 0 : c.nextMin);
    }
    // The two groups under "A" and the one under "B" are all kept; only the first is read.
    EXPECT_EQ(table.GetDataCount(), 3);
    EXPECT_EQ(table.GetData("A")->Multipliers().size(), 3u);
}

TEST_F(FeudTables, ScoringRowsShareTheirIdAndNeedEveryColumn) {
    auto& table = FactionFeudScoringDataManager::Instance();
    table.Load(std::string(R"([
        {"FactionFeudScoringID": "S", "Parameter": "FW_Damage", "InValue": 1, "OutValue": 10},
        {"FactionFeudScoringID": "T", "Parameter": "FW_Damage", "InValue": 1, "OutValue": 99},
        {"FactionFeudScoringID": "S", "Parameter": "FW_DefeatOpponent", "InValue": 1, "OutValue": 50.5}])"));
    const auto rows = table.getDataForScoringId("S");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->Parameter, "FW_DefeatOpponent");
    // 50.5 becomes 51, so halves do not go to the even neighbour here, which would be 50.
    EXPECT_EQ(rows[1]->OutValue, 51);
    EXPECT_TRUE(table.getDataForScoringId("none").empty());

    table.Unload();
    // This row has no OutValue. The load throws instead of scoring it as 0.
    EXPECT_ANY_THROW(table.Load(std::string(R"([{"FactionFeudScoringID": "S", "Parameter": "FW_Damage", "InValue": 1}])")));
}

TEST_F(FeudTables, TrophyArtAndTokenBoostsByTheirIds) {
    auto& trophies = FactionFeudTrophyDataManager::Instance();
    trophies.Load(std::string(R"([{"TrophyID": "A", "TrophyBoost": "B1", "TrophyArt": "Gold"},
                                  {"TrophyID": "B", "TrophyBoost": "B1", "TrophyArt": ""}])"));
    EXPECT_EQ(trophies.GetData("A")->trophyArt, "UI/FactionFeuds/Gold");
    EXPECT_EQ(trophies.GetData("B")->trophyArt, "");
    EXPECT_EQ(FactionFeudTokenBoostsDataManager::Instance().GetBoost("unknown"), nullptr);
}

} // namespace
