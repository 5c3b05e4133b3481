#include "engine/components/PhysicsQueries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/components/PhysicsBody.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"

namespace Engine {

namespace {

// ---- registration --------------------------------------------------------------------------------

enum class Kind : signed char { Unknown = -1, None, Box, Sphere, Plane, Triangles };

// Rigidbodies and self-moving PhysicsBodies alike: either makes its colliders a moving body's.
std::vector<Component*>& Bodies() {
    static std::vector<Component*> bodies;
    return bodies;
}

std::uint64_t gNextOrder = 0;

void EnsureTriggerPass();

// Once per collider, on its first query; kept out of the queries' loops.
[[gnu::noinline]] Kind KindOf(const Collider* c) {
    if (dynamic_cast<const BoxCollider*>(c)) {
        return Kind::Box;
    }
    if (dynamic_cast<const SphereCollider*>(c)) {
        return Kind::Sphere;
    }
    if (dynamic_cast<const PlaneCollider*>(c)) {
        return Kind::Plane;
    }
    if (dynamic_cast<const TriangleListCollider*>(c)) {
        return Kind::Triangles;
    }
    return Kind::None;
}

bool TakesPart(const Component* c) {
    if (c->IsDestroyPending()) {
        return false;
    }
    const GameObject* go = c->gameObject();
    return go && go->activeInHierarchy() && !go->isTemplate();
}

// ---- world shapes --------------------------------------------------------------------------------

bool IsIdentity(Quaternion q) {
    return q.x == 0 && q.y == 0 && q.z == 0;
}

// Track content is mostly placed by position alone: turns and scales are skipped where there are
// none, which keeps the brute-force queries cheap.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    bool turned = false;
    bool scaled = false;
    Vector3 Apply(Vector3 local) const {
        if (scaled) {
            local = Vector3::Scale(scale, local);
        }
        return position + (turned ? rotation * local : local);
    }
};

// Accumulated up the hierarchy in one walk: rotation and the lossy (per-axis) scale.
Pose WorldPose(const Transform* t) {
    Pose p{t->localPosition(), t->localRotation(), t->localScale()};
    p.turned = !IsIdentity(p.rotation);
    p.scaled = !(p.scale == Vector3::one());
    for (const Transform* a = t->parent(); a; a = a->parent()) {
        const Quaternion r = a->localRotation();
        const Vector3 s = a->localScale();
        Vector3 local = p.position;
        if (!(s == Vector3::one())) {
            local = Vector3::Scale(s, local);
            p.scale = Vector3::Scale(s, p.scale);
            p.scaled = true;
        }
        if (!IsIdentity(r)) {
            local = r * local;
            p.rotation = r * p.rotation;
            p.turned = true;
        }
        p.position = a->localPosition() + local;
    }
    return p;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

struct Shape {
    Kind kind = Kind::None;
    Vector3 center;       // box and sphere centre, a point of the plane
    Vector3 axes[3];      // box axes, unit length
    Vector3 half;         // box half extents along its axes
    float halfLength = 0; // box: half.magnitude(), worked out once with the shape
    float radius = 0;     // sphere
    Vector3 normal;       // plane
    const TriangleListCollider* mesh = nullptr;
    Pose pose; // the triangle list's
};

Shape BoxShape(Vector3 center, Vector3 half, Quaternion rotation) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.half = half;
    s.halfLength = half.magnitude();
    const bool turned = !IsIdentity(rotation);
    s.axes[0] = turned ? rotation * Vector3::right() : Vector3::right();
    s.axes[1] = turned ? rotation * Vector3::up() : Vector3::up();
    s.axes[2] = turned ? rotation * Vector3::forward() : Vector3::forward();
    return s;
}

Shape SphereShape(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape ShapeOf(const Collider* collider, Kind kind) {
    const Pose pose = WorldPose(collider->transform());
    switch (kind) {
    case Kind::Box: {
        const auto* box = static_cast<const BoxCollider*>(collider);
        return BoxShape(pose.Apply(box->center), Abs(Vector3::Scale(box->size, pose.scale)) * 0.5f,
                        pose.rotation);
    }
    case Kind::Sphere: {
        const auto* sphere = static_cast<const SphereCollider*>(collider);
        const Vector3 s = Abs(pose.scale);
        return SphereShape(pose.Apply(sphere->center), sphere->radius * std::fmax(s.x, std::fmax(s.y, s.z)));
    }
    case Kind::Plane: {
        Shape s;
        s.kind = Kind::Plane;
        s.center = pose.position;
        s.normal = pose.turned ? (pose.rotation * Vector3::up()).normalized() : Vector3::up();
        return s;
    }
    case Kind::Triangles: {
        Shape s;
        s.kind = Kind::Triangles;
        s.mesh = static_cast<const TriangleListCollider*>(collider);
        s.pose = pose;
        return s;
    }
    default:
        return {};
    }
}

// Calls visit(a, b, c) with the world corners of every whole triangle of the list.
template <class F> void ForEachTriangle(const Shape& s, F&& visit) {
    const auto& v = s.mesh->vertices;
    const auto& t = s.mesh->triangles;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const int i0 = t[i], i1 = t[i + 1], i2 = t[i + 2];
        const int n = int(v.size());
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
            continue; // an index outside the vertex list names no triangle
        }
        visit(s.pose.Apply(v[std::size_t(i0)]), s.pose.Apply(v[std::size_t(i1)]),
              s.pose.Apply(v[std::size_t(i2)]));
    }
}

// ---- closest points ------------------------------------------------------------------------------

Vector3 ClosestOnBox(const Shape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    Vector3 q = box.center;
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) {
        q += box.axes[i] * Mathf::Clamp(Vector3::Dot(d, box.axes[i]), -h[i], h[i]);
    }
    return q;
}

// The point of triangle abc nearest to p, by the regions of the triangle's corners and edges.
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        return b;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether the point and the three axes hold no infinity and no NaN (0 times any of them is 0).
bool Finite(Vector3 c, const Vector3 (&axes)[3]) {
    float zero = 0.0f * c.x + 0.0f * c.y + 0.0f * c.z;
    for (const Vector3& a : axes) {
        zero += 0.0f * a.x + 0.0f * a.y + 0.0f * a.z;
    }
    return zero == 0.0f;
}

// The distance from p to the shape's nearest point; 0 inside.
float DistanceTo(const Shape& s, Vector3 p) {
    switch (s.kind) {
    case Kind::Box:
        // From the box's own centre (a kart's box asked about by its own pose, most of the side
        // pass's answers): every step below adds or scales a zero, so with finite centre and axes
        // the answer is 0, as here.
        if (p == s.center && Finite(s.center, s.axes)) {
            return 0.0f;
        }
        return (ClosestOnBox(s, p) - p).magnitude();
    case Kind::Sphere:
        return std::fmax(0.0f, (p - s.center).magnitude() - s.radius);
    case Kind::Plane:
        return std::fmax(0.0f, Vector3::Dot(s.normal, p - s.center));
    case Kind::Triangles: {
        float best = std::numeric_limits<float>::infinity();
        ForEachTriangle(s, [&](Vector3 a, Vector3 b, Vector3 c) {
            best = std::fmin(best, (ClosestOnTriangle(p, a, b, c) - p).magnitude());
        });
        return best;
    }
    default:
        return std::numeric_limits<float>::infinity();
    }
}

// ---- overlap tests -------------------------------------------------------------------------------

bool BoxBox(const Shape& a, const Shape& b) {
    // A box asked about itself (a kart's own box, most of the side pass's answers): the tests below
    // measure every axis from a centre distance of zero (or NaN, for centres at infinity), which no
    // test separates, so they would find it too.
    if (a.center == b.center && a.half == b.half && a.axes[0] == b.axes[0] && a.axes[1] == b.axes[1] &&
        a.axes[2] == b.axes[2]) {
        return true;
    }
    // Boxes whose enclosing spheres do not meet cannot overlap: most pairs end here.
    const float reach = a.halfLength + b.halfLength;
    if ((b.center - a.center).sqrMagnitude() > reach * reach) {
        return false;
    }
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // The small term keeps nearly parallel edges from giving a zero cross axis.
            ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(t[i]) > ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2]) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

// Whether the box's projection onto axis reaches the interval [lo, hi] of the triangle, both
// measured from the box's centre.
bool Separated(Vector3 axis, const Shape& box, float lo, float hi) {
    const float r = box.half.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
                    box.half.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
                    box.half.z * std::fabs(Vector3::Dot(box.axes[2], axis));
    return lo > r || hi < -r;
}

bool BoxTriangle(const Shape& box, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 v[3] = {a - box.center, b - box.center, c - box.center};
    const Vector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto test = [&](Vector3 axis) {
        if (axis.sqrMagnitude() < 1e-12f) {
            return false; // no axis: cannot separate
        }
        const float p0 = Vector3::Dot(v[0], axis), p1 = Vector3::Dot(v[1], axis),
                    p2 = Vector3::Dot(v[2], axis);
        return Separated(axis, box, std::fmin(p0, std::fmin(p1, p2)), std::fmax(p0, std::fmax(p1, p2)));
    };
    for (const Vector3& axis : box.axes) {
        if (test(axis)) {
            return false;
        }
    }
    if (test(Vector3::Cross(e[0], e[1]))) {
        return false;
    }
    for (const Vector3& boxAxis : box.axes) {
        for (const Vector3& edge : e) {
            if (test(Vector3::Cross(boxAxis, edge))) {
                return false;
            }
        }
    }
    return true;
}

// a is a box, or a sphere and b no box.
bool OverlapsOrdered(const Shape& a, const Shape& b) {
    switch (a.kind) {
    case Kind::Box:
        switch (b.kind) {
        case Kind::Box:
            return BoxBox(a, b);
        case Kind::Sphere:
            return (ClosestOnBox(a, b.center) - b.center).sqrMagnitude() <= b.radius * b.radius;
        case Kind::Plane: {
            const float reach = a.half.x * std::fabs(Vector3::Dot(b.normal, a.axes[0])) +
                                a.half.y * std::fabs(Vector3::Dot(b.normal, a.axes[1])) +
                                a.half.z * std::fabs(Vector3::Dot(b.normal, a.axes[2]));
            return Vector3::Dot(b.normal, a.center - b.center) - reach <= 0.0f;
        }
        case Kind::Triangles: {
            bool hit = false;
            ForEachTriangle(b,
                            [&](Vector3 p, Vector3 q, Vector3 r) { hit = hit || BoxTriangle(a, p, q, r); });
            return hit;
        }
        default:
            return false;
        }
    case Kind::Sphere:
        switch (b.kind) {
        case Kind::Sphere:
            return (a.center - b.center).sqrMagnitude() <= (a.radius + b.radius) * (a.radius + b.radius);
        case Kind::Plane:
            return Vector3::Dot(b.normal, a.center - b.center) - a.radius <= 0.0f;
        case Kind::Triangles: {
            bool hit = false;
            ForEachTriangle(b, [&](Vector3 p, Vector3 q, Vector3 r) {
                hit = hit ||
                      (ClosestOnTriangle(a.center, p, q, r) - a.center).sqrMagnitude() <= a.radius * a.radius;
            });
            return hit;
        }
        default:
            return false;
        }
    default:
        // Planes and triangle lists meet only boxes and spheres.
        return false;
    }
}

bool Overlaps(const Shape& a, const Shape& b) {
    if (a.kind == Kind::Box || (a.kind == Kind::Sphere && b.kind != Kind::Box)) {
        return OverlapsOrdered(a, b);
    }
    if (b.kind == Kind::Box || b.kind == Kind::Sphere) {
        return OverlapsOrdered(b, a);
    }
    return false;
}

// ---- rays ----------------------------------------------------------------------------------------

// The distance along the unit direction d at which the ray enters the shape, with the surface
// normal there; false for a miss or a ray that starts inside.
bool RayShape(const Shape& s, Vector3 o, Vector3 d, float& t, Vector3& normal) {
    switch (s.kind) {
    case Kind::Box: {
        const Vector3 rel = o - s.center;
        const float h[3] = {s.half.x, s.half.y, s.half.z};
        float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
        int face = -1;
        float faceSign = 0;
        for (int i = 0; i < 3; ++i) {
            const float oi = Vector3::Dot(rel, s.axes[i]), di = Vector3::Dot(d, s.axes[i]);
            if (std::fabs(di) < 1e-12f) {
                if (std::fabs(oi) > h[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (-h[i] - oi) / di, t2 = (h[i] - oi) / di;
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > enter) {
                enter = t1;
                face = i;
                faceSign = sign;
            }
            leave = std::fmin(leave, t2);
            if (enter > leave) {
                return false;
            }
        }
        if (face < 0 || enter < 0) {
            return false; // starts inside, or the box lies behind
        }
        t = enter;
        normal = s.axes[face] * faceSign;
        return true;
    }
    case Kind::Sphere: {
        const Vector3 oc = o - s.center;
        const float b = Vector3::Dot(oc, d);
        const float c = Vector3::Dot(oc, oc) - s.radius * s.radius;
        if (c < 0) {
            return false;
        }
        const float disc = b * b - c;
        if (disc < 0) {
            return false;
        }
        const float hit = -b - std::sqrt(disc);
        if (hit < 0) {
            return false;
        }
        t = hit;
        normal = (o + d * hit - s.center).normalized();
        return true;
    }
    case Kind::Plane: {
        const float above = Vector3::Dot(s.normal, o - s.center);
        const float towards = Vector3::Dot(s.normal, d);
        if (above <= 0 || towards >= 0) {
            return false;
        }
        t = -above / towards;
        normal = s.normal;
        return true;
    }
    case Kind::Triangles: {
        bool found = false;
        ForEachTriangle(s, [&](Vector3 a, Vector3 b, Vector3 c) {
            const Vector3 e1 = b - a, e2 = c - a;
            const Vector3 p = Vector3::Cross(d, e2);
            const float det = Vector3::Dot(e1, p);
            if (std::fabs(det) < 1e-12f) {
                return;
            }
            const float inv = 1.0f / det;
            const Vector3 sv = o - a;
            const float u = Vector3::Dot(sv, p) * inv;
            if (u < 0 || u > 1) {
                return;
            }
            const Vector3 q = Vector3::Cross(sv, e1);
            const float v = Vector3::Dot(d, q) * inv;
            if (v < 0 || u + v > 1) {
                return;
            }
            const float hit = Vector3::Dot(e2, q) * inv;
            if (hit < 0 || (found && hit >= t)) {
                return;
            }
            Vector3 n = Vector3::Cross(e1, e2).normalized();
            if (Vector3::Dot(n, d) > 0) {
                n = -n;
            }
            found = true;
            t = hit;
            normal = n;
        });
        return found;
    }
    default:
        return false;
    }
}

// The ray's direction made unit length; one that is (the ground probes' straight down) is taken
// as it is, which is what dividing it by its length of exactly 1 would give.
Vector3 UnitDirection(Vector3 direction) {
    return direction.sqrMagnitude() == 1.0f ? direction : direction.normalized();
}

// ---- the kept world shapes -----------------------------------------------------------------------

// An axis-aligned world box.
struct Box3 {
    Vector3 lo, hi;
};

bool Meet(const Box3& a, const Box3& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
           b.lo.z <= a.hi.z;
}

// The box around a box or sphere shape, widened well past any rounding of the exact tests, so that
// a shape the exact test finds always lies in it.
Box3 BoxAround(const Shape& s) {
    Vector3 reach;
    if (s.kind == Kind::Box) {
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = Abs(s.axes[i]);
            const float h = i == 0 ? s.half.x : i == 1 ? s.half.y : s.half.z;
            reach += a * h;
        }
    } else {
        reach = Vector3::one() * s.radius;
    }
    const float size = std::fmax(reach.x, std::fmax(reach.y, reach.z));
    const float scale = std::fmax(std::fabs(s.center.x), std::fmax(std::fabs(s.center.y), std::fabs(s.center.z)));
    const float margin = 0.01f + (size + scale) * 1e-4f;
    reach += Vector3::one() * margin;
    return {s.center - reach, s.center + reach};
}

// A ray as the candidate search tests boxes against it: its unit direction's inverse per axis
// (0 where the direction has none), so that a box is tested without a division.
struct RayLine {
    Vector3 origin, direction;
    float length;
    float inverse[3];
    bool flat[3];
    RayLine(Vector3 o, Vector3 d, float l) : origin(o), direction(d), length(l) {
        const float ds[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            flat[i] = std::fabs(ds[i]) < 1e-12f;
            inverse[i] = flat[i] ? 0.0f : 1.0f / ds[i];
        }
    }
};

// Whether the ray passes through the box over [0, length]: a widened box, so a little rounding
// never loses a shape in it.
bool RayMeets(const Box3& b, const RayLine& ray) {
    float enter = 0, leave = ray.length;
    const float os[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    for (int i = 0; i < 3; ++i) {
        if (ray.flat[i]) {
            if (os[i] < lo[i] || os[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - os[i]) * ray.inverse[i], t2 = (hi[i] - os[i]) * ray.inverse[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::fmax(enter, t1);
        leave = std::fmin(leave, t2);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// Every collider known to the queries, with the world shape last read from it. A shape is read
// again when the collider's transform reports a change of its world pose (Transform::Watch), and
// when its shape data (centre, size, radius) is found not to match what it was read from: when its
// kept box meets a question, and for the still ones at the start of a frame, a share of them each
// frame. Planes and triangle lists (few) are looked at by every query, a triangle list through its
// kept box once its data is found unchanged (compared whole); boxes and spheres that kept still
// for a few frames sit in a grid over the ground plane, rebuilt when that set changes; the moving
// ones (and new ones) sit in a coarse grid of their own, which follows each move.
// What a candidate search looks at for every entry it meets (place, stamp, box, the data the
// shape came from) comes first, so that an entry turned away costs one line of memory.
struct Entry {
    Collider* collider;
    std::uint64_t order;
    Kind kind = Kind::Unknown; // found on first use: the dynamic type is not known yet while the base is built
    enum class Place : std::uint8_t { Moving, Still, Unbounded, Never } place = Place::Moving;
    bool fresh = false;           // shape and box answer for the collider now
    bool pending = false;         // to be read and placed before the next query
    bool inMoverCells = false;    // in the moving ones' grid
    bool moverLarge = false;      // in its list of large ones rather than its cells
    std::uint8_t quietFrames = 0; // frames begun since it last moved
    std::uint32_t stamp = 0;      // the last candidate search that took it
    Box3 box;
    Vector3 center, size; // the data the shape was read from
    float radius = 0;
    const Transform* transform = nullptr; // the transform the shape was read from
    Shape shape;
    std::vector<Vector3> vertices; // a triangle list's
    std::vector<int> triangles;
    Bounds bounds;           // Collider::bounds() as last asked, while boundsKept
    bool boundsKept = false;
    int cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1; // its cells in the moving ones' grid
    const Transform* body = nullptr; // the transform of its rigidbody, if any
    std::uint32_t bodyEpoch = 0;     // the body set body was found in
};

// An entry in a cell, with its kept box's extent over the ground plane beside it: a search turns
// away most of a cell without reading the entries. Kept equal to the entry's box whenever that is
// read (a still one's, until the grid is built again: see Registry::stillExtentsKept).
struct CellItem {
    std::uint32_t index;
    float lx, lz, hx, hz;
};
using MoverItem = CellItem;

// A uniform grid over the ground plane (x and z) of the still boxes and spheres: each cell lists
// those whose box reaches into it.
struct Grid {
    float x0 = 0, z0 = 0, cell = 1, perCell = 1; // perCell: 1 / cell
    int nx = 0, nz = 0;
    std::vector<std::uint32_t> start; // per cell, into items; one more at the end
    std::vector<CellItem> items;
    std::vector<std::uint32_t> large; // too large for cells
    std::vector<std::uint32_t> still, fill; // room for building
    static constexpr int kMaxCellsPerItem = 64;
    static constexpr int kMaxSide = 128;

    [[gnu::always_inline]] bool CellRange(const Box3& b, int& ax, int& az, int& bx, int& bz) const {
        if (nx == 0 || !(b.hi.x >= x0) || !(b.hi.z >= z0) || !(b.lo.x <= x0 + float(nx) * cell) ||
            !(b.lo.z <= z0 + float(nz) * cell)) {
            return false;
        }
        // Clamped as floats first: a box may reach out to infinity.
        // Any mapping that grows with the coordinate serves, as long as building and asking use
        // the same one.
        auto at = [&](float v, float origin, int n) {
            const float f = (v - origin) * perCell;
            // Truncation is the floor for what is left above 0.
            return !(f > 0) ? 0 : f >= float(n - 1) ? n - 1 : int(f);
        };
        ax = at(b.lo.x, x0, nx);
        az = at(b.lo.z, z0, nz);
        // One x (or z) gives one cell: a ray straight down.
        bx = b.hi.x == b.lo.x ? ax : at(b.hi.x, x0, nx);
        bz = b.hi.z == b.lo.z ? az : at(b.hi.z, z0, nz);
        return true;
    }
};

// The moving ones by coarse cells of the ground plane, wrapped onto a fixed table of buckets: a
// bucket may hold shapes far apart, which their boxes then tell apart.
struct MoverGrid {
    static constexpr float kCell = 4;
    static constexpr int kSide = 64; // buckets per side
    static constexpr int kMaxCells = 16;
    std::vector<std::vector<MoverItem>> buckets;
    std::vector<std::uint32_t> large;

    // Each bucket with room for a few, so that karts driving into buckets they never visited do
    // not allocate.
    MoverGrid() : buckets(std::size_t(kSide * kSide)) {
        for (auto& bucket : buckets) {
            bucket.reserve(8);
        }
    }

    static int CellOf(float v) {
        const float f = v * (1.0f / kCell);
        if (!(f > -1e6f)) {
            return -1000000;
        }
        if (f >= 1e6f) {
            return 1000000;
        }
        const int i = int(f); // towards zero, then down for what lies below 0
        return float(i) > f ? i - 1 : i;
    }
    static std::size_t Bucket(int x, int z) {
        return std::size_t(x & (kSide - 1)) * std::size_t(kSide) + std::size_t(z & (kSide - 1));
    }
};

// The entries read from each watched transform: one list per transform, found from the
// transform's watch tag (the list's number) when its pose changes, so that the hook for every
// moved kart makes no look-up; by transform (open addressing over a power-of-two table: a
// multiply and a shift) when an entry stops watching, since its transform may be gone by then.
// Each list names its entries by creation order, with the index each was last found at.
struct Watcher {
    std::uint64_t order;
    std::uint32_t at; // where it sat in the entries when last looked up (a hint: removals move it)
};
struct WatchList {
    const Transform* key = nullptr; // none: free
    std::vector<Watcher> watchers;
};
class WatchTable {
public:
    // The list of a transform that is alive, from its tag.
    WatchList* Tagged(const Transform* t) {
        const std::uint32_t tag = t->watchTag();
        if (tag == 0 || tag > lists_.size()) {
            return nullptr;
        }
        WatchList& list = lists_[tag - 1];
        return list.key == t ? &list : nullptr;
    }
    WatchList* Find(const Transform* t) {
        if (slots_.empty()) {
            return nullptr;
        }
        for (std::size_t i = Home(t);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == t) {
                return &lists_[slots_[i].list];
            }
            if (!slots_[i].key) {
                return nullptr;
            }
        }
    }
    // The list of a transform that is alive, made (and the transform tagged) if it has none.
    WatchList& At(const Transform* t) {
        if (WatchList* known = Tagged(t)) {
            return *known;
        }
        if ((count_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        std::size_t i = Home(t);
        while (slots_[i].key && slots_[i].key != t) {
            i = (i + 1) & (slots_.size() - 1);
        }
        if (!slots_[i].key) {
            slots_[i].key = t;
            slots_[i].list = NewList(t);
            ++count_;
        }
        t->SetWatchTag(slots_[i].list + 1);
        return lists_[slots_[i].list];
    }
    // Never touches the transform; a tag left on it names a list that is free or another's.
    void Erase(const Transform* t) {
        if (slots_.empty()) {
            return;
        }
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Home(t);
        while (slots_[i].key != t) {
            if (!slots_[i].key) {
                return;
            }
            i = (i + 1) & mask;
        }
        WatchList& list = lists_[slots_[i].list];
        list.key = nullptr;
        list.watchers.clear();
        free_.push_back(slots_[i].list);
        slots_[i] = Slot{};
        --count_;
        // The ones after it in its run move back where their own probe would pass the hole.
        for (std::size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
            const std::size_t k = Home(slots_[j].key);
            const bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (!between) {
                slots_[i] = slots_[j];
                slots_[j] = Slot{};
                i = j;
            }
        }
    }

private:
    struct Slot {
        const Transform* key = nullptr;
        std::uint32_t list = 0;
    };
    std::size_t Home(const Transform* t) const {
        return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(t)) * 0x9E3779B97F4A7C15ull) >>
                           shift_);
    }
    std::uint32_t NewList(const Transform* t) {
        std::uint32_t n;
        if (!free_.empty()) {
            n = free_.back();
            free_.pop_back();
        } else {
            n = std::uint32_t(lists_.size());
            lists_.emplace_back();
        }
        lists_[n].key = t;
        return n;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.resize(size);
        shift_ = 64 - std::countr_zero(size);
        for (const Slot& s : old) {
            if (s.key) {
                std::size_t i = Home(s.key);
                while (slots_[i].key) {
                    i = (i + 1) & (size - 1);
                }
                slots_[i] = s;
            }
        }
    }
    std::vector<Slot> slots_;
    std::vector<WatchList> lists_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

struct Registry {
    std::vector<Entry> entries; // in creation order
    // The entries' creation orders, side by side: an entry is looked up by its order (a watched
    // transform that moved, a collider going) without touching the entries passed over.
    std::vector<std::uint64_t> orders;
    std::vector<std::uint32_t> moving, unbounded, pending;
    Grid grid;
    MoverGrid movers;
    // The entries read from each watched transform.
    WatchTable byTransform;
    bool reindex = false; // an entry was removed: the lists' indices moved
    bool gridStale = false;
    // The still grid's items carry their entries' boxes as they are: false once a still one's box
    // was read anew (the trigger pass readies the bodies in place), until the grid is built again.
    bool stillExtentsKept = true;
    std::uint32_t stamp = 0;
    std::uint32_t hierarchyEpoch = 0;
    std::uint32_t dataCheckAt = 0; // where the next frame's look at the still ones' data begins
    std::uint32_t bodyEpoch = 1;
    std::vector<const Transform*> bodies; // sorted; those taking part at the last trigger pass
    // The entries that belonged to a body when last looked at (a superset of those that do).
    std::vector<std::uint32_t> bodied;
    bool bodiedStale = true;
};

Registry& Reg() {
    static Registry r;
    return r;
}

constexpr std::uint8_t kQuietFramesToSettle = 4;
constexpr std::uint32_t kDataCheckFrames = 16;

std::uint32_t IndexOf(const Registry& r, std::uint64_t order) {
    auto it = std::lower_bound(r.orders.begin(), r.orders.end(), order);
    return it != r.orders.end() && *it == order ? std::uint32_t(it - r.orders.begin())
                                                : std::uint32_t(r.entries.size());
}

void MarkPending(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    if (!e.pending) {
        e.pending = true;
        r.pending.push_back(i);
    }
}

void SetMoving(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    e.quietFrames = 0;
    if (e.place == Entry::Place::Still) {
        e.place = Entry::Place::Moving;
        r.moving.push_back(i);
    }
    if (e.place == Entry::Place::Moving) {
        MarkPending(r, i);
    }
}

void LeaveMoverCells(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    if (!e.inMoverCells) {
        return;
    }
    e.inMoverCells = false;
    auto drop = [i](std::vector<std::uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), i);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (e.moverLarge) {
        drop(r.movers.large);
        return;
    }
    for (int z = e.cz0; z <= e.cz1; ++z) {
        for (int x = e.cx0; x <= e.cx1; ++x) {
            auto& bucket = r.movers.buckets[MoverGrid::Bucket(x, z)];
            auto it = std::find_if(bucket.begin(), bucket.end(), [i](const MoverItem& m) { return m.index == i; });
            if (it != bucket.end()) {
                *it = bucket.back();
                bucket.pop_back();
            }
        }
    }
}

// The entry's box as its buckets hold it, after the box was read anew.
void RefreshMoverBoxes(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    if (!e.inMoverCells || e.moverLarge) {
        return;
    }
    for (int z = e.cz0; z <= e.cz1; ++z) {
        for (int x = e.cx0; x <= e.cx1; ++x) {
            for (MoverItem& m : r.movers.buckets[MoverGrid::Bucket(x, z)]) {
                if (m.index == i) {
                    m = {i, e.box.lo.x, e.box.lo.z, e.box.hi.x, e.box.hi.z};
                }
            }
        }
    }
}

// Puts a moving box or sphere in the cells its box now covers.
void PlaceMover(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    const int x0 = MoverGrid::CellOf(e.box.lo.x), z0 = MoverGrid::CellOf(e.box.lo.z);
    const int x1 = MoverGrid::CellOf(e.box.hi.x), z1 = MoverGrid::CellOf(e.box.hi.z);
    const bool large = x1 - x0 >= MoverGrid::kMaxCells / 4 || z1 - z0 >= MoverGrid::kMaxCells / 4;
    if (e.inMoverCells && !large && !e.moverLarge && x0 == e.cx0 && z0 == e.cz0 && x1 == e.cx1 && z1 == e.cz1) {
        return;
    }
    LeaveMoverCells(r, i);
    e.inMoverCells = true;
    e.moverLarge = large;
    e.cx0 = x0, e.cz0 = z0, e.cx1 = x1, e.cz1 = z1;
    if (large) {
        r.movers.large.push_back(i);
        return;
    }
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            r.movers.buckets[MoverGrid::Bucket(x, z)].push_back({i, e.box.lo.x, e.box.lo.z, e.box.hi.x, e.box.hi.z});
        }
    }
}

void Reindex(Registry& r);

void OnWorldPoseChanged(const Transform* t) {
    Registry& r = Reg();
    WatchList* list = r.byTransform.Tagged(t);
    if (!list) {
        return;
    }
    for (Watcher& w : list->watchers) {
        std::uint32_t i = w.at;
        if (!(i < r.orders.size() && r.orders[i] == w.order)) {
            i = w.at = IndexOf(r, w.order);
        }
        if (i < r.entries.size() && r.entries[i].transform == t) {
            r.entries[i].fresh = false;
            SetMoving(r, i);
        }
    }
}

// Whether n bytes differ: short runs (a ramp's few vertices) word by word here, the last word
// overlapping the one before it, long ones by memcmp; either answers exactly as
// memcmp(a, b, n) != 0 does.
bool BytesDiffer(const void* a, const void* b, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    if (n > 256 || n < 8) {
        return n != 0 && std::memcmp(p, q, n) != 0;
    }
    auto word = [](const unsigned char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    std::uint64_t diff = word(p + n - 8) ^ word(q + n - 8);
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        diff |= word(p + i) ^ word(q + i);
    }
    return diff != 0;
}

bool MeshDataChanged(const Entry& e);

// Inline for the many boxes, spheres and planes; a triangle list's look is a call of its own.
inline bool DataChanged(const Entry& e) {
    switch (e.kind) {
    case Kind::Box: {
        const auto* box = static_cast<const BoxCollider*>(e.collider);
        return !(box->center == e.center) || !(box->size == e.size);
    }
    case Kind::Sphere: {
        const auto* sphere = static_cast<const SphereCollider*>(e.collider);
        return !(sphere->center == e.center) || sphere->radius != e.radius;
    }
    case Kind::Triangles:
        return MeshDataChanged(e);
    default:
        return false;
    }
}

[[gnu::noinline]] bool MeshDataChanged(const Entry& e) {
    // Compared whole: cheaper than the triangles' own test, which the box then spares.
    const auto* mesh = static_cast<const TriangleListCollider*>(e.collider);
    // Byte for byte: the same bytes read again give the same shape, so this never misses a
    // change that matters, and it is several times as quick as comparing floats one by one.
    return mesh->vertices.size() != e.vertices.size() || mesh->triangles.size() != e.triangles.size() ||
           (!e.vertices.empty() &&
            BytesDiffer(mesh->vertices.data(), e.vertices.data(), e.vertices.size() * sizeof(Vector3))) ||
           (!e.triangles.empty() &&
            BytesDiffer(mesh->triangles.data(), e.triangles.data(), e.triangles.size() * sizeof(int)));
}

void Unwatch(Registry& r, const Entry& e) {
    if (!e.transform) {
        return;
    }
    WatchList* list = r.byTransform.Find(e.transform);
    if (!list) {
        return;
    }
    auto& watchers = list->watchers;
    watchers.erase(std::remove_if(watchers.begin(), watchers.end(),
                                  [&e](const Watcher& w) { return w.order == e.order; }),
                   watchers.end());
    if (watchers.empty()) {
        r.byTransform.Erase(e.transform);
    }
}

void Read(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    const Transform* t = e.collider->transform();
    e.shape = ShapeOf(e.collider, e.kind);
    if (e.kind == Kind::Box) {
        const auto* box = static_cast<const BoxCollider*>(e.collider);
        e.center = box->center;
        e.size = box->size;
    } else if (e.kind == Kind::Sphere) {
        const auto* sphere = static_cast<const SphereCollider*>(e.collider);
        e.center = sphere->center;
        e.radius = sphere->radius;
    }
    if (e.kind == Kind::Box || e.kind == Kind::Sphere) {
        e.box = BoxAround(e.shape);
    } else if (e.kind == Kind::Triangles) {
        const auto* mesh = static_cast<const TriangleListCollider*>(e.collider);
        e.vertices = mesh->vertices;
        e.triangles = mesh->triangles;
        // Around every vertex, widened as a box's is.
        Vector3 lo = Vector3::one() * Physics::kUnlimited, hi = Vector3::one() * -Physics::kUnlimited;
        for (const Vector3& v : e.vertices) {
            const Vector3 w = e.shape.pose.Apply(v);
            lo = {std::fmin(lo.x, w.x), std::fmin(lo.y, w.y), std::fmin(lo.z, w.z)};
            hi = {std::fmax(hi.x, w.x), std::fmax(hi.y, w.y), std::fmax(hi.z, w.z)};
        }
        if (e.vertices.empty()) {
            lo = hi = e.shape.pose.position;
        }
        const Vector3 extent = hi - lo;
        const float size = std::fmax(extent.x, std::fmax(extent.y, extent.z));
        const float scale = std::fmax(std::fmax(std::fabs(lo.x), std::fabs(hi.x)),
                                      std::fmax(std::fmax(std::fabs(lo.y), std::fabs(hi.y)),
                                                std::fmax(std::fabs(lo.z), std::fabs(hi.z))));
        const Vector3 margin = Vector3::one() * (0.01f + (size + scale) * 1e-4f);
        e.box = {lo - margin, hi + margin};
    }
    if (t != e.transform) {
        Unwatch(r, e);
        r.byTransform.At(t).watchers.push_back({e.order, i});
        e.transform = t;
    }
    t->Watch();
    e.fresh = true;
    e.boundsKept = false;
    if (e.place == Entry::Place::Still) {
        r.stillExtentsKept = false;
        r.gridStale = true;
    }
    RefreshMoverBoxes(r, i);
}

// The entry's kind, found once its collider is whole; true for a kind the queries test.
bool Known(Entry& e) {
    if (!e.collider->gameObject()) {
        return false; // not on an object yet
    }
    if (e.kind == Kind::Unknown) {
        e.kind = KindOf(e.collider);
    }
    return e.kind != Kind::None;
}

// Ready for an exact test: its shape read anew where anything changed.
inline void Ready(Registry& r, std::uint32_t i) {
    Entry& e = r.entries[i];
    if (!e.fresh || DataChanged(e)) {
        Read(r, i);
    }
}

void BuildGrid(Registry& r) {
    r.gridStale = false;
    r.stillExtentsKept = true;
    Grid& g = r.grid;
    g.items.clear();
    g.large.clear();
    g.start.clear();
    g.still.clear();
    g.nx = g.nz = 0;
    float lx = 0, lz = 0, hx = 0, hz = 0;
    for (std::uint32_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        if (e.place != Entry::Place::Still) {
            continue;
        }
        if (g.still.empty()) {
            lx = e.box.lo.x, lz = e.box.lo.z, hx = e.box.hi.x, hz = e.box.hi.z;
        } else {
            lx = std::fmin(lx, e.box.lo.x), lz = std::fmin(lz, e.box.lo.z);
            hx = std::fmax(hx, e.box.hi.x), hz = std::fmax(hz, e.box.hi.z);
        }
        g.still.push_back(i);
    }
    if (g.still.empty()) {
        return;
    }
    const float w = std::fmax(hx - lx, 1e-3f), d = std::fmax(hz - lz, 1e-3f);
    // About one still shape per cell, within bounds on the cell's size and the grid's sides.
    g.cell = std::fmax(2.0f, std::sqrt(w * d / float(g.still.size())));
    g.cell = std::fmax(g.cell, std::fmax(w, d) / float(Grid::kMaxSide));
    g.perCell = 1.0f / g.cell;
    g.x0 = lx;
    g.z0 = lz;
    g.nx = std::max(1, std::min(Grid::kMaxSide, int(std::ceil(w / g.cell))));
    g.nz = std::max(1, std::min(Grid::kMaxSide, int(std::ceil(d / g.cell))));
    auto span = [&](const Entry& e, int& ax, int& az, int& bx, int& bz) {
        g.CellRange(e.box, ax, az, bx, bz);
        return (bx - ax + 1) * (bz - az + 1);
    };
    // Counted into start, then filled.
    g.start.assign(std::size_t(g.nx) * std::size_t(g.nz) + 1, 0);
    for (std::uint32_t i : g.still) {
        int ax, az, bx, bz;
        if (span(r.entries[i], ax, az, bx, bz) > Grid::kMaxCellsPerItem) {
            continue;
        }
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) {
                ++g.start[std::size_t(z) * std::size_t(g.nx) + std::size_t(x)];
            }
        }
    }
    std::uint32_t total = 0;
    for (std::size_t c = 0; c + 1 < g.start.size(); ++c) {
        const std::uint32_t n = g.start[c];
        g.start[c] = total;
        total += n;
    }
    g.start.back() = total;
    g.items.resize(total);
    g.fill.assign(g.start.begin(), g.start.end() - 1);
    for (std::uint32_t i : g.still) {
        int ax, az, bx, bz;
        if (span(r.entries[i], ax, az, bx, bz) > Grid::kMaxCellsPerItem) {
            g.large.push_back(i);
            continue;
        }
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) {
                const Box3& b = r.entries[i].box;
                g.items[g.fill[std::size_t(z) * std::size_t(g.nx) + std::size_t(x)]++] = {i, b.lo.x, b.lo.z, b.hi.x,
                                                                                         b.hi.z};
            }
        }
    }
}

// After a removal: the lists of indices made again from the entries' places.
void Reindex(Registry& r) {
    r.reindex = false;
    r.bodiedStale = true;
    r.moving.clear();
    r.unbounded.clear();
    r.pending.clear();
    for (auto& bucket : r.movers.buckets) {
        bucket.clear();
    }
    r.movers.large.clear();
    for (std::uint32_t i = 0; i < r.entries.size(); ++i) {
        Entry& e = r.entries[i];
        e.inMoverCells = false;
        e.pending = false;
        if (e.place == Entry::Place::Moving) {
            r.moving.push_back(i);
            MarkPending(r, i);
        } else if (e.place == Entry::Place::Unbounded) {
            r.unbounded.push_back(i);
        }
    }
    BuildGrid(r);
}

const Transform* BodyOfEntry(Registry& r, Entry& e);

// Once per frame: moving shapes that kept still join the grid, still ones whose data changed
// leave it.
void Refit(Registry& r) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < r.moving.size(); ++k) {
        const std::uint32_t i = r.moving[k];
        Entry& e = r.entries[i];
        if (e.place != Entry::Place::Moving) {
            continue; // listed twice
        }
        if (e.fresh && !DataChanged(e) && ++e.quietFrames >= kQuietFramesToSettle) {
            BodyOfEntry(r, e); // a still one is only looked at again when the bodies change
            LeaveMoverCells(r, i);
            e.place = Entry::Place::Still;
            r.gridStale = true;
            continue;
        }
        r.moving[kept++] = i;
    }
    r.moving.resize(kept);
    // The still ones' data, a share each frame: every one is looked at within kDataCheckFrames
    // frames (besides whenever its kept box meets a question).
    const std::uint32_t n = std::uint32_t(r.entries.size());
    // No more than that share: each look reads the collider as well as the entry, and a frame
    // that only drives a few karts would otherwise spend much of its time here.
    const std::uint32_t share = std::min(n, n / kDataCheckFrames + 1);
    for (std::uint32_t k = 0; k < share; ++k) {
        const std::uint32_t i = (r.dataCheckAt + k) % n;
        Entry& e = r.entries[i];
        if (e.place == Entry::Place::Still && DataChanged(e)) {
            e.fresh = false;
            SetMoving(r, i);
            r.gridStale = true;
        }
    }
    r.dataCheckAt = n ? (r.dataCheckAt + share) % n : 0;
    if (r.gridStale) {
        BuildGrid(r);
    }
}

// Reads the moving ones that moved (and new ones) and puts them where they now are.
void ReadPending(Registry& r) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < r.pending.size(); ++k) {
        const std::uint32_t i = r.pending[k];
        Entry& e = r.entries[i];
        if (e.place != Entry::Place::Moving) {
            e.pending = false;
            continue;
        }
        if (!e.collider->gameObject()) {
            r.pending[kept++] = i; // not on an object yet
            continue;
        }
        e.pending = false;
        const GameObject* go = e.collider->gameObject();
        if (!Known(e) || go->isTemplate()) {
            LeaveMoverCells(r, i);
            e.place = Entry::Place::Never;
            continue;
        }
        if (e.kind == Kind::Plane || e.kind == Kind::Triangles) {
            LeaveMoverCells(r, i);
            e.place = Entry::Place::Unbounded;
            r.unbounded.push_back(i);
            continue;
        }
        Ready(r, i);
        PlaceMover(r, i);
        BodyOfEntry(r, e);
    }
    r.pending.resize(kept);
}

Registry& Prepared() {
    Registry& r = Reg();
    if (r.reindex) {
        Reindex(r);
    }
    if (!r.pending.empty()) {
        ReadPending(r);
    }
    return r;
}

// The cheapest tests first: most colliders fail the trigger filter or the layer mask.
inline bool Selected(Entry& e, int layerMask, TriggerFilter triggers) {
    const Collider* c = e.collider;
    if ((c->isTrigger && triggers == TriggerFilter::Ignore) || !c->enabled()) {
        return false;
    }
    const GameObject* go = c->gameObject();
    if (!go || ((unsigned(layerMask) >> (unsigned(go->layer) & 31u)) & 1u) == 0 || !TakesPart(c)) {
        return false;
    }
    return Known(e);
}

// Calls visit(index) for every entry that select accepts and that may meet the box (all that do,
// and some that do not), each once, with its shape ready. A ray passes its line so that boxes are
// tested against it rather than against its box. A caller that knows select turns away every
// moving entry outside a list passes that list, which is then looked at instead of the moving
// ones' cells. Whether a ray is passed is known when the search is compiled (a null pointer's own
// type for none), so the tests made for every entry do not ask it again.
template <class R, class S, class F>
void ForEachCandidate(Registry& r, const Box3& query, R ray, S&& select, F&& visit,
                      const std::vector<std::uint32_t>* onlyMoving = nullptr) {
    constexpr bool kRay = !std::is_same_v<R, std::nullptr_t>;
    const std::uint32_t stamp = ++r.stamp;
    auto meets = [&](const Box3& b) {
        if constexpr (kRay) {
            return RayMeets(b, *ray);
        } else {
            return Meet(b, query);
        }
    };
    // A still or moving box or sphere whose box was read: its data checked before its box counts.
    auto boxed = [&](std::uint32_t i, Entry::Place place) {
        Entry& e = r.entries[i];
        if (e.place != place || e.stamp == stamp) {
            return;
        }
        e.stamp = stamp;
        // Its kept box and whether it is asked for, then whether the data it came from still holds
        // (one that is not asked for gives no answer, whatever its data). A ray asks for the track
        // alone, and most it meets are the karts it starts in: their layer is looked at first.
        if constexpr (kRay) {
            if (!select(e) || !meets(e.box)) {
                return;
            }
        } else if (!meets(e.box) || !select(e)) {
            return;
        }
        if (DataChanged(e)) {
            Read(r, i);
            // Placed where its new box lies at the next query.
            if (place == Entry::Place::Still) {
                SetMoving(r, i);
            } else {
                MarkPending(r, i);
            }
            if (!meets(e.box)) {
                return;
            }
        }
        visit(i);
    };
    // The part of the box test the ground plane decides, exactly as it is made: against the
    // query's box, or for a ray its origin on an axis it does not move along.
    auto outside = [&](const CellItem& m) {
        if constexpr (kRay) {
            return (ray->flat[0] && (ray->origin.x < m.lx || ray->origin.x > m.hx)) ||
                   (ray->flat[2] && (ray->origin.z < m.lz || ray->origin.z > m.hz));
        } else {
            return !(m.lx <= query.hi.x && query.lo.x <= m.hx && m.lz <= query.hi.z && query.lo.z <= m.hz);
        }
    };
    const Grid& g = r.grid;
    int ax, az, bx, bz;
    if (g.CellRange(query, ax, az, bx, bz)) {
        const bool kept = r.stillExtentsKept;
        for (int z = az; z <= bz; ++z) {
            for (int x = ax; x <= bx; ++x) {
                const std::size_t c = std::size_t(z) * std::size_t(g.nx) + std::size_t(x);
                for (std::uint32_t k = g.start[c]; k < g.start[c + 1]; ++k) {
                    const CellItem& m = g.items[k];
                    if (kept && outside(m)) {
                        continue;
                    }
                    boxed(m.index, Entry::Place::Still);
                }
            }
        }
    }
    for (std::size_t k = 0; k < g.large.size(); ++k) {
        boxed(g.large[k], Entry::Place::Still);
    }
    // The moving ones: by their cells, or one by one when there are fewer of them than cells (or
    // the caller's list; its cells are then not worked out).
    auto oneByOne = [&](const std::vector<std::uint32_t>& list) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::uint32_t i = list[k];
            if (r.entries[i].inMoverCells) {
                boxed(i, Entry::Place::Moving);
            }
        }
    };
    int mx0 = 0, mz0 = 0, mx1 = 0, mz1 = 0;
    if (!onlyMoving && !r.moving.empty()) {
        // A ray straight down (the ground probes) has one x and one z.
        mx0 = MoverGrid::CellOf(query.lo.x), mz0 = MoverGrid::CellOf(query.lo.z);
        mx1 = query.hi.x == query.lo.x ? mx0 : MoverGrid::CellOf(query.hi.x);
        mz1 = query.hi.z == query.lo.z ? mz0 : MoverGrid::CellOf(query.hi.z);
    }
    if (onlyMoving) {
        oneByOne(*onlyMoving);
    } else if (r.moving.empty()) {
        // None: nothing in the cells either.
    } else if ((long long)(mx1 - mx0 + 1) * (long long)(mz1 - mz0 + 1) > (long long)r.moving.size() ||
               mx1 - mx0 >= MoverGrid::kSide || mz1 - mz0 >= MoverGrid::kSide) {
        oneByOne(r.moving);
    } else {
        for (int z = mz0; z <= mz1; ++z) {
            for (int x = mx0; x <= mx1; ++x) {
                const auto& bucket = r.movers.buckets[MoverGrid::Bucket(x, z)];
                for (std::size_t k = 0; k < bucket.size(); ++k) {
                    const MoverItem& m = bucket[k];
                    if (outside(m)) {
                        continue;
                    }
                    boxed(m.index, Entry::Place::Moving);
                }
            }
        }
        for (std::size_t k = 0; k < r.movers.large.size(); ++k) {
            boxed(r.movers.large[k], Entry::Place::Moving);
        }
    }
    for (std::uint32_t i : r.unbounded) {
        Entry& e = r.entries[i];
        if (e.stamp == stamp) {
            continue;
        }
        e.stamp = stamp;
        if (select(e)) {
            Ready(r, i);
            if (e.kind == Kind::Triangles && !meets(e.box)) {
                continue;
            }
            visit(i);
        }
    }
}

// ---- the overlap queries' shared part ------------------------------------------------------------

struct Hit {
    float distance;
    std::uint64_t order;
    Collider* collider;
};

int Finish(std::vector<Hit>& hits, std::span<Collider*> results) {
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    const std::size_t n = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) {
        results[i] = hits[i].collider;
    }
    return int(n);
}

// Reused from query to query: no allocation once it has grown.
std::vector<Hit>& HitBuffer() {
    static std::vector<Hit> hits;
    hits.clear();
    return hits;
}

int Overlap(const Shape& query, int layerMask, TriggerFilter triggers, std::span<Collider*> results) {
    Registry& r = Prepared();
    std::vector<Hit>& hits = HitBuffer();
    auto select = [&](Entry& e) { return Selected(e, layerMask, triggers); };
    ForEachCandidate(r, BoxAround(query), nullptr, select, [&](std::uint32_t i) {
        Entry& e = r.entries[i];
        if (Overlaps(query, e.shape)) {
            hits.push_back({DistanceTo(e.shape, query.center), e.order, e.collider});
        }
    });
    return Finish(hits, results);
}

// ---- the trigger pass ----------------------------------------------------------------------------

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

struct Contact {
    ContactKey key;
    Collider* trigger;
    Collider* other;
    bool operator<(const Contact& o) const { return key < o.key; }
    bool operator==(const Contact& o) const { return key == o.key; }
};

// The transform of the rigidbody a collider belongs to (on its object or an ancestor), among the
// sorted bodies; null for none.
const Transform* BodyOf(const Transform* t, const std::vector<const Transform*>& bodies) {
    for (; t; t = t->parent()) {
        if (std::binary_search(bodies.begin(), bodies.end(), t)) {
            return t;
        }
    }
    return nullptr;
}

// The entry's body among those of the last pass; one that joined a body brings the list of
// entries with bodies up to date.
const Transform* BodyOfEntry(Registry& r, Entry& e) {
    if (e.bodyEpoch != r.bodyEpoch) {
        const Transform* body = e.collider->gameObject() ? BodyOf(e.collider->transform(), r.bodies) : nullptr;
        if (body && !e.body) {
            r.bodiedStale = true;
        }
        e.body = body;
        e.bodyEpoch = r.bodyEpoch;
    }
    return e.body;
}

// Every contact now, in key order (see PhysicsQueries.h), from the entries that belong to a body
// and the candidates around them.
void FindContacts(Registry& r, std::vector<Contact>& out) {
    out.clear();
    std::vector<const Transform*>& bodies = r.bodies;
    static std::vector<const Transform*> now;
    now.clear();
    for (Component* b : Bodies()) {
        if (TakesPart(b)) {
            now.push_back(b->transform());
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // Another set of bodies, or a change of parents anywhere, may give a collider another body.
    if (now != bodies || Transform::HierarchyEpoch() != r.hierarchyEpoch) {
        bodies.swap(now);
        r.hierarchyEpoch = Transform::HierarchyEpoch();
        ++r.bodyEpoch;
        r.bodiedStale = true;
    }
    if (bodies.empty()) {
        return;
    }
    auto bodyOf = [&](Entry& e) { return BodyOfEntry(r, e); };
    auto consider = [&](Entry& t, Entry& o) {
        const Transform* tb = bodyOf(t);
        const Transform* ob = bodyOf(o);
        if ((!tb && !ob) || (tb && tb == ob)) {
            return;
        }
        if (o.collider->isTrigger && o.order < t.order) {
            return; // two triggers: one contact, found from the earlier one
        }
        if (Overlaps(t.shape, o.shape)) {
            out.push_back({{t.order, o.order}, t.collider, o.collider});
        }
    };
    auto live = [](Entry& e) { return Selected(e, Physics::kAllLayers, TriggerFilter::Include); };
    if (r.bodiedStale) {
        r.bodiedStale = false;
        r.bodied.clear();
        for (std::uint32_t i = 0; i < r.entries.size(); ++i) {
            Entry& e = r.entries[i];
            if (e.place != Entry::Place::Never && e.collider->gameObject() && bodyOf(e)) {
                r.bodied.push_back(i);
            }
        }
    }
    // The moving triggers, found once: nothing changes a collider while the contacts are found. A
    // collider that is no trigger meets only these among the moving ones, not every kart in its
    // cells.
    static std::vector<std::uint32_t> movingTriggers;
    movingTriggers.clear();
    for (std::uint32_t i : r.moving) {
        const Entry& e = r.entries[i];
        if (e.place == Entry::Place::Moving && e.collider->isTrigger) {
            movingTriggers.push_back(i);
        }
    }
    for (std::size_t k = 0; k < r.bodied.size(); ++k) {
        const std::uint32_t bi = r.bodied[k];
        Entry& b = r.entries[bi];
        if (!live(b)) {
            continue;
        }
        Ready(r, bi);
        if (!bodyOf(b)) {
            continue;
        }
        constexpr float kAll = Physics::kUnlimited;
        const Box3 around = b.kind == Kind::Box || b.kind == Kind::Sphere ? b.box
                                                                          : Box3{Vector3::one() * -kAll, Vector3::one() * kAll};
        // A contact needs a trigger: the other must be one unless this one is.
        auto other = [&](Entry& e) { return (b.collider->isTrigger || e.collider->isTrigger) && live(e); };
        ForEachCandidate(r, around, nullptr, other, [&](std::uint32_t ci) {
            if (ci == bi) {
                return;
            }
            Entry& c = r.entries[ci];
            if (b.collider->isTrigger) {
                consider(b, c);
            }
            if (c.collider->isTrigger) {
                consider(c, b);
            }
        }, b.collider->isTrigger ? nullptr : &movingTriggers);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A body that moves itself against solid colliders: its enabled, non-trigger colliders, found
// anew each pass (few bodies move themselves).
bool MovesItself(const Component* c) {
    const auto* body = dynamic_cast<const PhysicsBody*>(c);
    return body && !body->isKinematic && body->enabled() && TakesPart(body);
}

Vector3 VelocityOf(const Transform* body) {
    const PhysicsBody* b = body ? body->GetComponent<PhysicsBody>() : nullptr;
    return b ? b->velocity : Vector3::zero();
}

// The solid contacts now: (the self-moving body's collider, the other solid collider), in key
// order. Two self-moving bodies touching form one contact, found from the earlier collider.
void FindTouches(Registry& r, std::vector<Contact>& out) {
    out.clear();
    std::array<Collider*, 64> met{};
    for (Component* b : Bodies()) {
        if (!MovesItself(b)) {
            continue;
        }
        const Transform* body = b->transform();
        for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(false)) {
            const std::uint32_t i = IndexOf(r, c->creationOrder());
            if (i >= r.entries.size() || r.entries[i].collider != c) {
                continue;
            }
            Entry& e = r.entries[i];
            if (!Selected(e, Physics::kAllLayers, TriggerFilter::Ignore) || BodyOfEntry(r, e) != body) {
                continue;
            }
            Ready(r, i);
            const Shape shape = e.shape;
            const int n = Overlap(shape, Physics::kAllLayers, TriggerFilter::Ignore, met);
            for (int k = 0; k < n; ++k) {
                Collider* o = met[std::size_t(k)];
                const std::uint32_t oi = IndexOf(r, o->creationOrder());
                if (o == c || oi >= r.entries.size()) {
                    continue;
                }
                const Transform* ob = BodyOfEntry(r, r.entries[oi]);
                if (ob == body) {
                    continue;
                }
                const Component* other = nullptr;
                for (Component* x : Bodies()) {
                    if (x->transform() == ob && MovesItself(x)) {
                        other = x;
                    }
                }
                if (other && o->creationOrder() < c->creationOrder()) {
                    continue;
                }
                out.push_back({{c->creationOrder(), o->creationOrder()}, c, o});
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

struct TriggerState {
    // A contact as raised: its colliders held weakly, so that a later pass can tell whether
    // they still exist.
    struct Held {
        ContactKey key;
        Ref<Collider> first, second;
        bool operator<(const Held& o) const { return key < o.key; }
    };
    Runtime* runtime = nullptr;
    std::vector<Held> last;    // the trigger contacts of the last pass, sorted
    std::vector<Held> touched; // the solid contacts of the last pass, sorted
    // Reused from pass to pass, so that a frame allocates nothing once they have grown.
    std::vector<Contact> now;
    // One spare per list of the last pass: each swaps with its own, keeping both grown.
    std::vector<Held> spareLast, spareTouched, touches;
    std::vector<Held> left, entered, began, stayed, ended;
    bool running = false;
    void Run();
};

std::weak_ptr<TriggerState>& TriggerSlot() {
    static std::weak_ptr<TriggerState> slot;
    return slot;
}

// The state lives as long as its runtime: the runtime's frame-begin stage owns it.
TriggerState* LiveTriggerState() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    if (auto s = TriggerSlot().lock(); s && s->runtime == runtime) {
        return s.get();
    }
    auto state = std::make_shared<TriggerState>();
    state->runtime = runtime;
    TriggerSlot() = state;
    runtime->frameBegin().Subscribe([state] { state->Run(); });
    return state.get();
}

void EnsureTriggerPass() {
    (void)LiveTriggerState();
}

// Splits the contacts now against those of the last pass: the new ones go to fresh, the ones
// that go on to kept (when asked for), the ones gone to gone; last becomes now's.
void Compare(std::vector<Contact>& now, std::vector<TriggerState::Held>& last, std::vector<TriggerState::Held>& fresh,
             std::vector<TriggerState::Held>* kept, std::vector<TriggerState::Held>& gone,
             std::vector<TriggerState::Held>& scratch) {
    using Held = TriggerState::Held;
    scratch.clear();
    for (const Contact& c : now) {
        Held h{c.key, Ref<Collider>(c.trigger), Ref<Collider>(c.other)};
        if (!std::binary_search(last.begin(), last.end(), h)) {
            fresh.push_back(h);
        } else if (kept) {
            kept->push_back(h);
        }
        scratch.push_back(std::move(h));
    }
    for (const Held& h : last) {
        if (!std::binary_search(scratch.begin(), scratch.end(), h)) {
            gone.push_back(h);
        }
    }
    now.clear();
    last.swap(scratch);
    // The lists that a later pass fills hold at most as many as there are now: grown here, on a
    // pass that grew the contacts anyway, not on a later quiet one.
    for (std::vector<Held>* list : {&fresh, kept, &gone, &scratch}) {
        if (list && list->capacity() < last.capacity()) {
            list->reserve(last.capacity());
        }
    }
}

void TriggerState::Run() {
    if (running) {
        return; // a contact's handler asked for a pass: this one goes on
    }
    running = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running};
    // The frame's start: the shapes that kept still settle, and still ones whose data changed
    // are read anew, before the contacts are found.
    Registry& r = Reg();
    if (r.reindex) {
        Reindex(r);
    }
    Refit(r);
    FindContacts(Prepared(), now);
    Compare(now, last, entered, nullptr, left, spareLast);
    FindTouches(Prepared(), now);
    Compare(now, touched, began, &stayed, ended, spareTouched); // a solid contact that ended raises nothing
    auto present = [](const Ref<Collider>& c) { return c && TakesPart(c.Get()) && c->enabled(); };
    // A contact that ended is raised while both colliders still exist: one switched off or moved
    // away has left; one destroyed has nothing left to tell.
    auto exists = [](const Ref<Collider>& c) { return c && !c->IsDestroyPending(); };
    auto raise = [](const Ref<Collider>& to, std::string_view message, const Ref<Collider>& about) {
        Physics::SendTrigger(to->gameObject(), message, about.Get());
    };
    for (const Held& e : left) {
        if (exists(e.first) && exists(e.second)) {
            raise(e.first, Physics::OnTriggerExit, e.second);
        }
        if (exists(e.first) && exists(e.second)) {
            raise(e.second, Physics::OnTriggerExit, e.first);
        }
    }
    for (const Held& e : entered) {
        if (present(e.first) && present(e.second)) {
            raise(e.first, Physics::OnTriggerEnter, e.second);
        }
        if (present(e.first) && present(e.second)) {
            raise(e.second, Physics::OnTriggerEnter, e.first);
        }
    }
    // Solid contacts in key order, the first touch and a touch that goes on alike: the body's
    // collider hears of the other first, then the other of the body's.
    auto touch = [&](const Held& e, std::string_view message) {
        for (int side = 0; side < 2; ++side) {
            if (!present(e.first) || !present(e.second)) {
                return;
            }
            Collider* to = side == 0 ? e.first.Get() : e.second.Get();
            Collider* about = side == 0 ? e.second.Get() : e.first.Get();
            const Vector3 v = VelocityOf(BodyOf(to->transform(), r.bodies)) - VelocityOf(BodyOf(about->transform(), r.bodies));
            Physics::SendCollision(to->gameObject(), message, Collision{about, about->gameObject(), v});
        }
    };
    if (touches.capacity() < touched.capacity()) {
        touches.reserve(touched.capacity());
    }
    std::merge(began.begin(), began.end(), stayed.begin(), stayed.end(), std::back_inserter(touches));
    for (const Held& e : touches) {
        const bool first = std::binary_search(began.begin(), began.end(), e);
        touch(e, first ? Physics::OnCollisionEnter : Physics::OnCollisionStay);
    }
    left.clear();
    entered.clear();
    began.clear();
    stayed.clear();
    ended.clear();
    touches.clear();
}

// ---- the reference: brute force over every collider, each shape read anew -----------------------

template <class F> void ForEachSelected(int layerMask, TriggerFilter triggers, F&& visit) {
    for (Entry& e : Reg().entries) {
        if (Selected(e, layerMask, triggers)) {
            visit(e, ShapeOf(e.collider, e.kind));
        }
    }
}

} // namespace

// ---- components ----------------------------------------------------------------------------------

Rigidbody::Rigidbody() {
    Physics::detail::AddBody(this);
}

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), isKinematic(other.isKinematic), freezeRotation(other.freezeRotation) {
    Physics::detail::AddBody(this);
}

Rigidbody::~Rigidbody() {
    Physics::detail::RemoveBody(this);
}

Bounds PlaneCollider::bounds() const {
    const float big = std::numeric_limits<float>::max();
    return Bounds(transform()->position(), Vector3(big, big, big));
}

Bounds TriangleListCollider::bounds() const {
    if (vertices.empty()) {
        return Collider::bounds();
    }
    Bounds local(vertices.front(), Vector3::zero());
    for (const Vector3& v : vertices) {
        local.Encapsulate(v);
    }
    return transform()->TransformBounds(local);
}

// ---- queries -------------------------------------------------------------------------------------

namespace Physics {

bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, TriggerFilter triggers,
             RayHit& hit) {
    hit = RayHit{};
    const Vector3 d = UnitDirection(direction);
    if (d == Vector3::zero() || !(maxDistance >= 0)) {
        return false;
    }
    Registry& r = Prepared();
    // The box around the ray: the whole space for an unbounded one, which the cells then cover.
    const float reach = std::fmin(maxDistance, 1e30f);
    const Vector3 end = origin + d * reach;
    Box3 around{{std::fmin(origin.x, end.x), std::fmin(origin.y, end.y), std::fmin(origin.z, end.z)},
                {std::fmax(origin.x, end.x), std::fmax(origin.y, end.y), std::fmax(origin.z, end.z)}};
    const RayLine line(origin, d, reach);
    bool found = false;
    std::uint64_t foundOrder = 0;
    auto select = [&](Entry& e) { return Selected(e, layerMask, triggers); };
    const RayLine* linePtr = &line;
    ForEachCandidate(r, around, linePtr, select, [&](std::uint32_t i) {
        Entry& e = r.entries[i];
        float t = 0;
        Vector3 normal;
        // The nearest; of two hits at one distance the earlier-made collider.
        if (RayShape(e.shape, origin, d, t, normal) && t <= maxDistance &&
            (!found || t < hit.distance || (t == hit.distance && e.order < foundOrder))) {
            found = true;
            foundOrder = e.order;
            hit = {origin + d * t, normal, t, e.collider};
        }
    });
    return found;
}

int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
               TriggerFilter triggers, std::span<Collider*> results) {
    return Overlap(BoxShape(center, Abs(halfExtents), orientation), layerMask, triggers, results);
}

int OverlapSphere(Vector3 center, float radius, int layerMask, TriggerFilter triggers,
                  std::span<Collider*> results) {
    return Overlap(SphereShape(center, std::fabs(radius)), layerMask, triggers, results);
}

void RunTriggerPass() {
    if (TriggerState* state = LiveTriggerState()) {
        state->Run();
    }
}

bool CastRayAt(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance, RayHit& hit) {
    hit = RayHit{};
    const Vector3 d = UnitDirection(direction);
    if (d == Vector3::zero() || !(maxDistance >= 0) || !collider.enabled()) {
        return false;
    }
    const Kind kind = KindOf(&collider);
    if (kind == Kind::None) {
        return false;
    }
    float t = 0;
    Vector3 normal;
    if (!RayShape(ShapeOf(&collider, kind), origin, d, t, normal) || t > maxDistance) {
        return false;
    }
    hit = {origin + d * t, normal, t, const_cast<Collider*>(&collider)};
    return true;
}

namespace Reference {

bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, TriggerFilter triggers,
             RayHit& hit) {
    hit = RayHit{};
    const Vector3 d = UnitDirection(direction);
    if (d == Vector3::zero() || !(maxDistance >= 0)) {
        return false;
    }
    bool found = false;
    ForEachSelected(layerMask, triggers, [&](Entry& e, const Shape& s) {
        float t = 0;
        Vector3 normal;
        // Strictly nearer only: of two hits at one distance the earlier-made collider stays.
        if (RayShape(s, origin, d, t, normal) && t <= maxDistance && (!found || t < hit.distance)) {
            found = true;
            hit = {origin + d * t, normal, t, e.collider};
        }
    });
    return found;
}

namespace {
int OverlapShape(const Shape& query, int layerMask, TriggerFilter triggers, std::span<Collider*> results) {
    std::vector<Hit> hits;
    ForEachSelected(layerMask, triggers, [&](Entry& e, const Shape& s) {
        if (Overlaps(query, s)) {
            hits.push_back({DistanceTo(s, query.center), e.order, e.collider});
        }
    });
    return Finish(hits, results);
}
} // namespace

int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
               TriggerFilter triggers, std::span<Collider*> results) {
    return OverlapShape(BoxShape(center, Abs(halfExtents), orientation), layerMask, triggers, results);
}

int OverlapSphere(Vector3 center, float radius, int layerMask, TriggerFilter triggers,
                  std::span<Collider*> results) {
    return OverlapShape(SphereShape(center, std::fabs(radius)), layerMask, triggers, results);
}

std::vector<std::pair<Collider*, Collider*>> TriggerContacts() {
    std::vector<std::pair<Collider*, Collider*>> out;
    std::vector<const Transform*> bodies;
    for (Component* b : Bodies()) {
        if (TakesPart(b)) {
            bodies.push_back(b->transform());
        }
    }
    std::sort(bodies.begin(), bodies.end());
    if (bodies.empty()) {
        return out;
    }
    struct Live {
        Entry* entry;
        Shape shape;
        const Transform* body;
    };
    std::vector<Live> live;
    ForEachSelected(kAllLayers, TriggerFilter::Include, [&](Entry& e, const Shape& s) {
        live.push_back({&e, s, BodyOf(e.collider->transform(), bodies)});
    });
    for (const Live& t : live) {
        if (!t.entry->collider->isTrigger) {
            continue;
        }
        for (const Live& o : live) {
            if (&o == &t || (!t.body && !o.body) || (t.body && t.body == o.body)) {
                continue;
            }
            if (o.entry->collider->isTrigger && o.entry->order < t.entry->order) {
                continue;
            }
            if (Overlaps(t.shape, o.shape)) {
                out.emplace_back(t.entry->collider, o.entry->collider);
            }
        }
    }
    return out;
}

} // namespace Reference

namespace detail {

std::uint64_t AddCollider(Collider* collider) {
    static const bool hooked = [] {
        Transform::SetWatchHook(&OnWorldPoseChanged);
        return true;
    }();
    (void)hooked;
    Registry& r = Reg();
    const std::uint64_t order = ++gNextOrder;
    Entry e;
    e.collider = collider;
    e.order = order;
    r.entries.push_back(e);
    r.orders.push_back(order);
    r.moving.push_back(std::uint32_t(r.entries.size() - 1));
    MarkPending(r, std::uint32_t(r.entries.size() - 1));
    EnsureTriggerPass();
    return order;
}

void RemoveCollider(Collider* collider) {
    Registry& r = Reg();
    const std::uint32_t i = IndexOf(r, collider->creationOrder());
    if (i < r.entries.size() && r.entries[i].collider == collider) {
        Unwatch(r, r.entries[i]);
        r.entries.erase(r.entries.begin() + i);
        r.orders.erase(r.orders.begin() + i);
        r.reindex = true;
    }
}

void AddBody(Component* body) {
    Bodies().push_back(body);
}

void RemoveBody(Component* body) {
    auto& bodies = Bodies();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

Bounds KeptBounds(const Collider* collider, Bounds (*compute)(const Collider&)) {
    Registry& r = Reg();
    const std::uint32_t i = IndexOf(r, collider->creationOrder());
    if (i >= r.entries.size() || r.entries[i].collider != collider) {
        return compute(*collider);
    }
    Entry& e = r.entries[i];
    if (!e.fresh || e.transform != collider->transform() || DataChanged(e)) {
        return compute(*collider);
    }
    if (!e.boundsKept) {
        e.bounds = compute(*collider);
        e.boundsKept = true;
    }
    return e.bounds;
}

std::vector<std::pair<Collider*, Collider*>> TriggerContacts() {
    std::vector<Contact> found;
    FindContacts(Prepared(), found);
    std::vector<std::pair<Collider*, Collider*>> out;
    for (const Contact& c : found) {
        out.emplace_back(c.trigger, c.other);
    }
    return out;
}

} // namespace detail

} // namespace Physics

} // namespace Engine
