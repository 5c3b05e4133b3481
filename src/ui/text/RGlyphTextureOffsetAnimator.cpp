/*
 * Enabling the component finds the label on the same object, takes its shared material and starts
 * the single coroutine that writes the offset once per frame.
 */
#include "ui/text/RGlyphTextureOffsetAnimator.h"

#include "engine/objects/GameObject.h"
#include "engine/components/Render.h"
#include "engine/objects/Time.h"

void RGlyphTextureOffsetAnimator::OnEnable() {
    RGlyphAsset.Reset(gameObject()->GetComponent<RGlyph::OrvRichGlyphLabel>());
    RGlyphMaterial = RGlyphAsset ? Engine::Material::Shared(RGlyphAsset->fontSharedMaterial) : nullptr;
    StartOffsetAnimation();
}

void RGlyphTextureOffsetAnimator::StartOffsetAnimation() {
    // The old routine is stopped first, so enabling again never leaves two routines writing to one
    // material.
    if (OffsetCo.IsRunning()) {
        StopRoutine(OffsetCo);
    }
    OffsetCo = StartRoutine(OffsetRoutine(), "OffsetCo");
}

Engine::Routine RGlyphTextureOffsetAnimator::OffsetRoutine() {
    float elapsed = 0;
    while (true) {
        if (RGlyphMaterial) {
            // Elapsed 0.75 with an animTime of 3 gives 0.25. An animTime of zero or less skips the
            // division and holds the offset at the end of the range.
            float p = animTime > 0 ? Engine::Mathf::Clamp01(elapsed / animTime) : 1.0f;
            if (useAnimCurve) {
                p = animCurve.Evaluate(p);
            }
            const Engine::Vector2 offset{fromValue.x + (toValue.x - fromValue.x) * p,
                                         fromValue.y + (toValue.y - fromValue.y) * p};
            RGlyphMaterial->SetTextureOffset(kFaceTexture, offset);
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
        if (elapsed >= animTime) {
            elapsed = 0; // the offset jumps back to fromValue
        }
    }
}
