// Tints a set of images and labels from the normal to the disabled colour (or back) over
// ColorTintTime seconds whenever the watched button becomes interactable or not.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

class ButtonColorController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> mButton;
    std::vector<Engine::Ref<Engine::Image>> mImages;
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> mTexts;
    bool mButtonStatus = true;
    Engine::Color NormalColor = Engine::Color::white();
    Engine::Color DisabledColor{0.5f, 0.5f, 0.5f, 1};
    float ColorTintTime = 0.2f;

    // Restarts the transition toward the colour of mButtonStatus.
    void StartColorBannerTween();

    void Start() override;
    void Update() override;

private:
    void Paint(Engine::Color color);
    Engine::Routine Tint();

    float mTimer = 0;
    Engine::Color mColor1{0, 0, 0, 1};
    Engine::Color mColor2{0, 0, 0, 1};
};
