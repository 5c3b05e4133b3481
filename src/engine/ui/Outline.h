// Mesh effects that draw a coloured copy of a graphic behind it: Shadow one copy moved by
// effectDistance, Outline four copies, one towards each diagonal.
#pragma once
#include <vector>

#include "engine/util/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    // The copy's alpha is the effect colour's times the vertex's own.
    bool useGraphicAlpha = true;

    void ModifyMesh(std::vector<UIVertex>& triangles) override;

protected:
    // Appends a copy of source moved by offset in the effect colour.
    void AppendCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const;
};

class Outline : public Shadow {
public:
    void ModifyMesh(std::vector<UIVertex>& triangles) override;
};

} // namespace Engine
