// The animation controller of an object, as data: which state it was last told to play. Nothing
// is animated; code that drives states by name, and tests, read the state back.
#pragma once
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

private:
    std::string currentState_;
    std::vector<std::string> played_;
};

} // namespace Engine
