// A faction feud between two players against one devserver whose clock stands in the feud's open
// window, on data where the faction menu opens at rank 1 and a new player holds three faction
// tokens: A founds "Alpha Racers" and C "Beta Karts"; each sets a lineup and pays one ticket;
// their one-member teams are matched; A races C's lineup from the brawl panel and the war score
// logs the score the devserver stored by its scoring rule; while both wait on the brawl panel the
// clock passes the war timer, the brawl ends once on the server and each sees its end with the
// stored result and scores; a leave after matching and a second race end are refused and change
// nothing; once the feud ends, A sees Alpha's place, board and prizes once, and the prizes are
// mailed to A alone, once.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/FeudRoutes.h"
#include "devserver/MailRoutes.h"
#include "devserver/PushHub.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using E2e::CountOf;
using E2e::IndexOf;
using E2e::JourneyRun;

// The occurrence of the sample feud's weekly window that holds the clock's start.
constexpr const char* kFeudId = "FactionWars_1_20261228";

fs::path FeudData(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "Alliance"}, {"Level": "2", "Unlocks": "PVPHub"}])";
    // On a settable clock each player's second start would open the day's calendar over the
    // home; a calendar without rewards keeps the home free for the feud's taps.
    std::ofstream(copy / "blueprints" / "db_DailyReward.json", std::ios::trunc) << "[]";
    E2e::SetNewPlayerCurrency(copy, "FactionToken", 3);
    return copy;
}

Engine::Json::Object DevFeud(Testing::TestDevserver& server) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    const auto answer = client.Get("/dev/feud");
    if (!answer || answer->status != 200) {
        ADD_FAILURE() << "GET /dev/feud failed";
        return {};
    }
    return Engine::Json::Parse(answer->body).as_object();
}

const Engine::Json::Object* TeamOf(const Engine::Json::Object& feud, const std::string& faction) {
    for (const auto& t : feud.at("teams").as_array()) {
        if (t.as_object().at("faction").as_string() == faction) {
            return &t.as_object();
        }
    }
    return nullptr;
}

long long Whole(const Engine::Json::Value& v) {
    return v.is_number() ? v.to_number<long long>() : -1;
}

long long Tokens(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player) {
    return E2e::HoldingsAmount(Devserver::LoadHoldings(server.Store(), options, player), "FactionToken");
}

// The first line starting with prefix; empty when none.
std::string LineOf(const std::vector<std::string>& lines, const std::string& prefix) {
    const std::size_t at = IndexOf(lines, prefix);
    return at < lines.size() ? lines[at] : std::string();
}

// The scoring table's OutValue (and InValue) of the sample feud's row of that parameter.
std::pair<long long, long long> ScoringRow(const std::string& parameter) {
    const Engine::Json::Value table = E2e::BlueprintTable("db_FactionWarsScoring.json");
    for (const auto& row : table.as_array()) {
        const auto& r = row.as_object();
        if (r.at("FactionFeudScoringID").as_string() == "FactionWarsScoring_1" && r.at("Parameter").as_string() == parameter) {
            auto number = [&r](const char* key) {
                const auto& v = r.at(key);
                return v.is_string() ? std::stoll(std::string(v.as_string())) : v.to_number<long long>();
            };
            return {number("OutValue"), r.contains("InValue") ? number("InValue") : 1};
        }
    }
    ADD_FAILURE() << "no scoring row " << parameter;
    return {0, 1};
}

// How a watched run keeps time: on the real clock, or on the fast virtual one, where the script's
// waits for what the other player does still count real seconds.
enum class Timing { Real, Fast };

// A client run on a device folder whose output is read as it comes, so the test can act once a
// line has appeared. Its waits must outlast what the other player does meanwhile.
class WatchedRun {
public:
    WatchedRun(const std::string& url, const std::string& home, const fs::path& script, std::string line,
               Timing clock = Timing::Real)
        : line_(std::move(line)) {
        // A fast run spends its script's bounds in game time before it waits in real time, so
        // its own bound leaves room for both.
        const std::string timing = clock == Timing::Fast ? "--fast --seconds 1200" : "--seconds 600";
        run_ = std::async(std::launch::async, [this, url, home, script, timing] {
            const std::string cmd = std::string(QUILLFEN_BINARY_DIR) + "/quillfen --server " + url + " --home '" + home +
                                    "' --seed 7 " + timing + " --developer --script '" + script.string() + "' 2>&1";
            bool told = false;
            E2e::RunResult r = E2e::RunBounded(cmd, E2e::RunBoundSeconds(cmd), [&](const std::string& line) {
                if (!told && line.starts_with(line_)) {
                    told = true;
                    seen_.set_value(true);
                }
            });
            if (!told) {
                seen_.set_value(false);
            }
            return r;
        });
    }
    // Whether the line appeared before the run ended.
    bool Saw() { return seenFuture_.get(); }
    E2e::RunResult Get() { return run_.get(); }

private:
    std::string line_;
    std::promise<bool> seen_;
    std::future<bool> seenFuture_ = seen_.get_future();
    std::future<E2e::RunResult> run_;
};

// Both players on one devserver with the feud's data and a clock in the feud's week.
void ShareFeudWorld(E2e::JourneyRun& a, E2e::JourneyRun& c) {
    a.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 28) + 10h);
    a.options.dataDir = FeudData(a.scratch.path());
    c.options.dataDir = a.options.dataDir;
    c.options.clock = a.options.clock;
}

// C's wait on the brawl panel runs on either clock.
class FeudJourney : public ::testing::TestWithParam<Timing> {};

TEST_P(FeudJourney, TwoFactionsAreMatchedARaceIsScoredByTheServerAndTheBrawlEndsOnce) {
    E2e::JourneyRun a("quillfen-feud-a", 600);
    E2e::JourneyRun c("quillfen-feud-c", 600);
    ShareFeudWorld(a, c);
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerC = c.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerC.empty());
    const E2e::RunResult foundedA = a.Play(server.Url(), E2e::JourneyRun::Script("faction-create.txt"));
    ASSERT_EQ(foundedA.status, 0) << foundedA.out;
    const E2e::RunResult founded =
        c.Play(server.Url(), E2e::ScriptWith(c.scratch.path(), "faction-create.txt", {{"Alpha Racers", "Beta Karts"}}));
    ASSERT_EQ(founded.status, 0) << founded.out;
    const std::string alpha = Devserver::FactionOf(server.Store(), playerA);
    const std::string beta = Devserver::FactionOf(server.Store(), playerC);
    ASSERT_FALSE(alpha.empty());
    ASSERT_FALSE(beta.empty());
    ASSERT_NE(alpha, beta);
    const long long tokensA = Tokens(server, a.options, playerA), tokensC = Tokens(server, c.options, playerC);

    // Each sets a lineup and pays a ticket from the hub.
    const E2e::RunResult joinA = a.PlayPictured(server.Url(), E2e::JourneyRun::Script("feud-join.txt"));
    auto joinLinesA = Testing::SplitLines(joinA.out);
    E2e::RunResult joinC;
    const bool fromHub = joinA.status == 0;
    if (fromHub) {
        EXPECT_EQ(LineOf(joinLinesA, "feud joined "), "feud joined FactionToken cost 1") << joinA.out;
        // The hub's front page came in part by part, pictured half way.
        EXPECT_LT(E2e::IndexOf(joinLinesA, "feud anim FrontPageIntro start"),
                  E2e::IndexOf(joinLinesA, "feud anim FrontPageIntro end"))
            << joinA.out;
        E2e::ExpectPictured(a.pictures, {"frontEnd_factionFeud", "feud-intro"});
        joinC = c.Play(server.Url(), E2e::JourneyRun::Script("feud-join.txt"));
        ASSERT_EQ(joinC.status, 0) << joinC.out;
        EXPECT_EQ(LineOf(Testing::SplitLines(joinC.out), "feud joined "), "feud joined FactionToken cost 1");
    } else {
        ASSERT_LT(IndexOf(joinLinesA, "feud hub PendingUnjoined"), joinLinesA.size()) << joinA.out;
        // The rest of the road still runs on lineups and tickets set through the developer steps.
        ADD_FAILURE() << "the hub's Go did not join\n" << joinA.out;
        const fs::path devJoin = E2e::ScriptWith(a.scratch.path(), "feud-dev-join.txt", {{"{feud}", kFeudId}});
        const E2e::RunResult devA = a.Play(server.Url(), devJoin, "--developer");
        ASSERT_EQ(devA.status, 0) << devA.out;
        joinLinesA = Testing::SplitLines(devA.out);
        joinC = c.Play(server.Url(), devJoin, "--developer");
        ASSERT_EQ(joinC.status, 0) << joinC.out;
    }
    const std::string saved = LineOf(joinLinesA, "feud roster saved ");
    ASSERT_FALSE(saved.empty()) << "the saved lineup names its talent";
    const long long talent = std::stoll(E2e::Words(saved).back());
    EXPECT_EQ(Tokens(server, a.options, playerA), tokensA - 1) << "one ticket charged";
    EXPECT_EQ(Tokens(server, c.options, playerC), tokensC - 1);

    Engine::Json::Object feud = DevFeud(server);
    const Engine::Json::Object* teamA = TeamOf(feud, alpha);
    const Engine::Json::Object* teamC = TeamOf(feud, beta);
    ASSERT_TRUE(teamA && teamC) << Engine::Json::Write(feud);
    const std::string idA(teamA->at("id").as_string()), idC(teamC->at("id").as_string());
    EXPECT_EQ(teamA->at("opponent").as_string(), idC) << "the two full teams are matched";
    EXPECT_EQ(teamC->at("opponent").as_string(), idA);
    ASSERT_EQ(teamC->at("members").as_array().size(), 1u);
    EXPECT_EQ(teamA->at("members").as_array().at(0).as_object().at("ticket").as_string(), "FactionToken");
    const Engine::Json::Object hpBefore = teamC->at("members").as_array().at(0).as_object().at("hp").as_object();
    ASSERT_FALSE(hpBefore.empty());

    // C waits on the brawl panel while A races, so it sees the brawl's end as it comes; on the fast
    // clock too, whose wait for the end must last until the other player's race.
    WatchedRun waitC(server.Url(), c.home, JourneyRun::Script("feud-wait.txt"), "feud hub Brawling", GetParam());
    EXPECT_TRUE(waitC.Saw()) << "C reaches the brawl panel";
    const fs::path battleLog = a.scratch.path() / "battle.log";
    const E2e::RunResult battle =
        a.Play(server.Url(), E2e::JourneyRun::Script("feud-battle.txt"),
               "--screenshots '" + a.pictures.string() + "' --log '" + battleLog.string() + "'");
    ASSERT_EQ(battle.status, 0) << battle.out;
    const auto battleLines = Testing::SplitLines(battle.out);
    EXPECT_EQ(LineOf(battleLines, "feud matched "), "feud matched " + idA + " vs " + idC + " Beta Karts") << battle.out;
    const std::string scoreLine = LineOf(battleLines, "feud score ");
    ASSERT_FALSE(scoreLine.empty()) << battle.out;
    E2e::ExpectPictured(a.pictures, {"frontEnd_factionFeud", "frontEnd_preMatch"});
    // The brawl panel shows its buttons clear of the chat strip and its racers' names whole, and
    // the pre-match screen its two teams' racers apart, each name whole; neither shows a white
    // stand-in.
    {
        const E2e::RunLayouts layouts = E2e::ReadPictureLayoutsFrom(battleLog.string());
        for (const char* picture : {"push-frontEnd_factionFeud.png", "push-frontEnd_preMatch.png"}) {
            const E2e::PictureLayout* layout = E2e::FirstLayoutOf(layouts, picture);
            if (!layout) {
                ADD_FAILURE() << picture << " has no layout line";
                continue;
            }
            EXPECT_TRUE(layout->overlapping.empty()) << picture << ": " << layout->overlapping.front().first
                                                     << " over " << layout->overlapping.front().second;
            EXPECT_TRUE(layout->cutTexts.empty()) << picture << ": " << layout->cutTexts.front();
            EXPECT_EQ(layout->white, 0) << picture << ": white stand-ins";
        }
    }

    // The score as stored, and by the rule from the stored damage.
    feud = DevFeud(server);
    teamA = TeamOf(feud, alpha);
    teamC = TeamOf(feud, beta);
    ASSERT_TRUE(teamA && teamC);
    const long long stored = Whole(teamA->at("members").as_array().at(0).as_object().at("score"));
    EXPECT_EQ(E2e::Words(scoreLine).at(2), std::to_string(stored)) << scoreLine;
    // The finish shows that war score before Continue.
    const std::size_t warScore = E2e::IndexOf(battleLines, "postmatch war score " + std::to_string(stored));
    EXPECT_LT(warScore, E2e::IndexOf(battleLines, "finish continue")) << battle.out;
    EXPECT_EQ(Whole(feud.at("totals").as_object().at(alpha)), stored) << "the faction's feud total";
    EXPECT_EQ(Whole(teamA->at("score")), stored);
    const Engine::Json::Object& hpAfter = teamC->at("members").as_array().at(0).as_object().at("hp").as_object();
    long long damagePercentSum = 0;
    int knockouts = 0;
    double percent = 0;
    for (const auto& [racer, before] : hpBefore) {
        const long long b = Whole(before), after = Whole(hpAfter.at(racer));
        ASSERT_GT(b, 0);
        percent += double(b - after) * 100.0 / double(b);
        knockouts += after == 0 ? 1 : 0;
    }
    damagePercentSum = (long long)std::floor(percent + 1e-9);
    const auto [damageOut, damageIn] = ScoringRow("FW_Damage");
    const auto [defeatOut, defeatIn] = ScoringRow("FW_DefeatOpponent");
    (void)defeatIn;
    const long long damageScore = damagePercentSum / std::max(1LL, damageIn) * damageOut;
    const long long defeatScore = knockouts * defeatOut;
    const double multiplier = (talent >= 1000 ? 1.5 : 1.0) + 0.5;
    EXPECT_EQ(E2e::ValueOf(scoreLine, "damage"), std::to_string(damageScore)) << scoreLine;
    EXPECT_EQ(E2e::ValueOf(scoreLine, "defeat"), std::to_string(defeatScore)) << scoreLine;
    EXPECT_DOUBLE_EQ(std::stod(E2e::ValueOf(scoreLine, "multiplier")), multiplier) << scoreLine;
    EXPECT_EQ(stored, (long long)std::floor(double(damageScore + defeatScore) * multiplier + 1e-9));

    // The brawl ends once on the server: a knock-out ends it at once (A's race), else the war
    // timer, which runs out while A waits on the brawl panel too.
    E2e::RunResult endA = battle;
    if (!teamA->contains("result")) {
        WatchedRun waitA(server.Url(), a.home, JourneyRun::Script("feud-wait.txt"), "feud hub Brawling");
        EXPECT_TRUE(waitA.Saw()) << "A reaches the brawl panel";
        ASSERT_TRUE(E2e::AdvanceClock(server, 61 * 60));
        endA = waitA.Get();
    }
    E2e::RunResult endC = waitC.Get();
    feud = DevFeud(server);
    teamA = TeamOf(feud, alpha);
    teamC = TeamOf(feud, beta);
    ASSERT_TRUE(teamA && teamC && teamA->contains("result") && teamC->contains("result")) << Engine::Json::Write(feud);
    EXPECT_EQ(teamA->at("result").as_string(), stored > 0 ? "win" : "lose");
    EXPECT_EQ(teamC->at("result").as_string(), "lose");
    EXPECT_EQ(Whole(teamA->at("score")), stored);
    // Each saw the end once, with the stored result and both teams' stored scores.
    const std::string scoreA = std::to_string(Whole(teamA->at("score"))), scoreC = std::to_string(Whole(teamC->at("score")));
    for (const auto& [run, line] :
         {std::pair{&endA, "feud brawl ended " + std::string(teamA->at("result").as_string()) + " " + scoreA + "-" + scoreC},
          std::pair{&endC, "feud brawl ended " + std::string(teamC->at("result").as_string()) + " " + scoreC + "-" + scoreA}}) {
        EXPECT_EQ(run->status, 0) << run->out;
        const auto lines = Testing::SplitLines(run->out);
        EXPECT_EQ(LineOf(lines, "feud brawl ended "), line) << run->out;
        EXPECT_EQ(CountOf(lines, "feud brawl ended "), 1u);
        EXPECT_EQ(CountOf(lines, "dev reply qf_faction_feud/faction_feud/leave_team/ 0"), 0u) << "no leave once matched";
    }

    // A leave after matching is refused and gives no ticket back; a second race end scores nothing.
    const fs::path leave = c.scratch.path() / "feud-leave.txt";
    // The leave needs only the session; the home may be ready before or after the feud state.
    std::ofstream(leave) << "until \"session READY\" 90\nuntil \"feud state \" 60\n"
                            "dev \"feud leave\"\nuntil \"dev reply qf_faction_feud/faction_feud/leave_team/ \" 20\n";
    const E2e::RunResult left = c.Play(server.Url(), leave, "--developer");
    ASSERT_EQ(left.status, 0) << left.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(left.out), "dev reply qf_faction_feud/faction_feud/leave_team/ 0"), 0u)
        << left.out;
    EXPECT_EQ(Tokens(server, c.options, playerC), tokensC - 1) << "no ticket given back";
    const std::string before = Engine::Json::Write(feud);
    Devserver::PushHub push;
    const auto again =
        Devserver::FeudMatchEnd(a.options, server.Store(), push, playerA,
                                Engine::Json::Parse(R"({"opponent_damage_list": [0.0]})").as_object());
    EXPECT_NE(again.code, 0) << "no claim is held any more";
    EXPECT_EQ(Engine::Json::Write(DevFeud(server)), before);

    // The feud ends: A sees Alpha's place once, its board without Beta's 0 and the first tier's
    // prizes; the prizes come by mail to A alone, and Alpha carries the first trophy.
    ASSERT_GT(stored, 0) << "Alpha scored";
    const long long end = duration_cast<seconds>((sys_days(2026y / December / 30)).time_since_epoch()).count();
    ASSERT_TRUE(E2e::AdvanceClock(server, end + 60 - a.options.clock->NowUnixSeconds()));
    const E2e::RunResult ended = a.PlayPictured(server.Url(), E2e::JourneyRun::Script("feud-end.txt"));
    ASSERT_EQ(ended.status, 0) << ended.out;
    const auto endLines = Testing::SplitLines(ended.out);
    EXPECT_EQ(CountOf(endLines, std::string("feud anim end_of_feud ") + kFeudId), 1u) << ended.out;
    EXPECT_EQ(CountOf(endLines, "feud anim end_of_feud "), 1u) << "the feud's end is shown once";
    EXPECT_LT(E2e::IndexOf(endLines, "feud anim EndOfFeudRewards start"), E2e::IndexOf(endLines, "feud anim EndOfFeudRewards end"))
        << ended.out;
    EXPECT_EQ(LineOf(endLines, "feud ended "), std::string("feud ended ") + kFeudId + " rank 1");
    EXPECT_EQ(LineOf(endLines, "feud leaderboard factions "), "feud leaderboard factions rows 1 myrank 1");
    EXPECT_EQ(LineOf(endLines, "feud prize tiers "), "feud prize tiers 5 mine 0");
    EXPECT_EQ(LineOf(endLines, "feud tray "), "feud tray OVER");
    EXPECT_EQ(LineOf(endLines, "mail box FACTIONFEUD ").rfind("mail box FACTIONFEUD 1 ", 0), 0u) << ended.out;
    E2e::ExpectPictured(a.pictures, {"frontEnd_factionfeud_leaderboard", "frontEnd_factionFeud_warAnims",
                                     "frontEnd_factionfeud_prizepopup"});
    auto prizeMails = [&](const std::string& player) {
        std::vector<Engine::Json::Object> mails;
        for (const auto& m : Devserver::MailsOf(server.Store(), a.options, player)) {
            if (m.as_object().at("mailbox") == "FACTIONFEUD") {
                mails.push_back(m.as_object());
            }
        }
        return mails;
    };
    const auto mailsA = prizeMails(playerA);
    ASSERT_EQ(mailsA.size(), 1u);
    EXPECT_EQ(Engine::Json::Write(mailsA[0].at("custom_data").as_object().at("rewards")),
              R"(["SoftCurrency:5000","HardCurrency:100","FactionToken:5"])");
    EXPECT_TRUE(prizeMails(playerC).empty()) << "Beta scored nothing";
    feud = DevFeud(server);
    const auto& occurrence = feud.at("occurrences").as_array().at(0).as_object();
    ASSERT_EQ(occurrence.at("final").as_array().size(), 1u);
    EXPECT_EQ(occurrence.at("final").as_array().at(0).as_object().at("name"), "Alpha Racers");
    const auto record = Devserver::FactionRecord(server.Store(), alpha);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->at("syndicate_faction_feud_trophy"), "FactionWarTrophies_1");

    // A claims the prizes once: the stored balance goes up by exactly the first tier's rewards.
    const auto balanceA = [&](const char* currency) {
        return E2e::HoldingsAmount(Devserver::LoadHoldings(server.Store(), a.options, playerA), currency);
    };
    const long long softA = balanceA("SoftCurrency"), hardA = balanceA("HardCurrency"), tokensBefore = balanceA("FactionToken");
    const E2e::RunResult claimed = a.Play(server.Url(), E2e::JourneyRun::Script("feud-prize-claim.txt"));
    ASSERT_EQ(claimed.status, 0) << claimed.out;
    EXPECT_EQ(LineOf(Testing::SplitLines(claimed.out), "mail claimed ").rfind("mail claimed " + std::string(mailsA[0].at("mail_id").as_string()), 0), 0u)
        << claimed.out;
    EXPECT_EQ(balanceA("SoftCurrency"), softA + 5000);
    EXPECT_EQ(balanceA("HardCurrency"), hardA + 100);
    EXPECT_EQ(balanceA("FactionToken"), tokensBefore + 5);

    // A day later, still between feuds: the board is the last feud's, nothing is shown or paid again.
    ASSERT_TRUE(E2e::AdvanceClock(server, 86400));
    const E2e::RunResult later = a.Play(server.Url(), E2e::JourneyRun::Script("feud-end-again.txt"));
    ASSERT_EQ(later.status, 0) << later.out;
    const auto laterLines = Testing::SplitLines(later.out);
    EXPECT_EQ(CountOf(laterLines, "feud anim "), 0u) << later.out;
    EXPECT_EQ(LineOf(laterLines, "feud leaderboard factions "), "feud leaderboard factions rows 1 myrank 1");
    EXPECT_EQ(prizeMails(playerA).size(), 1u);
    EXPECT_EQ(balanceA("SoftCurrency"), softA + 5000) << "nothing paid twice";
    EXPECT_EQ(DevFeud(server).at("occurrences").as_array().at(0).as_object().at("paid").as_array().size(), 1u);
}

// Every picture of a run's detailed log keeps the text rule and the layout rule, tolerating
// nothing; the run's picture records.
std::vector<E2e::PictureRecord> ExpectPicturesKeepTheRules(const fs::path& log) {
    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    EXPECT_FALSE(records.empty()) << "the run pictured nothing";
    for (const std::string& forbidden : E2e::ForbiddenTexts(records)) {
        ADD_FAILURE() << forbidden;
    }
    const E2e::RunLayouts layouts = E2e::ReadPictureLayoutsFrom(log.string());
    EXPECT_NE(E2e::FirstLayoutOf(layouts, "frontEnd_factionfeud_fightcard"), nullptr)
        << "the lineup's picture has no layout line";
    E2e::ExpectLayoutRule(layouts, true);
    return records;
}

// The texts of the run's pictures of the feud lineup, or of its other pictures.
std::vector<std::string> TextsOf(const std::vector<E2e::PictureRecord>& records, bool lineup) {
    std::vector<std::string> texts;
    for (const E2e::PictureRecord& record : records) {
        if ((record.picture.find("frontEnd_factionfeud_fightcard") != std::string::npos ||
             record.picture.find("lineup-autofill") != std::string::npos) == lineup) {
            texts.insert(texts.end(), record.texts.begin(), record.texts.end());
        }
    }
    return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& prefix) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(prefix); });
}

// The feud lineup as A, named "Ash", sets it up from the hub (scripts/journeys/feud-join.txt) and
// then, joined, opens it locked from its tile (scripts/journeys/feud-lineup-view.txt), both
// players in their factions: every picture of both runs keeps the text rule and the layout rule,
// tolerating nothing; the lineup's header says whose lineup it is, the locked one its war score,
// and the member's tile shows its racers.
TEST(FeudLineupJourney, TheLineupIsPicturedWholeAndClearOfTheStrips) {
    E2e::JourneyRun a("quillfen-feud-lineup-a", 600);
    E2e::JourneyRun c("quillfen-feud-lineup-c", 600);
    ShareFeudWorld(a, c);
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(c.FirstRun(server.Url()).empty());
    server.Store().Put("display_name_of_player/" + playerA, "Ash");
    ASSERT_EQ(a.Play(server.Url(), E2e::JourneyRun::Script("faction-create.txt")).status, 0);
    ASSERT_EQ(
        c.Play(server.Url(), E2e::ScriptWith(c.scratch.path(), "faction-create.txt", {{"Alpha Racers", "Beta Karts"}}))
            .status,
        0);

    const fs::path setupLog = a.scratch.path() / "setup.log";
    const E2e::RunResult joined =
        a.Play(server.Url(), E2e::JourneyRun::Script("feud-join.txt"),
               "--screenshots '" + a.pictures.string() + "' --log '" + setupLog.string() + "'");
    ASSERT_EQ(joined.status, 0) << joined.out;
    E2e::ExpectPictured(a.pictures, {"frontEnd_factionfeud_fightcard", "lineup-autofill"});
    const auto setup = ExpectPicturesKeepTheRules(setupLog);
    EXPECT_TRUE(Holds(TextsOf(setup, true), "Your lineup"));
    EXPECT_TRUE(Holds(TextsOf(setup, true), "LINEUPS")) << "the title strip names the screen";
    EXPECT_FALSE(Holds(TextsOf(setup, true), "'s ")) << "a lineup of no one";
    EXPECT_TRUE(Holds(TextsOf(setup, false), "Ash")) << "the joined team's tile names A by its name";

    const fs::path viewLog = a.scratch.path() / "view.log";
    const E2e::RunResult viewed =
        a.Play(server.Url(), E2e::ScriptWith(a.scratch.path(), "feud-lineup-view.txt", {{"{member}", "Ash"}}),
               "--screenshots '" + a.pictures.string() + "' --log '" + viewLog.string() + "'");
    ASSERT_EQ(viewed.status, 0) << viewed.out;
    const auto viewLines = Testing::SplitLines(viewed.out);
    EXPECT_LT(IndexOf(viewLines, "fightclub feud open " + playerA + " editable=0 "), viewLines.size()) << viewed.out;
    const auto view = ExpectPicturesKeepTheRules(viewLog);
    EXPECT_TRUE(Holds(TextsOf(view, true), "Ash's lineup"));
    EXPECT_TRUE(Holds(TextsOf(view, true), "Racers: ")) << "the member's tile under the buckets";
}

INSTANTIATE_TEST_SUITE_P(Clocks, FeudJourney, ::testing::Values(Timing::Real, Timing::Fast),
                         [](const ::testing::TestParamInfo<Timing>& info) {
                             return info.param == Timing::Fast ? std::string("Fast") : std::string("Real");
                         });

} // namespace
