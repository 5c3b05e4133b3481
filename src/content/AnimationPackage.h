// The base of animation packages: components whose clip fields stand in, by their field names,
// for the clips of the same names in an animator's controller.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"

namespace Engine {
class Animator;
} // namespace Engine

namespace OrvCore {

class AnimationPackage : public Engine::Behaviour {
public:
    // The package's clip fields by name, in declaration order.
    virtual std::vector<std::pair<std::string, std::string*>> ClipFields() = 0;
    // Each base clip of the controller named as a clip field plays that field's clip; a field
    // without a clip lets the base clip play as itself.
    void LoadAnimationPackage(Engine::Animator& controller);
};

} // namespace OrvCore
