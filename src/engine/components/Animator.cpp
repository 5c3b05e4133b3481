/*
 * Steps every listed animator once per animation stage of the current runtime. OnEnable puts an
 * animator on the stage's list, creating the stage when this runtime has none yet. Each step first
 * settles the state, from fired triggers and then a timed exit, next tells the state behaviours
 * what changed, and last calls the object's OnAnimatorIK operations. Play only records the new
 * state, so behaviours learn of it when a step compares the current state with the one last
 * entered.
 */
#include "engine/components/Animator.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Object.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

namespace Engine {

namespace {
// The animators of one runtime, stepped in its animation stage in the order they were enabled.
struct AnimatorStage {
    Runtime* runtime = nullptr;
    std::vector<Ref<Animator>> animators;

    void Step() {
        // Animators enabled during the step wait for the next frame.
        const std::size_t n = animators.size();
        // Stepping can enable other animators and so grow the vector, which would invalidate
        // iterators; indexes stay valid.
        for (std::size_t i = 0; i < n && i < animators.size(); ++i) {
            Animator* animator = animators[i].Get();
            if (animator && animator->isActiveAndEnabled()) {
                animator->StepStates();
            }
        }
        // Erasing waits until the loop is over so that no index shifts. Disabled animators stay
        // listed and keep their place.
        std::erase_if(animators, [](const Ref<Animator>& a) { return a.Get() == nullptr; });
    }
};

// Weak, so that this global does not keep a stage alive after its runtime has let go of it.
std::weak_ptr<AnimatorStage> gStage;

AnimatorStage* CurrentStage() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return nullptr;
    }
    auto stage = gStage.lock();
    // A stage that belongs to another runtime is not reused; a new one is made and subscribed
    // below.
    if (stage && stage->runtime == rt) {
        return stage.get();
    }
    // The runtime's stage event owns it, so it ends with its runtime.
    stage = std::make_shared<AnimatorStage>();
    stage->runtime = rt;
    rt->animationStage().Subscribe([stage] { stage->Step(); });
    gStage = stage;
    return stage.get();
}
} // namespace

// The entered state, the time in the state and the last cross-fade are not copied. A copy made in
// the middle of a state therefore gets OnStateEnter at its first step and counts its exit time
// from zero.
Animator::Animator(const Animator& other)
    : Behaviour(other), currentState_(other.currentState_), played_(other.played_),
      clipOverrides_(other.clipOverrides_), floats_(other.floats_), integers_(other.integers_),
      bools_(other.bools_), layerWeights_(other.layerWeights_), exits_(other.exits_),
      lookAt_(other.lookAt_), lookAtPosition_(other.lookAtPosition_) {
    baseClips = other.baseClips;
    playingClips = other.playingClips;
    runtimeController = other.runtimeController;
    inTransition = other.inTransition;
    stepMode = other.stepMode;
    triggers_ = other.triggers_;
    triggerTransitions_ = other.triggerTransitions_;
    // Copied along with the trigger list, or the copy would play the transitions of old triggers
    // again.
    triggersTaken_ = other.triggersTaken_;
    for (const auto& [state, list] : other.behaviours_) {
        for (const auto& behaviour : list) {
            behaviours_[state].push_back(behaviour->Clone());
        }
    }
}

std::vector<std::pair<std::string, std::string>> Animator::GetOverrides() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(baseClips.size());
    for (const std::string& base : baseClips) {
        const auto it = clipOverrides_.find(base);
        out.emplace_back(base, it == clipOverrides_.end() ? std::string() : it->second);
    }
    return out;
}

float Animator::GetFloat(const std::string& name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
    const auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::GetLayerWeight(int layerIndex) const {
    const auto it = layerWeights_.find(layerIndex);
    return it != layerWeights_.end() ? it->second : layerIndex == 0 ? 1.0f : 0.0f;
}

std::vector<StateMachineBehaviour*> Animator::GetBehaviours(const std::string& stateName) const {
    std::vector<StateMachineBehaviour*> out;
    if (const auto it = behaviours_.find(stateName); it != behaviours_.end()) {
        for (const auto& behaviour : it->second) {
            out.push_back(behaviour.get());
        }
    }
    return out;
}

Vector3 Animator::bodyPosition() const {
    const Transform* t = transform();
    return t ? t->position() : Vector3{};
}

void Animator::StepStates() {
    StepBehaviours();
    // Runs even when no state was ever played, since StepBehaviours then merely returns early.
    CallIK();
}

void Animator::CallIK() {
    GameObject* owner = gameObject();
    if (!owner) {
        return;
    }
    // The receivers are gathered first because a call may change the object's components while
    // they are being walked.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : owner->components()) {
        if (component && Methods::ParameterOf(*component, "OnAnimatorIK")) {
            receivers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& ref : receivers) {
        if (Component* component = ref.Get()) {
            Methods::Call(*component, "OnAnimatorIK", 0);
        }
    }
}

void Animator::StepBehaviours() {
    // Every pending trigger is played in turn, so the last one with a transition wins. With one
    // leading to Run and the next to Jump, both appear in played(), but only Jump's behaviours are
    // entered.
    for (; triggersTaken_ < triggers_.size(); ++triggersTaken_) {
        if (const auto it = triggerTransitions_.find(triggers_[triggersTaken_]); it != triggerTransitions_.end()) {
            Play(it->second);
        }
    }
    if (currentState_.empty()) {
        return;
    }
    if (const auto exit = exits_.find(currentState_); exit != exits_.end()) {
        stateTime_ += Time::deltaTime();
        // With an exit after 0.5 s and frames of 0.2 s, the third step leaves at 0.6; Play resets
        // the time, so the extra 0.1 is dropped.
        if (stateTime_ >= exit->second.seconds) {
            const std::string next = exit->second.to;
            Play(next);
        }
    }
    // Playing the state already entered restarts its time but sends no exit or enter, just another
    // update.
    if (!entered_ || enteredState_ != currentState_) {
        if (entered_) {
            Notify(enteredState_, &StateMachineBehaviour::OnStateExit);
        }
        // Read after the exit calls, so if one of them played yet another state, that state is the
        // one entered.
        enteredState_ = currentState_;
        entered_ = true;
        Notify(enteredState_, &StateMachineBehaviour::OnStateEnter);
        return;
    }
    Notify(currentState_, &StateMachineBehaviour::OnStateUpdate);
}

void Animator::Notify(const std::string& stateName, void (StateMachineBehaviour::*call)(Animator&, int)) {
    // The name is copied: a behaviour may play another state while it is told of this one.
    const std::string state = stateName;
    // GetBehaviours returns its own list, so a behaviour attached during these calls is first told
    // at a later notification.
    for (StateMachineBehaviour* behaviour : GetBehaviours(state)) {
        notifiedState_ = state;
        (behaviour->*call)(*this, 0);
    }
    notifiedState_.clear();
}

void Animator::OnEnable() {
    if (AnimatorStage* stage = CurrentStage()) {
        // An animator enabled again is still listed; a second entry would step it twice a frame.
        const bool listed = std::any_of(stage->animators.begin(), stage->animators.end(),
                                        [this](const Ref<Animator>& a) { return a.Get() == this; });
        if (!listed) {
            stage->animators.emplace_back(this);
        }
    }
}

} // namespace Engine
