/*
 * Implements the rounding, angle, vector and quaternion functions that are too long for the
 * header. Angles are degrees at the interface and radians inside. Degenerate input mostly takes an
 * early return (a zero vector, identity or the target) before a division could produce NaN, and
 * cosines are clamped before acos because rounding can push them just past 1.
 */
#include "engine/Math.h"

#include <algorithm>
#include <climits>

namespace Engine {

namespace Mathf {

float Round(float f) {
    const float low = std::floor(f);
    const float above = f - low; // exact: low is f without its fraction
    if (above > 0.5f) {
        return low + 1.0f;
    }
    if (above < 0.5f) {
        return low;
    }
    // Only exact halves get here: -2.5 has low -3, which is odd, so the result is -2.
    return std::fmod(low, 2.0f) == 0.0f ? low : low + 1.0f;
}

int RoundToInt(float f) {
    const float r = Round(f);
    // Infinities, NaN and values beyond the int range have no integer: the lowest int stands for them.
    if (!(std::fabs(r) < 2147483648.0f)) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

float DeltaAngle(float current, float target) {
    float d = target - current;
    // Wraps the difference into one turn: from 350 to 10 gives -340, then 20; from 10 to 350 gives
    // 340, which the last line turns into -20.
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = Clamp(d, 0.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

} // namespace Mathf

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 gap = target - current;
    const float sqrDistance = gap.sqrMagnitude();
    // Comparing squares saves the root, but squaring loses the sign: without the test for >= 0, a
    // delta of -5 would snap to a target 3 away instead of stepping back from it.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + gap / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Sign counts zero as positive, so parallel directions, or an axis square to the cross
    // product, give a positive angle.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sqrLength = Dot(planeNormal, planeNormal);
    if (sqrLength < Mathf::Epsilon) {
        return v;
    }
    // Dividing by the squared length lets the normal have any length: v (1, 2, 3) with normal (0,
    // 2, 0) gives (1, 0, 3).
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < Mathf::Epsilon) {
        return identity();
    }
    return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::eulerAngles() const {
    // The inverse of Euler, which turns about z, then x, then y.
    float sinX = Mathf::Clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey, ez;
    // Towards straight up or down both arguments of the usual atan2 calls shrink to zero and y and
    // z turn about the same axis, so z is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    auto degrees = [](float radians) {
        float d = std::fmod(radians * Mathf::Rad2Deg, 360.0f);
        if (d < 0.0f) {
            d += 360.0f;
        }
        // A tiny negative angle plus a full turn rounds to 360 itself.
        return d >= 360.0f ? 0.0f : d;
    };
    return {degrees(ex), degrees(ey), degrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 a = axis.normalized();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // Turns below about 0.16 degrees count as 0; RotateTowards relies on this exact 0 to finish.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) {
        return identity();
    }
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r == Vector3::zero()) {
        return FromToRotation(Vector3::forward(), f);
    }
    const Vector3 u = Vector3::Cross(f, r);
    // The rotation whose matrix has the columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one quaternion component and is chosen so that this
    // component is not near zero. Facing (0, 0, -1) with y up has trace -1 and m11 = 1, so s = 4
    // and the result is y = 1, w = 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.normalized(), t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) {
        return identity();
    }
    const float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) {
        return identity();
    }
    // For opposite directions the cross product vanishes and s below would be near 0, so an axis
    // is picked instead; up stands in when f itself lies along right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(f, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(f, Vector3::up());
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(f, t);
    // s is twice the cosine of half the angle, which makes c / s the half-angle sine along the
    // axis. At 90 degrees, s = 1.414 and w = 0.707.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Quaternion{c.x / s, c.y / s, c.z / s, s * 0.5f}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend follow the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: the straight blend is exact enough and has no 0/0.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

} // namespace Engine
