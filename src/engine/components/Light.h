// A light as data: its kind, colour, intensity and range. Nothing is lit; code that fades a
// light in and out, and tests, read the values back.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
};

} // namespace Engine
