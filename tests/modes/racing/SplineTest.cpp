// The track spline's samples and queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/testing/World.h"
#include "modes/racing/track/OrvSpline.h"

namespace {

using Engine::Vector3;
using H = OrvSplineHelper;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Three samples along +x: 0, 0.5 and 1.5.
H::SplineVertices Line() {
    H::SplineVertices v(3);
    v[0].Position = {0, 0, 0};
    v[1] = {{0.5f, 0, 0}, {1, 0, 0}, 0.5f, 0.5f};
    v[2] = {{1.5f, 0, 0}, {1, 0, 0}, 1.0f, 1.5f};
    return v;
}

TEST(OrvSplineHelper, AnOpenRowRunsBackToItsFirstNode) {
    const std::vector<Vector3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const auto v = H::CreateSplineVertices(square, false);
    ASSERT_GT(v.size(), 70u);
    EXPECT_EQ(v.front().Position, (Vector3{0, 0, 0}));
    EXPECT_EQ(v.front().TotalDistanceToHere, 0.0f);
    EXPECT_EQ(v.front().DirectionFromPrev, Vector3::zero());
    // The closing segment ends within one step before the first node.
    EXPECT_LT(Vector3::Distance(v.back().Position, {0, 0, 0}), 0.5f + 1e-3f);
    EXPECT_LT(v.back().Position.x, 0.5f);
    // The samples near the middle of the first chord bulge outward (to -z) from the 0.3 handles.
    float lowest = 0;
    for (const auto& s : v) {
        if (s.Position.x > 4 && s.Position.x < 6 && s.Position.z < 1) {
            lowest = std::fmin(lowest, s.Position.z);
        }
    }
    EXPECT_LT(lowest, -0.05f);
    for (std::size_t i = 1; i < v.size(); ++i) {
        ASSERT_GE(v[i].TotalDistanceToHere, v[i - 1].TotalDistanceToHere);
        ASSERT_NEAR(v[i].TotalDistanceToHere - v[i - 1].TotalDistanceToHere, v[i].DistanceFromPrev, 1e-4f);
    }

    // A fifth node within 0.1 of the first closes the row: still four segments, no fifth.
    auto closed = square;
    closed.push_back({0.05f, 0, 0});
    const auto w = H::CreateSplineVertices(closed, false);
    EXPECT_LT(Vector3::Distance(w.back().Position, {0.05f, 0, 0}), 0.5f + 1e-3f);
    EXPECT_NEAR(w.back().TotalDistanceToHere, v.back().TotalDistanceToHere, 1.0f);
}

TEST(OrvSplineHelper, HeightsFollowTheChordAndNeverComeOutNaN) {
    const auto v = H::CreateSplineVertices({{0, 0, 0}, {10, 2, 0}}, false);
    bool back = false;
    for (const auto& s : v) {
        back = back || s.DirectionFromPrev.x < 0;
        if (!back) {
            EXPECT_NEAR(s.Position.y, s.Position.x * 0.2f, 1e-4f); // linear in x on the way out
        }
    }
    EXPECT_TRUE(back) << "the closing segment runs back";

    // One node above the other: no horizontal chord to project on.
    const auto up = H::CreateSplineVertices({{0, 0, 0}, {0, 5, 0}, {10, 5, 0}}, false);
    ASSERT_FALSE(up.empty());
    for (const auto& s : up) {
        ASSERT_TRUE(Finite(s.Position));
        ASSERT_TRUE(std::isfinite(s.TotalDistanceToHere));
    }
    EXPECT_GT(up[4].Position.y, 0.0f) << "the vertical segment climbs by its factor";
    ExpectNear(H::GetBezierPosition({0, 0, 0}, {0, 0}, {0, 4, 0}, {0, 0}, 0.25f), {0, 1, 0});
}

TEST(OrvSplineHelper, EmptyAndDegenerateRows) {
    EXPECT_TRUE(H::CreateSplineVertices(std::vector<Vector3>{}, false).empty());
    EXPECT_TRUE(H::CreateSplineVertices({{3, 0, 3}}, false).empty()) << "one node: a segment of no length";
    EXPECT_TRUE(H::CreateSplineVertices({{3, 0, 3}, {3, 0, 3}}, false).empty()) << "two nodes in one place";
    OrvSpline none;
    EXPECT_FALSE(H::CreateSplineVertices(&none, nullptr, false)) << "no nodes: no list at all";
    EXPECT_FALSE(H::CreateSplineVertices(nullptr, nullptr, false));
}

TEST(OrvSplineHelper, PointsAtDistances) {
    const auto v = Line();
    struct Case {
        float dist;
        bool extend;
        Vector3 expected;
    } cases[] = {
        {0.5f, false, {0.5f, 0, 0}}, // exactly a sample's total: that sample
        {1.0f, false, {1.0f, 0, 0}}, // halfway between two samples: their midpoint
        {1.5f, false, {1.5f, 0, 0}},   {3.0f, false, {1.5f, 0, 0}}, // past the end: the last sample
        {3.0f, true, {3.0f, 0, 0}},                                 // extended: straight on
        {-1.0f, false, {-1.0f, 0, 0}}, // before the start: backwards along the first direction
        {0.0f, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(H::GetSplinePoint(v, c.dist, c.extend), c.expected);
    }
    EXPECT_EQ(H::GetSplinePoint({}, 2.0f, true), Vector3::zero());
    H::SplineVertices one(1);
    one[0].Position = {4, 0, 4};
    EXPECT_EQ(H::GetSplinePoint(one, 2.0f, true), (Vector3{4, 0, 4}));
}

TEST(OrvSplineHelper, TangentsNeverAnswerTheFirstSamplesZeroDirection) {
    const auto v = Line();
    for (float d : {-5.0f, 0.0f, 0.2f, 1.5f, 9.0f}) {
        EXPECT_EQ(H::GetSplineTangent(v, d), (Vector3{1, 0, 0})) << d;
    }
    // The tangent crossed with up: the left of the direction of travel.
    EXPECT_EQ(H::GetSplineNormal(v, 1), (Vector3{0, 0, 1}));
    H::SplineVertices alongZ = Line();
    for (auto& s : alongZ) {
        s.Position = {0, 0, s.Position.x};
        s.DirectionFromPrev = {0, 0, s.DirectionFromPrev.x};
    }
    EXPECT_EQ(H::GetSplineNormal(alongZ, 1), (Vector3{-1, 0, 0})) << "+z: the left is -x";
    EXPECT_EQ(H::GetSplineTangent({}, 1), Vector3::zero());
    EXPECT_EQ(H::GetSplineTangent(H::SplineVertices(1), 1), Vector3::zero());
}

TEST(OrvSplineHelper, ClosestPointOnASegmentGoesByTheCosine) {
    struct Case {
        Vector3 s1, s2, p, expected;
    } cases[] = {
        {{0, 0, 0}, {0.5f, 0, 0}, {3, 0, 3}, {0.5f, 0, 0}},     // cosine 0.707: its square 0.5 >= 0.25
        {{0, 0, 0}, {0.5f, 0, 0}, {-1, 0, 1}, {0, 0, 0}},       // behind s1
        {{0, 0, 0}, {4, 0, 0}, {1, 0, 1}, {0.70710678f, 0, 0}}, // the cosine, not the projection (1)
        {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {4, 0, 0}, {9, 0, 0}, {1, 0, 0}}, // at most one unit from s1
    };
    for (const Case& c : cases) {
        ExpectNear(H::GetClosestPointOnLineSegment(c.s1, c.s2, c.p), c.expected);
    }
}

TEST(OrvSplineHelper, ClosestPointOnTheSpline) {
    const auto v = H::CreateSplineVertices({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, false);
    // Level with a sample, three units to its side.
    const std::size_t i = 12;
    float distance = -1;
    auto c = H::GetClosestPointOnSpline(v[i].Position + Vector3{0, 0, -3}, distance, v, false);
    ASSERT_TRUE(c);
    EXPECT_LT(Vector3::Distance(*c, v[i].Position), 0.6f);
    EXPECT_NEAR(distance, v[i].TotalDistanceToHere, 0.6f);

    // Past the end, extended: along the last direction, measured by the gap to the point.
    const auto& end = v.back();
    const Vector3 beyond = end.Position + end.DirectionFromPrev * 2.0f;
    c = H::GetClosestPointOnSpline(beyond, distance, v, true);
    ASSERT_TRUE(c);
    EXPECT_NEAR(distance, end.TotalDistanceToHere + Vector3::Distance(*c, beyond), 1e-3f);

    EXPECT_FALSE(H::GetClosestPointOnSpline({1, 0, 1}, distance, {}, false));
    EXPECT_EQ(distance, 0.0f);
    H::SplineVertices one(1);
    EXPECT_FALSE(H::GetClosestPointOnSpline({1, 0, 1}, distance, one, false));

    // Two samples in one place never divide by zero.
    H::SplineVertices twins = Line();
    twins[1] = {{0, 0, 0}, {0, 0, 0}, 0, 0};
    c = H::GetClosestPointOnSpline({0.1f, 0, 0.2f}, distance, twins, false);
    ASSERT_TRUE(c);
    EXPECT_TRUE(std::isfinite(distance));
}

TEST(OrvSplineHelper, AlternativeSectionsAndNodeDistances) {
    Engine::Testing::World world;
    auto makeSpline = [](const char* name, const std::vector<Vector3>& positions) {
        auto* spline = Engine::GameObject::Create(name)->AddComponent<OrvSpline>();
        for (Vector3 p : positions) {
            Engine::GameObject* node = Engine::GameObject::Create("Node", spline->transform());
            node->transform()->SetPosition(p);
            spline->splineNodes.emplace_back(node->transform());
        }
        return spline;
    };
    std::vector<Vector3> positions;
    for (int i = 0; i < 20; ++i) {
        positions.push_back({float(i) * 10, 0, 0});
    }
    OrvSpline* main = makeSpline("Main", positions);
    OrvSpline* alt = makeSpline("Alt", {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}});
    struct Row {
        int linkupStart, linkupEnd;
        std::size_t size;
        std::size_t sectionAt;
        Vector3 afterSection;
    } rows[] = {
        {5, 9, 5 + 3 + 10, 5, {100, 0, 0}},
        {0, -1, 3 + 20, 0, {0, 0, 0}}, // the section first, every main node after it
        {25, 40, 20 + 3, 20, {}},      // bounds past the row are held to it: the section last
    };
    for (const Row& r : rows) {
        alt->LinkupStart = r.linkupStart;
        alt->LinkupEnd = r.linkupEnd;
        const auto row = H::NodeRow(*main, alt);
        ASSERT_EQ(row.size(), r.size) << r.linkupStart;
        EXPECT_EQ(row[r.sectionAt], (Vector3{1, 0, 1}));
        if (r.sectionAt + 3 < row.size()) {
            EXPECT_EQ(row[r.sectionAt + 3], r.afterSection);
        }
    }
    EXPECT_EQ(H::NodeRow(*main, nullptr), positions);
    // A missing node is left out of the row.
    Engine::Object::DestroyImmediate(main->splineNodes[3]->gameObject());
    EXPECT_EQ(H::NodeRow(*main, nullptr).size(), 19u);

    const std::vector<Vector3> nodes{{0, 0, 0}, {3, 0, 4}, {3, 0, 10}, {3, 0, 20}};
    struct Case {
        int index;
        float expected;
    } cases[] = {{0, 0}, {1, 0}, {2, 5}, {3, 11}, {9, 11}, {-2, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(H::GetDistanceOfNode(nodes, c.index), c.expected) << c.index;
    }
    EXPECT_EQ(H::GetDistanceOfNode({}, 3), 0.0f);
}

} // namespace
