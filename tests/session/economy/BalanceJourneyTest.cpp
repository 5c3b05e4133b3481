// The journey line of each balance the server moves: the full list at start-up, the inventory
// update and the single balance messages; unchanged balances and capacities say nothing.
#include "EconomyFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/util/Journey.h"

namespace {

// Collects the journey lines that start with "balance changed " while messages are dispatched.
// Other journey lines are dropped, so a case compares balance lines alone.
class BalanceJourney : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.rfind("balance changed ", 0) == 0) {
                lines.push_back(line);
            }
        });
    }
    // The handler captures `this`, so it has to be unsubscribed before the fixture goes away.
    void TearDown() override { Engine::Journey::lineLogged().Unsubscribe(token); }
    // Leaves `lines` empty, so each case sees just what its own messages logged.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

// The cases run in order on one fixture, and each starts from the balances the one before left. By
// the last case HardCurrency is 45 and SoftCurrency 1500, so a list with just HardCurrency 45 logs
// SoftCurrency 0 and nothing else. Reordering the cases changes what they expect.
TEST_F(BalanceJourney, EveryBalanceTheServerMovesIsLoggedOnce) {
    const struct Case {
        const char* what;
        const char* messages;
        std::vector<std::string> expected;
    } cases[] = {
        {"the start-up list, in id order, capacities left out",
         R"([[3016,0,"{\"SoftCurrency\":1000,\"HardCurrency\":50,\"HealthPack_CurrentMax\":10,\"Oil\":0}"]])",
         {"balance changed HardCurrency 50", "balance changed SoftCurrency 1000"}},
        {"the same list again moves nothing",
         R"([[3016,0,"{\"SoftCurrency\":1000,\"HardCurrency\":50,\"HealthPack_CurrentMax\":10}"]])", {}},
        {"a conversion's inventory update",
         R"([[9000,0,{"Currency": {"HardCurrency": 40, "SoftCurrency": 1500, "HealthPack_CurrentMax": 12}}]])",
         {"balance changed HardCurrency 40", "balance changed SoftCurrency 1500"}},
        {"a single balance, and one already held",
         R"([[3015,0,["HardCurrency",45]],[3015,0,["SoftCurrency",1500]]])", {"balance changed HardCurrency 45"}},
        {"a list without a held balance empties it",
         R"([[3016,0,"{\"HardCurrency\":45}"]])", {"balance changed SoftCurrency 0"}},
    };
    for (const Case& c : cases) {
        Dispatch(c.messages);
        EXPECT_EQ(Take(), c.expected) << c.what;
    }
}

} // namespace
