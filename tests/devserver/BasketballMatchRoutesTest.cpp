// A basketball match on the devserver: the start takes a team of owned characters for a quest of
// the season, the end stores the two scores, keeps the reported stars only for a win, pays a win once
// and opens the next game; a result that disagrees with itself is refused and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;
using Engine::Json::Object;

// The start form sends the team as an object keyed by character, each with an empty list. The
// names must match kTeamIds, as an end whose team differs from the started one is refused.
const char* const kTeam = R"({"Character_1":[],"Character_2":[],"Character_3":[],"Character_4":[],"Character_5":[]})";
const char* const kTeamIds = R"(["Character_1","Character_2","Character_3","Character_4","Character_5"])";

// Fixture whose helpers build the two forms of a match and read the stored result back, so tests
// compare the store as well as the reply.
class BasketballRoutes : public DevserverTest::SignedSession {
protected:
    BasketballRoutes() {
        // A new player owns the five characters of a team.
        ServeDataCopy(scratch, [](const std::filesystem::path& data) {
            const auto file = data / "devserver" / "economy" / "new_player.json";
            // auto makes seed an object of its own, so it outlives the temporary that the read
            // returns.
            auto seed = Devserver::ReadJsonFile(file)->as_object();
            auto& characters = seed["characters"].as_array();
            // A copy rather than a reference: emplace_back below may move the array's elements,
            // and a reference to the first one would then dangle.
            const Object first = characters.at(0).as_object();
            // Adds Character_2 to Character_5 with everything but the ID taken from the first row,
            // which the tests use as Character_1.
            for (int n = 2; n <= 5; ++n) {
                Object copy = first;
                copy["ID"] = "Character_" + std::to_string(n);
                characters.emplace_back(copy);
            }
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the callback returns.
            std::ofstream(file) << Engine::Json::Write(seed);
        });
    }
    static Form Start(const std::string& quest, const std::string& team = kTeam,
                      const std::string& league = "BB_Season") {
        return {{"wrestler_ids", team}, {"match_type", "pve"}, {"book_id", "Default"},
                {"difficulty", "0"},    {"league_id", league}, {"quest_id", quest}};
    }
    // Builds an end that agrees with itself: the win flag is derived from the scores, while the
    // stars stay at 3 unless given, even for a loss. A test that wants a contradiction overwrites
    // a field afterwards.
    static Form End(const std::string& quest, int mine, int theirs, const std::string& nonce,
                    const char* stars = "3", const std::string& league = "BB_Season") {
        // Strictly greater, so 116 to 100 sends "1", while 88 to 100 and the tie 80 to 80 both
        // send "0".
        const bool won = mine > theirs;
        return {{"match_type", "pve"},
                {"wrestler_ids", kTeamIds},
                {"damage_list", "[0,0,0,0,0]"},
                {"book_id", "Default"},
                {"league_id", league},
                {"quest_id", quest},
                {"difficulty", "0"},
                {"stars", stars},
                {"pins", "0"},
                {"pinned", "0"},
                {"win", won ? "1" : "0"},
                {"battle_stats", R"({"playerScore":)" + std::to_string(mine) + R"(,"opponentScore":)" +
                                     std::to_string(theirs) + "}"},
                {"op_wrestler_ids", kTeamIds},
                {"battle_id", "b1"},
                {"unique_nonce", nonce}};
    }
    // Takes element 1 of the last message, because a paid win puts the balances in front of the
    // end's own answer. The reply must not be empty.
    static long long Code(const Engine::Json::Array& reply) { return reply.back().as_array().at(1).as_int64(); }
    // Reads the record afresh from the store on each call. A quest not yet opened gives an empty
    // object, but a missing season makes at() throw.
    Object Quest(const char* id) {
        const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
        const auto* quest = record.at("difficulties").at("0").at("BB_Season").at("quests").as_object().if_contains(id);
        return quest && quest->is_object() ? quest->as_object() : Object();
    }
    // A quest counts as open once its key is in the league's quests, played or not.
    bool Opened(const char* id) {
        const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
        return record.at("difficulties").at("0").at("BB_Season").at("quests").as_object().contains(id);
    }
    long long Soft() {
        return Devserver::LoadHoldings(server->Store(), options, "p1").at("currency").at("SoftCurrency").as_int64();
    }

    // Members are built before the constructor body runs, so the directory exists when
    // ServeDataCopy is handed it.
    DevserverTest::ScratchDir scratch;
};

TEST_F(BasketballRoutes, AWinPaysOnceAndOpensTheNextGameALossOpensNothing) {
    // Payments are checked as differences from this balance, so the tests do not depend on what a
    // new player is given.
    const long long before = Soft();
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
    const auto won = Post("/qf_match/match/end_match/", End("Q_BB_01", 116, 100, "end-1"));
    ASSERT_EQ(Code(won), 0);
    ASSERT_EQ(won.size(), 2u) << "the balances first, then the end";
    const auto& done = won.back().as_array();
    EXPECT_EQ(done.at(4).as_array().size(), 5u) << "every started character gains the rule's XP";
    EXPECT_EQ(Soft(), before + 120);
    Object quest = Quest("Q_BB_01");
    EXPECT_EQ(quest.at("stars"), 3);
    EXPECT_EQ(quest.at("completed"), true);
    EXPECT_EQ(quest.at("played"), 1);
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 116}, {"opponentScore", 100}}));
    EXPECT_TRUE(Opened("Q_BB_02"));
    // The same end again: the kept reply, nothing paid twice.
    EXPECT_EQ(Post("/qf_match/match/end_match/", End("Q_BB_01", 116, 100, "end-1")), won);
    // A second payment for the repeated nonce would show here as before + 240.
    EXPECT_EQ(Soft(), before + 120);

    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_02"))), 0);
    const auto lost = Post("/qf_match/match/end_match/", End("Q_BB_02", 88, 100, "end-2"));
    ASSERT_EQ(Code(lost), 0);
    EXPECT_EQ(lost.size(), 1u) << "nothing granted";
    quest = Quest("Q_BB_02");
    // The form still said 3 stars; the loss made it 0.
    EXPECT_EQ(quest.at("stars"), 0);
    EXPECT_FALSE(quest.contains("completed"));
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 88}, {"opponentScore", 100}}));
    EXPECT_FALSE(Opened("Q_BB_03"));
    EXPECT_EQ(Soft(), before + 120);
    // Q_BB_03 opens only through a win of Q_BB_02, which was just lost, so its start is refused
    // with -2112.
    EXPECT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_03"))), -2112);

    // A tie is a loss: the best result (the win) keeps its stars and scores, an equal one replaces.
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
    // A fresh nonce makes this a new result; with "end-1" the kept reply would come back and
    // nothing would be counted.
    ASSERT_EQ(Code(Post("/qf_match/match/end_match/", End("Q_BB_01", 80, 80, "end-3"))), 0);
    quest = Quest("Q_BB_01");
    EXPECT_EQ(quest.at("stars"), 3);
    // The first win and the tie: a match that improves nothing is still counted as played.
    EXPECT_EQ(quest.at("played"), 2);
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 116}, {"opponentScore", 100}}));
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
    ASSERT_EQ(Code(Post("/qf_match/match/end_match/", End("Q_BB_01", 90, 70, "end-4"))), 0);
    // Results are ranked by stars, not points: 3 stars equal the stored 3, so 90 to 70 replaces
    // 116 to 100 although the score is lower.
    EXPECT_EQ(Quest("Q_BB_01").at("stats"), (Object{{"playerScore", 90}, {"opponentScore", 70}}));
}

// The client always reports full stars; the end type decides what the record keeps, so a stored
// count above zero still means a win.
TEST_F(BasketballRoutes, ALossOrATieReportedWithStarsIsRecordedWithNone) {
    // Each row holds what the client reports and what the record must keep of it, and whether
    // Q_BB_02 is open afterwards.
    const struct {
        const char* what;
        int mine;
        int theirs;
        const char* stars;
        long long kept;
        bool nextOpens;
    } cases[] = {
        // In this order on one record: the win comes last, as its stars would hide a loss's.
        {"a loss with 3 stars", 88, 100, "3", 0, false},
        {"a tie with 3 stars", 80, 80, "3", 0, false},
        {"a loss with none", 88, 100, "0", 0, false},
        {"a win with 2 stars", 116, 100, "2", 2, true},
    };
    // Gives the nonces "s-1" to "s-4"; a repeated one would be answered with an earlier row's
    // reply.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
        const auto reply =
            Post("/qf_match/match/end_match/", End("Q_BB_01", c.mine, c.theirs, "s-" + std::to_string(++n), c.stars));
        ASSERT_EQ(Code(reply), 0);
        EXPECT_EQ(Quest("Q_BB_01").at("stars"), c.kept);
        EXPECT_EQ(Opened("Q_BB_02"), c.nextOpens);
        if (!c.nextOpens) {
            // The stored quests and the route must agree: a quest missing from the record cannot
            // be started either.
            EXPECT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_02"))), -2112) << "the next game stays locked";
        }
    }
}

// The exhibition of the showcase league opens when the season's last game is won, not before;
// it is then started and paid like a season game.
TEST_F(BasketballRoutes, WinningTheSeasonsLastGameOpensTheShowcaseExhibition) {
    // Returns a copy, since the record is local to the lambda. An empty object means the league is
    // not in the record yet, which is how the test tells shut from open.
    const auto showcase = [this] {
        const auto record = Devserver::Campaign::Load(server->Store(), options, "p1");
        const auto* league = record.at("difficulties").at("0").as_object().if_contains("BB_Showcase");
        return league && league->is_object() ? league->as_object() : Object();
    };
    EXPECT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_04", kTeam, "BB_Showcase"))), -2112);
    const char* const season[] = {"Q_BB_01", "Q_BB_02", "Q_BB_03"};
    for (const char* quest : season) {
        // Checked before each win, so the third pass proves that two wins out of three are not
        // enough.
        EXPECT_TRUE(showcase().empty()) << "still shut before " << quest << " is won";
        ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start(quest))), 0) << quest;
        ASSERT_EQ(Code(Post("/qf_match/match/end_match/", End(quest, 90, 80, std::string("won-") + quest))),
                  0)
            << quest;
    }
    const Object opened = showcase();
    ASSERT_FALSE(opened.empty());
    // The league arrives with its quest already listed as new, without a race in it.
    EXPECT_EQ(opened.at("new"), (Engine::Json::Array{"Q_BB_04"}));
    // Taken after the season is paid, so the 160 below is the exhibition's payment alone.
    const long long before = Soft();
    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_04", kTeam, "BB_Showcase"))), 0);
    ASSERT_EQ(Code(Post("/qf_match/match/end_match/", End("Q_BB_04", 70, 60, "won-4", "3", "BB_Showcase"))),
              0);
    EXPECT_EQ(Soft(), before + 160);
}

TEST_F(BasketballRoutes, StartsAndEndsThatDisagreeAreRefusedAndChangeNothing) {
    // Teams are raw JSON text because a name given twice could not be held in a parsed object. A
    // badly formed team gives -34; a well-formed one with a character the player lacks gives
    // -2902.
    const struct {
        const char* what;
        std::string team;
        long long code;
    } starts[] = {
        {"six characters", R"({"Character_1":[],"Character_2":[],"Character_3":[],"Character_4":[],"Character_5":[],"Character_1_R2":[]})", -34},
        {"a character named twice", R"({"Character_1":[],"Character_1":[],"Character_2":[]})", -34},
        {"a character not owned", R"({"Character_1":[],"Character_9":[]})", -2902},
    };
    for (const auto& c : starts) {
        EXPECT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01", c.team))), c.code) << c.what;
    }
    // Also shows that none of the refused starts above left a match open.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", End("Q_BB_01", 116, 100, "e0"))), -3008) << "no open match";

    ASSERT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
    // Balance and quest are noted after the good start, so whatever differs later was changed by
    // an end.
    const long long before = Soft();
    const Object quest = Quest("Q_BB_01");
    // Each row replaces one field of a valid 116 to 100 win. For the tie, the flag stays "1" while
    // the scores become 80 to 80; for the reported loss, the scores stay and only the flag turns
    // to "0".
    const struct {
        const char* what;
        const char* key;
        std::string value;
    } ends[] = {
        {"three statistics", "battle_stats", R"({"playerScore":10,"opponentScore":8,"bestTime":1})"},
        {"a negative score", "battle_stats", R"({"playerScore":-1,"opponentScore":8})"},
        {"a score past 999", "battle_stats", R"({"playerScore":1000,"opponentScore":8})"},
        {"a fraction", "battle_stats", R"({"playerScore":10.5,"opponentScore":8})"},
        {"a win on a tie", "battle_stats", R"({"playerScore":80,"opponentScore":80})"},
        {"a win reported as a loss", "win", "0"},
        {"another team", "wrestler_ids", R"(["Character_1"])"},
    };
    for (const auto& c : ends) {
        // The row's name goes into the nonce, so no row is answered with the kept reply of
        // another.
        Form end = End("Q_BB_01", 116, 100, std::string("e-") + c.what);
        end[c.key] = c.value;
        const auto reply = Post("/qf_match/match/end_match/", end);
        // A refusal keeps the message type of an end; only the code, negative here, tells it
        // apart.
        EXPECT_EQ(reply.back().as_array().at(0), 8001) << c.what;
        EXPECT_LT(Code(reply), 0) << c.what;
    }
    EXPECT_EQ(Soft(), before);
    EXPECT_EQ(Quest("Q_BB_01"), quest);
    // The unaltered form passes after seven refusals, so a refused end neither closes the match
    // nor uses it up.
    EXPECT_EQ(Code(Post("/qf_match/match/end_match/", End("Q_BB_01", 116, 100, "e-ok"))), 0) << "still open";
}

TEST_F(BasketballRoutes, AnAccountMadeBeforeTheSeasonGetsItAtItsFirstStart) {
    // A record without the season, as an account made before its rows existed has.
    Object record = Devserver::Campaign::Load(server->Store(), options, "p1");
    // Only the season is taken out; the other leagues stay, which the last check relies on.
    record.at("difficulties").at("0").as_object().erase("BB_Season");
    Devserver::Campaign::Save(server->Store(), "p1", record);
    // No other request comes before this one, so the start itself must add the season before it
    // looks for the quest.
    EXPECT_EQ(Code(Post("/qf_match/match/start_match/", Start("Q_BB_01"))), 0);
    EXPECT_TRUE(Opened("Q_BB_01"));
    const auto after = Devserver::Campaign::Load(server->Store(), options, "p1");
    EXPECT_TRUE(after.at("difficulties").at("0").as_object().contains("PVE_Simple")) << "the race's league stays";
}

} // namespace
