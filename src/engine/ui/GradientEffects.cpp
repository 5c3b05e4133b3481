/*
 * Measures the box around a mesh, turns each vertex's place in it into fractions from 0 to 1, and
 * multiplies the vertex's colour by the gradient blended at those fractions. The box is taken from
 * the triangles as handed in, so it follows what earlier effects did to the mesh. The mean colour
 * needs no mesh: it averages the gradients' end colours.
 */
#include "engine/ui/GradientEffects.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/objects/GameObject.h"

namespace Engine {

namespace {
struct Bounds2 {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // At x = 25 in a box from 0 to 100 this gives 0.25. A box without width gives 0, the left
    // edge, instead of dividing by zero.
    float U(float x) const { return xMax > xMin ? (x - xMin) / (xMax - xMin) : 0.0f; }
    float V(float y) const { return yMax > yMin ? (y - yMin) / (yMax - yMin) : 0.0f; }
};

Bounds2 BoundsOf(const std::vector<UIVertex>& vertices) {
    Bounds2 b;
    if (vertices.empty()) {
        return b;
    }
    // Starting from the default zeros would stretch the box to the origin for a mesh lying wholly
    // away from it.
    b.xMin = b.xMax = vertices[0].position.x;
    b.yMin = b.yMax = vertices[0].position.y;
    for (const UIVertex& v : vertices) {
        b.xMin = std::min(b.xMin, v.position.x);
        b.xMax = std::max(b.xMax, v.position.x);
        b.yMin = std::min(b.yMin, v.position.y);
        b.yMax = std::max(b.yMax, v.position.y);
    }
    return b;
}

unsigned char Channel(unsigned char base, float factor) {
    // The clamp keeps the result between 0 and the base: 200 at factor 0.5 gives 100.
    return static_cast<unsigned char>(std::lround(float(base) * Mathf::Clamp01(factor)));
}

void Tint(UIVertex& v, Color c) {
    v.color = {Channel(v.color.r, c.r), Channel(v.color.g, c.g), Channel(v.color.b, c.b),
               Channel(v.color.a, c.a)};
}
} // namespace

void UIGradient::SetColor1(Color value) {
    if (!(value == color1_)) {
        color1_ = value;
        if (Graphic* g = graphic()) {
            g->SetVerticesDirty();
        }
    }
}

void UIGradient::SetColor2(Color value) {
    if (!(value == color2_)) {
        color2_ = value;
        if (Graphic* g = graphic()) {
            g->SetVerticesDirty();
        }
    }
}

void UIGradient::ModifyMesh(std::vector<UIVertex>& triangles) {
    Bounds2 b = BoundsOf(triangles);
    for (UIVertex& v : triangles) {
        Tint(v, Color::Lerp(color2_, color1_, b.V(v.position.y)));
    }
}

void UICornersGradient::ModifyMesh(std::vector<UIVertex>& triangles) {
    Bounds2 b = BoundsOf(triangles);
    for (UIVertex& v : triangles) {
        float u = b.U(v.position.x), t = b.V(v.position.y);
        Color bottom = Color::Lerp(bottomLeft, bottomRight, u);
        Color top = Color::Lerp(topLeft, topRight, u);
        Tint(v, Color::Lerp(bottom, top, t));
    }
}

Color MeanGradientColor(const Graphic& graphic) {
    Color mean = Color::white();
    const auto blend = [&mean](std::initializer_list<Color> colors) {
        Color sum(0, 0, 0, 0);
        for (const Color& c : colors) {
            sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
        }
        const float n = float(colors.size());
        // Multiplied in, as two effects on one mesh multiply its vertex colours: white and black
        // alone give 0.5 per colour channel.
        mean = mean * Color(sum.r / n, sum.g / n, sum.b / n, sum.a / n);
    };
    if (const auto* corners = graphic.GetComponent<UICornersGradient>(); corners && corners->isActiveAndEnabled()) {
        blend({corners->topLeft, corners->topRight, corners->bottomRight, corners->bottomLeft});
    }
    if (const auto* two = graphic.GetComponent<UIGradient>(); two && two->isActiveAndEnabled()) {
        blend({two->color1(), two->color2()});
    }
    return mean;
}

} // namespace Engine
