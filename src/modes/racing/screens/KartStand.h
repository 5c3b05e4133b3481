// The front end's 3D kart stand and the kart shown on it, as far as a headless front end needs
// them: the effects the screens play and the celebrations a shown kart plays are recorded, in the
// order they were asked for, so screens and tests can see them. Models, cameras and particles are
// data only here.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace Engine {
class Sprite;
}

namespace ZUProto {

// A kart with its driver shown outside the race (roster, finish screen).
class FrontEndRacingGameVehicle : public Engine::Behaviour {
public:
    std::vector<std::string> played;
    void PlayeLevelUpAnimation() { played.emplace_back("levelup"); }
    void PlayEvoAnimation() { played.emplace_back("evo"); }
};

} // namespace ZUProto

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
