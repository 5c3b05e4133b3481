// Single-precision vector math with the component-wise semantics game code expects.
#pragma once
#include <cmath>

namespace Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}
// +1 for zero and above, -1 below (zero counts as positive).
inline float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}
// The target once it lies within maxDelta (an infinite delta included), else one step of maxDelta
// towards it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}
// from + (to - from) * h(t) with h(t) = t^2 (3 - 2t) on the clamped t: a value eased between two
// values, not the edge form that maps a value onto [0, 1].
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return from + (to - from) * (t * t * (3.0f - 2.0f * t));
}
// Nearest whole number; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
float Round(float f);
int RoundToInt(float f);
// The shortest signed turn in degrees from current to target, in [-180, 180].
float DeltaAngle(float current, float target);
} // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // The target once it lies within maxDistanceDelta (an infinite delta included), else one step
    // of that length towards it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // The unsigned angle in degrees between the two directions; 0 when either is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle(from, to) with the sign of the turn about axis (a turn in the plane counts positive).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // v without its component along the plane's normal; v itself for a zero normal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = q v q^-1, expanded.
        float num = x * 2, num2 = y * 2, num3 = z * 2;
        float num4 = x * num, num5 = y * num2, num6 = z * num3;
        float num7 = x * num2, num8 = x * num3, num9 = y * num3;
        float num10 = w * num, num11 = w * num2, num12 = w * num3;
        return {(1 - (num5 + num6)) * v.x + (num7 - num12) * v.y + (num8 + num11) * v.z,
                (num7 + num12) * v.x + (1 - (num4 + num6)) * v.y + (num9 - num10) * v.z,
                (num8 - num11) * v.x + (num9 + num10) * v.y + (1 - (num4 + num5)) * v.z};
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Rotation about z, then x, then y (degrees), the order Euler angles are given in.
    static Quaternion Euler(float ex, float ey, float ez) {
        float cx = std::cos(ex * Mathf::Deg2Rad * 0.5f), sx = std::sin(ex * Mathf::Deg2Rad * 0.5f);
        float cy = std::cos(ey * Mathf::Deg2Rad * 0.5f), sy = std::sin(ey * Mathf::Deg2Rad * 0.5f);
        float cz = std::cos(ez * Mathf::Deg2Rad * 0.5f), sz = std::sin(ez * Mathf::Deg2Rad * 0.5f);
        Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        return qy * qx * qz;
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion normalized() const;
    // The angles Euler would take to give this rotation, each in [0, 360). Looking straight up or
    // down the z turn is folded into y.
    Vector3 eulerAngles() const;
    // A turn of angle degrees about axis (normalised here).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // The angle in degrees of the turn between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    // The rotation whose forward (+z) is forward and whose up lies in the plane of forward and up
    // (y up, x right, z forward). A zero forward gives the identity; an up along forward gives the
    // shortest turn from +z onto forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest turn that takes the direction from onto the direction to. Opposite directions
    // turn half a circle about an axis square to from (from x right, else y up); a zero direction
    // gives the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // from turned towards to by at most maxDegreesDelta (to itself once within reach).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// RGBA in 0..1, single precision.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// 8-bit RGBA.
struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// An axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// An axis-aligned box given by its center and half its size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr bool operator==(const Bounds&) const = default;
    constexpr void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    // Grows the box to take in the point or the other box.
    void Encapsulate(Vector3 point) {
        Vector3 lo = min(), hi = max();
        SetMinMax({std::fmin(lo.x, point.x), std::fmin(lo.y, point.y), std::fmin(lo.z, point.z)},
                  {std::fmax(hi.x, point.x), std::fmax(hi.y, point.y), std::fmax(hi.z, point.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
};

} // namespace Engine
