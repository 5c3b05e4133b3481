// Feeds a colour gradient to the gradient shader of the object's 3D renderer (through the
// renderer's property block) or UI graphic (through the graphic's own material copy, so a shared
// material is left alone).
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Gradient.h"

class GradientController : public Engine::Behaviour {
public:
    Engine::Gradient Gradient;
    float Angle = 0;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::Graphic> _image;

    void Awake() override;
    // "_Color{j}"/"_ColorTime{j}" per colour key, "_Colors", "_Alpha{k}"/"_AlphaTime{k}" per alpha
    // key, "_Alphas", "_Fixed" (1 for a fixed gradient) and "_Angle".
    void ApplyGradient();
    // Evenly spaced keys, opaque: i / (n - 1) when blended, (i + 1) / n when fixed.
    static Engine::Gradient MakeSimpleGradient(const std::vector<Engine::Color>& colors, Engine::GradientMode mode);
};
