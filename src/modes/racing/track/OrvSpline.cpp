/*
 * Builds the track's sample list and answers position, heading and nearest-point queries on it.
 * Node positions are gathered, an alternative section is spliced in, and the row is walked at a
 * fixed step along cubic segments, each sample storing its direction and running distance. The
 * queries then search that list and interpolate between neighbouring samples. Nothing is cached
 * here, so a changed node shows only after the samples are built again.
 */
#include "modes/racing/track/OrvSpline.h"

#include <algorithm>
#include <cmath>

using Engine::Vector2;
using Engine::Vector3;

std::vector<Vector3> OrvSpline::NodePositions() const {
    std::vector<Vector3> out;
    out.reserve(splineNodes.size());
    for (const auto& node : splineNodes) {
        // Leaving a node out moves the later ones up, so the linkup indices count positions in
        // this shortened row.
        if (node) {
            out.push_back(node->position());
        }
    }
    return out;
}

std::vector<Vector3> OrvSplineHelper::NodeRow(const OrvSpline& spline, const OrvSpline* alternateSpline) {
    std::vector<Vector3> main = spline.NodePositions();
    if (!alternateSpline) {
        return main;
    }
    // The section's bounds come from the alternative spline; out-of-range ones are held to the row.
    const int count = int(main.size());
    // With 10 main nodes, LinkupStart 3 and LinkupEnd 5, nodes 0 to 2 are kept, the section
    // follows, and the row resumes at node 6.
    const int keep = std::clamp(alternateSpline->LinkupStart, 0, count);
    const int resume = std::clamp(alternateSpline->LinkupEnd + 1, 0, count);
    std::vector<Vector3> row(main.begin(), main.begin() + keep);
    for (const Vector3& p : alternateSpline->NodePositions()) {
        row.push_back(p);
    }
    row.insert(row.end(), main.begin() + resume, main.end());
    return row;
}

std::optional<OrvSplineHelper::SplineVertices>
OrvSplineHelper::CreateSplineVertices(const OrvSpline* spline, const OrvSpline* alternateSpline,
                                      bool isInEditor) {
    // A spline whose nodes are all missing passes this check and yields an empty list rather than
    // nullopt.
    if (!spline || spline->splineNodes.empty()) {
        return std::nullopt;
    }
    return CreateSplineVertices(NodeRow(*spline, alternateSpline), isInEditor);
}

OrvSplineHelper::SplineVertices OrvSplineHelper::CreateSplineVertices(const std::vector<Vector3>& row,
                                                                      bool isInEditor) {
    SplineVertices samples;
    const int n = int(row.size());
    if (n == 0) {
        return samples;
    }
    const bool closed = Vector3::Distance(row.front(), row.back()) < 0.1f;
    // Five nodes give 4 segments when the last repeats the first, otherwise 5 with the way back. A
    // single node counts as closed and gives no segment, hence no samples.
    const int segments = closed ? n - 1 : n;
    const float step = isInEditor ? EDITOR_SPLINE_SEGMENT_LENGTH : SPLINE_SEGMENT_LENGTH;
    auto append = [&samples](Vector3 position) {
        SplineVert v;
        v.Position = position;
        // The first sample has no predecessor and keeps a zero direction and zero distances.
        if (!samples.empty()) {
            const SplineVert& prev = samples.back();
            const Vector3 gap = position - prev.Position;
            v.DistanceFromPrev = gap.magnitude();
            v.DirectionFromPrev = gap.normalized();
            v.TotalDistanceToHere = prev.TotalDistanceToHere + v.DistanceFromPrev;
        }
        samples.push_back(v);
    };
    // Distance into the current chord of the next sample. It carries over between segments, so the
    // spacing does not restart at each node.
    float u = 0;
    for (int i = 0; i < segments; ++i) {
        const Vector3 p = row[std::size_t(i)];
        // The index wraps only for the last segment of an open row, which leads back to node 0.
        const Vector3 q = row[std::size_t((i + 1) % n)];
        const Vector3 chord = q - p;
        const float c = chord.magnitude();
        const Vector3 dir = chord.normalized();
        // Averaged with the neighbouring chords and not normalised again, so sharp corners get
        // shorter handles. The neighbours are not wrapped around the row.
        const Vector3 startTangent = i == 0 ? dir : (dir + (p - row[std::size_t(i - 1)]).normalized()) / 2.0f;
        const Vector3 endTangent =
            i < n - 2 ? (dir + (row[std::size_t(i + 2)] - q).normalized()) / 2.0f : dir;
        const Vector2 start2D{startTangent.x, startTangent.z}, end2D{endTangent.x, endTangent.z};
        // The strict comparison keeps the factor below 1 and skips a zero-length chord before it
        // could divide by zero.
        while (u < c) {
            append(GetBezierPosition(p, start2D, q, end2D, u / c));
            u += step;
        }
        // With a step of 0.5 and a chord of 1.2, samples fall at 0, 0.5 and 1.0; u ends at 1.5, so
        // the next segment starts at 0.3. A chord shorter than u gets no sample.
        u -= c;
    }
    return samples;
}

Vector3 OrvSplineHelper::GetBezierPosition(Vector3 startPos, Vector2 startTangent2D, Vector3 endPos,
                                           Vector2 endTangent2D, float factor) {
    // The y of these 2D vectors holds the world z.
    const Vector2 a{startPos.x, startPos.z}, b{endPos.x, endPos.z};
    const Vector2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const float length = std::sqrt(lengthSquared);
    // A horizontal chord of 10 with a unit tangent gives a handle of 3; at a level right-angle
    // corner the averaged tangent is about 0.71 long and the handle about 2.1.
    const Vector2 c1 = a + startTangent2D * (0.3f * length);
    const Vector2 c2 = b - endTangent2D * (0.3f * length);
    const float t = factor, u = 1.0f - t;
    const Vector2 h = a * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + b * (t * t * t);
    // The projection onto the chord divides by its horizontal length: a segment standing straight
    // up has none, and takes its height by the factor instead of a NaN.
    const float k = lengthSquared > 0.0f ? (ab.x * (h.x - a.x) + ab.y * (h.y - a.y)) / lengthSquared : factor;
    return {h.x, startPos.y * (1.0f - k) + endPos.y * k, h.y};
}

namespace {

// The first sample from index 1 on whose total is at least dist; the end when none is. The totals
// never decrease, so a bisection finds the same sample as a walk.
OrvSplineHelper::SplineVertices::const_iterator FirstAtOrBeyond(const OrvSplineHelper::SplineVertices& v,
                                                                float dist) {
    // Needs at least one sample, as begin() + 1 is invalid on an empty list. With exactly one, the
    // range is empty and the end is returned.
    return std::lower_bound(v.begin() + 1, v.end(), dist, [](const OrvSplineHelper::SplineVert& s, float d) {
        return s.TotalDistanceToHere < d;
    });
}

} // namespace

Vector3 OrvSplineHelper::GetSplinePoint(const SplineVertices& v, float dist, bool extendPastEnd) {
    if (v.empty()) {
        return Vector3::zero();
    }
    const SplineVert& last = v.back();
    // A lone sample has no direction to extend along, so it falls through to its own position.
    if (v.size() > 1 && extendPastEnd && dist > last.TotalDistanceToHere) {
        return last.Position + last.DirectionFromPrev * (dist - last.TotalDistanceToHere);
    }
    auto it = FirstAtOrBeyond(v, dist);
    if (it == v.end()) {
        return last.Position;
    }
    // The search starts at index 1, so a previous sample exists. With totals 0, 0.5 and 1.0, a
    // distance of 0.7 finds the third sample and goes 0.2 on from the second.
    const SplineVert& before = *(it - 1);
    return before.Position + it->DirectionFromPrev * (dist - before.TotalDistanceToHere);
}

Vector3 OrvSplineHelper::GetSplineTangent(const SplineVertices& v, float dist) {
    // A direction needs two samples; the normal built from this result relies on the same
    // condition.
    if (v.size() < 2) {
        return Vector3::zero();
    }
    auto it = FirstAtOrBeyond(v, dist);
    return it == v.end() ? v.back().DirectionFromPrev : it->DirectionFromPrev;
}

Vector3 OrvSplineHelper::GetSplineNormal(const SplineVertices& v, float dist) {
    return Vector3::Cross(GetSplineTangent(v, dist), Vector3::up());
}

Vector3 OrvSplineHelper::GetClosestPointOnLineSegment(Vector3 s1, Vector3 s2, Vector3 p) {
    const Vector3 dir = (s2 - s1).normalized();
    const float k = Vector3::Dot(dir, (p - s1).normalized());
    // A negative cosine means p lies behind s1, so the result is held at that end.
    if (k < 0) {
        return s1;
    }
    if ((dir * k).sqrMagnitude() >= (s2 - s1).sqrMagnitude()) {
        return s2;
    }
    return s1 + dir * k;
}

std::optional<Vector3> OrvSplineHelper::GetClosestPointOnSpline(Vector3 p, float& distanceFromStart,
                                                                const SplineVertices& v, bool extendPastEnd) {
    // Two samples are required because the first one's direction is zero.
    if (extendPastEnd && v.size() >= 2) {
        const SplineVert& end = v.back();
        const Vector3 c = GetClosestPointOnLineSegment(
            end.Position, end.Position + end.DirectionFromPrev * (p - end.Position).magnitude(), p);
        distanceFromStart = end.TotalDistanceToHere + (c - p).magnitude();
        return c;
    }
    distanceFromStart = 0;
    if (v.empty()) {
        return std::nullopt;
    }
    // The nearest sample is found first, then only the two intervals touching it are compared. On
    // equal distances the earlier sample stays.
    std::size_t best = 0;
    float bestSquared = (v[0].Position - p).sqrMagnitude();
    for (std::size_t i = 1; i < v.size(); ++i) {
        const float d = (v[i].Position - p).sqrMagnitude();
        if (d < bestSquared) {
            best = i;
            bestSquared = d;
        }
    }
    const bool hasPrev = best > 0, hasNext = best + 1 < v.size();
    Vector3 cPrev, cNext;
    if (hasPrev) {
        cPrev = GetClosestPointOnLineSegment(v[best].Position, v[best - 1].Position, p);
    }
    if (hasNext) {
        cNext = GetClosestPointOnLineSegment(v[best].Position, v[best + 1].Position, p);
    }
    bool usePrev;
    // A single sample has no interval on either side, so it gives no result, with
    // distanceFromStart left at 0.
    if (!hasNext) {
        if (!hasPrev) {
            return std::nullopt;
        }
        usePrev = true;
    } else if (!hasPrev) {
        usePrev = false;
    } else {
        // On a tie the interval after the sample wins.
        usePrev = (p - cPrev).sqrMagnitude() < (p - cNext).sqrMagnitude();
    }
    // The covered share of the interval, in the nominal spacing; coinciding samples cover none.
    auto share = [](Vector3 from, Vector3 point, Vector3 to) {
        // Both lengths are squared, so the root gives their ratio: 0.2 covered of a 0.5 interval
        // is 0.4, which makes 0.5 * 0.4 = 0.2.
        const float span = (from - to).sqrMagnitude();
        return span > 0.0f ? 0.5f * std::sqrt((from - point).sqrMagnitude() / span) : 0.0f;
    };
    // Measured from the earlier sample of the interval, although cPrev was searched from the later
    // one, so that the distance still grows forwards.
    if (usePrev) {
        distanceFromStart =
            v[best - 1].TotalDistanceToHere + share(v[best - 1].Position, cPrev, v[best].Position);
        return cPrev;
    }
    distanceFromStart = v[best].TotalDistanceToHere + share(v[best].Position, cNext, v[best + 1].Position);
    return cNext;
}

// Adds straight chords between nodes, so the sum can differ from the samples' distances along the
// curve. For index 3 of 5 nodes it adds chords 0-1 and 1-2; an empty row gives 0.
float OrvSplineHelper::GetDistanceOfNode(const std::vector<Vector3>& splineNodes, int nodeIndex) {
    const int k = std::min(nodeIndex, int(splineNodes.size()) - 1);
    float total = 0;
    for (int i = 1; i < k; ++i) {
        total += Vector3::Distance(splineNodes[std::size_t(i - 1)], splineNodes[std::size_t(i)]);
    }
    return total;
}
