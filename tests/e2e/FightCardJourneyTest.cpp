// A returning player with the Fight Card on in a data copy, against a devserver whose clock is
// inside the Neon Cup's week (scripts/journeys/fight-card.txt): the events tab lists the card, its
// hub shows tier 1 with the saved one-character team and the free play, the rewards browser
// opens, and the join takes the free play, which the server stores without charging a ticket.
// The card's two races follow: the second starts with the racer's HP the first left, a lost
// first race leaves the opponents as they were, and each won match pays its tier reward once.
// Once the clock has passed Sunday 22:00 the next start lists no card and the league is no longer
// joined, and nothing is charged or paid again.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "StoredHoldings.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

long long Stored(Testing::TestDevserver& server, const std::string& player, const char* currencyId) {
    return E2e::StoredCurrency(server, player, currencyId);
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

    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult joined =
        run.Play(server.Url(), E2e::JourneyRun::Script("fight-card.txt"),
                 "--screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(joined.status, 0) << joined.out;
    // The card's hubs, its rewards and the races it opens keep the layout rule, tolerating nothing,
    // and the title strip names the card's hubs.
    const E2e::RunLayouts layouts = E2e::ReadPictureLayoutsFrom(log.string());
    EXPECT_FALSE(layouts.pictured.empty()) << "the detailed log holds no picture record";
    E2e::ExpectLayoutRule(layouts, true);
    EXPECT_NE(joined.out.find("title \"NEON CUP\"\n"), std::string::npos) << joined.out;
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
    E2e::ExpectPictured(run.pictures, {"frontEnd_fight_card_prejoin_hub", "frontEnd_fight_card_rewards",
                                       "frontEnd_playHubStandalone"});

    // fightcard match <league> <quest> wave <w> racer <id> hp <cur>/<max> opponents <id>:<h>,...
    // fightcard result <league> <quest> <win|lose> opponents <h,...> hp <id>:<cur>/<max>
    const auto matches = E2e::IndicesOf(lines, "fightcard match FC_NeonCup ");
    const auto results = E2e::IndicesOf(lines, "fightcard result FC_NeonCup ");
    ASSERT_EQ(matches.size(), 2u) << joined.out;
    ASSERT_EQ(results.size(), 2u) << joined.out;
    const auto first = E2e::Words(lines[matches[0]]);
    const auto firstEnd = E2e::Words(lines[results[0]]);
    const auto second = E2e::Words(lines[matches[1]]);
    ASSERT_EQ(first.size(), 12u) << lines[matches[0]];
    ASSERT_EQ(firstEnd.size(), 9u) << lines[results[0]];
    ASSERT_EQ(second.size(), 12u) << lines[matches[1]];
    EXPECT_LT(results[0], matches[1]);
    const auto hpOf = [](const std::string& text) {
        const auto slash = text.find('/');
        return std::pair{std::stoi(text.substr(0, slash)), std::stoi(text.substr(slash + 1))};
    };
    const int maxHP = hpOf(first[9]).second;
    EXPECT_EQ(firstEnd[8], first[7] + ":" + second[9]) << "the second race starts with the HP the first left";
    EXPECT_LT(hpOf(second[9]).first, hpOf(first[9]).first) << "the race cost HP, and none came back";
    EXPECT_LT(hpOf(second[9]).first, maxHP);
    EXPECT_EQ(second[7], first[7]) << "the same racer while it has HP";
    const bool firstWon = firstEnd[4] == "win";
    if (firstWon) {
        EXPECT_EQ(firstEnd[6], "0.00,0.00") << "a win leaves every opponent behind";
        EXPECT_EQ(second[3], "Q_FC_Neon_2") << "a won match opens the next";
    } else {
        EXPECT_EQ(second[3], first[3]) << "a lost match is raced again";
        // The rematch's opponents have the health the first race left them.
        std::string healths;
        for (std::size_t from = 0; from < second[11].size();) {
            const std::size_t comma = std::min(second[11].find(',', from), second[11].size());
            const std::string entry = second[11].substr(from, comma - from);
            healths += (healths.empty() ? "" : ",") + entry.substr(entry.find(':') + 1);
            from = comma + 1;
        }
        EXPECT_EQ(healths, firstEnd[6]);
    }
    long long tierRewards = 0;
    for (std::size_t r : results) {
        const auto words = E2e::Words(lines[r]);
        if (words[4] == "win") {
            tierRewards += words[3] == "Q_FC_Neon_1" ? 150 : 300;
        }
    }
    long long raceRewards = 0;
    for (std::size_t r : E2e::IndicesOf(lines, "finish reward SoftCurrency ")) {
        raceRewards += std::stoll(E2e::Words(lines[r]).at(3));
    }
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), soft + tierRewards + raceRewards) << joined.out;
    const long long afterRaces = Stored(server, player, "SoftCurrency");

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
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), afterRaces) << "nothing is paid again";
}

} // namespace
