/*
 * Passes a colour gradient and an angle to shaders as numbered properties. Awake looks up the
 * renderer and the UI graphic on its object and then runs ApplyGradient, which writes to whichever
 * is present: a property block for the renderer, a material copy for the graphic. Both paths share
 * WriteGradient, so the property names are the same for each. MakeSimpleGradient builds a gradient
 * from a plain list of colours.
 */
#include "content/fx/GradientController.h"

#include <string>

#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"

namespace {

// Writes the gradient's properties, in the shader's order, through set(name, value) and
// setColor(name, colour).
template <class SetFloat, class SetColor>
void WriteGradient(const Engine::Gradient& gradient, float angle, SetFloat setFloat, SetColor setColor) {
    // Two colour keys give _Color0, _ColorTime0, _Color1, _ColorTime1 and a _Colors of 2. Higher
    // numbers from an earlier, longer gradient are not cleared, so the count tells which ones are
    // current.
    for (std::size_t j = 0; j < gradient.colorKeys.size(); ++j) {
        setColor("_Color" + std::to_string(j), gradient.colorKeys[j].color);
        setFloat("_ColorTime" + std::to_string(j), gradient.colorKeys[j].time);
    }
    setFloat("_Colors", float(gradient.colorKeys.size()));
    for (std::size_t k = 0; k < gradient.alphaKeys.size(); ++k) {
        setFloat("_Alpha" + std::to_string(k), gradient.alphaKeys[k].alpha);
        setFloat("_AlphaTime" + std::to_string(k), gradient.alphaKeys[k].time);
    }
    setFloat("_Alphas", float(gradient.alphaKeys.size()));
    setFloat("_Fixed", gradient.mode == Engine::GradientMode::Fixed ? 1.0f : 0.0f);
    setFloat("_Angle", angle);
}

} // namespace

void GradientController::Awake() {
    _renderer.Reset(GetComponent<Engine::Renderer>());
    _image.Reset(GetComponent<Engine::Graphic>());
    if (Engine::Graphic* image = _image.Get()) {
        image->GetMaterialCopy();
    }
    ApplyGradient();
}

void GradientController::ApplyGradient() {
    if (Engine::Renderer* renderer = _renderer.Get()) {
        Engine::MaterialPropertyBlock block;
        // Read first and written back with the gradient added, so properties already in the block
        // are carried along.
        renderer->GetPropertyBlock(block);
        WriteGradient(
            Gradient, Angle, [&](const std::string& name, float v) { block.SetFloat(name, v); },
            [&](const std::string& name, Engine::Color c) { block.SetColor(name, c); });
        renderer->SetPropertyBlock(block);
    }
    if (Engine::Graphic* image = _image.Get()) {
        Engine::Material* material = image->GetMaterialCopy();
        WriteGradient(
            Gradient, Angle, [&](const std::string& name, float v) { material->SetFloat(name, v); },
            [&](const std::string& name, Engine::Color c) { material->SetColor(name, c); });
        image->SetMaterialDirty();
    }
}

Engine::Gradient GradientController::MakeSimpleGradient(const std::vector<Engine::Color>& colors,
                                                        Engine::GradientMode mode) {
    Engine::Gradient gradient;
    const int n = int(colors.size());
    const int m = mode == Engine::GradientMode::Fixed ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        // Three colours get the times 0, 0.5 and 1 in Blend. Fixed shifts by one step, giving 1/3,
        // 2/3 and 1, so the last key still lands on 1 but none sits at 0.
        const float time = Engine::Mathf::InverseLerp(0.0f, float(n - 1 + m), float(i + m));
        gradient.colorKeys.push_back({colors[std::size_t(i)], time});
        gradient.alphaKeys.push_back({1.0f, time});
    }
    gradient.mode = mode;
    return gradient;
}
