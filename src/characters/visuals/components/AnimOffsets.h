// Offsets that keep a model's own rest pose under animations shared with a base rig: the bones
// both have by name are compared once, and after every frame's animation the model's bones get
// their differences in position and rotation back. The face version also turns the hands by the
// model's size; the vehicle version also turns wheels, keeps the model on the ground and turns
// the opponent's turret towards its target with a charge light.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include "engine/components/Light.h"
#include "engine/objects/Component.h"
#include "engine/objects/Transform.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"


class WrestlerAnimOffset : public Engine::Behaviour {
public:
    std::vector<std::string> offsetBoneNames{"Puppet_Eye_L_Blink_Face", "Puppet_Eye_R_Blink_Face"};
    // The one base-rig copy of the run, shared by every model.
    static Engine::Ref<Engine::GameObject>& FacialTargetObj();
    // [0] the base rig's bones, [1] the model's bones of the same names (absent when missing).
    std::array<std::vector<Engine::Ref<Engine::Transform>>, 2> FacialBones;
    std::vector<Engine::Vector3> mDifList;
    std::vector<Engine::Quaternion> mRotDifList;
    Engine::Vector3 FaceBone0Pos;
    Engine::Vector3 FaceBone1Pos;
    bool Align = true;
    bool mInitDone = false;
    Engine::Ref<CharacterModelScript> model;
    // Degrees added to each hand's local z angle every frame.
    float handRotOffset = 0;

    void Awake() override { Init(); }
    void Init();
    void LateUpdate() override;
};

class CharacterAnimOffsetScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> baseHierarchy;
    std::array<std::vector<Engine::Ref<Engine::Transform>>, 2> OffsetBones;
    std::vector<Engine::Vector3> mDifList;
    std::vector<Engine::Quaternion> mRotDifList;
    bool ApplyOffset = true;
    bool AlignToLevel = true;
    bool ApplyWheel = true;
    bool shouldAim = false;
    bool currentShouldAim = false;
    // Seconds the aim takes from its start to its end angle.
    static inline float TurretAimingSpeed = 0.3f;
    Engine::Ref<Engine::GameObject> DebugTargetModelObject;
    bool mInitDone = false;
    Engine::Ref<WrestlerModel> modelScript;
    Engine::Ref<Engine::Transform> headBone;
    Engine::Ref<Engine::Transform> rootBone;
    bool isP2 = false;
    Engine::Quaternion originalRotHead = Engine::Quaternion::identity();
    Engine::Quaternion originalRotRoot = Engine::Quaternion::identity();
    std::vector<Engine::Ref<Engine::Transform>> wheels;
    float wheelDiameter = 0.68f;
    // The root bone's movement since the last frame, in this object's axes.
    Engine::Vector3 localVector;
    Engine::Vector3 origin;
    float debugDeg = 0;
    float debugDistance = 0;
    Engine::Vector3 prevPosition;
    float elapsed = 0;
    Engine::Ref<Engine::Light> pointLight;

    // The player's group turns the turret (the head bone) instead of the body.
    bool TurretRotatable() const;
    Engine::Transform* LerpingBone() const;
    // No mode names a target yet.
    Engine::Transform* targetModel() const { return nullptr; }
    float startAngle() const;
    float endAngle() const;

    void Awake() override { Init(); }
    void Init();
    // Degrees about the world up from the way to the target to the reverse of the bone's up.
    float GetSignedAngle(const Engine::Transform& target) const;
    void TriggerOpponentAiming(bool enable) { shouldAim = enable; }
    void ResetOpponentAiming() { shouldAim = false; }
    void ChargeEffect();
    void FinishCharge();
    void LerpLightIntensity(float value);
    Engine::Routine delayDisableLightCo();

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Restore();
    bool IsUserSide() const;
    // Tweens the charge light's intensity; the rise goes on into FinishCharge.
    void FadeLight(float from, float to, float seconds, bool thenFinish);
};
