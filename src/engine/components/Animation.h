// Clip-based animation as data: an object's named clips, each with a length and a wrap mode, and
// the per-clip state (time, weight, enabled) that code may step by hand. Nothing is drawn; code
// that plays clips by name, and tests, read the states back.
#pragma once
#include <map>
#include <string>

#include "engine/objects/Component.h"

namespace Engine {

enum class WrapMode { Once = 0, Loop = 1 };

struct AnimationState {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    float normalizedTime = 0;
    float weight = 0;
    bool enabled = false;
};

class Animation : public Behaviour {
public:
    void AddClip(const std::string& name, float length, WrapMode wrap = WrapMode::Once) {
        clips_[name] = AnimationState{name, length, wrap};
    }
    // The clip's state; none for a clip the object does not have.
    AnimationState* operator[](const std::string& name) {
        auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : &found->second;
    }
    // Starts the clip from its beginning and stops the others; false without that clip.
    bool Play(const std::string& name) {
        AnimationState* state = (*this)[name];
        if (!state) {
            return false;
        }
        for (auto& [clip, other] : clips_) {
            other.enabled = false;
            other.weight = 0;
        }
        state->normalizedTime = 0;
        state->enabled = true;
        state->weight = 1;
        return true;
    }
    bool IsPlaying(const std::string& name) {
        const AnimationState* state = (*this)[name];
        return state && state->enabled;
    }
    // Playing clips run on game time: a looping one starts over, any other stops at its end.
    void Update() override;

private:
    std::map<std::string, AnimationState> clips_;
};

} // namespace Engine
