// The faction records: the faction reader's fallbacks and derived fields, the copy the analytics
// read, the name test, the member's rank and role, and the online texts on the server's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/QLGlobals.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRosterClock.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "social/ChatEntryInfo.h"
#include "support/TableRows.h"

namespace {

using OrvCore::OrvLocalization;

// Ranks run from 1 for Leader to 4 for Recruit. Rank 9 and the role Baron, used further down, are
// left out so that the fallbacks can be tested.
constexpr const char* kRoles = R"([
  {"RoleID": "Leader", "FactionRank": 1}, {"RoleID": "Officer", "FactionRank": 2},
  {"RoleID": "Enforcer", "FactionRank": 3}, {"RoleID": "Recruit", "FactionRank": 4}])";

// Writes one row per level, with the level as text and the experience as a number of 100 per
// level. Perks(2) gives [{"Level": "1", "Exp": 100},{"Level": "2", "Exp": 200}], and Perks(0)
// gives [].
std::string Perks(int levels) {
    std::string text = "[";
    for (int level = 1; level <= levels; ++level) {
        // The comma goes before every row but the first, so none trails at the end, which JSON
        // would not allow.
        text += (level > 1 ? "," : "") + std::string(R"({"Level": ")") + std::to_string(level) + R"(", "Exp": )" +
                std::to_string(level * 100) + "}";
    }
    return text + "]";
}

// Loads into a fresh record, so a key left out of the text shows the reader's fallback. The text
// must be a JSON object, as as_object() is called on the result.
AllianceData Read(const std::string& json) {
    AllianceData record;
    record.LoadFromDict(Engine::Json::Parse(json).as_object());
    return record;
}

// The tables and the colour list live in singletons that outlast a test. SetUp fills the tables
// and TearDown empties them again, because a later test in the same process may count on their
// absence: with these roles loaded, rank 3 reads as Enforcer and not as Recruit.
class FactionRecords : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(FactionPermissionsDataManager::Instance(), kRoles);
        // Ten rows make level 10 the last one, which the level test needs for its case without a
        // next row.
        TableRows::Reload(FactionPerksDataManager::Instance(), Perks(10));
        AllianceManager::Instance().ColorBlueprints.clear();
    }
    void TearDown() override {
        AllianceManager::Instance().ColorBlueprints.clear();
        TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
        TableRows::Reload(FactionPerksDataManager::Instance(), "[]");
    }
};

TEST_F(FactionRecords, TheFactionReaderFallsBackKeyByKey) {
    // A null display name counts as missing, so the first case takes "Alpha" from syndicate_name.
    // It has no tag either, and the id "f1" stands in. With no id at all the tag becomes a single
    // space, the same text the id falls back to.
    const struct {
        const char* json;
        std::string name, tag, status;
    } cases[] = {
        {R"({"syndicate_id": "f1", "syndicate_display_name": null, "syndicate_name": "Alpha"})", "Alpha",
         "f1", ""},
        {R"({"syndicate_id": "f1", "syndicate_display_name": "Shown", "syndicate_name": "Alpha",
             "syndicate_tag": "AL", "recruitment_status": "closed"})",
         "Shown", "AL", "closed"},
        {R"({})", "", " ", ""},
        // The status has no "syndicate_" key: a record with only that one has no status.
        {R"({"syndicate_recruitment_status": "request_only"})", "", " ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const AllianceData record = Read(c.json);
        EXPECT_EQ(record.Name, c.name);
        EXPECT_EQ(record.Tag, c.tag);
        EXPECT_EQ(record.RecruitmentStatus, c.status);
    }
    // A record that was read without an id holds one space; a record that was never read holds
    // EMPTY_ID.
    EXPECT_EQ(Read("{}").ID, " ");
    EXPECT_EQ(AllianceData().ID, AllianceData::EMPTY_ID);
}

// Counts and experience round half up, from numbers and numeric texts alike; the level alone is
// truncated (above). Funds, power and influence keep their own widths.
TEST_F(FactionRecords, CountsAndExperienceRoundHalfUp) {
    // The halves 2.5 and 6.5 are chosen because rounding to the nearest even number would give 2
    // and 6, not 3 and 7. 0.49 lies just below the half and gives 0.
    const AllianceData numbers = Read(R"({"member_count": 2.5, "max_count": 29.4, "attacks_won": 6.5,
        "attacks_lost": 0.49, "syndicate_xp": 41.5, "syndicate_funds": 12.25, "syndicate_power": 99.75,
        "syndicate_influence": 123456789012})");
    EXPECT_EQ(numbers.MemberCount, 3);
    EXPECT_EQ(numbers.MaxMemberCount, 29);
    EXPECT_EQ(numbers.AttacksWon, 7);
    EXPECT_EQ(numbers.AttacksLost, 0);
    EXPECT_EQ(numbers.XP, 42);
    EXPECT_FLOAT_EQ(numbers.Funds, 12.25f);
    EXPECT_FLOAT_EQ(numbers.Power, 99.75f);
    // The value is beyond the range of 32 bits, so a narrower field or a detour through int would
    // change it.
    EXPECT_EQ(numbers.TotalInfluence, 123456789012);
    const AllianceData texts =
        Read(R"({"member_count": "4.5", "syndicate_xp": "-0.5", "syndicate_power": "7.5"})");
    // The numeric text takes the same rounding: "4.5" gives 5, where rounding to even would give
    // 4.
    EXPECT_EQ(texts.MemberCount, 5);
    EXPECT_EQ(texts.XP, 0) << "half up, not away from zero";
    EXPECT_FLOAT_EQ(texts.Power, 7.5f);
    const AllianceData missing = Read("{}");
    EXPECT_EQ(missing.MemberCount, 0);
    EXPECT_EQ(missing.XP, 0);
    EXPECT_EQ(missing.TotalInfluence, 0);
}

TEST_F(FactionRecords, LevelIsTruncatedAndTheExperienceToGoComesFromTheNextPerkRow) {
    // The experience to go is the whole Exp of the next row, with the 55 already earned not taken
    // off. Level "3.9" is cut to 3, so row 4 gives 400; rounding would have led to row 5 and 500.
    // A missing level counts as 1, and row 2 gives 200.
    const struct {
        const char* level;
        int expectLevel, expectToNext;
    } cases[] = {
        {"3.9", 3, 400}, {"1", 1, 200}, {nullptr, 1, 200},
        // The last level has no row above: the value read before stays.
        {"10", 10, 777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? c.level : "missing");
        AllianceData record;
        // No perk row holds 777, so finding it afterwards proves that the reader left the field
        // alone.
        record.XPtoNext = 777;
        // A nullptr level leaves the key out of the JSON altogether; it does not write a null
        // value.
        const std::string json = c.level ? std::string(R"({"syndicate_level": )") + c.level + R"(, "syndicate_xp": 55})"
                                         : std::string(R"({"syndicate_xp": 55})");
        record.LoadFromDict(Engine::Json::Parse(json).as_object());
        EXPECT_EQ(record.Level, c.expectLevel);
        EXPECT_EQ(record.XPtoNext, c.expectToNext);
        EXPECT_EQ(record.XP, 55);
    }
}

TEST_F(FactionRecords, BoughtColoursComeFirstThenTheFreeOnesAndLogosStayAbsentUntilListed) {
    // The list has to be filled before Read, since the reader works out the available colours
    // while it loads. FF0000 and 0000FF are free, 00FF00 costs 50.
    for (const auto& [hex, cost] : std::vector<std::pair<std::string, int>>{{"FF0000", 0}, {"00FF00", 50}, {"0000FF", 0}}) {
        AllianceColorData color;
        color.colorHex = hex;
        color.colorCost = cost;
        AllianceManager::Instance().ColorBlueprints.push_back(color);
    }
    const AllianceData record = Read(R"({"purchased_colors": ["00FF00", "0000FF"]})");
    // The two bought colours keep the order of the payload. Of the free ones only FF0000 is added,
    // because 0000FF is already there and must not appear twice.
    EXPECT_EQ(record.AvailableColors, (std::vector<std::string>{"00FF00", "0000FF", "FF0000"}));
    // The field is optional, so a record without the key can be told from one with an empty list.
    EXPECT_FALSE(record.logos.has_value());
    EXPECT_EQ(Read(R"({"logos": ["a"]})").logos, std::vector<std::string>{"a"});

    // A row with only a hex value gets cost 0, which makes it one of the free colours.
    AllianceColorData row;
    row.LoadFromDict(Engine::Json::Parse(R"({"ColorHex": "123456"})").as_object());
    EXPECT_EQ(row.colorName, "Black");
    EXPECT_EQ(row.colorCost, 0);
}

TEST_F(FactionRecords, TheCopyKeepsLevelExperienceAndTrophy) {
    AllianceData source = Read(R"({"syndicate_id": "f1", "syndicate_name": "Alpha", "member_ids": ["u1", "u2"],
        "syndicate_power": 900, "syndicate_level": 5, "syndicate_xp": 420,
        "syndicate_faction_feud_trophy": "Trophy_Gold"})");
    const AllianceData copy = source.Clone();
    EXPECT_EQ(copy.ID, "f1");
    EXPECT_EQ(copy.MemberIds, source.MemberIds);
    EXPECT_EQ(copy.Power, 900);
    EXPECT_EQ(copy.Level, 5) << "the kick analytics report the faction's level";
    EXPECT_EQ(copy.XP, 420);
    EXPECT_EQ(copy.FactionFeudTrophy, "Trophy_Gold");
    // The source grows only after the copy is made; with a shared list the copy would now count
    // three members.
    source.MemberIds.push_back("u3");
    EXPECT_EQ(copy.MemberIds.size(), 2u) << "the copy's lists are its own";
}

TEST_F(FactionRecords, OnlyARealNameMeansAFaction) {
    // The test compares exactly and trims nothing: one space is refused, yet two spaces pass as a
    // real name.
    const struct {
        std::string name;
        bool real;
    } cases[] = {{"", false}, {" ", false}, {QLGlobals::NO_ALLIANCE_NAME, false}, {"  ", true}, {"Alpha", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(AllianceData::isRealAllianceName(c.name), c.real) << "'" << c.name << "'";
    }
}

TEST_F(FactionRecords, RankAndRoleComeFromRoleOrRank) {
    // The key "rank" may hold a role name or a number. "Officer" is looked up and gives 2, while 3
    // is looked up the other way and gives Enforcer. An unlisted rank 9 is kept and the role falls
    // back to Recruit. An unlisted role keeps its name and gets the largest int as its rank. When
    // both keys are present the role decides: Leader with rank 4 gives 1.
    const struct {
        const char* json;
        int rank;
        std::string role;
    } cases[] = {
        {R"({"rank": "Officer"})", 2, "Officer"},
        {R"({"rank": 3})", 3, "Enforcer"},
        {R"({"rank": 9})", 9, "Recruit"},
        {R"({})", 2, "Recruit"},
        {R"({"role": "Baron"})", 2147483647, "Baron"},
        {R"({"role": "Leader", "rank": 4})", 1, "Leader"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // No case expects 0 or an empty role, so an output that was not written would fail the
        // checks.
        int rank = 0;
        std::string role;
        AllianceUserData::LoadRankAndRole(Engine::Json::Parse(c.json).as_object(), rank, role);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(role, c.role);
    }
    // A string in the third place is taken as a role and its rank is looked up; the other tests
    // pass a rank number there. The shown role name falls back to the recruits' text, although the
    // record itself keeps "Baron".
    AllianceUserData unknown("Ann", "u1", std::string("Baron"), 0, 0, 0, 0);
    EXPECT_EQ(unknown.Rank, 2147483647);
    EXPECT_EQ(unknown.GetRoleName(), OrvLocalization::Get("!!ALLIANCE_RANK_RECRUITS"));
}

TEST_F(FactionRecords, FavouriteSlotsSkipEmptyIds) {
    AllianceUserData member("", "", 1, 0, 0, 0, 0);
    // Entries go to slots by position, so the empty first id leaves slot 0 null while ss2 and ss3
    // land in slots 1 and 2.
    member.LoadFromDict(Engine::Json::Parse(R"({"top_superstars": [{"id": ""}, {"id": "ss2", "talent": 7},
        {"id": "ss3"}, {"id": "ss4"}]})").as_object());
    ASSERT_TRUE(member.FavoriteSSList);
    EXPECT_FALSE((*member.FavoriteSSList)[0]);
    ASSERT_TRUE((*member.FavoriteSSList)[1]);
    EXPECT_EQ((*member.FavoriteSSList)[1]->Talent, 7);
    EXPECT_EQ((*member.FavoriteSSList)[2]->SSID, "ss3") << "entries after the third are ignored";
}

TEST_F(FactionRecords, OnlineTextsReadTheServerClock) {
    // The code under test reads the clock again, slightly later than this. The ages stand up to
    // that: time moving on can only make the two-day case older, so it still reads as 2 days.
    const auto now = OrvCore::RJClockUtils::ServerTimeUtc();
    auto ago = [&now](double seconds) {
        return OrvCore::RJClockUtils::UTCToEpochTimeMillis(now.AddSeconds(-seconds));
    };
    const std::string online = OrvLocalization::Get("!!ONLINE");
    const struct {
        // Milliseconds since the epoch, except that 0 and -1 are markers: 0 means online now and
        // -1 means offline.
        long long lastOnline;
        std::string text;
    } cases[] = {
        {0, online},
        {-1, OrvLocalization::Get("!!OFFLINE")},
        {ago(10), online},
        {ago(2 * 86400), OrvLocalization::Get("!!LAST_ONLINE") + ": 2 " + OrvLocalization::Get("!!DAYS_AGO")},
    };
    for (const auto& c : cases) {
        AllianceUserData member("Ann", "u1", 1, 0, 0, 0, c.lastOnline);
        EXPECT_EQ(member.GetLastOnlineText(), c.text) << c.lastOnline;
    }
}

TEST_F(FactionRecords, TimeAgoNamesTheLargestWholeUnit) {
    const auto now = OrvCore::RJClockUtils::ServerTimeUtc();
    // Units are cut and not rounded: 90 seconds is 1 minute, and 3 hours 59 minutes is still 3
    // hours. A single day or hour has its own text key. The negative age lies 30 seconds in the
    // future and gets the fixed seconds text.
    const struct {
        double secondsAgo;
        std::string text;
    } cases[] = {
        {90, "1 " + OrvLocalization::Get("!!MIN_AGO")},
        {3 * 3600 + 59 * 60, "3 " + OrvLocalization::Get("!!HRS_AGO")},
        {86400 + 1, "1 " + OrvLocalization::Get("!!DAY_AGO")},
        {3600 + 1, "1 " + OrvLocalization::Get("!!HR_AGO")},
        {-30, "X Seconds Ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FactionRosterClock::GetTimeAgo(now.AddSeconds(-c.secondsAgo)), c.text) << c.secondsAgo;
    }
    // The smallest date gets the seconds text too, and not a huge number of days.
    EXPECT_EQ(FactionRosterClock::GetTimeAgo(Engine::DateTime::MinValue()), "X Seconds Ago");
}

} // namespace

namespace {

// A comment line is kept only when it is a chat record meant for the player's faction from a
// sender the player has not blocked; a copy of the faction starts without the lines.
TEST_F(FactionRecords, ACommentIsKeptOnlyForThePlayersFactionFromAnUnblockedSender) {
    AllianceManager& manager = AllianceManager::Instance();
    // The handler compares each line's target with this faction's id and appends the accepted ones
    // to its CommentEntries, so the faction must be in place first.
    manager.PlayerAlliance = std::make_shared<AllianceData>(Read(R"({"syndicate_id": "f1", "syndicate_name": "Alpha"})"));
    // The block check is a replaceable static function, so the test can decide who is blocked
    // without any stored block list.
    ChatEntryInfo::isUserBlocked = [](const std::string& udid) { return udid == "blocked"; };
    // The second and third cases each fail on one condition, the sender or the target. The fourth
    // is not JSON, and the fifth is valid JSON but an array where an object is needed.
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {R"({"UDID": "u1", "TargetAlliance": "f1", "Message": "hello"})", true},
        {R"({"UDID": "blocked", "TargetAlliance": "f1", "Message": "spam"})", false},
        {R"({"UDID": "u2", "TargetAlliance": "f2", "Message": "wrong faction"})", false},
        {R"(not a record)", false},
        {R"(["UDID", "u1"])", false},
    };
    // A running total of accepted lines: it becomes 1 after the first case and must stay there,
    // which shows that a refused line is not stored even though the handler ran.
    std::size_t kept = 0;
    for (const auto& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(manager.AllianceCommentHandler(c.text, Engine::DateTime()), c.kept) << c.text;
        kept += c.kept ? 1 : 0;
        EXPECT_EQ(manager.PlayerAlliance->CommentEntries.size(), kept) << c.text;
    }
    ASSERT_EQ(manager.PlayerAlliance->CommentEntries.size(), 1u);
    EXPECT_EQ(manager.PlayerAlliance->CommentEntries[0]->Message, "hello");
    EXPECT_TRUE(manager.PlayerAlliance->Clone().CommentEntries.empty());
    // The hook and the player's faction are shared state that TearDown does not touch, so the test
    // puts them back itself.
    ChatEntryInfo::isUserBlocked = nullptr;
    manager.PlayerAlliance = std::make_shared<AllianceData>();
}

// Needs no tables and so does without the fixture. Nothing is quoted or escaped, so the result is
// not JSON; an empty string still keeps its place, as nothing between two commas.
TEST(FactionTexts, AStringArrayIsWrittenUnquotedBetweenBrackets) {
    EXPECT_EQ(AllianceManager::SerializeStringArray({}), "[]");
    EXPECT_EQ(AllianceManager::SerializeStringArray({"a"}), "[a]");
    EXPECT_EQ(AllianceManager::SerializeStringArray({"a", "", "c d"}), "[a,,c d]");
}

} // namespace
