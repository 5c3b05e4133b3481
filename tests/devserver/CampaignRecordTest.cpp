// The devserver's campaign record: seeded with the first leagues, changed only by the end-of-race
// rules, and answered as the client's progress tree.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/CampaignRecord.h"
#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Devserver::CampaignTables;
using Devserver::RaceResult;
using Engine::Json::Object;
namespace Campaign = Devserver::Campaign;

// The sample book: B1_CH1 (quests N1..N3, N3 opens B1_CH2; N1 and N2 at hard), B1_CH2, and the
// simple league of the first-run race.
CampaignTables SampleTables() {
    // Each call loads the tables anew, so a test shares none with another test or with a running
    // server.
    return CampaignTables::Load(std::filesystem::path(Testing::TestDevserver::DataDir()) / "blueprints");
}

// Gives null when the difficulty or the league is not open yet. The pointer leads into the record,
// so fetch it again after each applied race instead of keeping it: a change to the record may move
// what it points at.
const Engine::Json::Value* League(const Object& record, int difficulty, const char* league) {
    const auto& level = record.at("difficulties").as_object();
    const auto* at = level.if_contains(std::to_string(difficulty));
    return at ? at->as_object().if_contains(league) : nullptr;
}

// Stars and win are set independently, so a lost race that still reports 3 stars can be built.
RaceResult Race(const char* quest, int stars, bool win = true, int difficulty = 0,
                const char* league = "B1_CH1") {
    RaceResult race;
    race.difficulty = difficulty;
    race.leagueId = league;
    race.questId = quest;
    race.stars = stars;
    race.win = win;
    return race;
}

} // namespace

// Checks the seeded record first and then the tree made from it, as the two are laid out
// differently.
TEST(CampaignRecord, ANewPlayerHasTheFirstLeagueAndTheSimpleLeagueEachWithItsFirstQuestNew) {
    const CampaignTables tables = SampleTables();
    const Object record = Campaign::NewRecord(tables);
    const auto* first = League(record, 0, "B1_CH1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at("new"), Engine::Json::Array{"Q_B1_CH1_N1"});
    EXPECT_TRUE(first->at("quests").as_object().contains("Q_B1_CH1_N1"));
    ASSERT_NE(League(record, 0, "PVE_Simple"), nullptr);
    EXPECT_EQ(League(record, 0, "PVE_Simple")->at("new"), Engine::Json::Array{"Q_FTUE_001"});
    // The second chapter is absent, not present and empty; winning N3 is what adds it.
    EXPECT_EQ(League(record, 0, "B1_CH2"), nullptr);
    // The basketball season, the simple league whose quests name a game type, opens beside them.
    ASSERT_NE(League(record, 0, "BB_Season"), nullptr);
    EXPECT_EQ(League(record, 0, "BB_Season")->at("new"), Engine::Json::Array{"Q_BB_01"});

    const Object tree = Campaign::ProgressTree(record, tables);
    const auto& books = tree.at("books").as_object();
    // The record goes from difficulty to league, the tree from book to difficulty to league, and
    // difficulty "0" is named "normal" there.
    EXPECT_TRUE(books.at("B1").at("difficulties").at("normal").at("leagues").as_object().contains("B1_CH1"));
    EXPECT_TRUE(
        books.at("Default").at("difficulties").at("normal").at("leagues").as_object().contains("PVE_Simple"));
    // One new quest for each of the three leagues opened above.
    EXPECT_EQ(tree.at("new").as_array().size(), 3u);
    EXPECT_TRUE(tree.at("lte_persistent_data").as_object().contains("books"));
}

// The races build on one another in a single record, so the order of the steps matters: each count
// and list below includes what the earlier races did.
TEST(CampaignRecord, RacesKeepTheBestStarsAndOpenTheNextQuestLeagueAndDifficulty) {
    const CampaignTables tables = SampleTables();
    Object record = Campaign::NewRecord(tables);
    // Looks the quest up on each call and returns a copy, so it shows the latest race. The league
    // must be open, since its pointer is used unchecked.
    auto quest = [&](int difficulty, const char* league, const char* id) {
        return League(record, difficulty, league)->at("quests").as_object().at(id).as_object();
    };

    // A lost race is played: the quest is no longer new, it has no stars and opens nothing.
    Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH1_N1", 3, false));
    EXPECT_TRUE(League(record, 0, "B1_CH1")->at("new").as_array().empty());
    // The race reported 3 stars but was lost, so none are kept.
    EXPECT_EQ(quest(0, "B1_CH1", "Q_B1_CH1_N1").at("stars"), 0);
    EXPECT_FALSE(League(record, 0, "B1_CH1")->at("quests").as_object().contains("Q_B1_CH1_N2"));

    Object stats{{"score", 250}};
    RaceResult won = Race("Q_B1_CH1_N1", 2);
    won.stats = stats;
    // The return value names the leagues that changed. N2 opens within the same league, so there
    // is a single entry.
    EXPECT_EQ(Campaign::ApplyRaceResult(record, tables, won), (std::vector<std::string>{"B1_CH1"}));
    // A weaker win that carries no statistics: if it replaced the stored result, both the stars
    // and the score of 250 would be gone.
    Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH1_N1", 1));
    EXPECT_EQ(quest(0, "B1_CH1", "Q_B1_CH1_N1").at("stars"), 2) << "stars are kept at their best";
    EXPECT_EQ(quest(0, "B1_CH1", "Q_B1_CH1_N1").at("stats"), stats) << "with the best race's statistics";
    // The loss, the win with 2 stars and the win with 1 star all count.
    EXPECT_EQ(quest(0, "B1_CH1", "Q_B1_CH1_N1").at("played"), 3);
    // N2 is listed once although N1 has been won twice by now, and N1 does not come back as new.
    EXPECT_EQ(League(record, 0, "B1_CH1")->at("new"), Engine::Json::Array{"Q_B1_CH1_N2"});

    Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH1_N2", 1));
    EXPECT_EQ(League(record, 1, "B1_CH1"), nullptr) << "the boss is still to come";
    const auto touched = Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH1_N3", 3));
    // The names carry no difficulty, so B1_CH1 stands here twice: first for the race's own league,
    // last for the same league opening at difficulty 1.
    EXPECT_EQ(touched, (std::vector<std::string>{"B1_CH1", "B1_CH2", "B1_CH1"}));
    EXPECT_EQ(League(record, 0, "B1_CH2")->at("new"), Engine::Json::Array{"Q_B1_CH2_N1"});
    ASSERT_NE(League(record, 1, "B1_CH1"), nullptr);
    EXPECT_EQ(League(record, 1, "B1_CH1")->at("new"), Engine::Json::Array{"Q_B1_CH1_N1"});
    EXPECT_EQ(record.at("last_active_quest").as_array().back(), "Q_B1_CH1_N3");
    EXPECT_EQ(record.at("last_active_quest_main").as_array().back(), "Q_B1_CH1_N3");

    // The partial tree of a race holds only the leagues it touched.
    const Object partial = Campaign::ProgressTree(record, tables, &touched);
    const auto& leagues =
        partial.at("books").at("B1").at("difficulties").at("normal").at("leagues").as_object();
    EXPECT_TRUE(leagues.contains("B1_CH2"));
    // PVE_Simple belongs to the Default book and was not touched, so the whole book is left out.
    EXPECT_FALSE(partial.at("books").as_object().contains("Default"));

    // A quest of a league not opened, or named under another league, changes nothing.
    const std::string before = Engine::Json::Write(record);
    // B1_CH2 is open at difficulty 0 only, so a race in it at difficulty 2 has no league to go to.
    EXPECT_TRUE(Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH2_N1", 3, true, 2, "B1_CH2")).empty());
    // Here the quest and its real league are both open; the mismatch between them alone is enough
    // to refuse it.
    EXPECT_TRUE(Campaign::ApplyRaceResult(record, tables, Race("Q_B1_CH2_N1", 3, true, 0, "B1_CH1")).empty());
    // Comparing the whole record as text also catches a changed play count or last active quest,
    // which the empty return value would not show.
    EXPECT_EQ(Engine::Json::Write(record), before);
}

// Score and time are kept separately, so the stored statistics may combine two races.
TEST(CampaignRecord, AQuestKeepsItsBestScoreAndItsBestTimeWhateverOrderTheRacesCameIn) {
    const CampaignTables tables = SampleTables();
    Object record = Campaign::NewRecord(tables);
    // Applies one race to the shared record and returns the statistics kept after it, not those of
    // the race.
    const auto race = [&](int stars, bool win, int score, double time) {
        RaceResult r = Race("Q_B1_CH1_N1", stars, win);
        r.stats = Object{{"playerScore", score}, {"opponentScore", -1}, {"bestTime", time}};
        Campaign::ApplyRaceResult(record, tables, r);
        return League(record, 0, "B1_CH1")->at("quests").at("Q_B1_CH1_N1").at("stats").as_object();
    };
    // Rows are cumulative: each expectation depends on all rows above it. In the third, the score
    // 2 still comes from a race with 2 stars while the time 14.0 comes from the race with 1 star.
    const struct {
        int stars;
        bool win;
        double time;
        int keptScore;
        double keptTime;
    } races[] = {
        {2, true, 20.5, 2, 20.5}, // the first win sets both
        {2, true, 25.0, 2, 20.5}, // as many stars, slower: the time stays
        {1, true, 14.0, 2, 14.0}, // fewer stars, faster: the time improves, the score stays
        {0, false, 3.4028234663852886e38, 2, 14.0}, // a loss changes neither
        {3, true, 30.0, 3, 14.0},
    };
    for (const auto& r : races) {
        // The star count is passed as the score too, so the kept score tells which race it came
        // from: after the last row it is 3, with the time still 14.0 and not 30.0.
        const Object stats = race(r.stars, r.win, r.stars, r.time);
        EXPECT_EQ(stats.at("playerScore"), r.keptScore) << r.stars << " " << r.time;
        // to_number converts whichever number kind the JSON value holds, where as_double would
        // demand a double.
        EXPECT_DOUBLE_EQ(stats.at("bestTime").to_number<double>(), r.keptTime) << r.stars << " " << r.time;
    }
}

TEST(CampaignRecord, TheProgressRouteAnswersFromTheStoredRecordOfThePlayer) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    // The session is written straight into the store: nonce N1 counts as issued and belongs to p1,
    // so no login is needed.
    server.Store().Put("nonce:N1", "issued");
    server.Store().Put("session_player:N1", "p1");
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);
    // The form is taken by value because the signature is added to it. With sign set to false the
    // same request goes out without one.
    auto post = [&](const std::string& path, std::map<std::string, std::string> form, bool sign = true) {
        if (sign) {
            // Since C++17 the right side of an assignment is evaluated first, so the signature is
            // computed before the form has a "signature" field.
            form["signature"] = Devserver::FormSignature(form, "N1", secret);
        }
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = DevserverTest::Client(server.Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form),
                             "application/x-www-form-urlencoded");
        // EXPECT and not ASSERT, as ASSERT returns without a value and cannot be used in a lambda
        // that returns one.
        EXPECT_TRUE(res && res->status == 200);
        return Engine::Json::Parse(res ? res->body : "{}").as_object();
    };

    // A player without a record (an account made before records were kept) is seeded on first ask.
    const Object first = post("/pve/progress/", {});
    // An answer holds a list of messages under "data", each with its type, its code and then the
    // content.
    const auto& message = first.at("data").as_array().at(0).as_array();
    EXPECT_EQ(message.at(0), 3150);
    EXPECT_EQ(message.at(1), 0);
    EXPECT_EQ(message.at(2).as_object(),
              Campaign::ProgressTree(Campaign::Load(server.Store(), options, "p1"), SampleTables()));
    // Changes the store behind the running server. The next answer must show it, which fails if
    // the route serves a tree kept from the first request.
    Campaign::RecordRace(server.Store(), options, "p1", Race("Q_B1_CH1_N1", 3));
    const Object after = post("/pve/progress/", {});
    EXPECT_EQ(after.at("data")
                  .at(0)
                  .at(2)
                  .at("books")
                  .at("B1")
                  .at("difficulties")
                  .at("normal")
                  .at("leagues")
                  .at("B1_CH1")
                  .at("quests")
                  .at("Q_B1_CH1_N1")
                  .at("stars"),
              3);

    // Unsigned: the awaited type with a refusal.
    const Object refused = post("/pve/progress/", {}, false);
    // Even a refusal comes with HTTP status 200 and type 3150; only the negative code marks it.
    EXPECT_EQ(refused.at("data").at(0).at(0), 3150);
    EXPECT_LT(refused.at("data").at(0).at(1).as_int64(), 0);

    const Object claim =
        post("/pve/claim_league_rewards/", {{"book_id", "B1"}, {"difficulty", "0"}, {"league_id", "B1_CH1"}});
    EXPECT_EQ(claim.at("data").at(0).at(0), 3158);
    // The claim's tree is element 3 of its message, while the progress answer has it at element 2.
    EXPECT_EQ(claim.at("data")
                  .at(0)
                  .at(3)
                  .at("books")
                  .at("B1")
                  .at("difficulties")
                  .at("normal")
                  .at("leagues")
                  .at("B1_CH1")
                  .at("rewards_claimed"),
              true);
    // The player's one recorded race was N1 at difficulty 0, so this league is not open at
    // difficulty 1 and has nothing to claim.
    const Object locked = post("/pve/claim_league_rewards/", {{"difficulty", "1"}, {"league_id", "B1_CH1"}});
    EXPECT_LT(locked.at("data").at(0).at(1).as_int64(), 0);
}
