// The faction home with its chat and help requests, against one devserver, on data where the
// faction menu opens at rank 1 and a new player's "Character_2" is injured
// (scripts/journeys/faction-*.txt): A founds "Alpha Racers" and B joins; B writes "hello"; A,
// back, finds it in the faction chat and asks for help with the
// injured racer; B helps once, paying one faction token, while A waits on the faction home and
// sees the racer healed; a second help is refused and charges nothing; a restart of A finds the
// racer healed and the request complete. And, once the faction takes requests only, C asks to join
// and B writes while A is away; A's badge counts what came and A accepts C from the faction chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/HelpRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;

fs::path FactionData(const fs::path& scratch, std::int64_t injuredAt) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "Alliance"}, {"Level": "2", "Unlocks": "PVPHub"}])";
    E2e::InjureNewPlayersRacer(copy, "Character_2", injuredAt);
    return copy;
}

// The script with each {key} replaced, written into the run's scratch folder.
fs::path Filled(const E2e::JourneyRun& run, const std::string& name, const std::map<std::string, std::string>& values) {
    std::ifstream in(E2e::JourneyRun::Script(name));
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (const auto& [key, value] : values) {
        for (auto at = script.find(key); at != std::string::npos; at = script.find(key, at + value.size())) {
            script.replace(at, key.size(), value);
        }
    }
    const fs::path out = run.scratch.path() / name;
    std::ofstream(out) << script;
    return out;
}

long long Tokens(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player) {
    return Devserver::LoadHoldings(server.Store(), options, player).at("currency").at("FactionToken").as_int64();
}

long long InjuredAt(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player) {
    const auto holdings = Devserver::LoadHoldings(server.Store(), options, player);
    for (const auto& c : holdings.at("characters").as_array()) {
        if (c.as_object().at("ID").as_string() == "Character_2") {
            return c.as_object().at("HPInjuredTime").as_int64();
        }
    }
    return -1;
}

// A founds "Alpha Racers" (faction-create.txt) and B finds and joins it (faction-search.txt); the
// faction's id, empty when a run failed.
std::string FoundAndJoin(Testing::TestDevserver& server, E2e::JourneyRun& a, const std::string& playerA,
                         E2e::JourneyRun& b, const std::string& playerB) {
    const E2e::RunResult created = a.Play(server.Url(), E2e::JourneyRun::Script("faction-create.txt"));
    EXPECT_EQ(created.status, 0) << created.out;
    const E2e::RunResult joined = b.Play(server.Url(), E2e::JourneyRun::Script("faction-search.txt"));
    EXPECT_EQ(joined.status, 0) << joined.out;
    const std::string faction = Devserver::FactionOf(server.Store(), playerA);
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerB), faction);
    return created.status == 0 && joined.status == 0 ? faction : std::string();
}

TEST(FactionChatJourney, AMembersInjuredRacerIsHealedOnceByTheFactionsHelp) {
    E2e::JourneyRun a("quillfen-fchat-a", 300);
    E2e::JourneyRun b("quillfen-fchat-b", 300);
    a.options.dataDir = FactionData(a.scratch.path(), a.options.clock->NowUnixSeconds());
    b.options.dataDir = a.options.dataDir;
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    const std::string faction = FoundAndJoin(server, a, playerA, b, playerB);
    ASSERT_FALSE(faction.empty());

    const E2e::RunResult chat = b.Play(server.Url(), E2e::JourneyRun::Script("faction-chat.txt"));
    ASSERT_EQ(chat.status, 0) << chat.out;

    // A comes back: the badge counted B's line, the chat shows it, and A asks for help.
    const E2e::RunResult ask = a.PlayPictured(server.Url(), Filled(a, "faction-help-ask.txt", {{"{other}", playerB}}));
    ASSERT_EQ(ask.status, 0) << ask.out;
    const auto askLines = Testing::SplitLines(ask.out);
    const std::size_t home = IndexOf(askLines, "faction home Alpha Racers members 2");
    ASSERT_LT(home, askLines.size());
    EXPECT_LT(IndexOf(askLines, "faction chat Chat " + playerB + " hello"), askLines.size());
    EXPECT_EQ(CountOf(askLines, "faction help offer Character_2 \"Vella Brant\""), 1u) << ask.out;
    EXPECT_EQ(CountOf(askLines, "faction help offer Character_1"), 0u) << "a healthy racer is not offered";
    EXPECT_EQ(CountOf(askLines, "faction help sent Character_2"), 1u);
    auto requests = Devserver::HelpRequestsOf(server.Store(), faction);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("progressMax").as_int64(), 1) << "one other member";

    // B helps while A waits on the faction home in real time.
    const long long tokensBefore = Tokens(server, b.options, playerB);
    // B helps once A is on the faction home: A's run says so, however slow the machine.
    std::promise<bool> onHome;
    auto waiting = std::async(std::launch::async, [&] {
        const std::string args = "--server " + server.Url() + " --home '" + a.home + "' --seed 7 --seconds 200 --script '" +
                                 E2e::JourneyRun::Script("faction-help-wait.txt").string() + "'";
        bool told = false;
        E2e::RunResult r = E2e::RunBounded(std::string(QUILLFEN_BINARY_DIR) + "/quillfen " + args + " 2>&1",
                                           E2e::RunBoundSeconds(args), [&](const std::string& line) {
                                               if (!told && line.starts_with("faction home Alpha Racers members 2")) {
                                                   told = true;
                                                   onHome.set_value(true);
                                               }
                                           });
        if (!told) {
            onHome.set_value(false);
        }
        return r;
    });
    ASSERT_TRUE(onHome.get_future().get()) << waiting.get().out;
    const E2e::RunResult give =
        b.Play(server.Url(), Filled(b, "faction-help-give.txt", {{"{other}", playerA}}),
               "--developer --screenshots '" + b.pictures.string() + "'");
    // The faction home holds the layout rule: the help count on its badge.
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(give.out));
    const E2e::RunResult waited = waiting.get();
    ASSERT_EQ(give.status, 0) << give.out;
    const auto giveLines = Testing::SplitLines(give.out);
    EXPECT_LT(IndexOf(giveLines, "faction help " + playerA + " Character_2 0/1"), giveLines.size());
    EXPECT_EQ(CountOf(giveLines, "dev reply qf_healtask/accept_heal_request/ -33"), 1u) << "a full request takes no help";
    EXPECT_EQ(Tokens(server, b.options, playerB), tokensBefore - 1) << "one token for one help";
    EXPECT_EQ(waited.status, 0) << waited.out;
    const auto waitedLines = Testing::SplitLines(waited.out);
    EXPECT_LT(IndexOf(waitedLines, "faction help " + playerA + " Character_2 1/1"), waitedLines.size()) << waited.out;
    EXPECT_EQ(CountOf(waitedLines, "faction help healed Character_2"), 1u);
    EXPECT_EQ(InjuredAt(server, a.options, playerA), 0) << "the stored racer is healed";

    // A restart: the racer is healed and the request complete.
    const E2e::RunResult check = a.Play(server.Url(), E2e::JourneyRun::Script("faction-help-check.txt"));
    ASSERT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(check.out), "faction help offer Character_2"), 0u) << check.out;
    requests = Devserver::HelpRequestsOf(server.Store(), faction);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("state"), "complete");
    EXPECT_EQ(requests[0].at("healed"), true);
    EXPECT_EQ(requests[0].at("helpers").as_array().size(), 1u);
}

TEST(FactionChatJourney, AJoinRequestCountedWhileTheOfficerIsAwayIsAcceptedFromTheChat) {
    E2e::JourneyRun a("quillfen-fjoin-a", 300);
    E2e::JourneyRun b("quillfen-fjoin-b", 300);
    E2e::JourneyRun c("quillfen-fjoin-c", 300);
    a.options.dataDir = FactionData(a.scratch.path(), a.options.clock->NowUnixSeconds());
    b.options.dataDir = a.options.dataDir;
    c.options.dataDir = a.options.dataDir;
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    const std::string playerC = c.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    ASSERT_FALSE(playerC.empty());
    const std::string faction = FoundAndJoin(server, a, playerA, b, playerB);
    ASSERT_FALSE(faction.empty());
    // A sees the faction home once, so what comes later is new to A.
    ASSERT_EQ(a.Play(server.Url(), E2e::JourneyRun::Script("faction-chat.txt")).status, 0);

    // The faction now takes requests only. C asks to join, and B writes, while A is away; A comes
    // back, the bottom menu's badge counts what came, and A accepts C from the faction chat.
    auto record = *Devserver::FactionRecord(server.Store(), faction);
    record["recruitment_status"] = "request_only";
    server.Store().Put("faction/" + faction, Engine::Json::Write(Engine::Json::Value(record)));
    const E2e::RunResult apply = c.Play(server.Url(), E2e::JourneyRun::Script("faction-ask.txt"));
    ASSERT_EQ(apply.status, 0) << apply.out;
    const E2e::RunResult again = b.Play(server.Url(), E2e::JourneyRun::Script("faction-chat.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    const E2e::RunResult answer = a.Play(server.Url(), Filled(a, "faction-request.txt", {{"{applicant}", playerC}}));
    ASSERT_EQ(answer.status, 0) << answer.out;
    const auto answerLines = Testing::SplitLines(answer.out);
    const std::size_t back = IndexOf(answerLines, "faction home Alpha Racers members 2");
    ASSERT_LT(back, answerLines.size()) << answer.out;
    int counted = 0;
    for (std::size_t i = 0; i < back; ++i) {
        int chat = 0, help = 0;
        if (std::sscanf(answerLines[i].c_str(), "faction badge chat %d help %d", &chat, &help) == 2) {
            // The join request is counted with the requests, the lines with the chat.
            counted = std::max(counted, chat + help);
        }
    }
    EXPECT_GE(counted, 1) << "what came while A was away, counted while A is at home\n" << answer.out;
    EXPECT_LT(IndexOf(answerLines, "faction chat Request " + playerC), answerLines.size());
    EXPECT_EQ(CountOf(answerLines, "faction request " + playerC + " accepted"), 1u) << answer.out;
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerC), faction);
    const auto members = Devserver::FactionRecord(server.Store(), faction)->at("member_ids").as_array();
    EXPECT_EQ(members.size(), 3u) << "C is a member";
}

} // namespace
