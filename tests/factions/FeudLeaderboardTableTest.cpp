// The feud leaderboard table: rows built from tier objects ("^" and repeated ids), the reward text
// with one slot per entry, the tier a rank falls in (the last tier open-ended), and the row of
// the feud on show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"

namespace {

// Loads small JSON tables into the leaderboard manager and checks the rows, tiers and rewards that
// come back. Both data managers are process-wide singletons, so what one test loads would still be
// there for the next; setup fills the currencies and teardown empties both. Each test loads its
// own board table first, then reads rows through the shared accessor.
class FeudLeaderboardTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Reward ids are looked up among loaded items, so these two currencies are the ids the
        // reward test can resolve.
        CurrencyDataManager::Instance().Load(std::string(R"([
            {"CurrencyID": "Soft", "CurrencyCategory": "NormalCurrency"},
            {"CurrencyID": "Hard", "CurrencyCategory": "NormalCurrency"}])"));
    }
    void TearDown() override {
        Boards().Unload();
        CurrencyDataManager::Instance().Unload();
    }
    static FactionFeudLeaderboardDataManager& Boards() { return FactionFeudLeaderboardDataManager::Instance(); }
    static std::vector<int> MinimumRanks(const FactionFeudLeaderboardData& row) {
        std::vector<int> ranks;
        for (const auto& tier : row.tiers) {
            ranks.push_back(tier.minimumRank);
        }
        return ranks;
    }
};

// A caret continues the row before it, so the leading one, with no row yet, is dropped and its 99
// appears nowhere. The second "A" comes after "B" but still adds its tier to the first "A", giving
// 1, 2, 4 and two rows in total.
TEST_F(FeudLeaderboardTable, CaretsAndRepeatedIdsAddTiersToTheFirstRowOfTheirId) {
    Boards().Load(std::string(R"([
        {"LeaderboardID": "^", "MinimumRank": 99},
        {"LeaderboardID": "A", "gate": "gate_x", "MinimumRank": 1, "TrophyReward": "T1"},
        {"LeaderboardID": "^", "MinimumRank": 2},
        {"LeaderboardID": "B", "MinimumRank": 1},
        {"LeaderboardID": "A", "gate": "gate_y", "MinimumRank": 4}])"));
    ASSERT_EQ(Boards().GetDataCount(), 2);
    const auto* a = Boards().GetData("A", true);
    const auto* b = Boards().GetData("B", true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(MinimumRanks(*a), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(MinimumRanks(*b), (std::vector<int>{1}));
    EXPECT_EQ(a->tiers[0].trophyReward, "T1");
    // A tier added by a caret does not inherit the reward of the tier before it.
    EXPECT_EQ(a->tiers[1].trophyReward, "");
    // The gate is the creating object's; a row without one has none.
    EXPECT_EQ(a->gate, std::optional<std::string>("gate_x"));
    EXPECT_FALSE(b->gate.has_value());
}

TEST_F(FeudLeaderboardTable, TheRewardTextKeepsOneSlotPerPiece) {
    struct Case {
        const char* text;
        std::vector<int> amounts; // -1: the slot is empty
    };
    // A missing or non-numeric amount counts as 1, and the whole text must be a number, so "2x"
    // also gives 1. Spaces around a piece are trimmed, but one before the colon stays in the id,
    // which then matches nothing. An unknown id keeps an empty slot, so later rewards hold their
    // positions.
    const Case cases[] = {
        {"Soft:3;Hard;Soft:lots", {3, 1, 1}},
        {" Soft:500 ; Hard:20 ", {500, 20}},
        {"Soft :5", {-1}},
        {"Soft:5;NoSuchItem:2;Hard:1", {5, -1, 1}},
        {"Soft:2x", {1}},
        {"", {}},
    };
    Boards().Load(std::string(R"([{"LeaderboardID": "A"}])"));
    const auto& row = *Boards().GetData("A");
    for (const auto& c : cases) {
        const auto slots = FactionFeudLeaderboardTierData::GenerateRewards(row, c.text);
        std::vector<int> amounts;
        for (const auto& slot : slots) {
            amounts.push_back(slot ? slot->Amount : -1);
        }
        EXPECT_EQ(amounts, c.amounts) << c.text;
    }
    // The cases above compare amounts only; this one checks that the id reaches the entry.
    const auto slots = FactionFeudLeaderboardTierData::GenerateRewards(row, "Hard:7");
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->GetItemID(), "Hard");
}

TEST_F(FeudLeaderboardTable, ARankFallsInTheTierThatCoversItAndTheLastTierHoldsOnlyItsMinimum) {
    Boards().Load(std::string(R"([
        {"LeaderboardID": "A", "MinimumRank": 1}, {"LeaderboardID": "^", "MinimumRank": 2},
        {"LeaderboardID": "^", "MinimumRank": 3}, {"LeaderboardID": "^", "MinimumRank": 4},
        {"LeaderboardID": "^", "MinimumRank": 11},
        {"LeaderboardID": "Empty"}])"));
    const auto& row = *Boards().GetData("A");
    // A tier runs up to the rank before the next tier's minimum: the one starting at 4 covers 4 to
    // 10, so rank 7 gives index 3. The last has no successor and matches 11 alone, so 12 gives -1.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3},
                                         {7, 3}, {10, 3}, {11, 4}, {12, -1}, {30, -1}};
    for (const auto& [rank, tier] : cases) {
        EXPECT_EQ(row.GetTierIndex(rank), tier) << "rank " << rank;
    }
    EXPECT_EQ(row.GetTier(-1), nullptr);
    // Comparing addresses shows that the row's own tier is returned, not a copy.
    EXPECT_EQ(row.GetTier(11), &row.tiers.back());
    EXPECT_EQ(row.GetTier(30), nullptr);
    // "Empty" has the one tier its own object made, minimum 0: it holds rank 0 alone.
    EXPECT_EQ(Boards().GetData("Empty")->GetTierIndex(0), 0);
    EXPECT_EQ(Boards().GetData("Empty")->GetTierIndex(5), -1);
}

TEST_F(FeudLeaderboardTable, TheShownFeudsRowIsTheLaterMatchElseTheFirst) {
    Boards().Load(std::string(R"([{"LeaderboardID": "A"}, {"LeaderboardID": "B"}, {"LeaderboardID": "C"}])"));
    auto feudOn = [](const char* board) {
        FactionFeudData feud;
        feud.leaderboard = board ? Boards().GetData(board, true) : nullptr;
        return feud;
    };
    const FactionFeudData onA = feudOn("A");
    const FactionFeudData onC = feudOn("C");
    const FactionFeudData onNone = feudOn(nullptr);
    auto shown = [](const FactionFeudData* current, const FactionFeudData* previous) {
        const auto* row = Boards().GetShownFeudRow(current, previous);
        return row ? row->ID() : std::string("null");
    };
    // Swapping the arguments still gives "C": position in the table decides, not which feud is
    // current.
    EXPECT_EQ(shown(&onA, &onC), "C");
    EXPECT_EQ(shown(&onC, &onA), "C");
    EXPECT_EQ(shown(&onA, nullptr), "A");
    EXPECT_EQ(shown(nullptr, &onC), "C");
    EXPECT_EQ(shown(&onNone, &onNone), "A");
    EXPECT_EQ(shown(nullptr, nullptr), "A");
    // One feud's row: the running feud's alone while one runs, however the table is ordered.
    auto running = [](const FactionFeudData* current, const FactionFeudData* previous) {
        const auto* row = Boards().GetRunningFeudRow(current, previous);
        return row ? row->ID() : std::string("null");
    };
    EXPECT_EQ(running(&onA, &onC), "A");
    EXPECT_EQ(running(&onC, &onA), "C");
    // The previous feud's "C" is not consulted once a current feud exists, even one without a
    // board.
    EXPECT_EQ(running(&onNone, &onC), "A") << "a running feud without a board takes the first row";
    EXPECT_EQ(running(nullptr, &onC), "C");
    EXPECT_EQ(running(nullptr, nullptr), "A");
    Boards().Unload();
    // With the table empty there is no first row to fall back on, so both lookups return null.
    EXPECT_EQ(shown(&onA, &onC), "null");
    EXPECT_EQ(running(&onA, &onC), "null");
}

} // namespace
