// Effect components that act over time on lights, logos, glimmers, particles and swept trails:
// a light's brightness along a curve, a random logo, a glimmer flashing at random moments, the
// particles of an effect kept inside a UI rectangle, and a strip mesh swept behind a blade.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/Light.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Camera;
class Image;
class Mask;
class RectTransform;
} // namespace Engine

// Drives its light's intensity along a curve from each enable, once or in a loop.
class FX_LightCurves : public Engine::Behaviour {
public:
    Engine::AnimationCurve LightCurve{{0, 0}, {1, 1}};
    float GraphTimeMultiplier = 1;
    float GraphIntensityMultiplier = 1;
    bool IsLoop = false;
    bool canUpdate = false;
    float startTime = 0;
    Engine::Ref<Engine::Light> lightSource;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// Puts one of three logos, at random, on the screen object's material when it starts.
class FX_RandomTextureSwap : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Texture> logo1, logo2, logo3;
    Engine::Ref<Engine::GameObject> screenLogo;

    void Start() override;
};

// A glimmer over a masked image: a shine ("Glimmer") or particles ("Particle") flashing at random
// moments. Forced off on low-end devices and on the platform this runs on, as the original did;
// its owner may drive it each frame through OrvUpdate.
class FX_RandomControl : public Engine::Behaviour {
public:
    static constexpr const char* kSwitchRoutine = "RandomSwitch";
    static constexpr const char* kHideRoutine = "HideSpriteAfterDelay";
    Engine::Ref<Engine::Image> mMaskImage;
    Engine::Ref<Engine::Mask> MaskComponent;
    Engine::Ref<Engine::GameObject> obj1, obj2;
    float maskHideTime = 1;
    float randomMin = 6;
    float randomMax = 11;
    bool UseSeparateMaskImage = false;
    bool mIsLowEnd = false;
    bool mIsAndroid = false;
    bool ForceDisableGlimmer = false;
    Engine::Ref<UITweenController> SlideTween;
    bool mGlimmerHidden = false;

    void Start() override;
    void OrvUpdate();
    void GlimmerOn(bool enable);
    void RandomSwitch();
    void RandomSwitchCo();

private:
    void StartUp();
    Engine::Routine SwitchEvery(float first, float every);
    Engine::Routine HideSpriteAfterDelay();
};

// Keeps an effect's particles inside a UI rectangle, which another camera may show: a system
// whose own place is outside stops, and a particle outside ends.
class FX_Bounded : public Engine::Behaviour {
public:
    static constexpr int kMaxBuffer = 100;
    Engine::Ref<Engine::GameObject> obj;
    Engine::Ref<Engine::RectTransform> bounds;
    Engine::Ref<Engine::Camera> cameraForObject, cameraForBounds;
    std::vector<Engine::Ref<Engine::ParticleEffect>> pSystems;
    std::vector<Engine::ParticleEffect::Particle> particles;

    void Start() override;
    void Update() override;
    void PopulateCameras();
    void TerminateOutOfBoundsParticles();
    bool IsWithinBounds(Engine::Vector3 point) const;
};

// A trail swept by the edge from _base to _tip, as a strip mesh on its own object: points are
// made as the edge moves or bends, smoothed along a spline, coloured and widened over their life
// and dropped once older than _lifeTime.
class FX_MeleeWeaponTrail : public Engine::Behaviour {
public:
    struct Point {
        float timeCreated = 0;
        Engine::Vector3 basePosition{0, 0, 0};
        Engine::Vector3 tipPosition{0, 0, 0};
    };

    bool _emit = true;
    bool _use = true;
    float _emitTime = 0;
    std::shared_ptr<Engine::Material> _material;
    float _lifeTime = 1;
    std::vector<Engine::Color> _colors;
    std::vector<float> _sizes;
    float _minVertexDistance = 0.1f;
    float _maxVertexDistance = 10;
    float _minVertexDistanceSqr = 0, _maxVertexDistanceSqr = 0;
    float _maxAngle = 3;
    bool _autoDestruct = false;
    int subdivisions = 4;
    Engine::Ref<Engine::Transform> _base, _tip;
    // Shared records: an entry repeated in the smoothed list moves with the raw point.
    std::vector<std::shared_ptr<Point>> _points, _smoothedPoints;
    Engine::Ref<Engine::GameObject> _trailObject;
    std::shared_ptr<Engine::Mesh> _trailMesh;
    Engine::Vector3 _lastPosition{0, 0, 0};

    void SetEmit(bool emit) { _emit = emit; }
    void SetUse(bool use) { _use = use; }
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void RemoveOldPoints(std::vector<std::shared_ptr<Point>>& pointList) const;
    // The open spline through the points: the first, then subdivisions + 1 samples along each
    // segment, each segment ending on its point; an end stands in for its missing neighbour.
    static std::vector<Engine::Vector3> CatmullRom(const std::vector<Engine::Vector3>& points, int subdivisions);

private:
    void RebuildMesh();
    void DestroyTrail();
};
