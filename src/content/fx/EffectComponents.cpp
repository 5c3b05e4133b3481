/*
 * Runs the small behaviours of effect templates from their own engine events. The sorter works in
 * stages: Start turns emission off, Update waits for an active parent, and the next FixedUpdate
 * scales the systems and plays them. The mesh fade takes its own material copies first and then
 * lowers one shared alpha on them each frame. The others destroy their object after a delay, spawn
 * trails or copy a bone's position.
 */
#include "content/fx/EffectComponents.h"

#include <cmath>

#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"

namespace {

constexpr const char* kTint = "_TintColor";

void FreeMaterials(Engine::GameObject* go) {
    if (auto* renderer = go->GetComponent<Engine::Renderer>()) {
        renderer->sharedMaterials.clear();
    }
}

} // namespace

// ---- VFXRenderQueueSorter --------------------------------------------------------------------------

void VFXRenderQueueSorter::Awake() {
    mTransform.Reset(transform());
}

void VFXRenderQueueSorter::Start() {
    if (!ShouldScaleVFX) {
        return;
    }
    for (const auto& system : pSystems) {
        if (system) {
            system->emissionEnabled = false;
        }
    }
}

void VFXRenderQueueSorter::Update() {
    if (mReady) {
        return;
    }
    Engine::Transform* parent = transform()->parent();
    // Once true this is not looked at again; an object without a parent stays not ready.
    mReady = parent && parent->gameObject()->activeInHierarchy();
}

void VFXRenderQueueSorter::FixedUpdate() {
    // IsScaled keeps the multipliers from compounding: a scale of 2 applied twice would give 4.
    if (!mReady || !ShouldScaleVFX || IsScaled) {
        return;
    }
    // A mirrored parent gives a negative X scale, which would turn speed and size negative; the
    // other axes are not read.
    const float scale = std::fabs(transform()->lossyScale().x);
    for (const auto& system : pSystems) {
        if (system) {
            system->startSpeedMultiplier *= scale;
            system->startSizeMultiplier *= scale;
        }
    }
    // A second loop, because playing one system's children may start another listed system, which
    // must have its multipliers by then.
    for (const auto& system : pSystems) {
        if (!system) {
            continue;
        }
        system->emissionEnabled = true;
        for (Engine::ParticleEffect* each : system->gameObject()->GetComponentsInChildren<Engine::ParticleEffect>()) {
            each->Play();
        }
    }
    IsScaled = true;
}

void VFXRenderQueueSorter::TryGetClosestSprte() {
    Engine::Transform* parent = transform()->parent();
    // Without a parent or an image on it, mTarget keeps what it had.
    if (Engine::Image* image = parent ? parent->gameObject()->GetComponent<Engine::Image>() : nullptr) {
        mTarget.Reset(image);
    }
}

// ---- VFXSelfDestructScript --------------------------------------------------------------------------

void VFXSelfDestructScript::Start() {
    Destroy(gameObject(), DestroyTime);
}

void VFXSelfDestructScript::OnDestroy() {
    FreeMaterials(gameObject());
}

// ---- VFX_Fuse_Trail ---------------------------------------------------------------------------------

void VFX_Fuse_Trail::Start() {
    for (const auto& trail : TrailObjs) {
        if (!trail) {
            continue;
        }
        if (Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(trail.Get(), VFX_Prefab.Get())) {
            copy->SetActive(true);
        }
    }
}

// ---- VFX_MeshFadeOut --------------------------------------------------------------------------------

void VFX_MeshFadeOut::Init() {
    mCurrentMats.clear();
    // Each renderer's own copy: the template and the other copies of the effect share the
    // material, and fading it would fade them all.
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (std::shared_ptr<Engine::Material> material = renderer->OwnMaterial()) {
            mCurrentMats.push_back(std::move(material));
        }
    }
    mInitDone = true;
}

void VFX_MeshFadeOut::Start() {
    Init();
}

void VFX_MeshFadeOut::Update() {
    if (!mInitDone) {
        Init();
    }
    if (mFadeDone) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    // The timer includes the delay, and the frame that reaches FadeStartDelay already fades by its
    // whole dt.
    mTimer += dt;
    if (mTimer < FadeStartDelay) {
        return;
    }
    // FadeSpeed is a duration: with 2 and a dt of 0.1 the alpha drops by 0.05. At zero or below
    // the whole alpha is taken off at once, which also avoids the division.
    mAlpha -= FadeSpeed > 0 ? dt / FadeSpeed : mAlpha;
    for (const auto& material : mCurrentMats) {
        if (material && material->HasProperty(kTint)) {
            Engine::Color tint = material->GetColor(kTint);
            tint.a = mAlpha;
            material->SetColor(kTint, tint);
        }
    }
    // Tested after the materials are written, so the final alpha still reaches them.
    if (mAlpha <= 0) {
        mFadeDone = true;
    }
}

// ---- VFX_ParticlePositionFollower ---------------------------------------------------------------------

void VFX_ParticlePositionFollower::Update() {
    // When the bone is gone the object stays where it last was; its rotation is never touched.
    if (Engine::Transform* bone = BoneToFollow.Get()) {
        transform()->SetPosition(bone->position());
    }
}
