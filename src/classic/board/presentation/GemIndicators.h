// Two small pieces that dress the gems on screen: the floating damage or heal number over a cell,
// and the mesh effect that hands a gem picture's shader each vertex's place in the picture and a
// time offset of its own. The marker of a picked cell's highlight objects comes with them.
#pragma once
#include <vector>

#include "collapse/board/presentation/GemHighlight.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"

namespace RGlyph {
class OrvRichGlyphLabel;
}

class GemDamageIndicator : public Engine::Behaviour {
public:
    // Without a label set on the template, the first rich label on the object or its children.
    void Start() override;

    Engine::Ref<RGlyph::OrvRichGlyphLabel> label;
    // The label's outline, set on the template.
    Engine::Ref<Engine::Outline> outline;
};

class GemMeshModifier : public Engine::BaseMeshEffect {
public:
    // The offset is drawn once, from the board's presentation stream (0..100, both ends).
    void Awake() override;
    // uv1 = the vertex's place in the picture's rectangle (-0.5..0.5); z = the offset.
    void ModifyMesh(std::vector<Engine::UIVertex>& triangles) override;

    float mRandomTimeOffset = 0;
};
