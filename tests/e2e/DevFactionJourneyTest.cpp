// Two developer runs against one devserver (scripts/journeys/dev-faction-*.txt): A founds "Alpha"
// through the developer step, B joins it by name, A counts two members, mails B and talks in the
// faction's room; B, in a later run, gets the mail, reads A's line and counts the members again,
// all from what the server kept. The refused steps send nothing, and a normal run takes no
// developer step at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

// The script with {player} replaced, written into the run's scratch folder.
std::filesystem::path WithPlayer(const E2e::JourneyRun& run, const std::string& name, const std::string& player) {
    // Player ids are known only after the first runs, so a script that names the other player has
    // to be filled in during the test.
    return E2e::ScriptWith(run.scratch.path(), name, {{"{player}", player}});
}

// The runs take strict turns, A, B, A, B, and each builds on what the one before left in the
// store: no join without the founding, no count of two without the join.
TEST(DevFactionJourney, TwoPlayersShareAFactionMailEachOtherAndTalkInItsRoom) {
    E2e::JourneyRun a("quillfen-dev-a", 300);
    E2e::JourneyRun b("quillfen-dev-b", 300);
    // One server is built from A's options and both runs reach it by URL, so B's own options have
    // no effect on it here.
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    // Both ids are needed below for store lookups, script text and expected lines, so an empty one
    // ends the test here.
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());

    const E2e::RunResult create = a.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"), "--developer");
    ASSERT_EQ(create.status, 0) << create.out;
    const auto createLines = Testing::SplitLines(create.out);
    // IndexOf gives the number of lines when nothing matches, so an index below the size means
    // that the line was printed.
    EXPECT_LT(IndexOf(createLines, "dev refused unknown command faction explode"), createLines.size());
    EXPECT_LT(IndexOf(createLines, "dev refused missing arguments, usage: mail send"), createLines.size());
    EXPECT_EQ(CountOf(createLines, "request kq_mail/send_user_mail/"), 0u) << "a refused step sends nothing";
    EXPECT_EQ(CountOf(createLines, "dev reply kq_syndicate/create_syndicate/ 0"), 1u);
    // The faction id is read from the server's store instead of A's output, and B's membership is
    // later compared with this same id.
    const std::string faction = Devserver::FactionOf(server.Store(), playerA);
    ASSERT_FALSE(faction.empty());

    const E2e::RunResult join = b.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-join.txt"), "--developer");
    ASSERT_EQ(join.status, 0) << join.out;
    // The output is split twice into separate but equal lists, so the index from one can be
    // compared with the size of the other.
    EXPECT_LT(IndexOf(Testing::SplitLines(join.out), "dev reply kq_syndicate/join_syndicate/ 0"),
              Testing::SplitLines(join.out).size());
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerB), faction);

    const E2e::RunResult talk = a.Play(server.Url(), WithPlayer(a, "dev-faction-talk.txt", playerB), "--developer");
    ASSERT_EQ(talk.status, 0) << talk.out;
    const auto talkLines = Testing::SplitLines(talk.out);
    // The two are A, who founded the faction, and B, who joined in another run, so A's new run
    // must have got the count from the server.
    EXPECT_LT(IndexOf(talkLines, "faction members Alpha 2"), talkLines.size());
    EXPECT_LT(IndexOf(talkLines, "dev reply kq_mail/send_user_mail/ 0"), talkLines.size());
    EXPECT_LT(IndexOf(talkLines, "dev reply sb_chat/message/faction/ 0"), talkLines.size());

    const E2e::RunResult read = b.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-read.txt"), "--developer");
    ASSERT_EQ(read.status, 0) << read.out;
    const auto readLines = Testing::SplitLines(read.out);
    const std::size_t got = IndexOf(readLines, "mail got ");
    // This has to be an ASSERT: without a match, got equals the size and the lookups of
    // readLines[got] below would run past the end.
    ASSERT_LT(got, readLines.size()) << read.out;
    // Sender and subject are searched for inside the line, which leaves open what stands between
    // "mail got " and " from ". Only the first matching line is looked at.
    EXPECT_NE(readLines[got].find(" from " + playerA + " \"Hello\""), std::string::npos) << readLines[got];
    EXPECT_LT(IndexOf(readLines, "chat line faction " + playerA + " go"), readLines.size());
    EXPECT_LT(IndexOf(readLines, "faction members Alpha 2"), readLines.size());
}

// The server decides each role change by the sender's stored role: the leader's promotion of a
// recruit stands, a kick of the leader by an enforcer is refused with the awaited message.
TEST(DevFactionJourney, TheLeaderPromotesAndAnEnforcersKickOfTheLeaderIsRefused) {
    E2e::JourneyRun a("quillfen-dev-roles-a", 300);
    E2e::JourneyRun b("quillfen-dev-roles-b", 300);
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    // Founding and joining are only setup here, so the exit status is enough; the first test
    // checks their output.
    ASSERT_EQ(a.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"), "--developer").status, 0);
    ASSERT_EQ(b.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-join.txt"), "--developer").status, 0);
    const std::string faction = Devserver::FactionOf(server.Store(), playerA);
    ASSERT_EQ(Devserver::FactionOf(server.Store(), playerB), faction);
    // The record is loaded anew on each call, so the answer is the role stored at that moment. The
    // faction and the player's entry in its roles must already exist, which the two runs above see
    // to. The role is returned as its own string because the record ends with the call.
    auto role = [&](const std::string& player) {
        const auto record = Devserver::FactionRecord(server.Store(), faction);
        return std::string(record->at("roles").at(player).as_string());
    };

    const E2e::RunResult promote = a.Play(server.Url(), WithPlayer(a, "dev-faction-promote.txt", playerB), "--developer");
    ASSERT_EQ(promote.status, 0) << promote.out;
    EXPECT_LT(IndexOf(Testing::SplitLines(promote.out), "dev reply kq_syndicate/r12/promote_syndicate_member/ 0"),
              Testing::SplitLines(promote.out).size())
        << promote.out;
    // Besides showing that the promotion was stored, this sets up the next step: B must be an
    // enforcer when the kick is tried.
    EXPECT_EQ(role(playerB), "Enforcer");

    const E2e::RunResult kick = b.Play(server.Url(), WithPlayer(b, "dev-faction-kick.txt", playerA), "--developer");
    // A refusal by the server is a normal outcome for a script: the run still ends with status 0,
    // and the refusal shows only in the reply's code.
    ASSERT_EQ(kick.status, 0) << kick.out;
    const auto kickLines = Testing::SplitLines(kick.out);
    EXPECT_LT(IndexOf(kickLines, "dev reply kq_syndicate/kick_member/ -20"), kickLines.size()) << kick.out;
    EXPECT_LT(IndexOf(kickLines, "faction members Alpha 2"), kickLines.size());
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerA), faction) << "A is still a member";
    EXPECT_EQ(role(playerA), "Leader");
}

TEST(DevFactionJourney, ANormalRunTakesNoDeveloperStepAndOnlyADeveloperRunHasTheMenu) {
    E2e::JourneyRun a("quillfen-dev-normal", 300);
    Testing::TestDevserver server(a.options);
    const std::string player = a.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    const E2e::RunResult normal = a.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"));
    // Refused developer steps do not fail the run, so the script plays to its end and the counts
    // below cover all of it.
    ASSERT_EQ(normal.status, 0) << normal.out;
    const auto lines = Testing::SplitLines(normal.out);
    EXPECT_EQ(CountOf(lines, "dev refused not a developer run"), 3u);
    EXPECT_EQ(CountOf(lines, "dev command "), 0u);
    EXPECT_EQ(CountOf(lines, "request kq_syndicate/create_syndicate/"), 0u);
    // The store is checked too, since missing output lines alone would not prove that no faction
    // was founded.
    EXPECT_TRUE(Devserver::FactionOf(server.Store(), player).empty());

    // The developer menu is there in a developer run only.
    const E2e::RunResult menu = a.Play(server.Url(), E2e::JourneyRun::Script("dev-menu.txt"), "--developer");
    ASSERT_EQ(menu.status, 0) << menu.out;
    const auto menuLines = Testing::SplitLines(menu.out);
    EXPECT_GT(CountOf(menuLines, "viewer track "), 0u);
    EXPECT_GT(CountOf(menuLines, "viewer kart "), 0u);
    // A track picked from the list opens the track viewer with it.
    EXPECT_LT(IndexOf(menuLines, "viewer show track track_loop/track_loop_props"),
              IndexOf(menuLines, "scene BGViewerScene"));
    // The order check above needs this one. With 200 lines, the pick at 40 and no scene line, it
    // would compare 40 with 200 and pass; here 200 is not below 200, so the missing scene is
    // caught.
    EXPECT_LT(IndexOf(menuLines, "scene BGViewerScene"), menuLines.size());
    EXPECT_LT(IndexOf(menuLines, "popup \"Console\""), menuLines.size());
    const E2e::RunResult hidden = a.Play(server.Url(), E2e::JourneyRun::Script("dev-menu.txt"));
    // The same script must fail without the flag, unlike the refused steps above, which let a
    // normal run end with status 0.
    EXPECT_NE(hidden.status, 0) << "no DEV button in a normal run";
    EXPECT_EQ(CountOf(Testing::SplitLines(hidden.out), "viewer "), 0u);
}

} // namespace

// A asks the faction for help with a racer and joins the feud team; B helps once, a second help
// is refused, and B sees the faction's team, all as the server keeps it.
TEST(DevFactionJourney, AMemberHelpsTheFoundersRacerOnceAndSeesTheFeudTeam) {
    E2e::JourneyRun a("quillfen-dev-help-a", 300);
    E2e::JourneyRun b("quillfen-dev-help-b", 300);
    // A Monday of the sample feud's open window.
    a.options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-28T12:00:00Z"));
    // Help is asked for an injured racer only: the new players' starter is injured.
    a.options.dataDir = a.scratch.path() / "data";
    // The next step changes the data, so it works on a copy in A's scratch folder and the shared
    // sample data stays as it is for other tests.
    std::filesystem::copy(Testing::TestDevserver::DataDir(), a.options.dataDir, std::filesystem::copy_options::recursive);
    // The injury is timed by the fixed clock that the server also gets, not by the real time.
    // Clock and data folder must therefore be set before this call, and the server started after
    // it.
    E2e::InjureNewPlayersRacer(a.options.dataDir, "Character_1", a.options.clock->NowUnixSeconds());
    // The server never sees B's options, but B's holdings are loaded with them at the end, so they
    // must name the same data.
    b.options.dataDir = a.options.dataDir;
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    ASSERT_EQ(a.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"), "--developer").status, 0);
    ASSERT_EQ(b.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-join.txt"), "--developer").status, 0);
    const std::string faction = Devserver::FactionOf(server.Store(), playerA);
    ASSERT_FALSE(faction.empty());

    // The tokens are written straight into the store between two runs. The whole holdings are
    // loaded, one balance is set and all is saved again, so A's other belongings are kept.
    auto founders = Devserver::LoadHoldings(server.Store(), a.options, playerA);
    founders["currency"].as_object()["FactionToken"] = 3;
    Devserver::SaveHoldings(server.Store(), playerA, founders);
    const E2e::RunResult request = a.Play(server.Url(), E2e::JourneyRun::Script("dev-help-request.txt"), "--developer");
    ASSERT_EQ(request.status, 0) << request.out;
    const auto requestLines = Testing::SplitLines(request.out);
    EXPECT_LT(IndexOf(requestLines, "dev reply qf_healtask/request_heal/ 0"), requestLines.size()) << request.out;
    EXPECT_LT(IndexOf(requestLines, "dev reply kq_syndicate/get_heal_request_data/ 0"), requestLines.size());
    EXPECT_LT(IndexOf(requestLines, "dev reply qf_faction_feud/faction_feud/join_team/ 0"), requestLines.size());
    const auto requests = server.Store().Get("help_requests/" + faction);
    // The value is dereferenced on the next line, so a missing entry has to stop the test first.
    ASSERT_TRUE(requests);
    EXPECT_NE(requests->find("Character_1"), std::string::npos);

    const E2e::RunResult accept = b.Play(server.Url(), WithPlayer(b, "dev-help-accept.txt", playerA), "--developer");
    ASSERT_EQ(accept.status, 0) << accept.out;
    const auto acceptLines = Testing::SplitLines(accept.out);
    // The script tries to help twice: one try is accepted with 0 and the other refused with -33.
    // Counting exactly one of each also rules out a second accepted help.
    EXPECT_EQ(CountOf(acceptLines, "dev reply qf_healtask/accept_heal_request/ 0"), 1u) << accept.out;
    EXPECT_EQ(CountOf(acceptLines, "dev reply qf_healtask/accept_heal_request/ -33"), 1u)
        << "the one other member's help filled the request";
    EXPECT_LT(IndexOf(acceptLines, "dev reply qf_faction_feud/faction_feud/get_team_data/ 0"), acceptLines.size());
    EXPECT_LT(IndexOf(acceptLines, "dev refused unknown command feud brawl"), acceptLines.size());
    const auto holdings = Devserver::LoadHoldings(server.Store(), b.options, playerB);
    // The 2 is B's total, not the gain: with one token earned by the help, B held one before. The
    // 3 given to A are in separate holdings and do not count here.
    EXPECT_EQ(holdings.at("currency").at("FactionToken").as_int64(), 2) << "one faction token for the help";
}
