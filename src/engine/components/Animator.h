// The animation controller of an object, as data: which state it was last told to play. Nothing
// is animated; code that drives states by name, and tests, read the state back.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/objects/Component.h"

namespace Engine {

class Animator : public Behaviour {
public:
    // Starts the named state from its beginning.
    void Play(const std::string& stateName) {
        currentState_ = stateName;
        played_.push_back(stateName);
    }
    const std::string& currentState() const { return currentState_; }
    // Every state played, in order.
    const std::vector<std::string>& played() const { return played_; }
    // The controller's clip overrides: a base clip's name -> the clip that plays in its place.
    void OverrideClip(const std::string& baseClip, const std::string& clip) { clipOverrides_[baseClip] = clip; }
    const std::map<std::string, std::string>& clipOverrides() const { return clipOverrides_; }

private:
    std::string currentState_;
    std::vector<std::string> played_;
    std::map<std::string, std::string> clipOverrides_;
};

} // namespace Engine
