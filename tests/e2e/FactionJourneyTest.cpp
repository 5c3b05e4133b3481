// Two players reach the faction screens from the "Faction" button, on data where the faction menu
// opens at rank 1 (scripts/journeys/faction-*.txt): A, in no faction, lands on the search screen,
// founds "Alpha Racers" through the create screen and is charged the founding price once; B's
// founding under the same name is refused by the server, twice, the screen keeping the typed name,
// and B finds the faction by searching for "Alpha", opens its details and joins it; A, in a later
// run, opens B's profile from the member list and promotes B; B sees no management buttons on A's
// profile and B's kick of A is refused by the server; A reads B's new role back and leaves, B
// taking the lead, who makes the faction take requests only from its edit screen; A, in no faction
// now, finds it again and asks to join.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kNameA = "Ava";
constexpr const char* kNameB = "Ben";
using E2e::CountOf;
using E2e::IndexOf;

fs::path DataWithFactionsAtRankOne(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "Alliance"}, {"Level": "2", "Unlocks": "PVPHub"}])";
    return copy;
}

long long SoftCurrency(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                       const std::string& player) {
    const auto holdings = Devserver::LoadHoldings(server.Store(), options, player);
    const auto* amount = holdings.at("currency").as_object().if_contains("SoftCurrency");
    return amount ? amount->as_int64() : 0;
}

TEST(FactionJourney, AFounderFromTheScreensIsJoinedByAnotherAndLeavesTheLeadToThem) {
    E2e::JourneyRun a("quillfen-faction-a", 300);
    E2e::JourneyRun b("quillfen-faction-b", 300);
    a.options.dataDir = DataWithFactionsAtRankOne(a.scratch.path());
    b.options.dataDir = a.options.dataDir;
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    // The players' names, as a name entry would have kept them: each member tile is named by one.
    server.Store().Put("display_name_of_player/" + playerA, kNameA);
    server.Store().Put("display_name_of_player/" + playerB, kNameB);

    const long long before = SoftCurrency(server, a.options, playerA);
    const E2e::RunResult create = a.PlayPictured(server.Url(), E2e::JourneyRun::Script("faction-create.txt"));
    ASSERT_EQ(create.status, 0) << create.out;
    const auto createLines = Testing::SplitLines(create.out);
    EXPECT_LT(IndexOf(createLines, "screen push frontEnd_allianceNoAlliance"), createLines.size());
    EXPECT_EQ(CountOf(createLines, "request kq_syndicate/create_syndicate/"), 1u) << "a refused name sends nothing";
    const std::string faction = Devserver::FactionOf(server.Store(), playerA);
    ASSERT_FALSE(faction.empty());
    EXPECT_EQ(CountOf(createLines, "faction created Alpha Racers " + faction), 1u) << create.out;
    EXPECT_EQ(SoftCurrency(server, a.options, playerA), before - 500) << "the founding price, charged once";

    const E2e::RunResult search = b.PlayPictured(server.Url(), E2e::JourneyRun::Script("faction-search.txt"));
    ASSERT_EQ(search.status, 0) << search.out;
    const auto searchLines = Testing::SplitLines(search.out);
    EXPECT_EQ(CountOf(searchLines, "faction refused kq_syndicate/create_syndicate/ -16"), 2u)
        << "the second confirm sends the name kept on the screen: " << search.out;
    EXPECT_EQ(CountOf(searchLines, "faction created "), 0u);
    EXPECT_LT(IndexOf(searchLines, "request kq_syndicate/get_all_syndicates_by_name/"), searchLines.size());
    EXPECT_LT(IndexOf(searchLines, "request kq_syndicate/does_syndicate_exist/"),
              IndexOf(searchLines, "faction details Alpha Racers members 1 status open"))
        << "the faction is checked before its details open";
    EXPECT_EQ(CountOf(searchLines, "faction joined Alpha Racers"), 1u);
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerB), faction);
    EXPECT_EQ(SoftCurrency(server, a.options, playerA), before - 500);
    const auto record = Devserver::FactionRecord(server.Store(), faction);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->at("member_ids").as_array().size(), 2u);

    // A opens B's profile from the member list of the details screen: a leader over a recruit, the
    // lowest role, may kick and promote but not demote. A promotes B, and the server keeps it.
    auto role = [&](const std::string& player) {
        const auto kept = Devserver::FactionRecord(server.Store(), faction);
        return kept ? std::string(kept->at("roles").at(player).as_string()) : std::string();
    };
    auto profileOf = [&](const E2e::JourneyRun& run, const char* script, const std::string& name,
                         const std::string& player) {
        return E2e::ScriptWith(run.scratch.path(), script, {{"{name}", name}, {"{player}", player}});
    };
    const E2e::RunResult promote =
        a.Play(server.Url(), profileOf(a, "faction-promote.txt", kNameB, playerB),
               "--screenshots '" + a.pictures.string() + "' --log '" + (a.scratch.path() / "promote.log").string() + "'");
    ASSERT_EQ(promote.status, 0) << promote.out;
    const auto promoteLines = Testing::SplitLines(promote.out);
    EXPECT_EQ(CountOf(promoteLines, "faction profile " + playerB + " buttons kick,promote"), 1u) << promote.out;
    EXPECT_EQ(CountOf(promoteLines, "faction role " + playerB + " Recruit->Enforcer"), 1u);
    EXPECT_EQ(role(playerB), "Enforcer");
    E2e::ExpectPictured(a.pictures, {"frontEnd_allianceNoAlliance", "frontEnd_allianceCreate", "frontEnd_allianceDetail",
                                     "frontEnd_player_profile", "profile-shown"});
    // The profile's body is filled from its replies, with the two buttons a leader has over a recruit.
    EXPECT_EQ(CountOf(promoteLines, "profile shown " + playerB + " buttons 2"), 1u) << promote.out;
    bool named = false;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom((a.scratch.path() / "promote.log").string())) {
        if (record.picture.find("profile-shown") != std::string::npos) {
            named = std::find(record.texts.begin(), record.texts.end(), kNameB) != record.texts.end();
        }
    }
    EXPECT_TRUE(named) << "the profile's picture shows the other player's name";
    // The member list is pictured once its tiles have come, the other member's among them; the
    // profile's buttons stand apart.
    bool listed = false;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom((a.scratch.path() / "promote.log").string())) {
        if (record.picture.find("faction-members") != std::string::npos) {
            listed = listed || std::find(record.texts.begin(), record.texts.end(), kNameB) != record.texts.end();
        }
    }
    EXPECT_TRUE(listed) << "the filled member list was pictured with the other member";
    const E2e::RunLayouts promoteLayouts = E2e::ReadPictureLayoutsFrom((a.scratch.path() / "promote.log").string());
    const E2e::PictureLayout* profile = E2e::FirstLayoutOf(promoteLayouts, "profile-shown");
    ASSERT_NE(profile, nullptr) << "the profile's picture has its layout line";
    EXPECT_EQ(profile->overlaps, 0) << testing::PrintToString(profile->overlapping);

    // B, now an Enforcer, reads the roles back through the screens: the leader's profile offers
    // nothing. B's kick of A, sent as built whatever B's role, is refused by the server.
    const E2e::RunResult seen = b.Play(server.Url(), profileOf(b, "faction-profile.txt", kNameA, playerA));
    ASSERT_EQ(seen.status, 0) << seen.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(seen.out), "faction profile " + playerA + " buttons none"), 1u) << seen.out;
    const E2e::RunResult kick = b.Play(server.Url(),
                                       E2e::ScriptWith(b.scratch.path(), "dev-faction-kick.txt", {{"{player}", playerA}}),
                                       "--developer");
    ASSERT_EQ(kick.status, 0) << kick.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(kick.out), "dev reply kq_syndicate/kick_member/ -20"), 1u) << kick.out;
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerA), faction) << "A is still a member";
    EXPECT_EQ(role(playerA), "Leader");

    // A later run of A reads B's new role back: an enforcer can now also be demoted.
    const fs::path againLog = a.scratch.path() / "again.log";
    const E2e::RunResult again = a.Play(server.Url(), profileOf(a, "faction-profile.txt", kNameB, playerB),
                                        "--screenshots '" + (a.scratch.path() / "again").string() + "' --log '" +
                                            againLog.string() + "'");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(again.out), "faction profile " + playerB + " buttons kick,demote,promote"), 1u)
        << again.out;
    // Three management buttons in a row, none over another.
    const E2e::RunLayouts againLayouts = E2e::ReadPictureLayoutsFrom(againLog.string());
    const E2e::PictureLayout* three = E2e::FirstLayoutOf(againLayouts, "profile-shown");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->overlaps, 0) << testing::PrintToString(three->overlapping);

    // A later run of A reads the faction back from the server and leaves it: the other member,
    // chosen from the stored members, takes the lead.
    const E2e::RunResult leave = a.Play(server.Url(), E2e::JourneyRun::Script("faction-leave.txt"));
    ASSERT_EQ(leave.status, 0) << leave.out;
    EXPECT_EQ(CountOf(Testing::SplitLines(leave.out), "faction left Alpha Racers kicked=0"), 1u);
    EXPECT_TRUE(Devserver::FactionOf(server.Store(), playerA).empty());
    EXPECT_EQ(Devserver::FactionOf(server.Store(), playerB), faction);
    const auto after = Devserver::FactionRecord(server.Store(), faction);
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(after->at("roles").at(playerB).as_string()), "Leader");

    // B, now the leader, makes the faction take requests only from its edit screen: only the status
    // is sent.
    const E2e::RunResult edit = b.PlayPictured(server.Url(), E2e::JourneyRun::Script("faction-edit.txt"));
    ASSERT_EQ(edit.status, 0) << edit.out;
    const auto editLines = Testing::SplitLines(edit.out);
    EXPECT_EQ(CountOf(editLines, "request kq_syndicate/set_syndicate_recruitment_status/"), 1u) << edit.out;
    EXPECT_EQ(CountOf(editLines, "request kq_syndicate/set_syndicate_headline/"), 0u);
    EXPECT_EQ(CountOf(editLines, "request kq_syndicate/set_syndicate_symbol/"), 0u);
    const auto edited = Devserver::FactionRecord(server.Store(), faction);
    ASSERT_TRUE(edited);
    EXPECT_EQ(std::string(edited->at("recruitment_status").as_string()), "request_only");

    // A asks to join with the suggested text: the server keeps the application, A is no member yet.
    const E2e::RunResult apply = a.Play(server.Url(), E2e::JourneyRun::Script("faction-apply.txt"));
    ASSERT_EQ(apply.status, 0) << apply.out;
    const auto applyLines = Testing::SplitLines(apply.out);
    EXPECT_EQ(CountOf(applyLines, "faction applied Alpha Racers"), 1u) << apply.out;
    EXPECT_EQ(CountOf(applyLines, "request kq_syndicate/apply_to_syndicate/"), 1u);
    EXPECT_TRUE(Devserver::FactionOf(server.Store(), playerA).empty());
    const auto applied = Devserver::FactionRecord(server.Store(), faction);
    ASSERT_TRUE(applied);
    const auto& pending = applied->at("pending_join_user_ids").as_array();
    EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& id) { return id.as_string() == playerA; }),
              1);
}

} // namespace
