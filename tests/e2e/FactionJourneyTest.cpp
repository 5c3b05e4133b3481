// Two players reach the faction screens from the "Faction" button, on data where the faction menu
// opens at rank 1 (scripts/journeys/faction-*.txt): A, in no faction, lands on the search screen,
// founds "Alpha Racers" through the create screen and is charged the founding price once; B's
// founding under the same name is refused by the server, twice, the screen keeping the typed name,
// and B finds the faction by searching for "Alpha", opens its details and joins it; A, in a later
// run, opens the faction home's details and leaves, B taking the lead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "JourneyRun.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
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
    EXPECT_EQ(CountOf(searchLines, "faction refused kq_syndicate/create_syndicate/ -43"), 2u)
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
}

} // namespace
