// The effect components artists put on effect templates: banners, colour animation and hue
// shifts, delayed phases, timed destruction, flips, rotations, loops between points and reset
// transforms. Each acts on its own object's events or when called.
#pragma once
#include <array>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"

enum class BannerDirection { None = 0, FromLeftToRight = 1, FromRightToLeft = 2 };

// Read by the cinematics that bind the banner.
class FX_AbilityBannerController : public Engine::Behaviour {
public:
    BannerDirection bannerDirection = BannerDirection::None;
    Engine::Vector3 bannerPosition{0, 0, 0};
    float bannerAngle = 0;
};

// Keeps exactly one of its clips active, a new random one 1 s after start and every 1.5 s after.
class FX_BannerControl : public Engine::Behaviour {
public:
    static constexpr float kFirstPlay = 1.0f;
    static constexpr float kPlayEvery = 1.5f;
    std::vector<Engine::Ref<Engine::GameObject>> movieFX;

    void Start() override;
    void RandomPlay();

private:
    Engine::Routine PlayInTurn();
};

// Ping-pongs the renderer's "_TintColor" between two colours, one way per second.
class FX_ColorAnimation : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Renderer> rend;
    Engine::Color startColor = Engine::Color::white();
    Engine::Color endColor = Engine::Color::white();

    void Start() override;
    void Update() override;
};

// Read by the board pieces as the colour of their effects.
class FX_ColorContainer : public Engine::Behaviour {
public:
    Engine::Color overrideColor = Engine::Color::white();
};

// Shifts the start colour of the particle systems below it by a hue angle, on call.
class FX_ColorControl : public Engine::Behaviour {
public:
    float ColorH_Adjust = 0; // degrees of hue
    std::vector<Engine::Color> OriginalColor;
    std::vector<Engine::Color> UpdatedColor;
    std::vector<Engine::Ref<Engine::ParticleEffect>> all_particles;

    void Awake() override;
    // Appends each system's colour and its shifted copy, then gives the systems the shifted list
    // (the first call's entries, so a second call shifts nothing further).
    void SetupAdjustedColor();
    void AssignStartColorToParticle(const std::vector<Engine::Color>& listColor);
};

// Cycles two phases: fx1 restarted with fx2 on, then fx1 restarted with fx3 on.
class FX_DelayControl : public Engine::Behaviour {
public:
    static constexpr const char* kRoutine = "test1";
    int loopTimes = 3;
    Engine::Ref<Engine::GameObject> fx1, fx2, fx3;
    float delayTime1 = 0, delayTime2 = 0;

    void Start() override;
    void Update() override;
    Engine::Routine test1();
};

// Destroys obj (its own object by default) after timer seconds, with a clean-up on each particle
// system's object; frees its own renderer's materials when it goes.
class FX_Destroy : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> obj;
    float timer = 0;
    std::vector<Engine::Ref<Engine::ParticleEffect>> pSystems;

    void Start() override;
    void OnDestroy() override;
};

class FX_FlipTextureDirection : public Engine::Behaviour {
public:
    bool FlipP2 = false;
    // For animation events: the local X scale becomes -1.
    void Flip();
};

// Turns about each chosen local axis by speed degrees a second.
class FX_GeoRoation : public Engine::Behaviour {
public:
    float speed = 10;
    bool rotX = false, rotY = false, rotZ = false;

    void Update() override;
};

// Moves towards each point in turn at speed units a second, round and round.
class FX_MovingInLoops : public Engine::Behaviour {
public:
    std::array<Engine::Vector3, 4> currentPoint{};
    int targetIndex = 0;
    float speed = 0;

    void Update() override;
};

// Keeps its object at the world origin (and at scale one when asked, from the start).
class FX_ResetTransform : public Engine::Behaviour {
public:
    bool resetPosition = false;
    bool resetScale = false;

    void Start() override;
    void Update() override;
};

// Turns about the local Z axis, one turn a minute per unit of speed.
class FX_Rotation : public Engine::Behaviour {
public:
    float speed = 10;

    void Update() override;
};
