/*
 * Looks up skeleton bones by name and rewrites their rotations in LateUpdate, on top of the pose
 * found there. CharacterOffset resolves its arm and prop bones in Awake, and its LateUpdate does
 * nothing until UpdateOffset has placed the grip point. SimpleMirrorAnimation gets default bone
 * names in its constructor, resolves them in Start, copies its XY switch to the bones in Update
 * and writes the mirrored pose in LateUpdate. The two constant tables and the bones array share
 * one index, which ties a template field to a skeleton bone and its partner.
 */
#include "characters/visuals/components/BoneOffsets.h"

#include <cmath>
#include <vector>

#include "core/ScenicExtensions.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"

namespace {

// Gives null when no object of that name is found, so a skeleton lacking the bone leaves the
// caller's reference empty.
Engine::Transform* Bone(Engine::GameObject* owner, std::string_view name) {
    Engine::GameObject* found = ScenicExtensions::FindInChildren(owner, name);
    return found ? found->transform() : nullptr;
}

// The partner is an index into the same table. Pairs point at each other, as entry 7 (left
// clavicle) names 38 and entry 38 names 7; the seven centre bones, 0 to 6, name themselves.
struct MirrorEntry {
    const char* name;
    int partner;
};

// Each bone's field name on a template, with its mirror flag's.
struct MirrorFieldNames {
    const char* bone;
    const char* flag;
};
// Entry i here, entry i of kMirrorTable and bones[i] stand for the same bone, so their order must
// change together. The flags are spelled out because they do not follow from the bone name:
// "leftForeArm" goes with "mirrorLeftForearmXY".
constexpr std::array<MirrorFieldNames, SimpleMirrorAnimation::kBoneCount> kMirrorFields{{
    {"head", "mirrorHeadXY"},
    {"neck", "mirrorNeckXY"},
    {"spine2", "mirrorSpine2XY"},
    {"spine1", "mirrorSpine1XY"},
    {"spine0", "mirrorSpine0XY"},
    {"spine", "mirrorSpineXY"},
    {"hips", "mirrorHipsXY"},
    {"leftShoulder", "mirrorLeftShoulderXY"},
    {"leftArm", "mirrorLeftArmXY"},
    {"leftForeArm", "mirrorLeftForearmXY"},
    {"leftHand", "mirrorLeftHandXY"},
    {"leftThumbFinger1", "mirrorLeftThumbFinger1XY"},
    {"leftThumbFinger2", "mirrorLeftThumbFinger2XY"},
    {"rightThumbFinger1", "mirrorRightThumbFinger1XY"},
    {"rightThumbFinger2", "mirrorRightThumbFinger2XY"},
    {"leftThumbFinger3", "mirrorLeftThumbFinger3XY"},
    {"rightThumbFinger3", "mirrorRightThumbFinger3XY"},
    {"leftIndexFinger1", "mirrorLeftIndexFinger1XY"},
    {"leftIndexFinger2", "mirrorLeftIndexFinger2XY"},
    {"rightIndexFinger1", "mirrorRightIndexFinger1XY"},
    {"rightIndexFinger2", "mirrorRightIndexFinger2XY"},
    {"leftMiddleFinger1", "mirrorLeftMiddleFinger1XY"},
    {"leftMiddleFinger2", "mirrorLeftMiddleFinger2XY"},
    {"rightMiddleFinger1", "mirrorRightMiddleFinger1XY"},
    {"rightMiddleFinger2", "mirrorRightMiddleFinger2XY"},
    {"leftRingFinger1", "mirrorLeftRingFinger1XY"},
    {"leftRingFinger2", "mirrorLeftRingFinger2XY"},
    {"rightRingFinger1", "mirrorRightRingFinger1XY"},
    {"rightRingFinger2", "mirrorRightRingFinger2XY"},
    {"leftPinkyFinger1", "mirrorLeftPinkyFinger1XY"},
    {"leftPinkyFinger2", "mirrorLeftPinkyFinger2XY"},
    {"rightPinkyFinger1", "mirrorRightPinkyFinger1XY"},
    {"rightPinkyFinger2", "mirrorRightPinkyFinger2XY"},
    {"leftThigh", "mirrorLeftThighXY"},
    {"leftShin", "mirrorLeftShinXY"},
    {"leftFoot", "mirrorLeftFootXY"},
    {"leftToe", "mirrorLeftToeXY"},
    {"leftToeEnd", "mirrorLeftToeEndXY"},
    {"rightShoulder", "mirrorRightShoulderXY"},
    {"rightArm", "mirrorRightArmXY"},
    {"rightForeArm", "mirrorRightForearmXY"},
    {"rightHand", "mirrorRightHandXY"},
    {"rightThigh", "mirrorRightThighXY"},
    {"rightShin", "mirrorRightShinXY"},
    {"rightFoot", "mirrorRightFootXY"},
    {"rightToe", "mirrorRightToeXY"},
    {"rightToeEnd", "mirrorRightToeEndXY"},
}};

// The skeleton's bones in field order, each with the bone whose rotation it takes.
constexpr std::array<MirrorEntry, SimpleMirrorAnimation::kBoneCount> kMirrorTable{{
    {"Puppet_Head", 0},         {"Puppet_Neck", 1},         {"Puppet_Spine2", 2},       {"Puppet_Spine1", 3},
    {"Puppet_Spine", 4},        {"Puppet_Pelvis", 5},       {"Puppet", 6},              {"Puppet_L_Clavicle", 38},
    {"Puppet_L_UpArm", 39},     {"Puppet_L_Forearm", 40},   {"Puppet_L_Hand", 41},      {"Puppet_L_Finger0_1", 13},
    {"Puppet_L_Finger0_2", 14}, {"Puppet_R_Finger0_1", 11}, {"Puppet_R_Finger0_2", 12}, {"Puppet_L_Finger0_3", 16},
    {"Puppet_R_Finger0_3", 15}, {"Puppet_L_Finger1_1", 19}, {"Puppet_L_Finger1_2", 20}, {"Puppet_R_Finger1_1", 17},
    {"Puppet_R_Finger1_2", 18}, {"Puppet_L_Finger2_1", 23}, {"Puppet_L_Finger2_2", 24}, {"Puppet_R_Finger2_1", 21},
    {"Puppet_R_Finger2_2", 22}, {"Puppet_L_Finger3_1", 27}, {"Puppet_L_Finger3_2", 28}, {"Puppet_R_Finger3_1", 25},
    {"Puppet_R_Finger3_2", 26}, {"Puppet_L_Finger4_1", 31}, {"Puppet_L_Finger4_2", 32}, {"Puppet_R_Finger4_1", 29},
    {"Puppet_R_Finger4_2", 30}, {"Puppet_L_Thigh", 42},     {"Puppet_L_Calf", 43},      {"Puppet_L_Foot", 44},
    {"Puppet_L_Toe", 45},       {"Puppet_BN_Eye(L)", 46},   {"Puppet_R_Clavicle", 7},   {"Puppet_R_UpArm", 8},
    {"Puppet_R_Forearm", 9},    {"Puppet_R_Hand", 10},      {"Puppet_R_Thigh", 33},     {"Puppet_R_Calf", 34},
    {"Puppet_R_Foot", 35},      {"Puppet_R_Toe", 36},       {"Puppet_BN_Eye(R)", 37},
}};

// Depth first, parent before children, which is what makes "first match" in FindChildObject mean
// hierarchy order. The object must not be null.
void Walk(Engine::GameObject* object, std::vector<Engine::GameObject*>& out) {
    out.push_back(object);
    for (Engine::Transform* child : object->transform()->children()) {
        Walk(child->gameObject(), out);
    }
}

} // namespace

void CharacterOffset::RegisterType() {
    Engine::ComponentFactory::Register<CharacterOffset>("CharacterOffset")
        .Field("isForLeft", &CharacterOffset::isForLeft)
        .Field("onoff", &CharacterOffset::onoff);
}

void CharacterOffset::Awake() {
    Engine::GameObject* owner = gameObject();
    // The side is crossed: with the prop in the left hand, the shoulder and hand to bend are the
    // right ones. Changing isForLeft after this has no effect on the bones used.
    myShoulder.Reset(Bone(owner, isForLeft ? "Puppet_R_Clavicle" : "Puppet_L_Clavicle"));
    myHand.Reset(Bone(owner, isForLeft ? "Puppet_R_Hand" : "Puppet_L_Hand"));
    otherHand.Reset(Bone(owner, isForLeft ? "Puppet_L_Hand" : "Puppet_R_Hand"));
    myWeapon.Reset(Bone(owner, isForLeft ? "Puppet_L_Prop" : "Puppet_R_Prop"));
}

void CharacterOffset::UpdateOffset(Engine::Vector3 offset) {
    // An existing indicator ends the call, so a second offset is ignored; a call made before the
    // prop bone is resolved places nothing and can be repeated.
    if (!myWeapon || !otherHand || indicator) {
        return;
    }
    Engine::GameObject* point = Engine::GameObject::Create("OffsetTarget", myWeapon.Get());
    point->transform()->SetLocalPosition(offset);
    indicator.Reset(point);
}

// Swings the whole arm from the shoulder so that the hand lies in the direction of the grip point.
// Only the direction is matched: the arm keeps its length, so the hand may stop short of the point
// or pass it.
void CharacterOffset::LateUpdate() {
    if (!onoff || !indicator || !myShoulder) {
        return;
    }
    const Engine::Vector3 shoulder = myShoulder->position();
    targetDir = indicator->transform()->position() - shoulder;
    // Without a hand bone the direction is zero, the cross product below is zero too, and the
    // shoulder is left alone.
    currentDir = myHand ? myHand->position() - shoulder : Engine::Vector3{};
    const float angle = Engine::Vector3::Angle(targetDir, currentDir);
    cross = Engine::Vector3::Cross(targetDir, currentDir);
    // Parallel or opposite directions give no usable axis to turn around.
    if (cross.magnitude() <= 1e-6f || angle == 0) {
        return;
    }
    // The axis turns target towards current, hence the minus sign. With target (1,0,0) and current
    // (0,1,0) the axis is +z, and a quarter turn back around it brings the hand onto the target.
    // Multiplying from the left applies the turn in world space.
    myShoulder->SetRotation(Engine::Quaternion::AngleAxis(-angle, cross.normalized()) * myShoulder->rotation());
}

SimpleMirrorAnimation::SimpleMirrorAnimation() {
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        // Only a default: a template's "<bone>_name" can replace it, and Start searches for
        // whatever name is then set.
        bones[i].name = kMirrorTable[i].name;
    }
}

void SimpleMirrorAnimation::RegisterType() {
    using Setter = std::function<void(SimpleMirrorAnimation&, const Engine::Json::Value&)>;
    auto builder = Engine::ComponentFactory::Register<SimpleMirrorAnimation>("SimpleMirrorAnimation");
    builder.Field("mirrorYZ", &SimpleMirrorAnimation::mirrorYZ)
        .Field("mirrorXY", &SimpleMirrorAnimation::mirrorXY);
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        const std::string bone = kMirrorFields[i].bone;
        // The setter keeps its own copy of i because it runs after this loop has ended. The
        // parameter is generic since the members differ in type: string, float and bool.
        const auto member = [i](auto field) {
            return Setter([i, field](SimpleMirrorAnimation& m, const Engine::Json::Value& v) {
                Engine::TemplateFields::Read(v, m.bones[i].*field);
            });
        };
        builder.Field(bone + "_name", member(&MirrorBone::name))
            .Field(bone + "XOffset", member(&MirrorBone::XOffset))
            .Field(bone + "YOffset", member(&MirrorBone::YOffset))
            .Field(bone + "ZOffset", member(&MirrorBone::ZOffset))
            .Field(kMirrorFields[i].flag, member(&MirrorBone::mirrorXY));
    }
}

// An index of kBoneCount or more throws std::out_of_range.
std::size_t SimpleMirrorAnimation::PartnerOf(std::size_t i) {
    return std::size_t(kMirrorTable.at(i).partner);
}

void SimpleMirrorAnimation::Start() {
    for (MirrorBone& entry : bones) {
        // A name that is not found leaves the bone empty, and LateUpdate then neither reads nor
        // writes it.
        Engine::GameObject* found = ReassignPuppetBone(entry.name);
        entry.bone.Reset(found ? found->transform() : nullptr);
    }
}

void SimpleMirrorAnimation::Update() {
    // While the switch stays on, the flags are written once, so a single bone's flag changed later
    // holds until the switch goes off. While it is off, they are cleared at each update.
    if (mirrorXY && alreadySet) {
        return;
    }
    for (MirrorBone& entry : bones) {
        entry.mirrorXY = mirrorXY;
    }
    alreadySet = mirrorXY;
}

void SimpleMirrorAnimation::LateUpdate() {
    // Every rotation is captured before one is written. In a single pass bone 7 would take the
    // rotation of 38, and 38 would then read back the value just written to 7.
    for (MirrorBone& entry : bones) {
        if (entry.bone) {
            // This reads the bone's current local rotation, so the animation has to pose the bone
            // afresh each frame; a bone it leaves alone would be read back already mirrored.
            entry.Rotation = entry.bone->localRotation() * Engine::Quaternion::Euler(entry.XOffset, entry.YOffset, entry.ZOffset);
        }
    }
    if (!mirrorYZ && !mirrorXY) {
        return;
    }
    for (std::size_t i = 0; i < kBoneCount; ++i) {
        MirrorBone& entry = bones[i];
        if (!entry.bone) {
            continue;
        }
        // If the partner was never found, its Rotation is still the identity, and this bone is set
        // to the identity as well.
        const Engine::Quaternion q = bones[PartnerOf(i)].Rotation;
        // Mirroring across a plane keeps the turn around the plane's normal and reverses the other
        // two: XY keeps z, YZ keeps x. With both switches on, the flags copied in Update choose
        // XY.
        entry.bone->SetLocalRotation(entry.mirrorXY ? Engine::Quaternion{-q.x, -q.y, q.z, q.w}
                                                    : Engine::Quaternion{q.x, -q.y, -q.z, q.w});
    }
}

Engine::GameObject* SimpleMirrorAnimation::ReassignPuppetBone(std::string_view name) {
    // The match has to be exact, because "Puppet" is itself a bone name and is contained in the
    // other default names.
    return FindChildObject(gameObject(), name, false);
}

Engine::GameObject* SimpleMirrorAnimation::FindChildObject(Engine::GameObject* parent, std::string_view name,
                                                           bool contains) {
    if (!parent) {
        return nullptr;
    }
    std::vector<Engine::GameObject*> all;
    // The whole tree is gathered first, so the search costs a full walk even when the parent
    // itself matches.
    Walk(parent, all);
    Engine::Debug::Log("child list is " + std::to_string(all.size()));
    Engine::Debug::Log("looking for name " + std::string(name));
    for (Engine::GameObject* object : all) {
        Engine::Debug::Log("checking " + object->name);
        if (contains ? object->name.find(name) != std::string::npos : object->name == name) {
            Engine::Debug::Log("found bone for name " + std::string(name));
            return object;
        }
    }
    return nullptr;
}

void CharacterCustomSetting::RegisterType() {
    // The strings are the keys a template uses; renaming a member does not rename its key.
    Engine::ComponentFactory::Register<CharacterCustomSetting>("CharacterCustomSetting")
        .Field("LHand", &CharacterCustomSetting::LHand)
        .Field("RProp", &CharacterCustomSetting::RProp)
        .Field("Spine2", &CharacterCustomSetting::Spine2)
        .Field("Spine1", &CharacterCustomSetting::Spine1)
        .Field("Dummy", &CharacterCustomSetting::Dummy)
        .Field("checkDummyOnRHand", &CharacterCustomSetting::checkDummyOnRHand)
        .Field("originalLHandPos", &CharacterCustomSetting::originalLHandPos)
        .Field("SpineOffsetVal", &CharacterCustomSetting::SpineOffsetVal)
        .Field("HandAttachOn", &CharacterCustomSetting::HandAttachOn)
        .Field("SpineOffset", &CharacterCustomSetting::SpineOffset);
}
