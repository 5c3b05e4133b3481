// The maths with the meanings the game's rules rely on, each as a table of hand-computed cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Math.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
namespace Mathf = Engine::Mathf;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares each component on its own, so the tolerance is per axis; tests on angles in degrees
// pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its absolute value drops the sign that q and -q differ by. The cosine is flat near 1, so a
    // tolerance of 1e-5 lets through about half a degree.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f)
        << actual.x << " " << actual.y << " " << actual.z << " " << actual.w;
}

// A target no further away than delta is returned itself; otherwise the value moves by delta
// towards it. From 10 to 0 with delta 4 gives 6, and from 0 to 1 with delta 2 stops at 1.
TEST(Mathf, MoveTowardsReachesTheTargetWithinReachEvenForAnInfiniteDelta) {
    struct Case {
        float current, target, delta, expected;
    } cases[] = {
        {0, 10, 3, 3},     {10, 0, 4, 6},        {0, 1, 2, 1},    {5, 5, 0, 5},
        {0, 10, kInf, 10}, {-3, -10, kInf, -10}, {0, 10, -2, -2}, // a negative delta moves away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.delta), c.expected)
            << c.current << " " << c.delta;
    }
    // The offset (3, 4, 0) is 5 long, so a delta of 2.5 covers half of it and 5 just arrives. The
    // case of equal points has a length of zero, which must not be divided by.
    struct VectorCase {
        Vector3 current, target;
        float delta;
        Vector3 expected;
    } vectors[] = {
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, kInf, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
    };
    for (const VectorCase& c : vectors) {
        ExpectNear(Vector3::MoveTowards(c.current, c.target, c.delta), c.expected);
    }
    // Compared exactly, because an infinite delta has to return the target and not a computed
    // point.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, kInf), (Vector3{3, 4, 0}));
}

// t is clamped to 0..1 and eased by h(t) = t * t * (3 - 2t). At 0.25 that is 0.0625 * 2.5 =
// 0.15625, so 10 to 0 gives 10 - 1.5625 = 8.4375. A t of 2 or -1 lands on an end value.
TEST(Mathf, SmoothStepEasesBetweenTwoValuesOnAClampedT) {
    struct Case {
        float from, to, t, expected;
    } cases[] = {
        {0, 1, 0.5f, 0.5f},      {-1, 1, 0.5f, 0}, {-1, 1, 0.25f, -0.6875f}, // h(0.25) = 0.15625
        {10, 0, 0.25f, 8.4375f}, {0, 10, 2, 10},   {0, 10, -1, 0},           {0, 10, 1, 10}, {3, 3, 0.7f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.from, c.to, c.t), c.expected)
            << c.from << " " << c.to << " " << c.t;
    }
}

// The result is 1 or -1 and never 0. Negative zero counts as positive too, so a test of the sign
// bit would not do.
TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-20f), -1.0f);
}

// 2.5 goes down to 2 and 3.5 up to 4, unlike std::round, which takes halves away from zero.
TEST(Mathf, RoundToIntTakesHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    } cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7},  {1e9f, 1000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    // Converting infinity or NaN to int is undefined in C++, so the answer for them is pinned
    // here.
    EXPECT_EQ(Mathf::RoundToInt(kInf), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), std::numeric_limits<int>::min());
}

// DeltaAngle brings the difference into -180 (excluded) to 180 (included): 350 - 10 = 340 becomes
// -20, and 540 becomes 180, not -180.
TEST(Mathf, AnglesBetweenValuesAndDirections) {
    struct Delta {
        float current, target, expected;
    } deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {0, -190, 170}, {720, 0, 0}};
    for (const Delta& d : deltas) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(d.current, d.target), d.expected) << d.current << " " << d.target;
    }
    // The signed angle takes its sign from the cross product of from and to measured against the
    // axis: +x cross +z is -y, hence -90 about up. Lengths do not matter, and a zero vector gives
    // 0.
    struct Angle {
        Vector3 from, to;
        float unsignedAngle, signedAboutUp;
    } angles[] = {
        {{1, 0, 0}, {0, 0, 1}, 90, -90}, // +x to +z turns against up in a y-up, z-forward space
        {{0, 0, 1}, {1, 0, 0}, 90, 90},    {{1, 0, 0}, {1, 0, 1}, 45, -45},
        {{1, 0, 0}, {-1, 0, 0}, 180, 180}, // no turn axis: counts as positive
        {{0, 0, 0}, {1, 0, 0}, 0, 0},      {{2, 0, 0}, {5, 0, 0}, 0, 0},
    };
    for (const Angle& a : angles) {
        EXPECT_NEAR(Vector3::Angle(a.from, a.to), a.unsignedAngle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(a.from, a.to, Vector3::up()), a.signedAboutUp, 1e-3f);
    }
}

// Subtracts normal * dot(v, n) / dot(n, n). For the normal (0, 2, 0) that is 4 / 4 = 1 times the
// normal, which takes the 2 off y. A zero normal leaves the vector as it is instead of dividing by
// zero.
TEST(Vector3, ProjectOnPlaneDropsTheNormalPart) {
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3});
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}),
               {1, 0, 3}); // the normal's length does not matter
    ExpectNear(Vector3::ProjectOnPlane({1, 1, 0}, {1, 1, 0}), {0, 0, 0});
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3});
}

// Forward is kept exactly, up is only a hint that is made square to it, and right follows as up
// cross forward. Checking all three axes catches a mirrored or rolled result that forward alone
// would hide.
TEST(Quaternion, LookRotationFacesForwardWithUpInItsPlane) {
    struct Case {
        Vector3 forward, up;
        Vector3 expectedForward, expectedUp, expectedRight;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 0, -3}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}}, // rolled: up becomes +x
        {{1, 0, 1}, {0, 1, 0}, {0.70710678f, 0, 0.70710678f}, {0, 1, 0}, {0.70710678f, 0, -0.70710678f}},
        {{0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, // up is squared against forward
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.expectedForward);
        ExpectNear(q * Vector3::up(), c.expectedUp);
        ExpectNear(q * Vector3::right(), c.expectedRight);
    }
    // A zero forward names no direction, so the result is no turn at all.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::identity());
    // Up along forward: still faces forward.
    ExpectNear(Quaternion::LookRotation({0, 2, 0}) * Vector3::forward(), {0, 1, 0});
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::AngleAxis(90, Vector3::up()));
}

TEST(Quaternion, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 euler, expected;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 0, -45}, {0, 0, 315}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler).eulerAngles(), c.expected, 2e-3f);
    }
    // A turn just short of zero never reads as 360.
    Vector3 tiny = Quaternion::Euler(0, -1e-6f, 0).eulerAngles();
    // Floats near 360 are about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360; wrapping by
    // addition alone would leave the range.
    EXPECT_GE(tiny.y, 0.0f);
    EXPECT_LT(tiny.y, 360.0f);
    // With up turned onto +x the roll is -90, which reads as 270.
    ExpectNear(Quaternion::LookRotation({0, 0, 1}, {1, 0, 0}).eulerAngles(), {0, 0, 270}, 2e-3f);
}

// Only the directions count, not the lengths. Opposite directions have no single shortest turn, so
// the table fixes the axis chosen for them.
TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
        Quaternion expected;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, Quaternion::AngleAxis(90, Vector3::up())},
        {{0, 0, 2}, {0, 5, 0}, Quaternion::AngleAxis(-90, Vector3::right())},
        {{1, 0, 0}, {1, 0, 0}, Quaternion::identity()},
        {{0, 0, 1}, {0, 0, -1}, Quaternion::AngleAxis(180, Vector3::up())},      // square to x: about y
        {{1, 0, 0}, {-1, 0, 0}, Quaternion::AngleAxis(180, Vector3::forward())}, // along x: about z
        {{0, 0, 0}, {1, 0, 0}, Quaternion::identity()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectSameRotation(q, c.expected);
        // A zero vector cannot be normalised to a direction, so that case is checked against the
        // identity only.
        if (c.from.sqrMagnitude() > 0) {
            ExpectNear(q * c.from.normalized(), c.to.normalized());
        }
    }
}

TEST(Quaternion, SlerpRotateTowardsAndAngle) {
    const Quaternion id = Quaternion::identity();
    const Quaternion quarter = Quaternion::AngleAxis(90, Vector3::up());
    ExpectSameRotation(Quaternion::Slerp(id, quarter, 0.5f), Quaternion::AngleAxis(45, Vector3::up()));
    ExpectSameRotation(Quaternion::Slerp(id, quarter, 2.0f), quarter); // t is clamped
    // Without the clamp, t = 2 carries on past the quarter turn to 180 degrees.
    ExpectSameRotation(Quaternion::SlerpUnclamped(id, quarter, 2.0f),
                       Quaternion::AngleAxis(180, Vector3::up()));
    // 270 degrees one way is 90 the other: the shorter arc.
    ExpectSameRotation(Quaternion::Slerp(id, Quaternion::AngleAxis(270, Vector3::up()), 0.5f),
                       Quaternion::AngleAxis(-45, Vector3::up()));

    ExpectSameRotation(Quaternion::RotateTowards(id, quarter, 30), Quaternion::AngleAxis(30, Vector3::up()));
    // Exact equality: once the limit, in degrees, covers the 90 left, the target itself is
    // returned.
    EXPECT_EQ(Quaternion::RotateTowards(id, quarter, 120), quarter);
    EXPECT_EQ(Quaternion::RotateTowards(id, quarter, kInf), quarter);
    EXPECT_EQ(Quaternion::RotateTowards(quarter, quarter, 0), quarter);

    EXPECT_NEAR(Quaternion::Angle(id, quarter), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(270, Vector3::up())), 90, 1e-3f);
    // Rounding can put the dot product of a quaternion with itself slightly off 1, where acos
    // gives a small angle or NaN; the result must still be exactly 0.
    EXPECT_EQ(Quaternion::Angle(quarter, quarter), 0.0f);
}

} // namespace
