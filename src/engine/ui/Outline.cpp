/*
 * Builds a new vertex list with the recoloured copies first and the untouched source last, then
 * swaps it in for the input.
 */
#include "engine/ui/Outline.h"

#include <cmath>

namespace Engine {

void Shadow::AppendCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const {
    const auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    for (UIVertex v : source) {
        v.position.x += offset.x;
        v.position.y += offset.y;
        // With effect alpha 0.5 and vertex alpha 128 the copy gets 0.5 * 128 / 255 = 0.251, stored
        // as 64, so a fading graphic fades its copies too.
        const float alpha = useGraphicAlpha ? effectColor.a * (float(v.color.a) / 255.0f) : effectColor.a;
        v.color = {byte(effectColor.r), byte(effectColor.g), byte(effectColor.b), byte(alpha)};
        out.push_back(v);
    }
}

void Shadow::ModifyMesh(std::vector<UIVertex>& triangles) {
    std::vector<UIVertex> out;
    out.reserve(triangles.size() * 2);
    AppendCopy(triangles, effectDistance, out);
    out.insert(out.end(), triangles.begin(), triangles.end()); // the graphic itself draws last, on top
    triangles = std::move(out);
}

void Outline::ModifyMesh(std::vector<UIVertex>& triangles) {
    const Vector2 d = effectDistance;
    std::vector<UIVertex> out;
    // Room for four copies and the source: 6 vertices in give 30 out, even at distance zero.
    out.reserve(triangles.size() * 5);
    for (Vector2 offset : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}}) {
        AppendCopy(triangles, offset, out);
    }
    out.insert(out.end(), triangles.begin(), triangles.end());
    triangles = std::move(out);
}

} // namespace Engine
