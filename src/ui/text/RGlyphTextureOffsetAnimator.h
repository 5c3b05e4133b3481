// Scrolls the face texture of a label's shared material from one offset to another, looping
// for as long as the component lives. Every label sharing the material scrolls with it.
#pragma once
#include <memory>
#include <optional>

#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace Engine {
class Material;
}

class RGlyphTextureOffsetAnimator : public Engine::Behaviour {
public:
    static constexpr const char* kFaceTexture = "_FaceTex";

    Engine::Vector2 fromValue;
    Engine::Vector2 toValue;
    float animTime = 3.0f;
    bool useAnimCurve = false;
    Engine::AnimationCurve animCurve;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> RGlyphAsset;
    std::shared_ptr<Engine::Material> RGlyphMaterial;

    void OnEnable() override;
    // Restarts the scrolling from fromValue.
    void StartOffsetAnimation();

private:
    Engine::Routine OffsetRoutine();
    Engine::RoutineHandle OffsetCo;
};
