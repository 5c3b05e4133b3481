// An animated tutorial presenter: a character object that plays gesture clips by trigger name,
// each gesture followed by its idle clip, stepped on real time when the game's time stands.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components/Animation.h"
#include "engine/components/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"

class SimpleMirrorAnimation;
class WrestlerAnimOffset;

class TutorialActorAnimScript : public Engine::Behaviour {
public:
    // The gesture triggers; a trigger's position picks its clip from anim_name_list.
    static constexpr std::array<std::string_view, 32> actor_anim_trigger = {
        "Actor_Idle", "Actor_Idle_Loop", "Actor_BasicFingerPoint", "Actor_BasicFingerPoint_Idle",
        "Actor_ClapFistPump", "Actor_ClapFistPump_Idle", "Actor_ClapPoint", "Actor_ClapPoint_Idle",
        "Actor_DoubleFistPump", "Actor_DoubleFistPump_Idle", "Actor_DoublePoint", "Actor_DoublePoint_Idle",
        "Actor_Embarrassed", "Actor_Embarrassed_Idle", "Actor_Fisticuffs", "Actor_Fisticuffs_Idle",
        "Actor_FistSmack1", "Actor_FistSmack_Idle1", "Actor_FistSmack2", "Actor_FistSmack_Idle2",
        "Actor_LaughShrug", "Actor_LaughShrug_Idle", "Actor_Point3x_Self", "Actor_Point3x_Self_Idle1",
        "Actor_Point3x_Left", "Actor_Point3x_Left_Idle2", "Actor_Point3x_Up", "Actor_Point3x_Up_Idle3",
        "Actor_Point3x_Up1", "Actor_Point3x_Up4", "Actor_ShrugAndPoint", "Actor_ShrugAndPoint_Idle"};
    static std::optional<int> TriggerIndex(std::string_view name);

    void TriggerAnim(const std::string& triggerName);
    void PlayAnimation(const std::string& name);
    void Update() override;

    Engine::Ref<Engine::Animation> source_anim;
    std::vector<std::string> anim_name_list;
    std::string current_anim;
    std::string default_anim;
    bool pause_update = false;
    int current_index = 0;
    bool isPlaying = false;
    bool ignore_time_scale = false;
    bool last_frame = false;
    float deltaTime = 0;

private:
    // The idle clip after the gesture, if the list has one.
    void PlayNext(const char* what, bool byHand);
    Engine::AnimationState* _currState = nullptr;
    float _accumTime = 0;
    float _timeAtLastFrame = -1;
    float _timeAtCurrentFrame = 0;
};

// The presenter's parts, taken from its object.
struct TutorialActor {
    TutorialActor(Engine::GameObject* object, std::string templateName);
    Engine::Ref<Engine::GameObject> obj;
    std::string name;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<WrestlerAnimOffset> offset_script;
    Engine::Ref<TutorialActorAnimScript> anim_script;
    Engine::Ref<SimpleMirrorAnimation> mirror_script;
};

// What a screen's template gives its presenters: portraits, their cameras and where they stand.
class TutorialActorGroupScript : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> CharacterTextures;
    std::vector<Engine::Ref<Engine::GameObject>> TutorialCameras;
    Engine::Ref<Engine::GameObject> ActorSpawnPoint;
};
