/*
 * Ends effects once their particles are dead, drops renderer materials with their object, and
 * animates map sprites. Enabling the auto-destruct collects the particle systems, gives their
 * objects the clean-up component and starts a routine that polls until each system has been seen
 * dead. The map effect collects its sprites in Start. Its Update then drives the colour ping-pong
 * and the scroll over that list, and starts the twinkle routine on the object's own sprite.
 */
#include "content/fx/EffectCleanup.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

void VFX_ParticleCleanup::OnDestroy() {
    if (auto* renderer = gameObject()->GetComponent<Engine::Renderer>()) {
        renderer->sharedMaterials.clear();
    }
}

void VFXAutoDestructShuriken::OnEnable() {
    // A re-enabled effect starts counting again: what died in its last run says nothing now.
    finished.clear();
    pSystems.clear();
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        pSystems.emplace_back(system);
        // One clean-up per object, however often the effect is enabled.
        system->gameObject()->GetOrAddComponent<VFX_ParticleCleanup>();
    }
    // Without this, a check left from an earlier enable could run beside the new one and fill the
    // same finished list.
    StopRoutine(kCheckRoutine);
    StartRoutine(CheckIfAlive(), kCheckRoutine);
}

Engine::Routine VFXAutoDestructShuriken::CheckIfAlive() {
    while (true) {
        co_await Engine::WaitForSeconds{kCheckInterval};
        for (const auto& system : pSystems) {
            // An empty reference counts as dead, and a system once listed stays listed even if it
            // plays again.
            const bool alive = system && system->isPlaying();
            if (!alive && std::find(finished.begin(), finished.end(), system) == finished.end()) {
                finished.push_back(system);
            }
        }
        // With no systems at all 0 >= 0 holds, so the object goes at the first check.
        if (finished.size() >= pSystems.size()) {
            if (OnlyDeactivate) {
                gameObject()->SetActive(false);
            } else {
                Destroy(gameObject());
            }
            co_return;
        }
    }
}

void VFX_MapParticleEffect::Start() {
    rend.clear();
    for (Engine::SpriteQuad* sprite : gameObject()->GetComponentsInChildren<Engine::SpriteQuad>(true)) {
        rend.emplace_back(sprite);
    }
    spriteRend.Reset(gameObject()->GetComponent<Engine::SpriteQuad>());
    // Alpha 0.8 starts in the on phase and 0.2, or no sprite, in the off phase; 0.5 leaves both
    // switches as they were set.
    start_a = spriteRend ? spriteRend->color.a : 0;
    if (start_a > 0.6f) {
        TwinkleSwitchOn = true;
        TwinkleSwitchOff = false;
    } else if (start_a < 0.4f) {
        TwinkleSwitchOn = false;
        TwinkleSwitchOff = true;
    }
}

void VFX_MapParticleEffect::Update() {
    const float now = Engine::Time::time();
    if (ColorLerp && lerpSpeed > 0) {
        // A triangle wave in which lerpSpeed is the seconds for one way: with 2, t is 0.5 at 1 s,
        // 1 at 2 s, 0.5 at 3 s and 0 at 4 s.
        const float t = (lerpSpeed - std::fabs(std::fmod(now, 2 * lerpSpeed) - lerpSpeed)) / lerpSpeed;
        for (const auto& sprite : rend) {
            if (sprite) {
                sprite->color = Engine::Color::Lerp(startColor, endColor, t);
            }
        }
    }
    if (ColorScroll) {
        if (ownMaterials_.size() != rend.size()) {
            ownMaterials_.assign(rend.size(), nullptr);
        }
        for (std::size_t i = 0; i < rend.size(); ++i) {
            if (!rend[i] || !rend[i]->sharedMaterial()) {
                continue;
            }
            // After the first pass the sprite holds its own copy and the two match, so no new copy
            // is made each frame.
            if (ownMaterials_[i] != rend[i]->sharedMaterial()) {
                ownMaterials_[i] = std::make_shared<Engine::Material>(*rend[i]->sharedMaterial());
                rend[i]->SetSharedMaterial(ownMaterials_[i]);
            }
            ownMaterials_[i]->SetTextureOffset("_MainTex", {now * scrollSpeed, 0});
        }
    }
    // One twinkle at a time: a new one starts only when the last has ended.
    if (TwinkleSwitch && !twinkle_.IsRunning()) {
        twinkle_ = StartRoutine(Twinkle(), "Twinkle");
    }
}

Engine::Routine VFX_MapParticleEffect::Twinkle() {
    // Here lerpSpeed serves as a blend weight: 2 is cut to 1 and gives the full colour, 0.25 a
    // quarter of the way.
    const float t = std::clamp(lerpSpeed, 0.0f, 1.0f);
    if (TwinkleSwitchOn) {
        if (spriteRend) {
            spriteRend->color = Engine::Color::Lerp(endColor, startColor, t);
        }
        co_await Engine::WaitForSeconds{waitTime};
        TwinkleSwitchOn = false;
        TwinkleSwitchOff = true;
    }
    // Not an else: the on phase sets this switch, so one run passes through both phases and lasts
    // twice waitTime.
    if (TwinkleSwitchOff) {
        if (spriteRend) {
            spriteRend->color = Engine::Color::Lerp(startColor, endColor, t);
        }
        co_await Engine::WaitForSeconds{waitTime};
        TwinkleSwitchOn = true;
        TwinkleSwitchOff = false;
    }
}
