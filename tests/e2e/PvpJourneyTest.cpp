// Two returning players in one PVP tournament of the devserver (scripts/journeys/pvp-join.txt,
// pvp-battle.txt, pvp-revenge.txt), on a data copy that opens PVP at rank 1: A names itself and
// reaches the hub; B does the same, races A's stored team and wins, sees both records move by the
// rating rule, the board in stored order and its offence row, and claims the fame milestone the win
// reached, once; A then finds one unread defence row, takes revenge once and is refused a second
// time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>

#include "JourneyRun.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/MailRoutes.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;
using E2e::IndicesOf;

// A copy of the sample data in which PVP opens at rank 1.
fs::path DataWithPvpAtRankOne(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    const fs::path file = copy / "blueprints" / "db_PlayerRankRewards.json";
    std::ofstream(file, std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "PVPHub"}, {"Level": "2", "Unlocks": "Alliance"}])";
    return copy;
}

Engine::Json::Object StoredRecord(Devserver::Store& store, const std::string& player) {
    const auto text = store.Get("pvp_record:PVP_Season1_Cup:" + player);
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_object() ? parsed->as_object() : Engine::Json::Object();
}

// The player's mail of the PVP mailbox that pays the fame milestone of that index.
std::optional<Engine::Json::Object> MilestoneMail(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                                                  const std::string& player, long long index) {
    for (const auto& mail : Devserver::MailsOf(server.Store(), options, player)) {
        const auto* custom = mail.as_object().if_contains("custom_data");
        const auto* at = custom && custom->is_object() ? custom->as_object().if_contains("fame_idx") : nullptr;
        if (mail.as_object().at("mailbox") == "PVP" && at && at->is_int64() && at->as_int64() == index) {
            return mail.as_object();
        }
    }
    return std::nullopt;
}

long long HardCurrency(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                       const std::string& player) {
    const auto holdings = Devserver::LoadHoldings(server.Store(), options, player);
    const auto* amount = holdings.at("currency").as_object().if_contains("HardCurrency");
    return amount ? amount->as_int64() : 0;
}

// A claim of the mail sent as the player's last session would send it: the claim reply's code.
long long ClaimAs(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player,
                  const std::string& mailId) {
    const std::string nonce = server.Store().Get("live_session:" + player).value_or("");
    std::map<std::string, std::string> form{{"mail_ids", "[\"" + mailId + "\"]"}, {"unique_nonce", "e2e-claim"}};
    form["signature"] = Devserver::FormSignature(form, nonce, Devserver::ReadSigningSecret(options.dataDir));
    httplib::Params params(form.begin(), form.end());
    auto res = httplib::Client(server.Url()).Post("/kq_mail/claim_mail_rewards/", {{"Cookie", "qf_session=" + nonce}},
                                                  params);
    const auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
    if (!reply || !reply->is_object()) {
        ADD_FAILURE() << "no claim reply";
        return 0;
    }
    return reply->as_object().at("data").as_array().back().as_array().at(1).as_int64();
}

std::string LineWith(const std::vector<std::string>& lines, const std::string& prefix) {
    const std::size_t at = IndexOf(lines, prefix);
    return at < lines.size() ? lines[at] : std::string();
}

TEST(PvpJourney, TwoPlayersRaceEachOthersTeamsAndARevengeIsGrantedOnce) {
    E2e::JourneyRun a("quillfen-pvp-a", 400);
    E2e::JourneyRun b("quillfen-pvp-b", 400);
    a.options.dataDir = DataWithPvpAtRankOne(a.scratch.path());
    b.options.dataDir = a.options.dataDir;
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());

    const E2e::RunResult joined = a.PlayPictured(server.Url(), E2e::JourneyRun::Script("pvp-join.txt"));
    ASSERT_EQ(joined.status, 0) << joined.out;
    const auto joinLines = Testing::SplitLines(joined.out);
    EXPECT_EQ(LineWith(joinLines, "pvp hub league "), "pvp hub league PVPLeague_Bronze elo 1000 fame 0");
    // The entry's requests, in order: the name first, then the record, the defence, the join, the
    // record again and the log.
    std::size_t at = IndexOf(joinLines, "request kq_multiplayer/check_and_set_player_name/");
    for (const char* path : {"get_pvp/", "set_pvp/", "join_tournament/", "get_pvp/", "get_battle_log/"}) {
        at = IndexOf(joinLines, std::string("request qf_tournament/r6/") + path, at + 1);
        EXPECT_LT(at, joinLines.size()) << path;
    }

    const long long balanceB = HardCurrency(server, a.options, playerB);
    const E2e::RunResult battle = b.PlayPictured(server.Url(), E2e::JourneyRun::Script("pvp-battle.txt"));
    ASSERT_EQ(battle.status, 0) << battle.out;
    const auto battleLines = Testing::SplitLines(battle.out);
    EXPECT_EQ(LineWith(battleLines, "pvp opponents "), "pvp opponents 3");
    const std::string alder = LineWith(battleLines, "pvp opponent Alder talent ");
    ASSERT_FALSE(alder.empty()) << "A's stored team is offered";
    EXPECT_NE(alder, "pvp opponent Alder talent 0") << "a team's talent is its stored one, repaired from its racers";
    const std::string result = LineWith(battleLines, "pvp result ");
    ASSERT_EQ(result, "pvp result win elo 1000->1016 fame 0->10") << battle.out;
    EXPECT_EQ(StoredRecord(server.Store(), playerB).at("elo"), 1016);
    EXPECT_EQ(StoredRecord(server.Store(), playerA).at("elo"), 984)
        << "the defender loses what the winner gains";
    // The board in stored order: the best bot, B, A, then the other bots.
    EXPECT_EQ(LineWith(battleLines, "pvp leaderboard Global "), "pvp leaderboard Global rows 5 myrank 2");
    EXPECT_EQ(battleLines[IndicesOf(battleLines, "pvp battlelog ").back()],
              "pvp battlelog off 1 def 0 unread 0");
    // The win took B's fame to 10: the first milestone's mail was claimed once, and its reward
    // is stored once; a second claim of the same mail is refused.
    EXPECT_EQ(CountOf(battleLines, "pvp milestone 0 claim ok"), 1u) << battle.out;
    const auto milestoneMail = MilestoneMail(server, a.options, playerB, 0);
    ASSERT_TRUE(milestoneMail);
    EXPECT_EQ(milestoneMail->at("claimed"), true);
    const long long hard = HardCurrency(server, a.options, playerB);
    EXPECT_EQ(hard, balanceB + 5) << "the claim's reward, once";
    EXPECT_LT(ClaimAs(server, a.options, playerB, std::string(milestoneMail->at("mail_id").as_string())), 0);
    EXPECT_EQ(HardCurrency(server, a.options, playerB), hard);
    // The league prizes list B's league, marked, with its one prize tile.
    EXPECT_EQ(LineWith(battleLines, "pvp league rewards PVPLeague_Bronze "),
              "pvp league rewards PVPLeague_Bronze tiles 1 you");
    E2e::ExpectPictured(b.pictures, {"frontEnd_pvp_hub", "pvp-tab-Rewards", "pvp-tab-BattleLog",
                                     "pvp-tab-Leaderboard", "frontEnd_pvp_leaderboard",
                                     "frontEnd_pvp_leaderboard_rewards", "pvp-league-rewards",
                                     "frontEnd_pvp_milestone_rewards"});

    const E2e::RunResult revenge = a.PlayPictured(server.Url(), E2e::JourneyRun::Script("pvp-revenge.txt"));
    ASSERT_EQ(revenge.status, 0) << revenge.out;
    const auto revengeLines = Testing::SplitLines(revenge.out);
    EXPECT_EQ(LineWith(revengeLines, "pvp battlelog "), "pvp battlelog off 0 def 1 unread 1");
    // Opening the tab marks the log read on the server only: the held rows keep their unread marks
    // until the next fetch, so no log is taken in between.
    const std::size_t marked = IndexOf(revengeLines, "request qf_tournament/r6/mark_battle_logs_as_read/");
    ASSERT_LT(marked, revengeLines.size()) << revenge.out;
    const std::size_t refetched =
        IndexOf(revengeLines, "request qf_tournament/r6/get_battle_log/", marked + 1);
    const std::size_t taken = IndexOf(revengeLines, "pvp battlelog ", marked + 1);
    EXPECT_TRUE(taken >= refetched) << revenge.out;
    const auto storedLog =
        Engine::Json::TryParse(server.Store().Get("pvp_log:PVP_Season1_Cup:" + playerA).value_or(""));
    ASSERT_TRUE(storedLog && storedLog->is_array() && !storedLog->as_array().empty());
    EXPECT_EQ(storedLog->as_array().at(0).as_object().at("read"), true);
    EXPECT_EQ(CountOf(revengeLines, "pvp revenge "), 1u);
    EXPECT_LT(IndexOf(revengeLines, "popup \"Opponent unavailable\""), revengeLines.size())
        << "the second revenge is refused";
    E2e::ExpectPictured(a.pictures, {"frontEnd_pvp_hub", "frontEnd_preMatch"});
}

} // namespace
