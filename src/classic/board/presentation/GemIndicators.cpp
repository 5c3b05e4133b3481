/*
 * Fills in a damage number's label when the template left it empty, and stamps a gem picture's
 * vertices with shader data. Awake draws one offset, which ModifyMesh then writes unchanged into
 * each vertex on every call while the effect is enabled.
 */
#include "classic/board/presentation/GemIndicators.h"

#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/text/OrvRichGlyphLabel.h"

void GemDamageIndicator::Start() {
    if (!label) {
        label = gameObject()->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true);
    }
}

void GemMeshModifier::Awake() {
    mRandomTimeOffset = PZGameBoard::PresentationStream().Range(0.0f, 100.0f);
    Engine::BaseMeshEffect::Awake();
}

void GemMeshModifier::ModifyMesh(std::vector<Engine::UIVertex>& triangles) {
    if (!enabled()) {
        return;
    }
    const Engine::RectTransform* rt = gameObject()->GetComponent<Engine::RectTransform>();
    const Engine::Rect r = rt ? rt->rect() : Engine::Rect{};
    const float cx = r.x + r.width * 0.5f;
    const float cy = r.y + r.height * 0.5f;
    for (Engine::UIVertex& v : triangles) {
        // A rectangle without width or height gives 0 here instead of a division by zero.
        v.uv1 = {r.width != 0 ? (v.position.x - cx) / r.width : 0.0f, r.height != 0 ? (v.position.y - cy) / r.height : 0.0f};
        v.position.z = mRandomTimeOffset;
    }
}
