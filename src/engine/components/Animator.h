// The animation controller of an object, as data: which state it was last told to play, its
// named parameters (float, integer, bool), its layer weights, and the behaviours attached to its
// states. Nothing is animated; code that drives states by name, and tests, read the state back.
//
// In the frame's animation stage (after routines, before LateUpdate) every enabled animator on an
// active object steps its behaviours: a state played since the last step has the old state's
// behaviours told it was left and the new state's told it was entered; otherwise the current
// state's behaviours are told of another frame in it. Then the components of the animator's
// object that registered an "OnAnimatorIK" operation (taking the layer index) are called, where
// they set the head's look-at. What runs "after animation" is LateUpdate.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class Animator;

// A behaviour of an animator state: entered, every frame while the state plays, and left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // A copy for an animator copied from a template.
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
    virtual void OnStateEnter(Animator& animator, int layerIndex) {
        (void)animator;
        (void)layerIndex;
    }
    virtual void OnStateUpdate(Animator& animator, int layerIndex) {
        (void)animator;
        (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, int layerIndex) {
        (void)animator;
        (void)layerIndex;
    }
};

// Gives a behaviour class its Clone.
template <class T> class StateBehaviour : public StateMachineBehaviour {
public:
    std::unique_ptr<StateMachineBehaviour> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other);
    Animator& operator=(const Animator&) = delete;

    // Starts the named state from its beginning; its behaviours hear of it at the next step.
    void Play(const std::string& stateName) {
        currentState_ = stateName;
        played_.push_back(stateName);
        stateTime_ = 0;
        lastCrossFade_ = -1;
    }
    // Blends into the named state over the given seconds. Nothing is blended headless: the state
    // is current at once, as after Play, and the blend's length is kept for tests.
    void CrossFade(const std::string& stateName, float transitionDuration) {
        Play(stateName);
        lastCrossFade_ = transitionDuration;
    }
    // The length of the last cross-fade asked for; -1 when the last change was a Play.
    float lastCrossFadeDuration() const { return lastCrossFade_; }
    // An authored exit: after `seconds` in the state `from`, the animator goes on to `to` by
    // itself (the clip has played out). Measured in the animation stage on scaled frame time.
    void SetExitTransition(const std::string& from, float seconds, const std::string& to) {
        exits_[from] = {seconds, to};
    }
    bool HasExitTransition(const std::string& from) const { return exits_.count(from) > 0; }
    const std::string& currentState() const { return currentState_; }
    // Every state played, in order.
    const std::vector<std::string>& played() const { return played_; }
    // The controller's clip overrides: a base clip's name -> the clip that plays in its place.
    void OverrideClip(const std::string& baseClip, const std::string& clip) { clipOverrides_[baseClip] = clip; }
    // The base clip plays again as itself.
    void ClearClipOverride(const std::string& baseClip) { clipOverrides_.erase(baseClip); }
    const std::map<std::string, std::string>& clipOverrides() const { return clipOverrides_; }
    // The controller's base clips in its own order: what a list of overrides walks, each with the
    // clip now playing in its place (empty when none).
    std::vector<std::string> baseClips;
    std::vector<std::pair<std::string, std::string>> GetOverrides() const;
    // The clips playing on a layer now, as the states' clips (base or override) name them.
    std::map<int, std::vector<std::string>> playingClips;

    // Named parameters; one the controller does not have reads 0 or false.
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { integers_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    // Layer 0 weighs 1 until told otherwise, every other layer 0.
    void SetLayerWeight(int layerIndex, float weight) { layerWeights_[layerIndex] = weight; }
    float GetLayerWeight(int layerIndex) const;

    // Attaches a behaviour of type T to the named state (of the base layer) and hands it back.
    template <class T> T* AddStateBehaviour(const std::string& stateName) {
        auto behaviour = std::make_unique<T>();
        T* raw = behaviour.get();
        behaviours_[stateName].push_back(std::move(behaviour));
        return raw;
    }
    // The behaviours of a state, in the order they were attached.
    std::vector<StateMachineBehaviour*> GetBehaviours(const std::string& stateName) const;
    // While a behaviour is told of a state (entered, another frame, left): that state's name;
    // empty otherwise. A behaviour attached to several states reads which one it is told of.
    const std::string& notifiedState() const { return notifiedState_; }

    // The head's look-at: how much the whole look-at counts and how much the body, head and eyes
    // turn, and how far (0 none .. 1 all) the turn is held back. Only recorded.
    struct LookAtWeights {
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        float eyes = 0.0f;
        float clamp = 0.5f;
    };
    void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f,
                         float clamp = 0.5f) {
        lookAt_ = LookAtWeights{weight, body, head, eyes, clamp};
    }
    const LookAtWeights& lookAtWeights() const { return lookAt_; }
    void SetLookAtPosition(Vector3 position) { lookAtPosition_ = position; }
    Vector3 lookAtPosition() const { return lookAtPosition_; }

    // Triggers: each fired one is recorded in order. A trigger with a transition plays its state
    // at the animator's next step, which comes in the same frame when a routine or an Update set
    // it; one without a transition is only recorded.
    void SetTrigger(const std::string& name) { triggers_.push_back(name); }
    void SetTriggerTransition(const std::string& trigger, const std::string& toState) {
        triggerTransitions_[trigger] = toState;
    }
    const std::vector<std::string>& firedTriggers() const { return triggers_; }
    // The controller the animator runs; none until one is given.
    Ref<Animator> runtimeController;
    // When the animator steps: with each frame, or in step with the physics so that what it moves
    // meets bodies moved by the fixed step. Headless both step in the animation stage; the mode is
    // kept for the code that switches it and for tests.
    enum class StepMode { WithFrame = 0, WithPhysics = 1 };
    StepMode stepMode = StepMode::WithFrame;
    // Whether the base layer is blending between two states; set by whoever drives the states.
    bool inTransition = false;
    bool IsInTransition(int layerIndex) const { return layerIndex == 0 && inTransition; }

    // Where the animated body's centre is: headless, the object's own position (what root motion
    // moves).
    Vector3 bodyPosition() const;

    // The animation stage's step of this animator (see above).
    void StepStates();

    void OnEnable() override;

private:
    std::string currentState_;
    // The state whose behaviours were last told they entered it.
    std::string enteredState_;
    std::string notifiedState_;
    bool entered_ = false;
    std::vector<std::string> played_;
    std::map<std::string, std::string> clipOverrides_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> integers_;
    std::map<std::string, bool> bools_;
    std::map<int, float> layerWeights_;
    std::map<std::string, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    struct Exit {
        float seconds = 0;
        std::string to;
    };
    std::map<std::string, Exit> exits_;
    float stateTime_ = 0;
    float lastCrossFade_ = -1;
    LookAtWeights lookAt_;
    Vector3 lookAtPosition_;
    std::vector<std::string> triggers_;
    std::map<std::string, std::string> triggerTransitions_;
    // Fired triggers before this index have been taken by a step.
    std::size_t triggersTaken_ = 0;

    void StepBehaviours();
    void Notify(const std::string& stateName, void (StateMachineBehaviour::*call)(Animator&, int));
    void CallIK();
};

} // namespace Engine
