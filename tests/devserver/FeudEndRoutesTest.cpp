// The end of a feud on the devserver: the boards built from the stored scores (ties to the
// faction that got there first, factions without a score left out), the occurrence ended once
// the clock passes its end, each ranked faction's members mailed their tier's prizes once and the
// faction given its tier's trophy, nothing paid again after more requests or a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/FeudRoutes.h"
#include "devserver/MailRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;
using namespace std::chrono_literals;

// Ends in a slash because route names are appended straight to it; get_feud lies outside this
// prefix, so its path is written out whole.
const std::string ff = "/qf_faction_feud/faction_feud/";

// Fixture of three one-member factions over a database file in a scratch directory, so a test can
// serve again over the same data. Setup goes through the routes where one is used, and straight to
// the store for balances and racers.
class FeudEnd : public DevserverTest::SignedSession {
protected:
    // The order matters: the clock and the database path go into the options before Serve, the
    // players log in before they send requests, and a faction must exist before its player can
    // save a lineup for it. Each player keeps three tickets, of which a join takes one.
    FeudEnd() {
        // A Monday noon: the sample feud runs from Monday to Wednesday 00:00.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-28T12:00:00Z"));
        options.dbFile = scratch.Path() / "feud.db";
        Serve();
        LogIns();
        for (const auto& [p, name] : {std::pair{"p1", "Alpha Racers"}, {"p3", "Beta Karts"}, {"p5", "Gamma Wheels"}}) {
            EXPECT_EQ(Code(As(p, "/kq_syndicate/create_syndicate/", {{"name", name}})), 0);
            SetBalance(p, "FactionToken", 3);
            SaveLineup(p);
        }
        // The ids are looked up after the loop because the factions exist only once their create
        // requests have been answered.
        alpha = Devserver::FactionOf(server->Store(), "p1");
        beta = Devserver::FactionOf(server->Store(), "p3");
        gamma = Devserver::FactionOf(server->Store(), "p5");
    }
    // A restart over the same database.
    void Restart() {
        // The options are unchanged, so the new server gets the same database path and the same
        // clock object; time that a test has already advanced stays advanced across the restart.
        Serve();
        LogIns();
    }
    void LogIns() {
        LogIn("p3", "N3");
        LogIn("p5", "N5");
    }
    // Sends a signed form as the player, with "p3" signing as "N3", and returns the last message
    // of the reply, or an empty array when there was none. The counter gives each request a fresh
    // nonce; emplace would leave a nonce supplied by the caller in place.
    Array As(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        form.emplace("unique_nonce", "n" + std::to_string(++sent));
        const Array messages = PostAs("N" + p.substr(1), path, std::move(form));
        return messages.empty() ? Array() : messages.back().as_array();
    }
    // The result code is the second item of a message and the payload the third. A message too
    // short to hold a code gives 1, so a missing reply cannot pass for the 0 of success.
    static int Code(const Array& message) { return message.size() > 1 ? int(message[1].as_int64()) : 1; }
    // Loads the whole holdings, changes one currency and writes them back, so the other currencies
    // and the racers are kept.
    void SetBalance(const std::string& p, const char* currency, long long amount) {
        auto h = Devserver::LoadHoldings(server->Store(), options, p);
        h["currency"].as_object()[currency] = amount;
        Devserver::SaveHoldings(server->Store(), p, h);
    }
    // A currency the player has no entry for counts as 0 instead of throwing.
    long long Balance(const std::string& p, const char* currency) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, p);
        const auto* v = h.at("currency").as_object().if_contains(currency);
        return v ? v->to_number<long long>() : 0;
    }
    // Leaves the player with a free Character_1 of talent 1200 and saves it as a one-team lineup.
    // Equal talent for all three players is what lets equal damage end in equal scores.
    void SaveLineup(const std::string& p) {
        auto h = Devserver::LoadHoldings(server->Store(), options, p);
        auto& characters = h["characters"].as_array();
        Object* racer = nullptr;
        for (auto& c : characters) {
            const auto* id = c.as_object().if_contains("ID");
            racer = id && id->is_string() && id->as_string() == "Character_1" ? &c.as_object() : racer;
        }
        if (!racer) {
            Object fresh;
            fresh["ID"] = "Character_1";
            characters.emplace_back(std::move(fresh));
            // Taken after the append, since growing the array may move its elements and leave an
            // earlier pointer dangling.
            racer = &characters.back().as_object();
        }
        (*racer)["Talent"] = 1200;
        (*racer)["InFightCard"] = false;
        // The holdings must be stored before the roster request, because the server checks the
        // named racers against them.
        Devserver::SaveHoldings(server->Store(), p, h);
        const Array feud = As(p, "/qf_faction_feud/get_feud/", {});
        const std::string id(feud.at(2).as_array().at(0).as_object().at("FactionWarID").as_string());
        ASSERT_EQ(Code(As(p, ff + "save_individual_faction_feud_roster/",
                          {{"faction_feud_id", id}, {"wrestler_ids", R"([["Character_1"]])"}, {"total_talent", "1200"}})),
                  0);
    }
    // The factions have one member, so a single join already makes a full team that can be
    // matched.
    void Join(const std::string& p) { ASSERT_EQ(Code(As(p, ff + "join_team/", {{"currency_id", "FactionToken"}})), 0); }
    // The player claims the rival's lineup and races it, dealing that share of its health.
    void Race(const std::string& p, const std::string& rival, double share) {
        // A lineup id is built from its owner and the team's index, so index 0 is the one team
        // SaveLineup stored. The claim has to come first: the end of a race is refused to a player
        // who holds none.
        ASSERT_EQ(Code(As(p, ff + "claim_opponent/", {{"opponent_id", rival},
                                                      {"your_sub_team_id", "lineup-" + p + "-0"},
                                                      {"their_sub_team_id", "lineup-" + rival + "-0"}})),
                  0);
        Object damage;
        damage["opponent_damage_list"] = Array{Value(1.0 - share)}; // the health it has left
        ASSERT_EQ(Devserver::FeudMatchEnd(options, server->Store(), server->Server().GetPush(), p, damage).code, 0);
    }
    // A refused or empty reply has no third item, so at(2) throws and the test fails here, not on
    // a misleading empty state.
    Object State(const std::string& p) { return As(p, ff + "get_feud_state/", {}).at(2).as_object(); }
    // Plain unsigned request for the devserver's own view of the feud. The fallback "{}" keeps the
    // parse valid when the request fails, after the failure has been recorded.
    Object Dev() {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Get("/dev/feud");
        EXPECT_TRUE(res && res->status == 200);
        return Engine::Json::Parse(res ? res->body : "{}").as_object();
    }
    // The FACTIONFEUD mails the player holds.
    std::vector<Object> PrizeMails(const std::string& p) {
        // Copies are returned because the list from MailsOf need not outlive the loop. Mail in
        // other mailboxes is passed over, so a count of one means one prize mail whatever else the
        // player received.
        std::vector<Object> mails;
        for (const auto& m : Devserver::MailsOf(server->Store(), options, p)) {
            if (m.as_object().at("mailbox") == "FACTIONFEUD") {
                mails.push_back(m.as_object());
            }
        }
        return mails;
    }
    // Empty for a missing record, a missing field or a value that is not text, so an empty result
    // means no trophy was given.
    std::string Trophy(const std::string& faction) {
        const auto record = Devserver::FactionRecord(server->Store(), faction);
        const auto* t = record ? record->if_contains("syndicate_faction_feud_trophy") : nullptr;
        return t && t->is_string() ? std::string(t->as_string()) : std::string();
    }
    // p1's Alpha and p3's Beta are matched and score the same, Beta first; p5's Gamma joins late,
    // waits for a rival and scores nothing.
    void TiedBrawl() {
        // p1 and p3 must join before p5, or p5 would be paired with one of them. p3 races first:
        // both deal 25 percent at the same talent, and Beta reaches the shared score before Alpha.
        Join("p1");
        Join("p3");
        Join("p5");
        Race("p3", "p1", 0.25);
        Race("p1", "p3", 0.25);
    }
    // Monday 12:00 plus 36 hours is exactly Wednesday 00:00, the end itself; the extra second puts
    // the clock past it.
    void PastTheEnd() { ASSERT_TRUE(options.clock->Advance(std::chrono::hours(36) + 1s)); }
    // Keeps the board's order, so one comparison checks the ranking and the left-out factions
    // together.
    static std::vector<std::string> Names(const Array& board) {
        std::vector<std::string> names;
        for (const auto& row : board) {
            names.emplace_back(row.as_object().at("name").as_string());
        }
        return names;
    }

    DevserverTest::ScratchDir scratch;
    std::string alpha, beta, gamma;
    // Not reset by Restart, so nonces stay unique across both servers.
    int sent = 0;
};

// Alpha is created first, joins first and sorts first by name, so Beta at the top can be explained
// only by its having scored first.
TEST_F(FeudEnd, TheBoardsRankTheStoredScoresTiesToWhoGotThereFirstAndLeaveOutFactionsWithout) {
    TiedBrawl();
    const Object state = State("p1");
    const Array& board = state.at("feud_lb").as_array();
    EXPECT_EQ(Names(board), (std::vector<std::string>{"Beta Karts", "Alpha Racers"}));
    ASSERT_EQ(board.size(), 2u);
    for (std::size_t i = 0; i < board.size(); ++i) {
        const Object& row = board[i].as_object();
        // Tied rows still get consecutive ranks, 1 and 2, not a shared one.
        EXPECT_EQ(row.at("rank"), std::int64_t(i + 1));
        for (const char* key : {"syndicate_symbol", "syndicate_level", "member_count", "score"}) {
            EXPECT_TRUE(row.contains(key)) << key;
        }
    }
    EXPECT_EQ(board[0].as_object().at("score"), board[1].as_object().at("score")) << "a tie";
    // p3 has scored as well, so a single row shows the member board is cut to the asker's faction.
    const Array& members = state.at("user_lb").as_array();
    ASSERT_EQ(members.size(), 1u) << "the asker's faction only";
    EXPECT_EQ(members[0].as_object().at("id"), "p1");
    for (const char* key : {"rank", "name", "level", "role", "score"}) {
        EXPECT_TRUE(members[0].as_object().contains(key)) << key;
    }
    // Asked by p5, whose own faction is not on the board: having no score does not hide the
    // others' ranks.
    const Array asked = As("p5", ff + "get_leaderboard/", {});
    EXPECT_EQ(Names(asked.at(2).as_array()), Names(board)) << "the same board by its own request";
    EXPECT_TRUE(As("p5", ff + "get_previous_leaderboard/", {}).at(2).as_array().empty()) << "no feud ended yet";
}

TEST_F(FeudEnd, TheEndPaysEachRankedMemberTheirTiersPrizesOnceAndGivesTheTrophy) {
    TiedBrawl();
    auto& push = server->Server().GetPush();
    // The position in the push stream is taken before the clock moves, so the later read covers
    // whatever settling the feud sends.
    const std::int64_t before = push.Now();
    PastTheEnd();
    const Object dev = Dev();
    // A reference into dev, which therefore has to stay alive for the comparisons below.
    const Object& ended = dev.at("occurrences").as_array().at(0).as_object();
    EXPECT_EQ(Names(ended.at("final").as_array()), (std::vector<std::string>{"Beta Karts", "Alpha Racers"}));
    ASSERT_EQ(ended.at("paid").as_array().size(), 2u);

    // What one player should hold after the end; a reward is written as the item's id, a colon and
    // the amount.
    struct Case {
        const char* player;
        long long rank;
        std::vector<std::string> rewards;
        const char* trophy;
    };
    const Case cases[] = {
        {"p3", 1, {"SoftCurrency:5000", "HardCurrency:100", "FactionToken:5"}, "FactionWarTrophies_1"},
        {"p1", 2, {"SoftCurrency:3000", "HardCurrency:60", "FactionToken:3"}, "FactionWarTrophies_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const auto mails = PrizeMails(c.player);
        // Stops here unless there is exactly one mail, since the next line indexes it.
        ASSERT_EQ(mails.size(), 1u);
        const Object& custom = mails[0].at("custom_data").as_object();
        EXPECT_EQ(custom.at("notify_id"), "FactionFeudReward");
        EXPECT_EQ(custom.at("rank"), c.rank);
        // The mail carries the id of the occurrence it pays for, which ties the prize to this feud
        // and not to a later one.
        EXPECT_EQ(custom.at("feud"), ended.at("id"));
        std::vector<std::string> rewards;
        for (const auto& r : custom.at("rewards").as_array()) {
            rewards.emplace_back(r.as_string());
        }
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(Trophy(Devserver::FactionOf(server->Store(), c.player)), c.trophy);
    }
    EXPECT_TRUE(PrizeMails("p5").empty()) << "a faction without a score has no rank";
    EXPECT_TRUE(Trophy(gamma).empty());
    int trophyPushes = 0;
    for (const auto& e : push.Read({alpha, beta}, before, 0ms).first) {
        const Array m = Engine::Json::Parse(e.text).as_array();
        // The type is tested first, because other messages may be shorter and at(3) would throw on
        // them.
        if (m.at(0) == OrvCore::Number(OrvCore::KQMPMessageType::UPDATE_ALLIANCE_DATA) &&
            m.at(3) == "syndicate_faction_feud_trophy") {
            ++trophyPushes;
            EXPECT_EQ(std::string(m.at(2).as_string()), e.channel) << "pushed on the faction's channel";
        }
    }
    EXPECT_EQ(trophyPushes, 2);

    // More requests, a later clock and a restart over the same database pay nothing again.
    State("p1");
    // Settling is also called directly, to show that running it again over a paid feud adds no
    // mail.
    Devserver::SettleEndedFeuds(options, server->Store(), server->Server().GetPush());
    // From just after Wednesday 00:00 this reaches Sunday, before the next feud opens on Monday,
    // so the frozen board is still the previous feud's.
    ASSERT_TRUE(options.clock->Advance(std::chrono::hours(24 * 4)));
    Restart();
    State("p1");
    State("p3");
    for (const char* p : {"p1", "p3"}) {
        EXPECT_EQ(PrizeMails(p).size(), 1u) << p;
    }
    EXPECT_EQ(Dev().at("occurrences").as_array().at(0).as_object().at("paid").as_array().size(), 2u);
    const Object later = State("p1");
    EXPECT_EQ(Names(later.at("previous_feud_lb").as_array()), (std::vector<std::string>{"Beta Karts", "Alpha Racers"}))
        << "between feuds the frozen board is the previous feud's";
}

TEST_F(FeudEnd, APrizeMailIsClaimedOnceAlsoAfterARestart) {
    TiedBrawl();
    PastTheEnd();
    // Called for its effect, not its answer: the feud is past its end, and the prize mail is
    // looked for after this request.
    Dev();
    const auto mails = PrizeMails("p1");
    ASSERT_EQ(mails.size(), 1u);
    const std::string id(mails[0].at("mail_id").as_string());
    // Read after settling but before the claim, so the checks below measure what the claim alone
    // adds. p1 started with 3 tickets and paid 1 to join, so the claim takes it from 2 to 5.
    const long long soft = Balance("p1", "SoftCurrency"), hard = Balance("p1", "HardCurrency"),
                    tokens = Balance("p1", "FactionToken");
    const std::string ids = "[\"" + id + "\"]";
    EXPECT_EQ(Code(As("p1", "/kq_mail/claim_mail_rewards/", {{"mail_ids", ids}})), 0);
    EXPECT_EQ(Balance("p1", "SoftCurrency"), soft + 3000);
    EXPECT_EQ(Balance("p1", "HardCurrency"), hard + 60);
    EXPECT_EQ(Balance("p1", "FactionToken"), tokens + 3);
    EXPECT_NE(Code(As("p1", "/kq_mail/claim_mail_rewards/", {{"mail_ids", ids}})), 0);
    Restart();
    // Refused by the new server too, so the claim is remembered in the database and not just in
    // the first server's memory.
    EXPECT_NE(Code(As("p1", "/kq_mail/claim_mail_rewards/", {{"mail_ids", ids}})), 0);
    EXPECT_EQ(Balance("p1", "SoftCurrency"), soft + 3000) << "nothing granted twice";
}

// The list holds the first rank of each tier, and the answer is the index of the last tier
// starting at or before the rank. Rank 10 gives index 3, as that tier starts at 4 and the next at
// 11; rank 30 gives index 4. Ranks below 1 give -1.
TEST(FeudPrizeTier, EachTierRunsToTheNextAndTheLastCoversEveryWorseRank) {
    const std::vector<long long> tiers = {1, 2, 3, 4, 11};
    const std::pair<long long, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 3}, {10, 3},
                                               {11, 4}, {12, 4}, {30, 4}, {0, -1}, {-1, -1}};
    for (const auto& [rank, tier] : cases) {
        EXPECT_EQ(Devserver::FeudPrizeTierIndex(tiers, rank), tier) << "rank " << rank;
    }
    // With no tiers there is nothing to pay, whatever the rank.
    EXPECT_EQ(Devserver::FeudPrizeTierIndex({}, 1), -1);
}

TEST_F(FeudEnd, AFeudWithNoScoresEndsWithAnEmptyBoardAndPaysNobody) {
    // Nobody scores: the feud ends with an empty board and no mail.
    Join("p1");
    PastTheEnd();
    const Object dev = Dev();
    const Object& ended = dev.at("occurrences").as_array().at(0).as_object();
    // Joining alone puts no faction on the final board; Alpha joined here but has no stored score.
    EXPECT_TRUE(ended.at("final").as_array().empty());
    EXPECT_TRUE(ended.at("paid").as_array().empty());
    EXPECT_TRUE(PrizeMails("p1").empty());
    EXPECT_TRUE(As("p1", ff + "get_leaderboard/", {}).at(2).as_array().empty()) << "no running feud";
    EXPECT_TRUE(As("p1", ff + "get_previous_leaderboard/", {}).at(2).as_array().empty()) << "a previous feud with no board";
}

} // namespace
