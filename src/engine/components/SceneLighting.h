// The scene's ambient light, as data: nothing is lit; code that dims a scene for a weak device
// sets it, and tests read it back.
#pragma once
#include "engine/util/Math.h"

namespace Engine {

class SceneLighting {
public:
    static Color& ambientColor() {
        static Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
        return ambient;
    }
};

} // namespace Engine
