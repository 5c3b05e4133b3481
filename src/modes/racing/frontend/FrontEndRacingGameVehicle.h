// A kart with its driver shown outside the race (the kart stand, the finish screen): it carries a
// kart model, fits the parts onto it when it starts, sizes it for the front end, plays idle
// fidgets and, on request, celebrations. The celebrations asked for are also kept in order, so
// screens and tests can see them.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace Engine {
class GameObject;
}

namespace ZUProto {

class FrontEndRacingGameVehicle : public Engine::Behaviour {
public:
    // Seconds between idle fidgets, drawn uniformly from (min, max).
    Engine::Vector2 FidgetTime{5.0f, 10.0f};
    // Seconds of the driver's blend into a fidget or a celebration.
    static constexpr float kFidgetFade = 0.1f;

    // The effect copied onto each special exhaust point and played there; none leaves them bare.
    Engine::Ref<Engine::GameObject> Exhaust;

    Engine::Ref<RacingGameVehicleReferences> mRefs;
    Engine::Ref<RacingGameWheelsReferences> mWheels;
    Engine::Ref<RacingGameExhaustReferences> mExhaust;
    Engine::Ref<RacingGameEngineReferences> mEngine;
    float mFidgetTimer = 0.0f;
    int mLastFidget = 0;

    // "levelup" and "evo", in the order asked.
    std::vector<std::string> played;

    // Attaches the kart visuals: the given model itself when it came from the bundles, else a
    // copy of it.
    void InstantiateVisuals(RacingGameVehicleReferences* visuals, bool useODB);
    void PlayeLevelUpAnimation();
    void PlayEvoAnimation();
    // The stand's display scale of a size; (1, 1, 1) for a value outside the sizes.
    static Engine::Vector3 GetCarSizeScale(FrontEndCarSize size);

    void Start() override;
    void Update() override;
    // After the frame's other work: the suspension bones follow the wheels.
    void LateUpdate() override;

private:
    void Fidget();
    void Celebrate(const std::string& state);
    float NextFidgetDelay();
    // Looks only: fidgets never reach a result or a journey line.
    Engine::RandomStream rng_{0x4b415254};
};

} // namespace ZUProto
