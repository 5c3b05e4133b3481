// A returning player with the Fight Card on in a data copy, against a devserver whose clock is
// inside the Neon Cup's week (scripts/journeys/fight-card.txt): the events tab lists the card, its
// hub shows tier 1 with the saved one-character team and the free play, the rewards browser
// opens, and the join takes the free play, which the server stores without charging a ticket.
// Once the clock has passed Sunday 22:00 the next start lists no card and the league is no longer
// joined, and nothing is charged or paid again.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

long long Stored(Testing::TestDevserver& server, const std::string& player, const char* currencyId) {
    const Engine::Json::Value holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* currency = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* amount =
        currency && currency->is_object() ? currency->as_object().if_contains(currencyId) : nullptr;
    return amount ? amount->to_number<long long>() : 0;
}

TEST(FightCardJourney, TheCardIsJoinedWithItsFreePlayAndLeavesTheListWhenItsWeekEnds) {
    E2e::JourneyRun run("quillfen-fight-card", 400);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SwitchOnFeatureGate(data, "fightcard");
    run.options.dataDir = data;
    // A Wednesday of the card's week (Monday 00:00 to Sunday 22:00).
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 30) + 12h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long tickets = Stored(server, player, "FightCardGenericTicket");
    const long long soft = Stored(server, player, "SoftCurrency");
    EXPECT_EQ(tickets, 3);

    const E2e::RunResult joined = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("fight-card.txt"));
    ASSERT_EQ(joined.status, 0) << joined.out;
    const auto lines = Testing::SplitLines(joined.out);
    const std::size_t tile = E2e::IndexOf(lines, "fightcard tile FC_NeonCup ");
    ASSERT_LT(tile, lines.size()) << joined.out;
    EXPECT_EQ(E2e::Words(lines[tile]).at(3), "joined=0");
    // Shown when pushed and again when the rewards browser gives the focus back.
    EXPECT_EQ(E2e::CountOf(lines, "fightcard hub FC_NeonCup tier 1 lineup 1/3 free 1"), 2u) << joined.out;
    EXPECT_EQ(E2e::CountOf(lines, "fightcard join FC_NeonCup ok free"), 1u) << joined.out;
    EXPECT_LT(E2e::IndexOf(lines, "fightcard progress FC_NeonCup joined=1 used_free=1 tier=1"), lines.size())
        << joined.out;
    EXPECT_EQ(Stored(server, player, "FightCardGenericTicket"), tickets) << "a free play charges no ticket";
    E2e::ExpectPictured(run.pictures, {"frontEnd_fight_card_prejoin_hub", "frontEnd_fight_card_rewards"});

    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    const auto moved = client.Post("/dev/clock", "set=2027-01-03T22:30:00Z", "application/x-www-form-urlencoded");
    ASSERT_TRUE(moved && moved->status == 200);
    const E2e::RunResult ended = run.Play(server.Url(), E2e::JourneyRun::Script("fight-card-ended.txt"));
    ASSERT_EQ(ended.status, 0) << ended.out;
    const auto after = Testing::SplitLines(ended.out);
    EXPECT_LT(E2e::IndexOf(after, "fightcard cards 0"), after.size()) << ended.out;
    EXPECT_LT(E2e::IndexOf(after, "fightcard progress FC_NeonCup joined=0"), after.size()) << ended.out;
    EXPECT_EQ(Stored(server, player, "FightCardGenericTicket"), tickets);
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), soft) << "nothing is paid again";
}

} // namespace
