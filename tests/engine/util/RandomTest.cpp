#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>

#include "engine/util/Random.h"

TEST(Random, ForcedDrawsHitBothEndsOfEveryRange) {
    Engine::Random::ClearForcedValues();
    Engine::Random::ForceNextValues({0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Engine::Random::value(), 0.0f);
    EXPECT_EQ(Engine::Random::value(), 1.0f);
    EXPECT_EQ(Engine::Random::Range(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(Engine::Random::Range(2.0f, 4.0f), 4.0f);
    // The upper bound of the int range is never drawn, even with r = 1.
    EXPECT_EQ(Engine::Random::Range(3, 8), 3);
    EXPECT_EQ(Engine::Random::Range(3, 8), 7);
}

TEST(Random, DrawsStayInRangeAndRepeatFromASeed) {
    Engine::Random::ClearForcedValues();
    Engine::Random::InitState(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        float v = Engine::Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        int r = Engine::Random::Range(-2, 3);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 3);
        seen.insert(r);
        first.push_back(r);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
    int rev = Engine::Random::Range(5, 2); // reversed bounds: in (2, 5]
    EXPECT_GT(rev, 2);
    EXPECT_LE(rev, 5);

    Engine::Random::InitState(42);
    for (int i = 0; i < 2000; ++i) {
        Engine::Random::value();
        ASSERT_EQ(Engine::Random::Range(-2, 3), first[std::size_t(i)]);
    }
}

TEST(RandomStream, OwnStreamRangesAndErrors) {
    Engine::RandomStream a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Next(0, 10);
        ASSERT_EQ(x, b.Next(0, 10));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 10);
        double d = a.NextDouble();
        b.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(a.Next(4, 4), 4);
    EXPECT_THROW(a.Next(5, 4), std::out_of_range);
}

// A stream moved on by Skip draws next what the same stream draws after that many steps taken
// one by one, for short skips and for the long ones taken by powers of the step; Steps counts
// every step, also the two of a double and the retries of a range.
TEST(RandomStream, SkipLandsWhereTheStepsTakenOneByOneLand) {
    for (const std::uint64_t count : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(255), std::uint64_t(256),
                                      std::uint64_t(1000), std::uint64_t(65537), std::uint64_t(300001)}) {
        Engine::RandomStream stepped(11), skipped(11);
        for (std::uint64_t i = 0; i < count; ++i) {
            stepped.NextUInt();
        }
        skipped.Skip(count);
        EXPECT_EQ(skipped.Steps(), count);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(skipped.NextUInt(), stepped.NextUInt()) << "after " << count;
        }
    }
    Engine::RandomStream mixed(3), replay(3);
    mixed.NextDouble();
    mixed.Range(0.0f, 1.0f);
    for (int i = 0; i < 50; ++i) {
        mixed.Next(0, 3);
    }
    replay.Skip(mixed.Steps());
    EXPECT_EQ(replay.NextUInt(), mixed.NextUInt());
}
