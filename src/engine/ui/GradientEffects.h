// Colour gradients laid over a graphic's mesh: two colours from top to bottom, or one colour per
// corner. Each vertex's colour is multiplied by the gradient's colour at its place in the mesh's
// bounds. Changing a colour marks the graphic for redrawing.
#pragma once
#include <vector>

#include "engine/util/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class UIGradient : public BaseMeshEffect {
public:
    Color color1() const { return color1_; } // top
    Color color2() const { return color2_; } // bottom
    void SetColor1(Color value);
    void SetColor2(Color value);

    void ModifyMesh(std::vector<UIVertex>& triangles) override;

private:
    Color color1_ = Color::white();
    Color color2_ = Color::white();
};

class UICornersGradient : public BaseMeshEffect {
public:
    Color topLeft = Color::white();
    Color topRight = Color::white();
    Color bottomRight = Color::white();
    Color bottomLeft = Color::white();

    void ModifyMesh(std::vector<UIVertex>& triangles) override;
};

// The mean colour the graphic's enabled gradients lay over it (white without one): what a flat
// picture of the graphic, or a check of its colour, stands in with.
Color MeanGradientColor(const Graphic& graphic);

} // namespace Engine
