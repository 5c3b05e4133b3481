/*
 * Cuts a sprite's outline into triangles by ear clipping and makes a flat collider of them, scaled
 * to the quad that shows the sprite. The collider gets one vertex per outline point, in the same
 * order, so the triangle indices computed on the unscaled points fit the scaled vertices without
 * translation.
 */
#include "engine/components/SpriteShape.h"

#include <cmath>
#include <cstddef>

#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, 0 when the three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise walk. The unit square (0,0), (1,0), (1,1), (0,1)
// adds up to 0 + 1 + 1 + 0 = 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
    float twice = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

// Triangles come out counter-clockwise whichever way the points run. For the unit square walked
// counter-clockwise, corner 0 is an ear and gives 3, 0, 1; the remaining ring 1, 2, 3 is the
// second triangle.
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points) {
    std::vector<int> out;
    const float area = SignedArea(points);
    if (points.size() < 3 || std::fabs(area) <= 1e-9f) {
        return out;
    }
    // Ear clipping on a counter-clockwise walk of the points.
    std::vector<int> ring;
    ring.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ring.push_back(area > 0 ? int(i) : int(points.size() - 1 - i));
    }
    // Corners refused in a row since the last ear. It ends the loop after a full round without an
    // ear, which would otherwise go on forever.
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3 && guard <= ring.size()) {
        const std::size_t n = ring.size();
        const int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        const Vector2 a = points[std::size_t(ia)], b = points[std::size_t(ib)], c = points[std::size_t(ic)];
        bool ear = Cross(a, b, c) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const int other = ring[k];
            if (other == ia || other == ib || other == ic) {
                continue;
            }
            const Vector2 p = points[std::size_t(other)];
            // A point that coincides with a corner (a pinched outline) does not block the ear.
            if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) {
                continue;
            }
            ear = !InTriangle(p, a, b, c);
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + std::ptrdiff_t(i % n));
            guard = 0;
            // After the erase the next corner has moved into position i; the remainder wraps to 0
            // when the last one was cut.
            i = i % ring.size();
            continue;
        }
        i = (i + 1) % n;
        ++guard;
    }
    if (ring.size() == 3) {
        const Vector2 a = points[std::size_t(ring[0])], b = points[std::size_t(ring[1])],
                      c = points[std::size_t(ring[2])];
        // Three remaining points in one line enclose nothing and are dropped.
        if (Cross(a, b, c) > 0) {
            out.insert(out.end(), {ring[0], ring[1], ring[2]});
        }
    } else if (ring.size() > 3) {
        // A self-crossing outline has no ears left: cover what remains as a fan rather than lose it.
        for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
            out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
        }
    }
    return out;
}

std::vector<Vector2> SpriteShapeOf(const Sprite& sprite) {
    if (sprite.outline.size() >= 3) {
        return sprite.outline;
    }
    const float w = sprite.rect.width, h = sprite.rect.height;
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

TriangleListCollider* AddSpriteShapeCollider(SpriteQuad& quad) {
    auto* collider = quad.gameObject()->AddComponent<TriangleListCollider>();
    const Vector2 size = quad.size;
    std::vector<Vector2> shape;
    float w = 1, h = 1;
    // An empty rect is treated like no sprite, since its width and height are divisors below.
    if (quad.sprite && quad.sprite->rect.width > 0 && quad.sprite->rect.height > 0) {
        shape = SpriteShapeOf(*quad.sprite);
        w = quad.sprite->rect.width;
        h = quad.sprite->rect.height;
    } else {
        shape = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
    // The quad is drawn centred on its object at its size; the shape is scaled onto it.
    collider->vertices.reserve(shape.size());
    // A 100 x 50 sprite on a quad of size 2 x 1 puts its corner (100, 0) at ((1 - 0.5) * 2, (0 -
    // 0.5) * 1) = (1, -0.5).
    for (const Vector2 p : shape) {
        collider->vertices.push_back({(p.x / w - 0.5f) * size.x, (p.y / h - 0.5f) * size.y, 0});
    }
    collider->triangles = TriangulatePolygon(shape);
    return collider;
}

} // namespace Engine
