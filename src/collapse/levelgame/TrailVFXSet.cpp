/*
 * Holds the settings of one flight and derives its curve and duration from them. SetTrailParam
 * overwrites only the values that differ from their "keep" markers, CalculateSplineControlPoints
 * turns the stored ends into points, and CalculateFlyTime measures those points when a speed is
 * set.
 */
#include "collapse/levelgame/TrailVFXSet.h"

#include <algorithm>
#include <cmath>

namespace GXProto {

namespace {

using Engine::Vector3;

Vector3 Add(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Mul(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Length(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
bool NearZero(Vector3 a) { return Length(a) < 1e-5f; }

} // namespace

void TrailVFXSet::SetTrailParam(Vector3 _startPos, Vector3 _destPos, float _flyTime, float _curveAmount,
                                Engine::Color _trailColor, bool colorOverride) {
    if (!NearZero(_startPos)) StartPos = _startPos;
    if (!NearZero(_destPos)) DestPos = _destPos;
    if (_flyTime != 0.5f) FlyTime = _flyTime;
    if (_curveAmount != -0.2f) CurveAmount = _curveAmount;
    if (colorOverride) TrailColor = _trailColor;
}

std::vector<Vector3> TrailVFXSet::CalculateSplineControlPoints(Vector3 startPosOffset) const {
    const Vector3 s = Add(StartPos, startPosOffset);
    const Vector3 d = DestPos;
    const Vector3 v = Sub(d, s);
    const float length = Length(v);
    // A flight of no length gets a zero direction instead of a division by zero, and so no bulge.
    const Vector3 n = length > 0 ? Mul(v, 1 / length) : Vector3{0, 0, 0};
    const Vector3 perpendicular{-n.y, n.x, 0};
    const float sx = n.x < 0 ? -1.0f : 1.0f;
    const float sy = n.y < 0 ? -1.0f : 1.0f;
    // The two signs keep a level flight bulging upwards either way: from (0,0,0) to (4,0,0), and
    // back, the bulge is (0,2,0).
    const Vector3 bulge = Mul(perpendicular, length * 0.5f * sx * sy);
    switch (curveType) {
    case CurveType::Original: {
        Vector3 middle = Mul(Add(s, d), 0.5f);
        // With the default amount of -0.2 the middle point lies halfway across but only 30% of the
        // way up.
        middle.y = s.y + (d.y - s.y) * std::clamp(CurveAmount + 0.5f, 0.0f, 1.0f);
        return {s, middle, d};
    }
    case CurveType::New: return {Add(Add(s, Mul(v, CurveAmount + 0.5f)), Mul(bulge, CurveHeight)), d};
    case CurveType::Sine:
        return {Add(Add(s, Mul(v, 0.25f)), Mul(bulge, CurveHeight)), Sub(Add(s, Mul(v, 0.75f)), Mul(bulge, CurveHeight)),
                d};
    }
    return {s, Add(s, Mul(v, 0.5f)), d};
}

float TrailVFXSet::CalculateFlyTime(const std::vector<Vector3>* flyPath) const {
    // Written as a negation so that a NaN speed also falls back to FlyTime.
    if (!(FlySpeed > 0)) {
        return FlyTime;
    }
    std::vector<Vector3> computed;
    if (!flyPath) {
        computed = CalculateSplineControlPoints({0, 0, 0});
        flyPath = &computed;
    }
    float length = 0;
    Vector3 from = StartPos;
    for (const Vector3& point : *flyPath) {
        // Straight pieces between the points are added up, so this is not the length of the smooth
        // curve.
        length += Length(Sub(point, from));
        from = point;
    }
    return length / FlySpeed;
}

} // namespace GXProto
