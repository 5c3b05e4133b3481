// A sprite mask: the parts of effects under it are shown only inside its sprite. Headless it is
// data that code sets and tests read back.
#pragma once
#include <memory>

#include "engine/objects/Component.h"

namespace Engine {

class Sprite;

class SpriteMask : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
};

} // namespace Engine
