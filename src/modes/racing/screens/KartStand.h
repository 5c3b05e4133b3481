// The kart stand's effects and the scene's test icons. The effects the screens play are recorded,
// in the order they were asked for, so screens and tests can see them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"

namespace Engine {
class Sprite;
}

// The stand's effects: spawn, level-up, evolution, equip and race start. Each call plays its
// particle system (when the stand has one) and is recorded.
class KartStandParticleController : public OrvCore::OrvSingleton<KartStandParticleController> {
public:
    using Particles = Engine::Ref<Engine::ParticleEffect>;
    Particles levelUpParticles, evoParticles, spawnRacerParticles, levelUpStuffParticles, equipStuffParticles,
        equipPartParticles, raceStartParticles;
    std::vector<std::string> played;
    void PlayeLevelUpParticles() { Play(levelUpParticles, "levelup"); }
    void PlayEvoParticles() { Play(evoParticles, "evo"); }
    void PlaySpawnParticles() { Play(spawnRacerParticles, "spawn"); }
    void PlayLevelUpStuffParticles() { Play(levelUpStuffParticles, "levelupstuff"); }
    void PlayEquipStuffParticles() { Play(equipStuffParticles, "equipstuff"); }
    void PlayEquipPartParticles() { Play(equipPartParticles, "equippart"); }
    void PlayRaceStartParticles() { Play(raceStartParticles, "racestart"); }

    // A stand effect object under parent with one particle system per effect, as the stand's
    // art sets it up.
    static KartStandParticleController* Build(Engine::Transform* parent);

private:
    void Play(const Particles& particles, const char* what) {
        if (Engine::ParticleEffect* effect = particles.Get()) {
            effect->Play();
        }
        played.emplace_back(what);
    }
};

// Test icons placed with the scene.
class SharedSpritesHolderZU : public OrvCore::Singleton<SharedSpritesHolderZU> {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> testIcons;
    // None for an index outside the list.
    const Engine::Sprite* GetTestIcon(int i) const {
        return i >= 0 && i < int(testIcons.size()) ? testIcons[std::size_t(i)].get() : nullptr;
    }
    // The front end's holder, with the sample test icons.
    static SharedSpritesHolderZU* Build();
};
