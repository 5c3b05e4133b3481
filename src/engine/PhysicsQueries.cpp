/*
 * Answers ray and overlap queries by brute force over one list of colliders, and reports new
 * trigger contacts once per frame. Colliders register through detail::AddCollider, which also
 * hooks the trigger pass into the current runtime. A query walks the list in creation order,
 * filters with Selected, builds a world-space Shape with ShapeOf and tests that. The trigger pass
 * does the same for pairs and compares the result with the previous pass. The lists are shared
 * statics without a lock, so registration and queries must not run on several threads at once.
 */
#include "engine/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace Engine {

namespace {

// ---- registration --------------------------------------------------------------------------------

enum class Kind : signed char { Unknown = -1, None, Box, Sphere, Plane, Triangles };

// One registered collider. Entries are stored by value, so a pointer to one holds only until the
// list next grows or shrinks.
struct Entry {
    Collider* collider;
    std::uint64_t order;
    Kind kind; // found on first use: the dynamic type is not known yet while the base is built
};

// Sorted by ascending order without any sorting: AddCollider appends rising numbers and erasing
// keeps the sequence. RemoveCollider's binary search and the tie rule of CastRay depend on it.
std::vector<Entry>& Colliders() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<Rigidbody*>& Bodies() {
    static std::vector<Rigidbody*> bodies;
    return bodies;
}

// Incremented before use, so the first collider gets 1. Numbers are not handed out again, so a
// remembered contact key cannot come to mean a newer collider.
std::uint64_t gNextOrder = 0;

void EnsureTriggerPass();

// Once per collider, on its first query; kept out of the queries' loops.
[[gnu::noinline]] Kind KindOf(const Collider* c) {
    // Classes derived from these four count as their base shape. CapsuleCollider and MeshCollider
    // end up as None, which Selected rejects, so the queries do not find them.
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

// Shared by colliders and rigidbodies, and asked again before each trigger message, since a
// handler may have changed the answer.
bool TakesPart(const Component* c) {
    if (c->IsDestroyPending()) {
        return false;
    }
    const GameObject* go = c->gameObject();
    return go && go->activeInHierarchy() && !go->isTemplate();
}

// The cheapest tests first: most colliders fail the trigger filter or the layer mask.
inline bool Selected(Entry& e, int layerMask, TriggerFilter triggers) {
    const Collider* c = e.collider;
    if ((c->isTrigger && triggers == TriggerFilter::Ignore) || !c->enabled()) {
        return false;
    }
    const GameObject* go = c->gameObject();
    // Layer n is bit n of the mask: layer 8 passes with mask 0x100. The & 31 keeps the shift
    // within the width of the integer.
    if (!go || ((unsigned(layerMask) >> (unsigned(go->layer) & 31u)) & 1u) == 0 || !TakesPart(c)) {
        return false;
    }
    // Resolved here and cached in the entry, so the dynamic casts run once per collider. ShapeOf
    // relies on this having happened.
    if (e.kind == Kind::Unknown) {
        e.kind = KindOf(c);
    }
    return e.kind != Kind::None;
}

// ---- world shapes --------------------------------------------------------------------------------

bool IsIdentity(Quaternion q) {
    // w is not needed: a unit quaternion with no x, y or z has w = 1 or -1, and both mean no turn.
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
    // Scale, then turn, then offset. Another order would scale along the wrong axes or turn the
    // offset itself.
    Vector3 Apply(Vector3 local) const {
        if (scaled) {
            local = Vector3::Scale(scale, local);
        }
        return position + (turned ? rotation * local : local);
    }
};

// Accumulated up the hierarchy in one walk: rotation and the lossy (per-axis) scale.
Pose WorldPose(const Transform* t) {
    // Starts in the parent's space and carries the position up one ancestor at a time. A child at
    // (1, 0, 0) under a parent at (0, 0, 5) with scale 2 comes out at (2, 0, 5).
    Pose p{t->localPosition(), t->localRotation(), t->localScale()};
    p.turned = !IsIdentity(p.rotation);
    p.scaled = !(p.scale == Vector3::one());
    for (const Transform* a = t->parent(); a; a = a->parent()) {
        const Quaternion r = a->localRotation();
        const Vector3 s = a->localScale();
        Vector3 local = p.position;
        if (!(s == Vector3::one())) {
            local = Vector3::Scale(s, local);
            // Scales are multiplied axis by axis with no regard to turns in between, so a skew
            // from an uneven scale above a turned child is not represented.
            p.scale = Vector3::Scale(s, p.scale);
            p.scaled = true;
        }
        if (!IsIdentity(r)) {
            local = r * local;
            // The ancestor's turn goes on the left because it applies after the turns below it.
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

// A collider or query volume in world space. The kind decides which of the fields mean anything,
// and the default None overlaps nothing. The mesh pointer is borrowed from the collider, so a
// Shape must not outlive it.
struct Shape {
    Kind kind = Kind::None;
    Vector3 center;   // box and sphere centre, a point of the plane
    Vector3 axes[3];  // box axes, unit length
    Vector3 half;     // box half extents along its axes
    float radius = 0; // sphere
    Vector3 normal;   // plane
    const TriangleListCollider* mesh = nullptr;
    Pose pose; // the triangle list's
};

// Expects half extents that are not negative, because ClosestOnBox clamps to [-h, h]; the callers
// pass them through Abs.
Shape BoxShape(Vector3 center, Vector3 half, Quaternion rotation) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.half = half;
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

// Needs an entry that has passed Selected: the static casts trust its kind, and an Unknown kind
// yields an empty shape.
Shape ShapeOf(const Entry& e) {
    const Pose pose = WorldPose(e.collider->transform());
    switch (e.kind) {
    case Kind::Box: {
        const auto* box = static_cast<const BoxCollider*>(e.collider);
        // A mirrored scale is negative, hence Abs: size (2, 1, 1) at scale (-3, 1, 1) gives half
        // extents (3, 0.5, 0.5).
        return BoxShape(pose.Apply(box->center), Abs(Vector3::Scale(box->size, pose.scale)) * 0.5f,
                        pose.rotation);
    }
    case Kind::Sphere: {
        const auto* sphere = static_cast<const SphereCollider*>(e.collider);
        const Vector3 s = Abs(pose.scale);
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
        // scale (1, 2, -3) becomes 1.5.
        return SphereShape(pose.Apply(sphere->center), sphere->radius * std::fmax(s.x, std::fmax(s.y, s.z)));
    }
    case Kind::Plane: {
        Shape s;
        s.kind = Kind::Plane;
        s.center = pose.position;
        // The plane passes through the object's position with its local up as normal; scale plays
        // no part.
        s.normal = pose.turned ? (pose.rotation * Vector3::up()).normalized() : Vector3::up();
        return s;
    }
    case Kind::Triangles: {
        Shape s;
        s.kind = Kind::Triangles;
        s.mesh = static_cast<const TriangleListCollider*>(e.collider);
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
    // Written as i + 2 < size because size - 2 would wrap around for an empty list. One or two
    // leftover indices are ignored.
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
    // Measures p along each box axis and clamps to the half extent. With half extents of 1 about
    // the origin, (3, 0.5, 0) goes to (1, 0.5, 0), and a point inside comes back as itself.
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
    // p lies behind a along both edges, so the corner is nearest. The tests for b and c work the
    // same way.
    if (d1 <= 0 && d2 <= 0) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        return b;
    }
    // va, vb and vc are the unscaled weights of the three corners. A weight that is zero or less
    // puts p on or beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // d1 - d3 equals the squared length of ab, so the quotient is how far along the edge p
        // projects. For a (0, 0, 0), b (2, 0, 0), c (0, 2, 0) and p (1, -1, 0), it is 2 / 4 and
        // the point is (1, 0, 0).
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
    // p projects inside the triangle. Dividing by the sum makes the weights add up to 1, and a's
    // share is implied by starting from a.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The distance from p to the shape's nearest point; 0 inside.
float DistanceTo(const Shape& s, Vector3 p) {
    switch (s.kind) {
    case Kind::Box:
        return (ClosestOnBox(s, p) - p).magnitude();
    case Kind::Sphere:
        return std::fmax(0.0f, (p - s.center).magnitude() - s.radius);
    case Kind::Plane:
        // A plane stands for the whole half-space beneath it, so points below are inside at
        // distance 0.
        return std::fmax(0.0f, Vector3::Dot(s.normal, p - s.center));
    case Kind::Triangles: {
        // A list without a whole, valid triangle stays at infinity.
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
    // Boxes whose enclosing spheres do not meet cannot overlap: most pairs end here.
    const float reach = a.half.magnitude() + b.half.magnitude();
    if ((b.center - a.center).sqrMagnitude() > reach * reach) {
        return false;
    }
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // b's axes expressed in a's frame. All 15 candidate axes below are tested from this
            // table and t, without forming the axes themselves.
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // The small term keeps nearly parallel edges from giving a zero cross axis.
            ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    for (int i = 0; i < 3; ++i) {
        // Separating-axis test on a's axes: a gap on one axis proves the boxes apart. Unturned
        // boxes with half extents 1 and centres 3 apart on x pass the sphere check (reach 3.46)
        // but end here, as 3 > 2. Touching counts as overlap.
        if (std::fabs(t[i]) > ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2]) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        // The centre offset carried over from a's axes to b's axis j.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j]) {
            return false;
        }
    }
    // The last nine axes are the cross products of an edge of a with an edge of b. They catch
    // boxes that pass each other edge to edge, which no face axis separates.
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
    // r is half the box's projection onto axis, and the result is true when [-r, r] and [lo, hi]
    // leave a gap. With r = 1, lo = 1.5 separates and lo = 1 only touches, giving false. The axis
    // need not be unit length, since both sides grow with it.
    const float r = box.half.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
                    box.half.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
                    box.half.z * std::fabs(Vector3::Dot(box.axes[2], axis));
    return lo > r || hi < -r;
}

bool BoxTriangle(const Shape& box, Vector3 a, Vector3 b, Vector3 c) {
    // Relative to the box centre the box's own interval is symmetric, which Separated requires.
    const Vector3 v[3] = {a - box.center, b - box.center, c - box.center};
    const Vector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto test = [&](Vector3 axis) {
        // A cross product vanishes when an edge runs along a box axis or the triangle has no area.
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
    // The triangle's plane normal; together with the three box axes and nine edge pairs this makes
    // 13 axes.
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
            // The box's half length along the normal. A box with its centre 1.5 above and a reach
            // of 1 stays clear by 0.5; one wholly below the plane overlaps.
            const float reach = a.half.x * std::fabs(Vector3::Dot(b.normal, a.axes[0])) +
                                a.half.y * std::fabs(Vector3::Dot(b.normal, a.axes[1])) +
                                a.half.z * std::fabs(Vector3::Dot(b.normal, a.axes[2]));
            return Vector3::Dot(b.normal, a.center - b.center) - reach <= 0.0f;
        }
        case Kind::Triangles: {
            // ForEachTriangle cannot be stopped, so once hit is true the remaining triangles skip
            // the costly test. The list is a surface: a box inside a closed one that touches no
            // triangle does not overlap it.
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

// Brings a pair into the order OverlapsOrdered expects, box first, then sphere. Pairs made only of
// planes and triangle lists do not overlap.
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
        // Intersects the ray with the box's three pairs of parallel faces. The ray is inside the
        // box from the latest entry to the earliest exit, and misses if the entry comes after the
        // exit.
        float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
        int face = -1;
        float faceSign = 0;
        for (int i = 0; i < 3; ++i) {
            const float oi = Vector3::Dot(rel, s.axes[i]), di = Vector3::Dot(d, s.axes[i]);
            // Parallel to this pair of faces: a miss when the origin lies outside them, otherwise
            // no limit on the distance.
            if (std::fabs(di) < 1e-12f) {
                if (std::fabs(oi) > h[i]) {
                    return false;
                }
                continue;
            }
            float t1 = (-h[i] - oi) / di, t2 = (h[i] - oi) / di;
            float sign = -1;
            // Travelling against the axis, the ray meets the positive face first, so the normal's
            // sign flips. From (-3, 0, 0) along +x at a box of half extent 1, t1 is 2, t2 is 4 and
            // the normal is -x.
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
        // Solves t^2 + 2bt + c = 0, which has this short form only because d has unit length. For
        // radius 1 at the origin, seen from (0, 0, -3) along +z, b = -3, c = 8 and the hit is at 3
        // - 1 = 2.
        const float b = Vector3::Dot(oc, d);
        const float c = Vector3::Dot(oc, oc) - s.radius * s.radius;
        if (c < 0) {
            return false;
        }
        const float disc = b * b - c;
        if (disc < 0) {
            return false;
        }
        // The smaller root is the entry point; when negative, the sphere lies behind the origin.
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
        // One-sided: only a ray that starts above the plane and heads down hits it.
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
            // The ray runs along the triangle's plane, or the triangle has no area. The returns in
            // here leave only this triangle, not the walk.
            if (std::fabs(det) < 1e-12f) {
                return;
            }
            const float inv = 1.0f / det;
            const Vector3 sv = o - a;
            // u and v are the hit point's weights for b and c; it lies in the triangle when
            // neither is negative and their sum is at most 1.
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
            // Keeps the nearest hit so far. t is read only once found is set, so the caller's
            // initial value does not matter.
            if (hit < 0 || (found && hit >= t)) {
                return;
            }
            Vector3 n = Vector3::Cross(e1, e2).normalized();
            // Triangles are hit from both sides, and the normal is turned to face the ray's
            // origin.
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

// ---- the overlap queries' shared part ------------------------------------------------------------

struct Hit {
    float distance;
    std::uint64_t order;
    Collider* collider;
};

// Collects every selected collider that overlaps the query, sorts them and writes as many as fit.
// The query must be a box or sphere, as distances are measured from its centre.
int Overlap(const Shape& query, int layerMask, TriggerFilter triggers, std::span<Collider*> results) {
    // Reused from query to query: no allocation once it has grown.
    static std::vector<Hit> hits;
    hits.clear();
    for (Entry& e : Colliders()) {
        if (!Selected(e, layerMask, triggers)) {
            continue;
        }
        const Shape s = ShapeOf(e);
        if (Overlaps(query, s)) {
            hits.push_back({DistanceTo(s, query.center), e.order, e.collider});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Shapes that contain the centre all have distance 0, so ties are common; the creation
        // number gives them a fixed order, which std::sort alone would not.
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    // When results is too small the nearest colliders are kept. The return value counts what was
    // written, not what was found, and later slots are left untouched.
    const std::size_t n = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) {
        results[i] = hits[i].collider;
    }
    return int(n);
}

// ---- the trigger pass ----------------------------------------------------------------------------

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

// What the trigger pass remembers between frames, plus its scratch lists. Only last carries
// meaning from one pass to the next.
struct TriggerState {
    struct Live {
        // Points into the collider list, so live must be emptied before any handler runs.
        Entry* entry;
        Shape shape;
        const Transform* body;
    };
    struct Enter {
        // Held as Ref rather than plain pointers because handlers run between the finding of a
        // contact and its report.
        Ref<Collider> trigger, other;
    };
    Runtime* runtime = nullptr;
    std::vector<ContactKey> last; // sorted
    // Reused from pass to pass, so that a frame allocates nothing once they have grown.
    std::vector<const Transform*> bodies;
    std::vector<Live> live;
    std::vector<ContactKey> now;
    std::vector<Enter> entered;
    bool running = false;
    void Run();
};

std::weak_ptr<TriggerState>& TriggerSlot() {
    // Weak on purpose: a strong reference here would keep the state alive after its runtime is
    // gone.
    static std::weak_ptr<TriggerState> slot;
    return slot;
}

// The state lives as long as its runtime: the runtime's frame-begin stage owns it.
TriggerState* LiveTriggerState() {
    // Without a runtime nothing is subscribed. Colliders made at such a time are still listed, and
    // the next collider made, or a RunTriggerPass call, under a runtime starts the pass.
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
    // The captured shared pointer is what keeps the state alive; the slot only finds it again.
    runtime->frameBegin().Subscribe([state] { state->Run(); });
    return state.get();
}

void EnsureTriggerPass() {
    (void)LiveTriggerState();
}

// Finds all current contacts first and sends messages only afterwards, so the walk over the
// colliders is not disturbed by what handlers do.
void TriggerState::Run() {
    if (running) {
        return; // a contact's handler asked for a pass: this one goes on
    }
    running = true;
    // Clears the flag on every way out, including an exception from a handler; otherwise later
    // passes would return at once.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running};
    bodies.clear();
    for (Rigidbody* b : Bodies()) {
        if (TakesPart(b)) {
            bodies.push_back(b->transform());
        }
    }
    now.clear();
    // With no active body there are no contacts. now stays empty and replaces last below, so
    // earlier contacts count as new when a body returns.
    if (!bodies.empty()) {
        live.clear();
        for (Entry& e : Colliders()) {
            if (!Selected(e, Physics::kAllLayers, TriggerFilter::Include)) {
                continue;
            }
            const Transform* body = nullptr;
            // Finds the nearest active rigidbody at or above the collider. Colliders on children
            // thereby belong to one body.
            for (const Transform* t = e.collider->transform(); t && !body; t = t->parent()) {
                if (std::find(bodies.begin(), bodies.end(), t) != bodies.end()) {
                    body = t;
                }
            }
            live.push_back({&e, ShapeOf(e), body});
        }
        for (const Live& t : live) {
            if (!t.entry->collider->isTrigger) {
                continue;
            }
            for (const Live& o : live) {
                // A contact needs a body on at least one side, and colliders of the same body do
                // not trigger each other.
                if (&o == &t || (!t.body && !o.body) || (t.body && t.body == o.body)) {
                    continue;
                }
                if (o.entry->collider->isTrigger && o.entry->order < t.entry->order) {
                    continue; // two triggers: one contact, found from the earlier one
                }
                if (!Overlaps(t.shape, o.shape)) {
                    continue;
                }
                // The trigger's number comes first, or the earlier of two triggers, so the same
                // contact has the same key in each pass.
                const ContactKey key{t.entry->order, o.entry->order};
                now.push_back(key);
                // Only a contact absent from the previous pass is an entry. One that lasts sends
                // nothing more; one that ends drops out of last and is reported anew if it recurs.
                if (!std::binary_search(last.begin(), last.end(), key)) {
                    entered.push_back({Ref<Collider>(t.entry->collider), Ref<Collider>(o.entry->collider)});
                }
            }
        }
        live.clear(); // handlers may add colliders, which moves the entries
        // The next pass searches this list with binary_search, which needs it sorted.
        std::sort(now.begin(), now.end());
    }
    // Done before any message goes out, so an entry dropped below still counts as known in the
    // next pass. Swapping also keeps both buffers' memory.
    last.swap(now);
    auto present = [](const Ref<Collider>& c) { return c && TakesPart(c.Get()) && c->enabled(); };
    for (const Enter& e : entered) {
        if (!present(e.trigger) || !present(e.other)) {
            continue;
        }
        Physics::SendTrigger(e.trigger->gameObject(), Physics::OnTriggerEnter, e.other.Get());
        // Checked again because the first handler may have destroyed, disabled or deactivated
        // either side.
        if (!present(e.trigger) || !present(e.other)) {
            continue;
        }
        Physics::SendTrigger(e.other->gameObject(), Physics::OnTriggerEnter, e.trigger.Get());
    }
    entered.clear();
}

} // namespace

// ---- components ----------------------------------------------------------------------------------

Rigidbody::Rigidbody() {
    Physics::detail::AddBody(this);
}

// A copy is a body of its own and has to register itself; the implicit copy constructor would
// leave it out of the list.
Rigidbody::Rigidbody(const Rigidbody& other) : Component(other), isKinematic(other.isKinematic) {
    Physics::detail::AddBody(this);
}

Rigidbody::~Rigidbody() {
    Physics::detail::RemoveBody(this);
}

Bounds PlaneCollider::bounds() const {
    const float big = std::numeric_limits<float>::max();
    // The plane has no edge, so its box is as large as a float allows. Bounds halves the size into
    // extents, so the corners stay finite for ordinary positions.
    return Bounds(transform()->position(), Vector3(big, big, big));
}

Bounds TriangleListCollider::bounds() const {
    if (vertices.empty()) {
        return Collider::bounds();
    }
    // Starts from the first vertex, not from an empty box at the origin, which would wrongly take
    // the origin in. Vertices that no triangle uses count too.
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
    const Vector3 d = direction.normalized();
    // Written as !(x >= 0) to reject NaN along with negative distances; infinity is allowed. The
    // direction may have any length, as it is normalised first and distances are in world units.
    if (d == Vector3::zero() || !(maxDistance >= 0)) {
        return false;
    }
    bool found = false;
    for (Entry& e : Colliders()) {
        if (!Selected(e, layerMask, triggers)) {
            continue;
        }
        float t = 0;
        Vector3 normal;
        // Strictly nearer only: of two hits at one distance the earlier-made collider stays.
        if (RayShape(ShapeOf(e), origin, d, t, normal) && t <= maxDistance && (!found || t < hit.distance)) {
            found = true;
            hit = {origin + d * t, normal, t, e.collider};
        }
    }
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
    // Uses the same state as the frame-begin pass, so contacts reported here are not reported
    // again by the next frame.
    if (TriggerState* state = LiveTriggerState()) {
        state->Run();
    }
}

namespace detail {

std::uint64_t AddCollider(Collider* collider) {
    // Runs while the collider is still being constructed, so its kind stays Unknown until a query
    // first selects it.
    const std::uint64_t order = ++gNextOrder;
    Colliders().push_back({collider, order, Kind::Unknown});
    EnsureTriggerPass();
    return order;
}

void RemoveCollider(Collider* collider) {
    auto& entries = Colliders();
    // Relies on creationOrder() being the number AddCollider returned. The pointer comparison
    // leaves the list alone if the collider is not in it.
    auto it = std::lower_bound(entries.begin(), entries.end(), collider->creationOrder(),
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (it != entries.end() && it->collider == collider) {
        entries.erase(it);
    }
}

void AddBody(Rigidbody* body) {
    Bodies().push_back(body);
}

void RemoveBody(Rigidbody* body) {
    auto& bodies = Bodies();
    // Bodies carry no number, so this is a linear search; a body that is not listed changes
    // nothing.
    bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

} // namespace detail

} // namespace Physics

} // namespace Engine
