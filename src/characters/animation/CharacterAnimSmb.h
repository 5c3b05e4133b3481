// A state behaviour of the battle model's controller: the first battle idle schedules the first
// idle trigger, the defeat and status-effect states switch the two-handed grip offset off and the
// idle on again (and reset the opponent's fidget timer), and ability states tell the aim offsets
// whether to hold the head bones.
#pragma once
#include <string>
#include <vector>

#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "engine/components/Animator.h"
#include "engine/objects/Object.h"


class CharacterAnimSmb : public Engine::StateBehaviour<CharacterAnimSmb> {
public:
    std::vector<std::string> StateNames{"M_Idle", "Ability", "Attack", "Vicotry", "HR", "Defeat"};
    // Log the clips playing when a state is left.
    bool IsExitSeqence = false;
    bool ShowPlayerDuringAbility = false;
    bool ShouldYield = false;
    bool mIsInBattle = false;
    bool firsttimeLoaded = true;
    Engine::Ref<WrestlerModel> model;
    Engine::Ref<CharacterAnimOffsetScript> offsetScript;

    // The first of StateNames naming the state; "" when none does.
    std::string GetStateName(const std::string& stateName) const;
    // The clips playing on the layer, each followed by a line break.
    static std::string GetAnimClipName(const Engine::Animator& animator, int layerIndex);
    static std::vector<std::string> GetClipInfo(const Engine::Animator& animator, int layerIndex);

    // Hooks the model's idle, defeat, status-effect and ability states, once each.
    static void AttachToModelStates(Engine::Animator& animator);

    void OnStateEnter(Engine::Animator& animator, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, int layerIndex) override;

private:
    CharacterAnimOffsetScript* OffsetScript(Engine::Animator& animator);
};
