// The PVP tournament on the devserver: joining makes the record, opponents are other players'
// stored teams and the bots, only an offered opponent can be raced, a race's end moves both
// records by the rating rule and writes both logs, a revenge is granted once, and the boards rank
// the records and bots by rank points.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/MailRoutes.h"
#include "devserver/PvpRoutes.h"
#include "devserver/SignedPost.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;
using Engine::Json::Array;
using Engine::Json::Object;

class PvpRoutes : public DevserverTest::SignedSession {
protected:
    PvpRoutes() {
        server->Store().Put("nonce:N2", "issued");
        server->Store().Put("session_player:N2", "p2");
    }
    // A signed post of p1 (N1) or p2 (N2).
    Array As(const std::string& nonce, const std::string& path, Form form) {
        return Signed(nonce, "/qf_tournament/r6/" + path, std::move(form));
    }
    Array Signed(const std::string& nonce, const std::string& path, Form form) {
        form["unique_nonce"] = nonce + "-" + std::to_string(++posts);
        form["signature"] = Devserver::FormSignature(form, nonce, secret);
        httplib::Headers headers{{"Cookie", "qf_session=" + nonce}};
        auto res = DevserverTest::Client(server->Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form),
                             "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200) << path;
        auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
        return reply && reply->is_object() ? reply->as_object().at("data").as_array() : Array();
    }
    static long long Code(const Array& reply) { return reply.back().as_array().at(1).as_int64(); }
    static const Engine::Json::Value& Item(const Array& reply) { return reply.back().as_array().at(2); }
    void Join(const std::string& nonce, const std::string& name, const std::string& character) {
        const std::string loadout = R"([{"cards":["Ability_1",1],"StartStar":1,"ID":")" + character +
                                    R"(","GearLvl":1,"GearSlots":[1,0,0,0,0,0],"level":3}])";
        ASSERT_EQ(Code(As(nonce, "set_pvp/", {{"pName", name}, {"loadout", loadout}, {"talent", "30"}})), 0);
        ASSERT_EQ(Code(As(nonce, "join_tournament/", {})), 0);
    }
    Object Record(const std::string& nonce) { return Item(As(nonce, "get_pvp/", {})).as_object(); }
    std::string EndPvp(const std::string& nonce, bool won) {
        Form start{{"wrestler_ids", R"({"Character_1":[]})"}, {"match_type", "pvp"}};
        start["unique_nonce"] = nonce + "-start-" + std::to_string(++posts);
        start["signature"] = Devserver::FormSignature(start, nonce, secret);
        httplib::Headers headers{{"Cookie", "qf_session=" + nonce}};
        DevserverTest::Client(server->Port())
            .Post("/qf_match/match/start_match/", headers, DevserverTest::Encode(start),
                  "application/x-www-form-urlencoded");
        Form end{{"match_type", "pvp"},
                 {"stars", "0"},
                 {"win", won ? "1" : "0"},
                 {"wrestler_ids", R"(["Character_1"])"},
                 {"battle_stats", R"({"playerScore":1,"opponentScore":2,"bestTime":50,"trackDrops":"{}",)"
                                  R"("perfectJumps":0,"perfectDrifts":0,"slimeBoosts":0})"},
                 {"quest_id", ""}};
        end["unique_nonce"] = nonce + "-end-" + std::to_string(++posts);
        end["signature"] = Devserver::FormSignature(end, nonce, secret);
        auto res = DevserverTest::Client(server->Port())
                       .Post("/qf_match/match/end_match/", headers, DevserverTest::Encode(end),
                             "application/x-www-form-urlencoded");
        return res ? res->body : std::string();
    }
    int posts = 0;
};

TEST(PvpRating, StakesFollowTheExpectedScore) {
    const struct {
        long long player, opponent, win, lose;
    } cases[] = {{1000, 1000, 16, -16}, {1000, 1400, 29, -3}, {1400, 1000, 3, -29}, {1000, 1200, 24, -8}};
    for (const auto& c : cases) {
        const auto stakes = Devserver::Pvp::Stakes(c.player, c.opponent, 32);
        EXPECT_EQ(stakes.win, c.win) << c.player << " v " << c.opponent;
        EXPECT_EQ(stakes.lose, c.lose) << c.player << " v " << c.opponent;
    }
}

TEST_F(PvpRoutes, ATournamentIsInForceAndJoiningMakesTheRecord) {
    const Array tournaments = As("N1", "get_tournaments/", {});
    ASSERT_EQ(Item(tournaments).as_array().size(), 1u);
    EXPECT_EQ(Item(tournaments).as_array().at(0).as_object().at("TournamentID"), "PVP_Season1_Cup");
    EXPECT_TRUE(Record("N1").empty()) << "no record before joining";
    EXPECT_EQ(Code(As("N1", "request_opponents/", {{"refresh", "0"}})), -1) << "no opponents before joining";
    // A loadout the client could not read is refused.
    EXPECT_LT(Code(As("N1", "set_pvp/", {{"pName", "A"}, {"loadout", R"([{"ID":1}])"}, {"talent", "1"}})), 0);
    Join("N1", "Alder", "Character_1");
    const Object record = Record("N1");
    EXPECT_EQ(record.at("player_name"), "Alder");
    EXPECT_EQ(record.at("elo"), 1000);
    EXPECT_EQ(record.at("fame"), 0);
    EXPECT_EQ(record.at("league_id"), "PVPLeague_Bronze");
    // The defence team comes back as it was set.
    EXPECT_EQ(
        record.at("loadout"),
        R"([{"cards":["Ability_1",1],"StartStar":1,"ID":"Character_1","GearLvl":1,"GearSlots":[1,0,0,0,0,0],"level":3}])");
}

TEST_F(PvpRoutes, ARaceAgainstAnotherPlayerMovesBothRecordsAndWritesBothLogs) {
    Join("N1", "Alder", "Character_1");
    Join("N2", "Birch", "Character_1");
    // p2 is not offered yet: the start is refused.
    EXPECT_EQ(Code(As("N2", "match_start/", {{"opponent_id", "p1"}})), -2010);
    const Array offer = As("N2", "request_opponents/", {{"refresh", "0"}});
    const auto& opponents = Item(offer).as_object().at("opponents").as_array();
    ASSERT_EQ(opponents.size(), 3u);
    EXPECT_EQ(opponents.at(0).as_object().at("user_id"), "p1") << "the nearest stored team comes first";
    EXPECT_EQ(opponents.at(0).as_object().at("elos_expected").as_object().at("p1_win_delta"), 16);
    EXPECT_TRUE(opponents.at(0).as_object().at("loadout").is_string());
    ASSERT_EQ(Code(As("N2", "match_start/", {{"opponent_id", "p1"}})), 0);

    const auto end = Engine::Json::Parse(EndPvp("N2", true)).as_object().at("data").as_array();
    const Object& result = end.back().as_array().at(5).as_object();
    EXPECT_EQ(result.at("elo"), 1016);
    EXPECT_EQ(result.at("opponent_elo"), 984);
    EXPECT_EQ(result.at("fame"), 10);
    EXPECT_EQ(Record("N2").at("elo"), 1016);
    EXPECT_EQ(Record("N1").at("elo"), 984);
    EXPECT_EQ(Record("N1").at("def_wins"), 0);

    // The boards rank by rank points, bots included; p2 is ranked above p1.
    const Array boardReply = As("N2", "global_lb/", {});
    const Object board = Item(boardReply).as_object();
    const auto& rows = board.at("lb").as_array();
    long long rankP1 = 0, rankP2 = 0;
    for (const auto& row : rows) {
        if (row.as_object().at("user_id") == "p1")
            rankP1 = row.as_object().at("rank").as_int64();
        if (row.as_object().at("user_id") == "p2")
            rankP2 = row.as_object().at("rank").as_int64();
    }
    EXPECT_EQ(board.at("my_rank"), rankP2);
    EXPECT_LT(rankP2, rankP1);
    EXPECT_EQ(Item(As("N2", "syndicate_lb/", {})).as_object().at("lb").as_array().size(), 0u);

    // Each log holds its row as JSON text: an offence row for p2, an unread defence row for p1.
    const Array attackerReply = As("N2", "get_battle_log/", {});
    const auto& attacker = Item(attackerReply).as_array();
    ASSERT_EQ(attacker.size(), 1u);
    const Object offence = Engine::Json::Parse(attacker.at(0).as_string()).as_object();
    EXPECT_EQ(offence.at("defender"), false);
    EXPECT_TRUE(offence.at("revenge_id").is_null());
    const Array defenderReply = As("N1", "get_battle_log/", {});
    const auto& defender = Item(defenderReply).as_array();
    ASSERT_EQ(defender.size(), 1u);
    const Object defence = Engine::Json::Parse(defender.at(0).as_string()).as_object();
    EXPECT_EQ(defence.at("read"), false);
    EXPECT_EQ(defence.at("opponent_id"), "p2");
    const std::string revenge(defence.at("revenge_id").as_string());
    ASSERT_FALSE(revenge.empty());
    EXPECT_TRUE(Engine::Json::TryParse(std::string(defence.at("opponent_data").as_string())));

    // Marking keeps the rows read in the store; the answer carries no log, the next fetch does.
    const Array marked = As("N1", "mark_battle_logs_as_read/", {});
    ASSERT_EQ(Code(marked), 0);
    EXPECT_EQ(marked.back().as_array().size(), 2u) << "type and code only";
    const Array readReply = As("N1", "get_battle_log/", {});
    const Object read = Engine::Json::Parse(Item(readReply).as_array().at(0).as_string()).as_object();
    EXPECT_EQ(read.at("read"), true);

    // A revenge is granted once; its opponent can then be raced.
    const Array granted = As("N1", "match_revenge/", {{"revenge_id", revenge}});
    ASSERT_EQ(Code(granted), 0);
    EXPECT_EQ(Item(granted).as_object().at("user_id"), "p2");
    EXPECT_EQ(Code(As("N1", "match_revenge/", {{"revenge_id", revenge}})), -2056);
    EXPECT_EQ(Code(As("N1", "match_revenge/", {{"revenge_id", "someone-else"}})), -2056);
    EXPECT_EQ(Code(As("N1", "match_start/", {{"opponent_id", "p2"}})), 0);
    EXPECT_EQ(Code(As("N1", "match_start/", {{"opponent_id", "p2"}})), -2010) << "an offer is raced once";
}

TEST_F(PvpRoutes, FreePlaysRunOutIntoTheCooldownWhichTheEntryCostClears) {
    Join("N1", "Alder", "Character_1");
    for (int play = 0; play < 3; ++play) {
        As("N1", "request_opponents/", {{"refresh", "0"}});
        ASSERT_EQ(Code(As("N1", "match_start/", {{"opponent_id", "pvpbot_2"}})), 0) << play;
    }
    EXPECT_EQ(Record("N1").at("used_free_plays"), 3);
    EXPECT_GT(Record("N1").at("match_cooldown").as_int64(), 1'000'000'000'000LL) << "milliseconds";
    As("N1", "request_opponents/", {{"refresh", "0"}});
    EXPECT_EQ(Code(As("N1", "match_start/", {{"opponent_id", "pvpbot_2"}})), -2059);
    const Array cleared = As("N1", "clear_match_cooldown/", {});
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0].as_array().at(0), 9000);
    EXPECT_EQ(cleared[0].as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency"), 40);
    EXPECT_EQ(Record("N1").at("match_cooldown"), 0);
    EXPECT_EQ(Code(As("N1", "match_start/", {{"opponent_id", "pvpbot_2"}})), 0);
}

TEST_F(PvpRoutes, FameReachingAMilestoneMailsItsRewardOnceAndTheMailIsClaimedOnce) {
    Join("N2", "Birch", "Character_1");
    const auto pvpMails = [this] {
        std::vector<Object> mails;
        for (const auto& mail : Devserver::MailsOf(server->Store(), options, "p2")) {
            if (mail.as_object().at("mailbox") == "PVP") {
                mails.push_back(mail.as_object());
            }
        }
        return mails;
    };
    // The sample ladder is 10 / 30 / 60 fame and a win brings 10.
    const struct {
        long long fame;
        std::vector<long long> mailed; // the fame_idx of each PVP mail, in arrival order
    } races[] = {{10, {0}}, {20, {0}}, {30, {0, 1}}};
    for (const auto& race : races) {
        As("N2", "request_opponents/", {{"refresh", "0"}});
        ASSERT_EQ(Code(As("N2", "match_start/", {{"opponent_id", "pvpbot_2"}})), 0);
        EndPvp("N2", true);
        ASSERT_EQ(Record("N2").at("fame"), race.fame);
        std::vector<long long> mailed;
        for (const Object& mail : pvpMails()) {
            const Object& custom = mail.at("custom_data").as_object();
            EXPECT_EQ(custom.at("notify_id"), "MilestoneReward");
            EXPECT_EQ(custom.at("tourney"), "PVP_Season1_Cup");
            mailed.push_back(custom.at("fame_idx").as_int64());
        }
        EXPECT_EQ(mailed, race.mailed) << "at fame " << race.fame;
    }
    const auto mails = pvpMails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].at("custom_data").as_object().at("rewards"), Engine::Json::Parse(R"(["SoftCurrency:300","HardCurrency:5"])"));

    // The first milestone's mail pays its reward once; a second claim is refused.
    const auto hard = [this] {
        const Object holdings = Devserver::LoadHoldings(server->Store(), options, "p2");
        return holdings.at("currency").as_object().at("HardCurrency").as_int64();
    };
    const long long before = hard();
    const Form claim{{"mail_ids", R"([")" + std::string(mails[0].at("mail_id").as_string()) + R"("])"}};
    EXPECT_EQ(Code(Signed("N2", "/kq_mail/claim_mail_rewards/", claim)), 0);
    EXPECT_EQ(hard(), before + 5);
    EXPECT_LT(Code(Signed("N2", "/kq_mail/claim_mail_rewards/", claim)), 0);
    EXPECT_EQ(hard(), before + 5);
}

} // namespace
