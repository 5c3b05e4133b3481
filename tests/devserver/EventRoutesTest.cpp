// The endpoints the home screen waits on answer their awaited message type, and a refusal in that
// type too, so the client's spinner never waits for nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

// Checks that the event endpoints answer in the message type the client awaits, both for signed
// forms and for refused ones. This first test sets up its own server, while the later ones share a
// fixture whose clock starts at a fixed time and is moved by hand, which makes event windows and
// day changes exact. There, races are won through the match endpoints, which raises event scores
// and opens milestones, and claims then turn these into coins. Scores, claims and coins persist
// within a test, so its steps depend on their order.
TEST(EventRoutes, EachAnswersItsMessageTypeWithAListAndRefusesUnsignedFormsInThatType) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    server.Store().Put("nonce:N1", "issued");
    server.Store().Put("session_player:N1", "p1");
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);
    // The nonce differs between the signed and the unsigned form of a path, so a reply kept for
    // the first can never stand in for the refusal of the second. Refusals are expected with HTTP
    // status 200 too: only the code inside the message tells them apart.
    auto post = [&](const std::string& path, bool sign) {
        std::map<std::string, std::string> form{{"unique_nonce", path + (sign ? "signed" : "unsigned")}};
        if (sign) {
            form["signature"] = Devserver::FormSignature(form, "N1", secret);
        }
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = DevserverTest::Client(server.Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form),
                             "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200) << path;
        return Engine::Json::Parse(res ? res->body : "{}").as_object();
    };
    const struct {
        const char* path;
        int type;
        bool empty;
    } routes[] = {
        {"/qf_tournament/r6/get_tournaments/", 2001, false},
        {"/qf_rules_events/get_active_events/", 3400, false},
        {"/qf_rules_events/get_progress/", 3401, false},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.path);
        const auto answer = post(route.path, true);
        // A reference into the answer, which therefore has to stay a named local for as long as
        // the message is used.
        const auto& message = answer.at("data").at(0).as_array();
        EXPECT_EQ(message.at(0), route.type);
        EXPECT_EQ(message.at(1), 0);
        EXPECT_EQ(message.at(2).as_array().empty(), route.empty);

        const auto refused = post(route.path, false);
        EXPECT_EQ(refused.at("data").at(0).at(0), route.type);
        // Any negative code counts as a refusal here; the exact value is left open.
        EXPECT_LT(refused.at("data").at(0).at(1).as_int64(), 0);
    }
}

namespace {

using namespace std::chrono;
using Form = std::map<std::string, std::string>;

// The sample events on a server whose clock starts at a fixed time: "RBE_Rally" runs from a day
// before it to two days after, "RBE_Sprint" ended two days before it.
class RulesEventRoutes : public DevserverTest::SignedSession {
protected:
    // The clock has to be in the options before the server starts. The fixture keeps its shared
    // pointer, so a test can later move the time that the running server sees.
    RulesEventRoutes() {
        options.clock = std::make_shared<Devserver::Clock>(kStart);
        Serve();
    }
    // 10:00 UTC on 29 December 2026. The expected dates below are counted from it: a day before is
    // 12/28 10:00, two days after is 12/31 10:00.
    static constexpr sys_seconds kStart = sys_days(2026y / December / 29) + 10h;

    // Returns the first object whose key holds the id, skipping entries that are no objects or
    // lack the key, or null if there is none. The pointer leads into the list, so the list must
    // outlive it.
    static const Engine::Json::Object* Find(const Engine::Json::Array& list, const char* key,
                                            const char* id) {
        for (const auto& e : list) {
            if (e.is_object() && e.as_object().contains(key) && e.as_object().at(key) == id) {
                return &e.as_object();
            }
        }
        return nullptr;
    }
    // Asks for the progress anew on each call and returns a copy, because the reply that the
    // record points into ends with this function. A missing record becomes an empty object.
    Engine::Json::Object Rally() {
        const auto reply = Post("/qf_rules_events/get_progress/", {});
        const auto* record = Find(reply.at(0).as_array().at(2).as_array(), "eventID", "RBE_Rally");
        return record ? *record : Engine::Json::Object();
    }
    // Starts and wins the first campaign race; the reply's messages.
    Engine::Json::Array WinRace(const std::string& nonce) {
        // The race has to be started before it can be ended. Only the end form carries the nonce,
        // so calling this again with the same one starts a race but should get the first end's
        // reply back.
        Post("/qf_match/match/start_match/", DevserverTest::FirstRaceStartForm());
        Form end = DevserverTest::FirstRaceWonEndForm(
            R"({"playerScore":1,"opponentScore":-1,"bestTime":50,"trackDrops":"{}",)"
            R"("perfectJumps":0,"perfectDrifts":0,"slimeBoosts":0})");
        end["unique_nonce"] = nonce;
        return Post("/qf_match/match/end_match/", end);
    }
    // Reads the coins from the server's store and not through an endpoint, so a claim is checked
    // against what was really saved.
    long long Soft() {
        return Devserver::LoadHoldings(server->Store(), options, "p1")
            .at("currency")
            .at("SoftCurrency")
            .as_int64();
    }
};

TEST_F(RulesEventRoutes, TheEventListFollowsTheClockAndMarksEndedEvents) {
    // The list is copied out of the temporary reply, which keeps the pointers found in it valid
    // for the checks below.
    const auto events = Post("/qf_rules_events/get_active_events/", {}).at(0).as_array().at(2).as_array();
    const auto* rally = Find(events, "EventID", "RBE_Rally");
    const auto* sprint = Find(events, "EventID", "RBE_Sprint");
    ASSERT_TRUE(rally && sprint);
    EXPECT_EQ(rally->at("active"), "true");
    EXPECT_EQ(rally->at("StartTime"), "12/28/2026 10:00:00");
    EXPECT_EQ(rally->at("EndTime"), "12/31/2026 10:00:00");
    EXPECT_EQ(sprint->at("active"), "false");

    // Three days on it is 1 January 10:00, a day after the rally's end. Its end time must not have
    // moved: a window counted from the current time would now end on 01/03/2027. Ended events stay
    // in the list, marked "false".
    ASSERT_TRUE(options.clock->Advance(hours(72)));
    const auto later = Post("/qf_rules_events/get_active_events/", {}).at(0).as_array().at(2).as_array();
    EXPECT_EQ(Find(later, "EventID", "RBE_Rally")->at("active"), "false");
    EXPECT_EQ(Find(later, "EventID", "RBE_Rally")->at("EndTime"), "12/31/2026 10:00:00");
}

TEST_F(RulesEventRoutes, AWonRaceScoresTheRunningEventOnceAndItsFirstRungIsClaimedOnce) {
    const auto fresh = Rally();
    EXPECT_EQ(fresh.at("segment"), "RBE_Rally_Segment_1");
    EXPECT_EQ(fresh.at("score"), 0);
    EXPECT_TRUE(fresh.at("claimable_milestones").as_array().empty());
    EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", "RBE_Rally"}}).at(0).at(1),
              -2903)
        << "nothing to claim yet";

    const auto race = WinRace("race-1");
    // The event message is looked up from the end of the reply, second to last. The size check
    // keeps the subtraction from wrapping below zero on a shorter reply.
    ASSERT_GE(race.size(), 2u);
    const auto& gain = race.at(race.size() - 2).as_array();
    ASSERT_EQ(gain.at(0), 3412);
    const auto* rally = Find(gain.at(2).as_array(), "eventID", "RBE_Rally");
    ASSERT_TRUE(rally);
    // One win gives 50 points, which is enough to make the first rung, 9101, claimable.
    EXPECT_EQ(rally->at("score"), 50);
    EXPECT_EQ(rally->at("event_points").at("RBE_Rally_Win"), 1);
    EXPECT_EQ(rally->at("claimable_milestones"), Engine::Json::Parse("[9101]"));
    EXPECT_FALSE(Find(gain.at(2).as_array(), "eventID", "RBE_Sprint")) << "an ended event scores nothing";
    EXPECT_EQ(WinRace("race-1"), race) << "a retried end scores nothing more";
    EXPECT_EQ(Rally().at("score"), 50);

    // Taken after the race, so that coins the race itself may pay are not mistaken for the rung's
    // 100.
    const long long before = Soft();
    const Form claimForm{{"event_id", "RBE_Rally"}, {"unique_nonce", "claim-1"}};
    const auto claim = Post("/qf_rules_events/claim_milestone_reward/", claimForm);
    ASSERT_EQ(claim.size(), 2u);
    EXPECT_EQ(claim.at(0).at(0), 9000);
    EXPECT_EQ(claim.at(0).at(2).at("Currency").at("SoftCurrency"), before + 100);
    EXPECT_EQ(claim.at(1).at(0), 3403);
    EXPECT_EQ(claim.at(1).at(1), 0);
    EXPECT_EQ(claim.at(1).at(2).at("milestone"), 9101);
    EXPECT_EQ(Soft(), before + 100);

    EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", claimForm), claim)
        << "the same nonce, the kept reply";
    // Without a nonce this is a new claim and not a retry, so it is judged on the current state:
    // the rung is gone and one refusal comes back.
    const auto again = Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", "RBE_Rally"}});
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(again.at(0).at(1), -2903);
    EXPECT_EQ(Soft(), before + 100) << "granted once";
    EXPECT_TRUE(Rally().at("claimable_milestones").as_array().empty());

    // An unknown event and an empty id get -2901, distinct from the -2903 of a known event with
    // nothing to claim.
    for (const char* unknown : {"RBE_Nowhere", ""}) {
        EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", unknown}}).at(0).at(1),
                  -2901)
            << unknown;
    }
}

TEST_F(RulesEventRoutes, ClaimAllTakesEveryRungOfTheTypeOnce) {
    // The nonces must differ, or the second and third race would be answered as retries and score
    // nothing. The three wins open three rungs.
    for (const char* nonce : {"r1", "r2", "r3"}) {
        WinRace(nonce);
    }
    ASSERT_EQ(Rally().at("claimable_milestones"), Engine::Json::Parse("[9101, 9102, 9103]"));
    const long long before = Soft();
    const auto all = Post("/qf_rules_events/claim_all_milestone_rewards/", {{"event_type", "Individual"}});
    ASSERT_EQ(all.size(), 2u);
    // 100 and 200 coins from the first two rungs, 300 with the gems of the third.
    EXPECT_EQ(all.at(0).at(2).at("Currency").at("SoftCurrency"), before + 600);
    const auto& done = all.at(1).as_array();
    EXPECT_EQ(done.at(0), 3405);
    const auto& list = done.at(2).as_array();
    // Index 0 holds the count, so the third rung's result is at index 3.
    ASSERT_EQ(list.size(), 4u) << "the count, then one result per rung";
    EXPECT_EQ(list.at(3).at("rewards"), "HardCurrency:5,SoftCurrency:300");
    EXPECT_EQ(Soft(), before + 600);
    EXPECT_EQ(
        Post("/qf_rules_events/claim_all_milestone_rewards/", {{"event_type", "Individual"}}).at(0).at(1),
        -2903);
    // The daily mission's one rung, then nothing more of its type.
    const auto missions = Post("/qf_rules_events/claim_all_milestone_rewards/", {{"event_type", "Mission"}});
    // The claim for "Individual" left this rung alone, as the type selects what is taken. Its 50
    // coins come on top of the 600, both measured from the same starting balance.
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions.at(1).at(2).at(0), 1);
    EXPECT_EQ(missions.at(1).at(2).at(1).at("eventID"), "MIS_DailyWin");
    EXPECT_EQ(Soft(), before + 650);
    EXPECT_EQ(Post("/qf_rules_events/claim_all_milestone_rewards/", {{"event_type", "Mission"}}).at(0).at(1),
              -2903);
}

TEST_F(RulesEventRoutes, TheLeaderboardRanksThePlayerAmongTheBots) {
    WinRace("race-1");
    const auto reply = Post("/qf_rules_events/get_leaderboard/", {{"event_id", "RBE_Rally"}});
    const auto& message = reply.at(0).as_array();
    ASSERT_EQ(message.at(0), 3402);
    EXPECT_EQ(message.at(2).at("eventID"), "RBE_Rally");
    const auto& board = message.at(2).at("lb").as_array();
    ASSERT_EQ(board.size(), 6u) << "the player and five bots";
    std::vector<long long> scores;
    for (const auto& row : board) {
        scores.push_back(row.at("score").as_int64());
    }
    // Highest score first. The player's 50 points stand at index 3 between the bots' 150 and 30,
    // which makes rank 4 when counted from 1; the progress record must report the same rank.
    EXPECT_EQ(scores, (std::vector<long long>{400, 250, 150, 50, 30, 10}));
    EXPECT_EQ(board.at(3).at("user_id"), "p1");
    EXPECT_EQ(Rally().at("rank"), 4);
    EXPECT_EQ(Post("/qf_rules_events/get_leaderboard/", {{"event_id", "RBE_Nowhere"}}).at(0).at(1), -2901);
}

TEST_F(RulesEventRoutes, OneEventsProgressAndTheMissionsAnswerTheirLists) {
    const auto one = Post("/qf_rules_events/get_event_progress/", {{"event_id", "RBE_Rally"}});
    EXPECT_EQ(one.at(0).at(0), 3401);
    EXPECT_EQ(one.at(0).at(2).as_array().size(), 5u) << "the full list, so no other record is lost";
    const auto missions = Post("/qf_rules_events/get_missions/", {{"event_types", R"(["Mission"])"}});
    EXPECT_EQ(missions.at(0).at(0), 3413);
    // The filter is a JSON list inside a form field. Without it all five definitions come back,
    // and the bare word Mission, which is not JSON, is refused.
    ASSERT_EQ(missions.at(0).at(2).as_array().size(), 1u);
    EXPECT_EQ(missions.at(0).at(2).at(0).at("EventID"), "MIS_DailyWin");
    EXPECT_EQ(Post("/qf_rules_events/get_missions/", {}).at(0).at(2).as_array().size(), 5u);
    EXPECT_LT(Post("/qf_rules_events/get_missions/", {{"event_types", "Mission"}}).at(0).at(1).as_int64(), 0);
}

// The daily mission starts again at each server day; the achievements keep what they counted.
TEST_F(RulesEventRoutes, ADailyMissionsProgressStartsAgainEachServerDayAndAnAchievementsNever) {
    // Like Rally, but for any event id. Every call asks the server again, so it shows the progress
    // at the clock's current time.
    auto record = [&](const char* id) {
        const auto reply = Post("/qf_rules_events/get_progress/", {});
        const auto* found = Find(reply.at(0).as_array().at(2).as_array(), "eventID", id);
        return found ? *found : Engine::Json::Object();
    };
    WinRace("race-1");
    // One win counts as 1 for each of these, unlike the 50 points it brings the rally, and already
    // opens their first rung.
    const struct {
        const char* event;
        long long score;
        const char* claimable;
    } won[] = {{"MIS_DailyWin", 1, "[9201]"}, {"ACH_Win3", 1, "[9211]"}, {"FTUE_FirstWin", 1, "[9221]"}};
    for (const auto& c : won) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(record(c.event).at("score"), c.score);
        EXPECT_EQ(record(c.event).at("claimable_milestones"), Engine::Json::Parse(c.claimable));
    }
    const long long before = Soft();
    // A successful claim has its balance update at index 0, so the claim's own message is at index
    // 1. A refused one has only index 0.
    EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", "MIS_DailyWin"}}).at(1).at(0), 3403);
    EXPECT_EQ(Soft(), before + 50);

    // At 23:00, still the same server day (the clock started at 10:00).
    ASSERT_TRUE(options.clock->Advance(hours(13)));
    EXPECT_EQ(record("MIS_DailyWin").at("score"), 1);
    EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", "MIS_DailyWin"}}).at(0).at(1), -2903)
        << "claimed once a day";

    // 23:00 plus one hour is exactly midnight, so the new day has to begin at 00:00 itself and not
    // a moment later.
    ASSERT_TRUE(options.clock->Advance(hours(1)));
    EXPECT_EQ(record("MIS_DailyWin").at("score"), 0) << "a new server day";
    EXPECT_TRUE(record("MIS_DailyWin").at("claimable_milestones").as_array().empty());
    EXPECT_EQ(record("ACH_Win3").at("score"), 1);
    WinRace("race-2");
    // Yesterday's claim of 9201 must not block today's. A claim remembered without its day would
    // leave this list empty.
    EXPECT_EQ(record("MIS_DailyWin").at("claimable_milestones"), Engine::Json::Parse("[9201]"))
        << "the new day's rung is claimable again";
    EXPECT_EQ(record("ACH_Win3").at("score"), 2);
    // A new baseline, because the second race may have changed the coins since the first one was
    // taken.
    const long long beforeSecond = Soft();
    EXPECT_EQ(Post("/qf_rules_events/claim_milestone_reward/", {{"event_id", "MIS_DailyWin"}}).at(1).at(0), 3403);
    EXPECT_EQ(Soft(), beforeSecond + 50);
}

TEST_F(RulesEventRoutes, TheCalendarsStartsAreRelativeToTheClock) {
    const auto reply = Post("/event_calendar/get_calendar/", {});
    ASSERT_EQ(reply.size(), 1u);
    const auto& message = reply.at(0).as_array();
    // This endpoint's message type is its path as a string, not a number as in the other replies.
    EXPECT_EQ(message.at(0), "event_calendar/get_calendar");
    EXPECT_EQ(message.at(1), 0);
    const auto& events = message.at(2).as_array();
    ASSERT_EQ(events.size(), 3u);
    const long long now = duration_cast<seconds>(kStart.time_since_epoch()).count();
    const auto* rally = Find(events, "event_id", "RBE_Rally");
    ASSERT_TRUE(rally);
    // The start is a number of seconds since the epoch, here one day (86400 seconds) before the
    // clock's start. The tolerance of a minute leaves room for time passing during the test.
    EXPECT_NEAR(double(rally->at("start").as_int64()), double(now - 86400), 60.0);
    EXPECT_TRUE(Find(events, "type", "boost"));
}

TEST_F(RulesEventRoutes, ADefinitionWithoutARelativeWindowIsLeftOut) {
    DevserverTest::ScratchDir scratch;
    ServeDataCopy(scratch, [](const std::filesystem::path& data) {
        // Replaces the event table with one good entry and five that must be left out: no end, an
        // absolute start, a start still an hour ahead, no id, and a number in place of an object.
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the callback returns.
        std::ofstream(data / "devserver" / "events" / "events.json") << R"([
            {"EventID": "Good", "EventType": "Individual", "StartTime": "-2h", "EndTime": "+90m"},
            {"EventID": "NoEnd", "EventType": "Individual", "StartTime": "-1d"},
            {"EventID": "Absolute", "EventType": "Individual", "StartTime": "12/01/2026 00:00:00", "EndTime": "+1d"},
            {"EventID": "Later", "EventType": "Individual", "StartTime": "+1h", "EndTime": "+2h"},
            {"EventType": "Individual", "StartTime": "-1d", "EndTime": "+1d"}, 7])";
    });
    const auto events = Post("/qf_rules_events/get_active_events/", {}).at(0).as_array().at(2).as_array();
    ASSERT_EQ(events.size(), 1u) << "only the event whose window has begun and reads";
    EXPECT_EQ(events.at(0).at("EventID"), "Good");
    // Two hours before 10:00 is 08:00, and 90 minutes after it is 11:30.
    EXPECT_EQ(events.at(0).at("StartTime"), "12/29/2026 08:00:00");
    EXPECT_EQ(events.at(0).at("EndTime"), "12/29/2026 11:30:00");
}

} // namespace
