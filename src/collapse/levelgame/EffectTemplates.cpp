#include "collapse/levelgame/EffectTemplates.h"

#include <string>

#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/FXComponents.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"

namespace GXProto {

namespace {

const char* kGlow = "Prefabs_GX/Battle/VFX/PreGlow";
const char* kLaser = "Prefabs_GX/Battle/VFX/PreGlowLaserLine";
const char* kBurst = "Prefabs_GX/Battle/VFX/AbilityGemDestroy";

// An effect of one particle system; with a lifetime it removes itself after it.
void RegisterParticle(const std::string& path, const std::string& name, bool loop, float lifetime) {
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [name, loop, lifetime] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        auto* particles = root->AddComponent<Engine::ParticleEffect>();
        particles->loop = loop;
        particles->Play();
        if (lifetime > 0) {
            root->AddComponent<FX_Destroy>()->timer = lifetime;
        }
        return root;
    });
}

} // namespace

void FillEffectTemplates(SharedSpritesHolderGX& holder, VFXManagerVRN& manager) {
    // The glow lives as long as its clear wants it: the clear or its own timer removes it.
    RegisterParticle(kGlow, "PreGlow", true, 0);
    RegisterParticle(kBurst, "AbilityGemDestroy", false, 1.0f);
    if (!Engine::Resources::HasTemplate(kLaser)) {
        Engine::Resources::RegisterTemplate(kLaser, [] {
            Engine::GameObject* root = Engine::GameObject::Create("PreGlowLaserLine");
            auto* line = root->AddComponent<Engine::LineRenderer>();
            line->useWorldSpace = false;
            line->startWidth = 6;
            line->endWidth = 2;
            line->SetPositions({{0, 0, 0}, {0, 0, 0}});
            root->AddComponent<FX_Destroy>()->timer = 0.4f;
            return root;
        });
    }
    manager.preGlowVFX = Engine::Resources::Load(kGlow);
    manager.preGlowLaserLineVFX = Engine::Resources::Load(kLaser);
    holder.AbilityGems.destroyVfx = Engine::Resources::Load(kBurst);
}

} // namespace GXProto
