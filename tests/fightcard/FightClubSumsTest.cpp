// The Fight Club's sums: the ticket packs that cover a shortfall, the packs and hard currency a
// lineup's heal takes, and the HP a lineup has left.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/CharacterItem.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "fightcard/FightClubResultsScript.h"

TEST(FightClubTickets, WholePacksCoverTheShortfall) {
    struct Case {
        int missing, perPack, packs, tickets;
    };
    for (const Case c : {Case{3, 5, 1, 5}, Case{5, 5, 1, 5}, Case{6, 5, 2, 10}, Case{1, 1, 1, 1}, Case{0, 5, 0, 0},
                         Case{3, 0, 0, 0}}) {
        const auto buy = FightClubModalsScript::TicketPacks(c.missing, c.perPack);
        EXPECT_EQ(buy.packs, c.packs) << c.missing << " missing, " << c.perPack << " a pack";
        EXPECT_EQ(buy.tickets, c.tickets) << c.missing << " missing, " << c.perPack << " a pack";
    }
}

TEST(FightClubHeal, OwnedPacksFirstThenHardCurrencyForTheRest) {
    // Hard currency: 10 for each pack a racer still lacks after the owned ones it was given.
    struct Case {
        const char* what;
        int owned;
        std::vector<int> needs;
        int packs, hc;
    };
    const Case cases[] = {
        {"3 packs, two racers needing 2: every pack used, one bought", 3, {2, 2}, 3, 10},
        {"enough packs", 5, {2, 2}, 4, 0},
        {"no packs at all", 0, {2, 2}, 0, 40},
        {"nobody hurt", 3, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto plan = FightClubController::PlanLineupHeal(
            c.owned, c.needs, [&c](std::size_t i, int used) { return (c.needs[i] - used) * 10; });
        EXPECT_EQ(plan.packs, c.packs) << c.what;
        EXPECT_EQ(plan.cash, c.hc) << c.what;
    }
}

TEST(FightClubResults, HPLeftRoundsHalvesToEvenAndIsZeroWithoutRacers) {
    EXPECT_EQ(FightClubResultsScript::HPLeftPercent(250, 400), 62) << "62.5 rounds to the even neighbour";
    EXPECT_EQ(FightClubResultsScript::HPLeftPercent(251, 400), 63);
    EXPECT_EQ(FightClubResultsScript::HPLeftPercent(100, 100), 100);
    EXPECT_EQ(FightClubResultsScript::HPLeftPercent(0, 0), 0) << "no racer: 0 %, not a division by 0";
    EXPECT_EQ(FightClubResultsScript::HPLeftPercent(std::vector<std::shared_ptr<CharacterItem>>{nullptr}), 0);
}
