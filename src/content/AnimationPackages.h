// The animation and model packages a package bundle's root may carry: a racer's clips, generic
// style clips, leaf-node, wave-camera, idle and tag-intro clips, and the arena crowd's layout.
// Each kind is registered with the component factory, so a bundle whose templates name it loads,
// and with the package kinds the resource manager reports when such a template loads.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/AnimationPackage.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
} // namespace Engine

class CharAnimPackage : public OrvCore::AnimationPackage {
public:
    std::string celebration_a, celebration_b, celebration_c, fall_loop, fall_start, hit, hithard, idle1_a, idle1_b,
        idle2, jumpacrobatic1, jumpacrobatic2, jump_end, jump_loop, jump_start, lookback, lookback_end,
        lookback_loop, lookleft, lookright, lose, nitro_end, nitro_loop, nitro_start, podium1, podium2, podium3,
        stand1, stand1_to_stand2, stand2, stand2_to_stand1, throwback, throwfront, throwup, turn_lr, win;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};

class GenericAnimPackage : public OrvCore::AnimationPackage {
public:
    // One clip and the base clip it replaces.
    struct GenericAnimSet {
        std::string ClipNameToMap;
        std::string Clip;
        bool IsForP2 = false;
    };
    std::string StyleOverrideController;
    std::vector<GenericAnimSet> Clips;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override { return {}; }
    std::vector<std::pair<std::string, std::string>> KeyedClips() override;
};

class LeafNodeAnimPackage : public OrvCore::AnimationPackage {
public:
    std::string LeafNode_1, LeafNode_2, LeafNode_3, LeafNode_4, LeafNode_5;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};

class WaveCamAnimPackage : public OrvCore::AnimationPackage {
public:
    OrvCore::SingleAnimationSet Wave1, Wave2, Wave3, Wave4, Wave5;
    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};

class IdleAnimationPackage : public Engine::Behaviour {
public:
    std::string Stand_A, Stand_B, Corner_A, Corner_B, Ground_A, Ground_B;
};

class TagIntroAnimationPackage : public Engine::Behaviour {
public:
    std::string TagIntro_A, TagIntro_B, TagIntro_Cam, TagIntro_Cam_P2;
};

// The arena crowd's layout as the crowd generator reads it.
class CrowdPackage : public Engine::Behaviour {
public:
    bool RandomPerLoad = false;
    float MemberSpacing = 0;
    // Sideways, height and depth jitter.
    Engine::Vector3 MemberPositionRandomness;
    float AnimSpeedRandomness = 0;
    Engine::Vector2 ScaleRange;
    float ScaleFalloffDistance = 0;
    float ScaleRandomness = 0;
    // Chance of a filled seat from the front row to the falloff distance.
    Engine::Vector2 FilledSeatChanceRange;
    float FilledSeatFalloffDistance = 0;
    Engine::Color BrightTint = Engine::Color::white();
    Engine::Color DarkTint = Engine::Color::white();
    float TintFalloffDistance = 0;
    std::vector<float> FrontRowHeights;
};

namespace OrvCore {

// The package kinds by name, each with the test for a template root that carries it.
struct PackageKind {
    std::string name;
    std::function<bool(const Engine::GameObject&)> carriedBy;
};
const std::vector<PackageKind>& PackageKinds();
// The kinds a loaded template's root carries, in registration order.
std::vector<std::string> PackageKindsOf(const Engine::GameObject& root);

// Registers every package kind with the component factory (once; the content registration calls it).
void RegisterPackageComponentTypes();

} // namespace OrvCore
