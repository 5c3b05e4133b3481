// Pins a HUD element (a fighter's health bar or insignia) above a bone of the fighter's model:
// the health bar 60 units above the root bone, the insignia 10 units above the muzzle bone. While
// the model has no such bone yet, set-up is tried again every frame.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Transform;
} // namespace Engine
class PlayerState;
class WrestlerModel;

enum class OpponentUIAttachType { HealthBar = 0, Insignia = 1 };

class OpponentUIAttach : public Engine::Behaviour {
public:
    struct OpponentUIAttachParams {
        PlayerState* player = nullptr;
        OpponentUIAttachType type = OpponentUIAttachType::HealthBar;
        Engine::Ref<Engine::Transform> attachBone;
        Engine::Vector3 offset;
    };
    static constexpr float OffsetHealthbar = 60.0f;
    static constexpr float OffsetInsignia = 10.0f;

    Engine::Ref<WrestlerModel> wrestlerModel;
    OpponentUIAttachParams AttachParam;
    bool mInitDone = false;

    // Takes the fighter, the element's kind and the model, and tries the set-up at once.
    void Init(PlayerState* player, OpponentUIAttachType type, WrestlerModel* model);
    // Reads the model and binds the bone of the element's kind with its offset; false while the
    // model or the bone is missing.
    bool TrySetup();
    // The bound bone's position plus the offset; the element's own position before set-up.
    Engine::Vector3 AttachPosition() const;
    // Retries the set-up, else follows the bone.
    void LateUpdate() override;
};
