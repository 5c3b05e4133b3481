// Poses adjusted after the animation: one arm bent so its hand reaches a grip point on the prop
// the other hand holds, and a whole pose mirrored bone by bone onto the other side.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class CharacterOffset : public Engine::Behaviour {
public:
    // The prop is held in the left hand (the right arm bends); read when the component wakes.
    bool isForLeft = false;
    Engine::Ref<Engine::Transform> myShoulder;
    Engine::Ref<Engine::Transform> myHand;
    Engine::Ref<Engine::Transform> otherHand;
    Engine::Ref<Engine::Transform> myWeapon;
    bool onoff = true;
    Engine::Vector3 targetDir;
    Engine::Vector3 currentDir;
    Engine::Vector3 cross;
    // "OffsetTarget" under the prop bone; none until placed.
    Engine::Ref<Engine::GameObject> indicator;

    // The fields a model's template may set.
    static void RegisterType();

    void Awake() override;
    // Places the grip point once, at `offset` under the prop bone; later calls change nothing.
    void UpdateOffset(Engine::Vector3 offset);
    void LateUpdate() override;
};

class SimpleMirrorAnimation : public Engine::Behaviour {
public:
    struct MirrorBone {
        std::string name;
        Engine::Ref<Engine::Transform> bone;
        float XOffset = 1;
        float YOffset = 1;
        float ZOffset = 1;
        // Mirrored across the XY plane; otherwise across the YZ plane.
        bool mirrorXY = false;
        Engine::Quaternion Rotation = Engine::Quaternion::identity();
    };
    static constexpr std::size_t kBoneCount = 47;

    bool mirrorYZ = false;
    bool mirrorXY = false;
    bool alreadySet = false;
    // In the skeleton's table order: head, neck, spine2 ... rightToeEnd.
    std::array<MirrorBone, kBoneCount> bones;

    SimpleMirrorAnimation();
    // The switches and, per bone, "<bone>_name", "<bone>XOffset" .. "<bone>ZOffset" and its
    // mirror flag, as a template sets them.
    static void RegisterType();
    // The bone whose rotation bone i takes.
    static std::size_t PartnerOf(std::size_t i);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    Engine::GameObject* ReassignPuppetBone(std::string_view name);
    // The first of parent and its descendants (inactive ones too, in hierarchy order) whose name
    // equals name (contains it, with contains set).
    static Engine::GameObject* FindChildObject(Engine::GameObject* parent, std::string_view name, bool contains);
};

// Per-character hand and upper-body settings a template keeps for its art; nothing reads them.
class CharacterCustomSetting : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> LHand;
    Engine::Ref<Engine::Transform> RProp;
    Engine::Ref<Engine::Transform> Spine2;
    Engine::Ref<Engine::Transform> Spine1;
    Engine::Ref<Engine::GameObject> Dummy;
    bool checkDummyOnRHand = false;
    Engine::Vector3 originalLHandPos;
    Engine::Vector3 SpineOffsetVal;
    bool HandAttachOn = false;
    bool SpineOffset = false;

    static void RegisterType();
};
