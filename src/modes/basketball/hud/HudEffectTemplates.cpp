/*
 * Builds a box under the templates transform holding a non-looping particle effect, already told
 * to play, and an FX_Destroy whose timer is the given lifetime.
 */
#include "modes/basketball/hud/HudEffectTemplates.h"

#include "content/fx/FXComponents.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "ui/screens/ScreenLayout.h"

namespace HudEffectTemplates {

Engine::GameObject* Burst(const std::string& name, Engine::Transform* templates, Engine::Vector2 size,
                          float lifetime) {
    Engine::GameObject* burst = ScreenLayout::Box(name, templates, {0, 0}, size);
    auto* particles = burst->AddComponent<Engine::ParticleEffect>();
    // A single pass, so the burst does not restart.
    particles->loop = false;
    particles->Play();
    burst->AddComponent<FX_Destroy>()->timer = lifetime;
    return burst;
}

} // namespace HudEffectTemplates
