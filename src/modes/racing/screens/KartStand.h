// The kart stand's effects and the scene's test icons. The effects the screens play are recorded,
// in the order they were asked for, so screens and tests can see them; particles are data only
// here.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"

namespace Engine {
class Sprite;
}

// The stand's effects: spawn, level-up, evolution, equip and race start.
class KartStandParticleController : public OrvCore::OrvSingleton<KartStandParticleController> {
public:
    std::vector<std::string> played;
    void PlayeLevelUpParticles() { played.emplace_back("levelup"); }
    void PlayEvoParticles() { played.emplace_back("evo"); }
    void PlaySpawnParticles() { played.emplace_back("spawn"); }
    void PlayLevelUpStuffParticles() { played.emplace_back("levelupstuff"); }
    void PlayEquipStuffParticles() { played.emplace_back("equipstuff"); }
    void PlayEquipPartParticles() { played.emplace_back("equippart"); }
    void PlayRaceStartParticles() { played.emplace_back("racestart"); }
};

// Test icons placed with the scene.
class SharedSpritesHolderZU : public OrvCore::Singleton<SharedSpritesHolderZU> {
public:
    std::vector<const Engine::Sprite*> testIcons;
    // None for an index outside the list.
    const Engine::Sprite* GetTestIcon(int i) const {
        return i >= 0 && i < int(testIcons.size()) ? testIcons[std::size_t(i)] : nullptr;
    }
};
