// The small highlight behaviours of the city: the fill-ratio blink of buildings in the move mode
// and the tint pulse of boosted sprites.
#pragma once
#include <memory>

#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace CityHighlight {
// 0 to 1 and back, one half period per halfPeriod seconds.
float PingPong01(float time, float halfPeriod);
} // namespace CityHighlight

// Put on a building's base sprite when it first blinks: the sprite takes the city view's blink
// material and its fill ratio runs between from and to; stopping gives the sprite its material back.
class CityBuildingBlinking : public Engine::Behaviour {
public:
    static constexpr const char* kFillRatio = "_FillRatio";
    static constexpr const char* kFillColor = "_FillColor";

    float lerpSpeed = 0.333f;
    Engine::Color blinkColor = Engine::Color::white();
    float from = 0, to = 0;
    Engine::Ref<Engine::SpriteQuad> blinkSprite;
    std::shared_ptr<Engine::Material> originalMat;
    bool shouldBlink = false;
    bool debugStartBlink = false, debugStopBlink = false;

    void StartBlink(bool isMoving);
    void StopBlink();
    void Update() override;

private:
    bool originalTaken_ = false;
};

// Pulses a sprite's tint between a share of its colour and black.
class CityBoostBlinking : public Engine::Behaviour {
public:
    static constexpr const char* kTintColor = "_TintColor";
    // The shared material the city's boost templates give their pulsed sprites.
    static constexpr const char* kTintMaterial = "CityBoostTint";

    // Makes the pulse known to object templates (with its fields) and its tint material.
    static void RegisterType();

    float lerpSpeed = 1;
    float blinkBrightness = 0.3f;
    Engine::Color blinkColor = Engine::Color::white();
    Engine::Color fromColor, toColor;
    Engine::Ref<Engine::SpriteQuad> blinkSprite;
    bool initDone = false;
    float currentBrightness = 0;

    void Update() override;
};
