/*
 * Checks the arithmetic of the range types and the motion of the spring. The range tests compare
 * the readers at points inside and beyond the two ends, with an empty range as the edge case. The
 * spring test needs a World first, because it steps the component by hand and then through the
 * world's own fixed step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/MinMax.h"
#include "core/OrvSpring.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

TEST(MinMax, InterpolatesAndExtrapolates) {
    MinMax m(10, 20);
    EXPECT_FLOAT_EQ(m.GetInterpolatedParamsValue(0.5f), 15.0f);
    EXPECT_FLOAT_EQ(m.GetInterpolatedParamsValue(1.5f), 25.0f);
    EXPECT_FLOAT_EQ(m.GetInterpolatedParamsValue(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(m.GetLevelGrowthFromTargetValue(15.0f), 0.5f);
    // An empty range has no width to divide by, so the growth is 0 wherever the target lies.
    EXPECT_EQ(MinMax(5, 5).GetLevelGrowthFromTargetValue(7.0f), 0.0f);
}

TEST(MinMax, GrowthIsSignificantOnlyWhenTheShownIntegerChanges) {
    MinMax m(0, 10);
    // Over 0 to 10, 0.1 gives 1 and 0.19 gives 1.9, which still shows as 1; 0.2 gives 2 and
    // counts.
    EXPECT_FALSE(m.IsGrowthSignificant(0.1f, 0.19f));
    EXPECT_TRUE(m.IsGrowthSignificant(0.1f, 0.2f));
    EXPECT_FALSE(m.IsGrowthSignificant(0.2f, 0.1f));
    // Huge extrapolations stay well defined.
    EXPECT_TRUE(MinMax(0, 2147483647).IsGrowthSignificant(1.0f, 1e10f));
}

TEST(MinMax, FloatRangeAndValuePair) {
    MinMaxFloat f(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(f.GetInterpolatedParamsValue(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(f.GetLevelGrowthFromTargetValue(2.0f), 0.5f);
    EXPECT_EQ(MinMaxFloat(2.0f, 2.0f).GetLevelGrowthFromTargetValue(9.0f), 0.0f);

    MinMaxVal v(std::any(1.5f), std::any(8));
    // Min() answers 0 for a stored value that is not an int, so 1.5f reads as 0 and not as a
    // truncated 1.
    EXPECT_EQ(v.Min(), 0);
    EXPECT_EQ(v.Max(), 8);
    EXPECT_EQ(v.GetValueType(), typeid(float));
    EXPECT_EQ(std::any_cast<float>(v.MinVal()), 1.5f);
    MinMaxVal s(std::any(std::string("a")), std::any());
    EXPECT_EQ(s.Min(), 0);
    EXPECT_EQ(s.Max(), 0);
}

TEST(Vector2Utils, PercentsOverARange) {
    Engine::Vector2 r(10, 30);
    EXPECT_FLOAT_EQ(Vector2Utils::PercentToValue(r, 0.25f), 15.0f);
    EXPECT_FLOAT_EQ(Vector2Utils::ValueToPercent(r, 20.0f), 0.5f);
    EXPECT_EQ(Vector2Utils::ValueToPercent(Engine::Vector2(4, 4), 9.0f), 0.0f);
}

TEST(OrvSpring, RestsAtZeroAndSwingsWithShrinkingAmplitude) {
    Engine::Testing::World world;
    auto* spring = Engine::GameObject::Create("spring")->AddComponent<OrvCore::OrvSpring>();
    world.Step(30);
    EXPECT_EQ(spring->GetPosition(), 0.0f);

    spring->AddForce(5.0f);
    std::vector<float> peaks; // local maxima of |pos|, one per half swing
    float before = 0, last = 0;
    int signChanges = 0;
    for (int i = 0; i < 400; ++i) {
        spring->Step(0.02f);
        float p = spring->GetPosition();
        // The previous sample is a peak when it exceeds both neighbours; i > 1 keeps the initial
        // zeros of before and last out of the comparison.
        if (i > 1 && std::fabs(last) > std::fabs(before) && std::fabs(last) > std::fabs(p)) {
            peaks.push_back(std::fabs(last));
        }
        if ((p > 0 && last < 0) || (p < 0 && last > 0)) {
            ++signChanges;
        }
        before = last;
        last = p;
    }
    // Without a minimum count the loop below would pass on an empty list.
    ASSERT_GE(peaks.size(), 3u);
    for (std::size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_LT(peaks[i], peaks[i - 1]);
    }
    EXPECT_GE(signChanges, 2);
    EXPECT_LT(std::fabs(spring->GetPosition()), 0.05f);

    // The engine steps it at every fixed step.
    spring->Reset();
    spring->AddForce(1.0f);
    world.Step(1, 0.02f);
    EXPECT_GT(spring->GetPosition(), 0.0f);
}
