#include "ui/text/OrvTextOutline.h"

#include <algorithm>
#include <cmath>

using Engine::UIVertex;
using Engine::Vector2;

namespace {
Vector2 XY(const UIVertex& v) {
    return {v.position.x, v.position.y};
}
float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
// The x of the unit vector along v (0 for a zero vector).
float UnitX(Vector2 v) {
    const float len = Length(v);
    return len > 0 ? v.x / len : 0;
}
} // namespace

void OrvTextOutline::ModifyMesh(std::vector<UIVertex>& triangles) {
    const std::size_t whole = triangles.size() / 3 * 3;
    triangles.resize(whole); // a trailing incomplete triangle is dropped
    for (std::size_t i = 0; i < whole; i += 3) {
        UIVertex* v = &triangles[i];
        const Vector2 p1 = XY(v[0]), p2 = XY(v[1]), p3 = XY(v[2]);
        const Vector2 t1 = v[0].uv0, t2 = v[1].uv0, t3 = v[2].uv0;

        // Which edge runs across the glyph and which up it, so that a move in x or y can be
        // turned into a move in texture space.
        Vector2 ex, ux, ey, uy;
        if (std::abs(UnitX(p2 - p1)) > std::abs(UnitX(p3 - p2))) {
            ex = p2 - p1, ux = t2 - t1, ey = p3 - p2, uy = t3 - t2;
        } else {
            ex = p3 - p2, ux = t3 - t2, ey = p2 - p1, uy = t2 - t1;
        }
        const float exLen = Length(ex), eyLen = Length(ey);
        const float sx = ex.x > 0 ? 1.0f : -1.0f;
        const float sy = ey.y > 0 ? 1.0f : -1.0f;

        const Engine::Vector4 rect{std::min({t1.x, t2.x, t3.x}), std::min({t1.y, t2.y, t3.y}),
                                   std::max({t1.x, t2.x, t3.x}), std::max({t1.y, t2.y, t3.y})};
        const Vector2 center{(std::min({p1.x, p2.x, p3.x}) + std::max({p1.x, p2.x, p3.x})) / 2,
                             (std::min({p1.y, p2.y, p3.y}) + std::max({p1.y, p2.y, p3.y})) / 2};

        for (int k = 0; k < 3; ++k) {
            UIVertex& vert = v[k];
            const float dx = vert.position.x > center.x ? m_size : -m_size;
            const float dy = vert.position.y > center.y ? m_size : -m_size;
            // A degenerate edge has no texture direction: its shift is zero rather than NaN.
            const Vector2 shiftX = exLen > 0 ? ux * (dx * sx / exLen) : Vector2{};
            const Vector2 shiftY = eyLen > 0 ? uy * (dy * sy / eyLen) : Vector2{};
            const Vector2 shift = shiftX + shiftY;
            vert.position = {vert.position.x + dx, vert.position.y + dy, m_glowColor.a};
            vert.normal = {m_glowColor.r, m_glowColor.g, m_glowColor.b};
            vert.tangent = rect;
            vert.uv0 = vert.uv0 + shift;
            vert.uv1 = {std::abs(shift.x), std::abs(shift.y)};
        }
    }
}
