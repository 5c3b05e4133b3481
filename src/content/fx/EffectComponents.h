// Small components that effect templates carry: particles started once the effect sits scaled
// under a visible parent, an effect that ends itself after a delay, trails spawned on start, a
// fade of an effect's meshes, and an effect that follows a bone.
#pragma once
#include <memory>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class Material;
} // namespace Engine

enum class RenderSortingType { FRONT = 0, BACK = 1 };

// Holds an effect's particles back until it has a parent that is active in the scene; then, with
// ShouldScaleVFX, scales their start speed and size by its world scale and starts them, once.
class VFXRenderQueueSorter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> mTarget;
    int mQueue = 0;
    int mWidgetQueue = 0;
    RenderSortingType mType = RenderSortingType::FRONT;
    bool ShouldScaleVFX = false;
    bool IsScaled = false;
    bool SetQueManually = false;
    Engine::Ref<Engine::Transform> mTransform;
    std::vector<Engine::Ref<Engine::ParticleEffect>> pSystems;
    bool mReady = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The parent's UI image, when it has one.
    void TryGetClosestSprte();
};

// Destroys its object DestroyTime seconds after it starts, freeing its renderer's materials.
class VFXSelfDestructScript : public Engine::Behaviour {
public:
    float DestroyTime = 1.3f;

    void Start() override;
    void OnDestroy() override;
};

// Makes the trail effect under each of its trail objects when it starts.
class VFX_Fuse_Trail : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> VFX_Prefab;
    std::vector<Engine::Ref<Engine::GameObject>> TrailObjs;

    void Start() override;
};

// After FadeStartDelay seconds, fades the "_TintColor" alpha of its meshes' materials to 0 over
// FadeSpeed seconds. The object stays.
class VFX_MeshFadeOut : public Engine::Behaviour {
public:
    float FadeStartDelay = 2.0f;
    float FadeSpeed = 1.0f;
    std::vector<std::shared_ptr<Engine::Material>> mCurrentMats;
    bool mInitDone = false;
    float mTimer = 0;
    float mAlpha = 1;
    bool mFadeDone = false;

    void Start() override;
    void Update() override;

private:
    void Init();
};

// Keeps its object at the bone's world position.
class VFX_ParticlePositionFollower : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> BoneToFollow;

    void Update() override;
};
