// Small components placed on scene objects and templates: scrolling textures, materials that fade
// while something keeps them transparent, per-object material copies freed with their objects,
// finished effects cleaned up, a pfx started on call, objects turned every frame, the game's
// virtual camera switched, and two records other code reads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

// Scrolls a texture of one material after each frame's updates, restarting at 0 once a coordinate
// reaches 10 either way.
class UVScrollScript : public Engine::Behaviour {
public:
    int materialIndex = 0;
    Engine::Vector2 uvAnimationRate{0, 1};
    std::string textureName = "_MainTex";
    Engine::Vector2 uvOffset{0, 0};
    Engine::Ref<Engine::Renderer> mRenderer;

    void Start() override;
    void LateUpdate() override;
};

// Keeps its renderers' tint transparent while SetTransparency(true) is called every frame, and
// brings it back to opaque once the calls stop.
class MaterialTransparencyEffect : public Engine::Behaviour {
public:
    static constexpr const char* kTint = "_TintColor";

    std::vector<Engine::Ref<Engine::GameObject>> ChildObj;
    Engine::Color mOriginalColor = Engine::Color::white();
    float mCurrentTransparency = 0.3f;
    float mTargetTransparency = 0.0f;
    float mFallOff = 0.5f;
    bool mTransparencyFlag = true;
    std::vector<Engine::Ref<Engine::Renderer>> mRenderers;

    void SetTransparency(bool flag) { mTransparencyFlag = flag; }
    void Start() override;
    void Update() override;
};

// On the root, spreads itself to every renderer and particle system below; on each, frees the
// renderer's materials when its object is destroyed.
class AutoReleaseMaterial : public Engine::Behaviour {
public:
    bool IsRoot = true;

    void Start() override;
    void OnDestroy() override;
};

// Destroys its object once none of the particle systems active at its start is alive.
class AutoDestroy : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::ParticleEffect>> pSystems;

    void Start() override;
    void Update() override;
};

class PlayPfx : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ParticleEffect> pfxSystem;

    void PlayPfxSystem();
};

// Turns a transform about its own axes by fixed degrees every frame, whatever the frame time.
class RotateObject : public Engine::Behaviour {
public:
    float xRotation = 0, yRotation = 0, zRotation = 0;
    Engine::Ref<Engine::Transform> objectToRotate;

    void Update() override;
};

class GameCameraController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> VirtualGameCamera;

    void EnableGameCam(bool _enable);
};

// A rim light for the side on offense (_Off) and on defense (_Def).
struct RimLightSetting {
    Engine::Vector3 RimLightPos_Off{0, 0, 0};
    Engine::Vector3 RimLightPos_Def{0, 0, 0};
    float RimSpread_Off = 10;
    float RimSpread_Def = 10;
    Engine::Color RimLightColor_Off = Engine::Color::white();
    Engine::Color RimLightColor_Def = Engine::Color::white();
};

struct FieldOfViewControl {
    bool FOVIsCustom = false;
    float FOVCustomValue = 0;
};
