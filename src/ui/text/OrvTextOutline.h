// A glow outline for plain text: every glyph quad grows by m_size on each side, and the glow
// colour and the glyph's texture rectangle go into spare vertex channels for the outline shader
// (glow rgb in the normal, glow alpha in position z, the rectangle in the tangent, the texture
// shift of each corner in uv1).
#pragma once
#include <vector>

#include "engine/util/Math.h"
#include "engine/ui/Graphic.h"

class OrvTextOutline : public Engine::BaseMeshEffect {
public:
    float m_size = 3.0f;
    Engine::Color m_glowColor{0, 0, 0, 0};

    void ModifyMesh(std::vector<Engine::UIVertex>& triangles) override;
};
