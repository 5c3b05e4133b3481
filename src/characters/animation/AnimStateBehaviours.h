// Behaviours of a character model's animator states: holding cloth back when a state starts,
// scaling the model for a state, and a battle state's speed chosen by a control parameter.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

// On entry switches the model's cloth off and holds its "Joint" bodies' rotation, and after
// delay seconds in the state lets them go again; an entry with the bool "ClothSmbFlag" set only
// clears the flag.
class ClothAnimSmb : public Engine::StateBehaviour<ClothAnimSmb> {
public:
    float delay = 1.0f;

    void OnStateEnter(Engine::Animator& animator, int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, int layerIndex) override;

    // The bodies whose rotation it holds (freezeRotation set) until the delay has passed.
    const std::vector<Engine::Ref<Engine::Rigidbody>>& FrozenBodies() const { return frozen_; }
    bool mActivate() const { return activate_; }

private:
    Engine::Ref<Engine::GameObject> mObj;
    float mStartTimer = 0;
    bool activate_ = false;
    std::vector<Engine::Ref<Engine::Rigidbody>> frozen_;
};

// On entry remembers the model's scale and, in the front end (or anywhere when not restricted),
// scales it uniformly to the float "Wrestler_Scale"; on leaving puts the scale back.
class ScaleAnimSmb : public Engine::StateBehaviour<ScaleAnimSmb> {
public:
    bool UseXMLData = true;
    bool ResetScaleAfterState = true;
    bool RestrictToFrontEnd = true;
    Engine::Vector3 OriginalModelScale{1, 1, 1};

    void OnStateEnter(Engine::Animator& animator, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, int layerIndex) override;
};

class AnimSpeedItem {
public:
    int control_index = 0;
    float speed = 1;
};

// In battle, once the target layer weighs exactly 100.0, the first row whose index is the
// integer ControlParameter sets the float SpeedParameter to its speed, once per entry; leaving
// the state puts the speed back. The weight is compared with 100.0, not 1.0, as the models' art
// is tuned: layer weights run from 0 to 1, so the override stays off.
class AnimSpeedSmb : public Engine::StateBehaviour<AnimSpeedSmb> {
public:
    std::string SpeedParameter;
    std::string ControlParameter;
    // A null row is passed over.
    std::vector<std::optional<AnimSpeedItem>> ControlSpeedList;
    int TargetLayer = 0;

    void OnStateEnter(Engine::Animator& animator, int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, int layerIndex) override;

    bool mIsInBattle = false;
    bool mAlterSpeed = false;
    float mOriginalSpeed = 0;
};
