// What a card race leaves of the quest's opponents: the ones the player's kart finished ahead of
// are out, the ones ahead of it and the ones already out keep their health, in wave order.
#include <gtest/gtest.h>

#include <vector>

#include "fightcard/FightCardRace.h"

TEST(FightCardRaceEnd, OpponentsBehindThePlayerAreOutAndTheOthersKeepTheirHealth) {
    struct Case {
        const char* what;
        std::vector<float> before;
        std::vector<bool> behind; // per raced opponent
        std::vector<float> after;
    };
    const Case cases[] = {
        {"a win puts every raced opponent out", {1.0f, 1.0f}, {true, true}, {0.0f, 0.0f}},
        {"a last place leaves them as they were", {1.0f, 0.5f}, {false, false}, {1.0f, 0.5f}},
        {"only the one behind is out", {1.0f, 1.0f}, {false, true}, {1.0f, 0.0f}},
        {"an opponent already out did not race: the flags skip it", {0.0f, 1.0f, 0.7f}, {true, false},
         {0.0f, 0.0f, 0.7f}},
        {"opponents without a flag keep their health", {1.0f, 1.0f}, {true}, {0.0f, 1.0f}},
        {"no opponents", {}, {true}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightCardRace::RemainingAfterRace(c.before, c.behind), c.after) << c.what;
    }
}
