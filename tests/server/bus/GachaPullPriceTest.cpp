// The pull prices the pull buttons show and the development server charges. Both read this one
// rule, so a case here that drifts is a player charged other than what the button said.
#include <gtest/gtest.h>

#include <climits>

#include "server/bus/GachaPullPrice.h"

namespace {

namespace Price = OrvCore::GachaPullPrice;

struct PackCase {
    int pulls;
    int cost;
    int alternateCost;
    float discount;
    int expected;
};

TEST(GachaPullPrice, PacksCostTheirPullsInTheAlternateCurrencyLessTheTruncatedDiscount) {
    const PackCase cases[] = {
        {10, 1, 30, 0.1f, 270},   // ten pulls of a token worth 30 gems, a tenth off
        {1, 1, 30, 0.0f, 30},     // one pull, no discount
        {7, 1, 1, 0.15f, 6},      // 1.05 off is truncated to 1
        {3, 2, 5, 0.5f, 15},      // a half of 30
        {10, 1, 30, 1.0f, 0},     // all off
        {0, 1, 30, 0.1f, 0},      // an absent option
        {10, 0, 30, 0.1f, 0},     // a free event
    };
    for (const PackCase& c : cases) {
        EXPECT_EQ(Price::PackCost(c.pulls, c.cost, c.alternateCost, c.discount), c.expected)
            << c.pulls << " x " << c.cost << " x " << c.alternateCost << " less " << c.discount;
    }
}

TEST(GachaPullPrice, LargeProductsClampInsteadOfWrapping) {
    // 40 x 100,000 x 1,000 is four billion: a 32-bit product would wrap negative and sell free.
    EXPECT_EQ(Price::PackTotal(40, 100000, 1000), INT_MAX);
    EXPECT_EQ(Price::PackCost(40, 100000, 1000, 0.0f), INT_MAX);
    EXPECT_GT(Price::PackCost(40, 100000, 1000, 0.1f), 0);
    EXPECT_EQ(Price::PackTotal(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(Price::PackTotal(-INT_MAX, INT_MAX, INT_MAX), INT_MIN);
    EXPECT_EQ(Price::TokenCost(40, INT_MAX), INT_MAX);
    EXPECT_EQ(Price::TokenCost(10, 3), 30);
    // A discount whose product leaves the int range is clamped before it is narrowed.
    EXPECT_EQ(Price::PackCost(1, 1, INT_MAX, -2.0f), INT_MAX);
}

TEST(GachaPullPrice, AClaimBuysWhatTheBalancePaysForUpToTheCap) {
    struct ClaimCase {
        long long owned;
        int cost;
        int pulls;
    };
    const ClaimCase cases[] = {
        {125, 3, 40},   // 41 paid for, capped
        {120, 3, 40},
        {7, 3, 2},
        {2, 3, 0},
        {5, 0, 0},      // a price of 0 claims nothing
        {5, -1, 0},
        {0, 1, 0},
        {-4, 1, 0},
        {10'000'000'000LL, 1, 40},
    };
    for (const ClaimCase& c : cases) {
        EXPECT_EQ(Price::ClaimCount(c.owned, c.cost), c.pulls) << c.owned << " at " << c.cost;
    }
    EXPECT_EQ(Price::TokenCost(Price::ClaimCount(125, 3), 3), 120);
}

TEST(GachaPullPrice, TheDiscountLabelShowsWholePercent) {
    EXPECT_EQ(Price::PercentOff(0.1f), 10);
    EXPECT_EQ(Price::PercentOff(0.155f), 15);
    EXPECT_EQ(Price::PercentOff(0.0f), 0);
    EXPECT_EQ(Price::PercentOff(1e30f), INT_MAX);
}

} // namespace
