// The track spline: an ordered row of node objects that OrvSplineHelper turns into a dense list of
// samples along a piecewise cubic curve (shaped in the horizontal x-z plane, heights along each
// node-to-node chord). Every position, heading and distance of a race is read from that list; a
// distance along the spline is a value on the samples' TotalDistanceToHere scale.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

// The nodes of a main spline, or of an alternative section that replaces a stretch of it.
class OrvSpline : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> splineNodes;
    // On an alternative spline: the main nodes kept before the section, and the index of the last
    // main node it replaces (the main nodes after it follow the section).
    int LinkupStart = 0;
    int LinkupEnd = 0;
    // On an alternative spline: the id a quest names it by.
    std::string AltSplineID;

    // The nodes' world positions in order; a node that is missing is left out.
    std::vector<Engine::Vector3> NodePositions() const;
};

class OrvSplineHelper {
public:
    static constexpr float SPLINE_SEGMENT_LENGTH = 0.5f;
    static constexpr float EDITOR_SPLINE_SEGMENT_LENGTH = 0.05f;

    struct SplineVert {
        Engine::Vector3 Position;
        // Unit vector from the previous sample; zero for the first.
        Engine::Vector3 DirectionFromPrev;
        float DistanceFromPrev = 0;
        // The running sum of DistanceFromPrev; never decreases.
        float TotalDistanceToHere = 0;
    };
    using SplineVertices = std::vector<SplineVert>;

    // The samples of the main spline with the alternative section spliced in; none when the main
    // spline has no node. The row always runs back to its first node (its last node is taken as
    // that return when it lies within 0.1 of the first).
    static std::optional<SplineVertices>
    CreateSplineVertices(const OrvSpline* spline, const OrvSpline* alternateSpline, bool isInEditor);
    // The node row the samples are built from (main nodes, with the section in place).
    static std::vector<Engine::Vector3> NodeRow(const OrvSpline& spline, const OrvSpline* alternateSpline);
    static SplineVertices CreateSplineVertices(const std::vector<Engine::Vector3>& row, bool isInEditor);

    // One segment's point at factor in [0, 1): a cubic in x-z with handles of 0.3 times the
    // horizontal chord along the given tangents, its height by its projection on the chord. A
    // segment without horizontal extent (one node above the other) takes its height by the factor.
    static Engine::Vector3 GetBezierPosition(Engine::Vector3 startPos, Engine::Vector2 startTangent2D,
                                             Engine::Vector3 endPos, Engine::Vector2 endTangent2D,
                                             float factor);

    // The position at a distance: between the two samples around it; before the start backwards
    // along the first direction; past the end the last position, or with extendPastEnd straight on
    // along the last direction. The zero vector for no samples.
    static Engine::Vector3 GetSplinePoint(const SplineVertices& splineVertices, float dist,
                                          bool extendPastEnd);
    // The direction from the previous sample of the first sample at or beyond dist (never the
    // first sample's zero direction); the last direction past the end.
    static Engine::Vector3 GetSplineTangent(const SplineVertices& splineVertices, float dist);
    // GetSplineTangent x up: the left of the direction of increasing distance.
    static Engine::Vector3 GetSplineNormal(const SplineVertices& splineVertices, float dist);
    // A point of the segment s1-s2 by the cosine of the angle at s1 (not the projected length).
    static Engine::Vector3 GetClosestPointOnLineSegment(Engine::Vector3 s1, Engine::Vector3 s2,
                                                        Engine::Vector3 p);
    // The nearest spline point, with its distance along the spline in distanceFromStart (measured
    // in the nominal 0.5 sample spacing inside a sample interval); none for no samples.
    static std::optional<Engine::Vector3> GetClosestPointOnSpline(Engine::Vector3 p, float& distanceFromStart,
                                                                  const SplineVertices& splineVertices,
                                                                  bool extendPastEnd);
    // The length of the node chords from node 0 up to the node before nodeIndex (capped at the
    // last node); 0 below index 2.
    static float GetDistanceOfNode(const std::vector<Engine::Vector3>& splineNodes, int nodeIndex);
};
