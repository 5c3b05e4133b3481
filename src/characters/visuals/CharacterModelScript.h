// A character model on a court: its pelvis bone, the fighter it shows, and the look of its
// materials (the sweat of later game periods).
#pragma once
#include <functional>
#include <optional>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Transform;
} // namespace Engine
class PlayerState;

class CharacterModelScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Pelvis;
    // The fighter shown; owned by the match.
    PlayerState* Player = nullptr;
    // 0, 1 or 2: the model sweats from game period sweatGroup + 1 on.
    int sweatGroup = 0;

    // The running match's game period, counted from 1; none without a match. Filled by the match.
    static std::function<std::optional<int>()>& CurrentGamePeriod();

    // Every skinned mesh below the model whose material has "_SpecBlend" gets 1 from its sweat
    // period on, else 0, in its own material: models that share a material sweat apart.
    void InitSweatValue();
};
