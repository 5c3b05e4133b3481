// A fighter's 3D model: the bones HUD elements pin to, and the strike variations it cannot play.
#pragma once
#include "battle/ui/StrikeAnimPackage.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Transform;
} // namespace Engine

class WrestlerModel : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> RootBone;
    Engine::Ref<Engine::Transform> MuzzleBone;
    Engine::Ref<StrikeExclusionScript> exclusionScript;

    // Takes the exclusion list on its object.
    void Awake() override;
};
