/*
 * Ties a wrestler model's animator states to settings on the model. AttachToModelStates hooks the
 * behaviour to four states; OnStateEnter then finds the model, notes whether this is a battle and
 * adjusts offsets and idle timers, and OnStateExit turns the animation offset back on after an
 * ability. The exit relies on the battle answer stored at entry. Both callbacks pass over layers
 * that do not count.
 */
#include "characters/animation/CharacterAnimSmb.h"

#include <algorithm>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

bool InBattleScene() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    return flow && flow->InBattleScene();
}

// The base layer counts whatever its weight. Another layer at weight 0 adds nothing to the pose,
// so its states must not change the model.
bool IgnoredLayer(const Engine::Animator& animator, int layerIndex) {
    return layerIndex != 0 && animator.GetLayerWeight(layerIndex) == 0;
}

// A model without a player, or a player without a type, does not count as an opponent.
bool IsOpponent(const WrestlerModel& model) {
    return model.Player && model.Player->Type() && *model.Player->Type() == OrvCore::PlayerType::Opponent();
}

} // namespace

// Answers only for names listed in StateNames, and an empty string otherwise. The "Ability" steps
// on entry and exit both compare this result, so they run only while the list holds that name.
std::string CharacterAnimSmb::GetStateName(const std::string& stateName) const {
    for (const std::string& name : StateNames) {
        if (name == stateName) {
            return name;
        }
    }
    return "";
}

// Each clip is followed by a line break, the last one included; a layer with nothing playing gives
// an empty string.
std::string CharacterAnimSmb::GetAnimClipName(const Engine::Animator& animator, int layerIndex) {
    std::string out;
    if (const auto it = animator.playingClips.find(layerIndex); it != animator.playingClips.end()) {
        for (const std::string& clip : it->second) {
            out += clip + "\n";
        }
    }
    return out;
}

std::vector<std::string> CharacterAnimSmb::GetClipInfo(const Engine::Animator& animator, int layerIndex) {
    // Headless blends finish at once: the clips blended into are the clips playing.
    const auto it = animator.playingClips.find(layerIndex);
    return it == animator.playingClips.end() ? std::vector<std::string>{} : it->second;
}

CharacterAnimOffsetScript* CharacterAnimSmb::OffsetScript(Engine::Animator& animator) {
    // The script is kept once found; while the reference is empty, each call searches again.
    if (!offsetScript && animator.gameObject()) {
        offsetScript.Reset(animator.gameObject()->GetComponent<CharacterAnimOffsetScript>());
    }
    return offsetScript.Get();
}

void CharacterAnimSmb::AttachToModelStates(Engine::Animator& animator) {
    for (const char* state : {"M_Idle", "Defeat", "StatusEffect", "Ability"}) {
        const auto present = animator.GetBehaviours(state);
        // Checks for an existing hook first, so calling this again on the same animator does not
        // make a state's callbacks run twice.
        const bool hooked = std::any_of(present.begin(), present.end(), [](Engine::StateMachineBehaviour* b) {
            return dynamic_cast<CharacterAnimSmb*>(b) != nullptr;
        });
        if (!hooked) {
            animator.AddStateBehaviour<CharacterAnimSmb>(state);
        }
    }
}

void CharacterAnimSmb::OnStateEnter(Engine::Animator& animator, int layerIndex) {
    if (IgnoredLayer(animator, layerIndex)) {
        return;
    }
    const std::string state = animator.notifiedState();
    model.Reset(animator.gameObject() ? animator.gameObject()->GetComponent<WrestlerModel>() : nullptr);
    // Set before the model check, as OnStateExit tests it even when no model was found.
    mIsInBattle = InBattleScene();
    WrestlerModel* m = model.Get();
    if (!m) {
        return;
    }
    // The flag falls only in battle, so an idle entered elsewhere does not use up the first
    // delayed "Idle" trigger, drawn between 0.1 and 2.5.
    if (state == "M_Idle" && firsttimeLoaded && mIsInBattle) {
        m->TimedAnimTrigger(m->DrawRange(0.1f, 2.5f), "Idle");
        firsttimeLoaded = false;
    }
    // States other than these three, "Ability" among them, leave the character offset as the
    // previous state set it.
    if (state == "Defeat" || state == "StatusEffect") {
        m->SetCharacterOffset(false);
    } else if (state == "M_Idle") {
        m->SetCharacterOffset(true);
        if (IsOpponent(*m)) {
            // Drawn afresh at every entry to "M_Idle", so the countdown starts over each time an
            // opponent returns to idle.
            m->fidgetTimer = m->DrawRange(5.0f, 35.0f);
        }
    }
    if (!mIsInBattle || GetStateName(state) != "Ability") {
        return;
    }
    // An opponent without a package of its own plays the shared P2 clips, so it counts as on them.
    if (IsOpponent(*m) && (!m->TankAnimPkg || m->TankAnimPkg->UseSharedP2Ability())) {
        return;
    }
    if (CharacterAnimOffsetScript* offsets = OffsetScript(animator)) {
        // The model decides whether its ability clips are offset; a false here lasts until
        // OnStateExit.
        offsets->ApplyOffset = m->ABNeedsOffset;
    }
}

void CharacterAnimSmb::OnStateExit(Engine::Animator& animator, int layerIndex) {
    if (IgnoredLayer(animator, layerIndex) || !mIsInBattle) {
        return;
    }
    if (IsExitSeqence) {
        Engine::Debug::LogWarning("State left with clips: " + GetAnimClipName(animator, layerIndex));
    }
    if (GetStateName(animator.notifiedState()) == "Ability") {
        if (CharacterAnimOffsetScript* offsets = OffsetScript(animator)) {
            // Set to true without regard to the value before entry, and also for opponents that
            // the entry step passed over.
            offsets->ApplyOffset = true;
        }
    }
}
