// A returning player with the Fight Card on in a data copy, against a devserver whose clock is
// inside the Neon Cup's week (scripts/journeys/fight-club.txt): the card is joined with its free
// play, its lineup opens joined (its rewards popup shows its help tip), the quit popup leaves the card (the exit request is sent and the
// league is no longer joined, the free play still counted), the results show no match won; the
// lineup of the card left opens unjoined, and the second join, from the card's pre-join hub,
// takes exactly one ticket.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "StoredHoldings.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

long long Tickets(Testing::TestDevserver& server, const std::string& player) {
    return E2e::StoredCurrency(server, player, "FightCardGenericTicket");
}

TEST(FightClubJourney, TheJoinedCardIsQuitFromItsLineupAndJoinedAgainWithATicket) {
    E2e::JourneyRun run("quillfen-fight-club", 400);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SwitchOnFeatureGate(data, "fightcard");
    run.options.dataDir = data;
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 30) + 12h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long tickets = Tickets(server, player);

    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult result =
        run.Play(server.Url(), E2e::JourneyRun::Script("fight-club.txt"),
                 "--screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(result.status, 0) << result.out;
    // Every picture of the card's screens shows its controls apart (none under the chat strip),
    // its texts whole and no white stand-in; the title strip names the card's screens.
    const E2e::RunLayouts layouts = E2e::ReadPictureLayoutsFrom(log.string());
    EXPECT_FALSE(layouts.pictured.empty()) << "the detailed log holds no picture record";
    E2e::ExpectLayoutRule(layouts, true);
    EXPECT_NE(result.out.find("title \"FIGHT CARD\"\n"), std::string::npos) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t freeJoin = E2e::IndexOf(lines, "fightcard join FC_NeonCup ok free");
    const std::size_t open = E2e::IndexOf(lines, "fightclub open FC_NeonCup joined=1 slots 3 filled 1/1");
    const std::size_t modal = E2e::IndexOf(lines, "fightclub modal quitConfirm");
    const std::size_t results = E2e::IndexOf(lines, "fightclub results FC_NeonCup quit matches 0 hp ");
    const std::size_t exit = E2e::IndexOf(lines, "request fightcard/exit_fight_card/");
    const std::size_t left = E2e::IndexOf(lines, "fightcard progress FC_NeonCup joined=0 used_free=1");
    const std::size_t reopened = E2e::IndexOf(lines, "fightclub open FC_NeonCup joined=0 slots 3 filled ");
    const std::size_t ticketJoin = E2e::IndexOf(lines, "fightcard join FC_NeonCup ok ticket FightCardGenericTicket 1");
    ASSERT_LT(freeJoin, lines.size()) << result.out;
    ASSERT_LT(open, lines.size()) << result.out;
    ASSERT_LT(modal, lines.size()) << result.out;
    ASSERT_LT(results, lines.size()) << result.out;
    ASSERT_LT(exit, lines.size()) << result.out;
    ASSERT_LT(left, lines.size()) << result.out;
    ASSERT_LT(reopened, lines.size()) << result.out;
    ASSERT_LT(ticketJoin, lines.size()) << result.out;
    EXPECT_LT(freeJoin, open);
    EXPECT_LT(open, modal);
    EXPECT_LT(modal, results);
    EXPECT_LT(results, exit) << "a quit leaves the card as the results open";
    EXPECT_LT(left, reopened);
    EXPECT_LT(reopened, ticketJoin);
    EXPECT_EQ(E2e::CountOf(lines, "screen push frontEnd_fight_card_rules"), 1u) << "the rules on the first visit only";
    EXPECT_EQ(E2e::CountOf(lines, "fightclub rewards help"), 1u) << "the rewards' help tip";
    EXPECT_EQ(E2e::CountOf(lines, "request fightcard/exit_fight_card/"), 1u) << "continue sends no second exit";
    EXPECT_EQ(E2e::CountOf(lines, "request fightcard/join_fight_card/"), 2u) << "one join per tap";
    EXPECT_EQ(Tickets(server, player), tickets - 1) << "the second join takes exactly one ticket";
    E2e::ExpectPictured(run.pictures, {"frontEnd_fight_card_hub", "frontEnd_fight_card_modals",
                                       "frontEnd_fight_card_rules", "frontEnd_fight_card_results",
                                       "frontEnd_fight_card_rewards"});
}

} // namespace
