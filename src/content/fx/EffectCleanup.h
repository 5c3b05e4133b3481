// Effect components that end an effect once its particles have died, free the material copies
// it made, and animate the colours of map sprites. Particles are the engine's record-only ones:
// a system is alive while it plays.
#pragma once
#include <memory>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

// Frees the renderer's material copies when its object goes.
class VFX_ParticleCleanup : public Engine::Behaviour {
public:
    void OnDestroy() override;
};

// Removes (or only deactivates) its object once every particle system on and below it has died;
// checked twice a second. Each enable starts a fresh check.
class VFXAutoDestructShuriken : public Engine::Behaviour {
public:
    static constexpr float kCheckInterval = 0.5f;
    static constexpr const char* kCheckRoutine = "CheckIfAlive";

    bool OnlyDeactivate = false;
    std::vector<Engine::Ref<Engine::ParticleEffect>> pSystems;
    std::vector<Engine::Ref<Engine::ParticleEffect>> finished;

    void OnEnable() override;

private:
    Engine::Routine CheckIfAlive();
};

// Colour animation of the sprites of a map: a colour ping-pong, a scrolling texture and a twinkle
// that swaps the own sprite between two colours every waitTime seconds.
class VFX_MapParticleEffect : public Engine::Behaviour {
public:
    bool ColorLerp = false;
    bool ColorScroll = false;
    bool TwinkleSwitch = false;
    std::vector<Engine::Ref<Engine::SpriteQuad>> rend;
    Engine::Ref<Engine::SpriteQuad> spriteRend;
    float start_a = 0;
    Engine::Color startColor = Engine::Color::white();
    Engine::Color endColor = Engine::Color::white();
    float lerpSpeed = 2;
    float scrollSpeed = 0.5f;
    float waitTime = 1;
    bool TwinkleSwitchOn = false;
    bool TwinkleSwitchOff = false;

    void Start() override;
    void Update() override;
    // Whether the twinkle is running (one routine at a time).
    bool twinkling() const { return twinkle_.IsRunning(); }

private:
    Engine::Routine Twinkle();
    Engine::RoutineHandle twinkle_;
    std::vector<std::shared_ptr<Engine::Material>> ownMaterials_;
};
