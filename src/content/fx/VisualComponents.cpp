/*
 * Implements small, independent scene components that share no state with one another. Several
 * gather their renderers or particle systems once in Start and work on that list in Update, so
 * objects added below them later are not picked up. Material changes go to the renderer's own
 * copies, and references that have become null are skipped.
 */
#include "content/fx/VisualComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

// ---- UVScrollScript -----------------------------------------------------------------------------

void UVScrollScript::Start() {
    mRenderer.Reset(GetComponent<Engine::Renderer>());
}

void UVScrollScript::LateUpdate() {
    // The offset advances even while the renderer is missing or disabled, so scrolling resumes
    // further along. At rate (0, 1), y reaches 10 after about ten seconds and both coordinates
    // restart together.
    uvOffset = uvOffset + uvAnimationRate * Engine::Time::deltaTime();
    if (std::fabs(uvOffset.x) >= 10 || std::fabs(uvOffset.y) >= 10) {
        uvOffset = {0, 0};
    }
    Engine::Renderer* renderer = mRenderer.Get();
    if (!renderer || !renderer->enabled() || materialIndex < 0 ||
        materialIndex >= int(renderer->sharedMaterials.size())) {
        return;
    }
    // The renderer's own copy, so other objects drawn with the same material do not scroll.
    if (const auto& material = renderer->OwnMaterials()[std::size_t(materialIndex)]) {
        material->SetTextureOffset(textureName, uvOffset);
    }
}

// ---- MaterialTransparencyEffect -----------------------------------------------------------------

void MaterialTransparencyEffect::Start() {
    mRenderers.clear();
    for (const auto& child : ChildObj) {
        // A missing child still gets a null entry, which keeps the list in step with ChildObj.
        // Update does nothing while the first entry is null, even if later ones are valid.
        mRenderers.emplace_back(child ? child->GetComponent<Engine::Renderer>() : nullptr);
    }
}

void MaterialTransparencyEffect::Update() {
    if (mRenderers.empty() || !mRenderers.front()) {
        return;
    }
    // mFallOff is the number of seconds a fade between the target and 1 takes, and as a divisor it
    // must not be 0. With target 0.4, mFallOff 0.5 and a frame of 0.02 s the step is 0.024, so the
    // span of 0.6 takes 25 frames.
    const float step = (1 - mTargetTransparency) * Engine::Time::deltaTime() / mFallOff;
    if (!mTransparencyFlag) {
        mCurrentTransparency = std::min(1.0f, mCurrentTransparency + step);
    } else if (mCurrentTransparency > mTargetTransparency) {
        mCurrentTransparency -= step;
    } else {
        mCurrentTransparency = mTargetTransparency;
    }
    for (const auto& renderer : mRenderers) {
        // Own copies: the shared material is the template's and every other copy's too.
        const auto material = renderer ? renderer->OwnMaterial() : nullptr;
        if (material && material->HasProperty(kTint)) {
            Engine::Color tint = material->GetColor(kTint);
            // Only the alpha is replaced; the material keeps its own red, green and blue.
            tint.a = mCurrentTransparency;
            material->SetColor(kTint, tint);
        }
    }
    // Cleared after use, so a request lasts for one update and has to be made again before the
    // next.
    mTransparencyFlag = false;
}

// ---- AutoReleaseMaterial -------------------------------------------------------------------------

void AutoReleaseMaterial::Start() {
    if (!IsRoot) {
        return;
    }
    std::vector<Engine::GameObject*> owners;
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        owners.push_back(renderer->gameObject());
    }
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        owners.push_back(system->gameObject());
    }
    for (Engine::GameObject* owner : owners) {
        const auto existing = owner->GetComponents<AutoReleaseMaterial>();
        // An object with both a renderer and a particle system is in the list twice, and this
        // check keeps it from getting two components. A component marked as root does not count,
        // so the root's own object can get a second one.
        const bool covered = std::any_of(existing.begin(), existing.end(), [](auto* c) { return !c->IsRoot; });
        if (!covered) {
            // The flag must be false before the new component's Start runs, or that one would
            // spread itself in turn.
            owner->AddComponent<AutoReleaseMaterial>()->IsRoot = false;
        }
    }
}

// Runs for root and spread components alike, and touches only the renderer on its own object.
void AutoReleaseMaterial::OnDestroy() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->sharedMaterials.clear();
    }
}

// ---- AutoDestroy ---------------------------------------------------------------------------------

void AutoDestroy::Start() {
    pSystems.clear();
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>()) {
        pSystems.emplace_back(system);
    }
}

void AutoDestroy::Update() {
    // A stopped system whose particles are still out is alive until they have died out.
    const auto liveParticle = [](const Engine::ParticleEffect::Particle& p) {
        return p.remainingLifetime > 0;
    };
    // A system that has been destroyed counts as finished. With an empty list nothing is alive, so
    // the object is destroyed at the first update.
    const bool alive = std::any_of(pSystems.begin(), pSystems.end(), [&](const auto& s) {
        return s && (s->isPlaying() || std::any_of(s->particles.begin(), s->particles.end(), liveParticle));
    });
    if (!alive) {
        Destroy(gameObject());
    }
}

// ---- the rest ------------------------------------------------------------------------------------

void PlayPfx::PlayPfxSystem() {
    if (Engine::ParticleEffect* system = pfxSystem.Get()) {
        system->Play();
    }
}

void RotateObject::Update() {
    if (Engine::Transform* t = objectToRotate.Get()) {
        // Multiplying on the right applies the turn in the transform's local axes. A yRotation of
        // 3 makes a full turn in 120 frames.
        t->SetLocalRotation(t->localRotation() * Engine::Quaternion::Euler(xRotation, yRotation, zRotation));
    }
}

void GameCameraController::EnableGameCam(bool _enable) {
    if (Engine::GameObject* cam = VirtualGameCamera.Get()) {
        cam->SetActive(_enable);
    }
}
