// Holds a model's cloth back while the model is made: off for a few frames, then on, so it does
// not swing from where the model was built.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Cloth;
}

namespace OrvCore {

class ClothDelayScript : public Engine::Behaviour {
public:
    // The cloth on this object (found when the script starts); none: nothing to hold back.
    Engine::Ref<Engine::Cloth> cloth_component;
    int frame_count = 5;

    void Start() override;

private:
    Engine::Routine Delay();
};

} // namespace OrvCore
