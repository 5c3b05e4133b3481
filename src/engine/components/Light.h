// A light, as data: how bright it is and its colour. Nothing is lit; effects that drive a light's
// brightness over time set it and tests read it back.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class Light : public Behaviour {
public:
    float intensity = 1.0f;
    float range = 10.0f;
    Color color = Color::white();
};

} // namespace Engine
