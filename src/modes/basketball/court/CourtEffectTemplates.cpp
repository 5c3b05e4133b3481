/*
 * Supplies the VFX manager with its effect objects, ghost material and two sound clips, building
 * them in code. Fill asks Effect for each object by name; Effect registers a factory under a path
 * the first time and then loads through that path. Running Fill again reuses the registered
 * templates but replaces the manager's ghost material with a new one.
 */
#include "modes/basketball/court/CourtEffectTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Light.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"

namespace CourtEffectTemplates {

namespace {

constexpr const char* kFolder = "Prefabs_VRN/VFX/";

// A looping particle effect that lives as long as its switch keeps it; with a trail of that
// length (seconds) behind it, or a light.
Engine::GameObject* Effect(const std::string& name, float trailSeconds = 0, bool light = false) {
    const std::string path = kFolder + name;
    // The path alone identifies a template, so a later call with the same name but another trail
    // length or light flag still gets the first registration's settings.
    if (!Engine::Resources::HasTemplate(path)) {
        // The captures are copies because the registered factory can run after this call's
        // parameters are gone.
        Engine::Resources::RegisterTemplate(path, [name, trailSeconds, light] {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            auto* particles = root->AddComponent<Engine::ParticleEffect>();
            particles->loop = true;
            particles->Play();
            if (trailSeconds > 0) {
                auto* trail = root->AddComponent<Engine::TrailEmitter>();
                trail->emitting = true;
                trail->time = trailSeconds;
            }
            if (light) {
                auto* spot = root->AddComponent<Engine::Light>();
                spot->type = Engine::LightType::Spot;
                spot->intensity = 2.0f;
            }
            return root;
        });
    }
    return Engine::Resources::Load(path);
}

} // namespace

void Fill(VFXManagerVRN& manager) {
    // This registers "Prefabs_VRN/VFX/BallTrail" with a trail of 0.3 seconds; the spot light below
    // passes 0, which skips the trail, and true, which adds the light.
    manager.BallTrailVFX = Effect("BallTrail", 0.3f);
    manager.ShootVFX = Effect("ShootEffect");
    manager.ShootLensFlareFX = Effect("ShootLensFlare");
    manager.SpotLightVFX = Effect("BackboardSpotLight", 0, true);
    manager.AfterShootTrailVFX = Effect("AfterShootTrail", 0.4f);
    // The ghosts' see-through look: what their fades drive (each ghost takes a copy).
    auto ghost = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    ghost->name = "AuraGhostMat";
    // Set before the material is moved into the manager, since the local pointer is empty
    // afterwards.
    ghost->SetFloat("_Opacity", 0.51f);
    manager.auraGhostMat = std::move(ghost);
    manager.bluescreenSound = Engine::AudioClip::Named("SFX_Basketball_AbilityFocus");
    manager.bluescreenFinishSound = Engine::AudioClip::Named("SFX_Basketball_AbilityShot");
}

} // namespace CourtEffectTemplates
