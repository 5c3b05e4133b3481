// The scene's ambient light and sky, as data: nothing is lit or drawn; code that dims a scene for
// a weak device or dresses a track's sky sets them, and tests read them back.
#pragma once
#include <memory>

#include "engine/util/Math.h"

namespace Engine {

class Material;

class SceneLighting {
public:
    static Color& ambientColor() {
        static Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
        return ambient;
    }
    // The material the scene's sky is drawn with; none for no sky.
    static std::shared_ptr<Material>& skyboxMaterial() {
        static std::shared_ptr<Material> sky;
        return sky;
    }
};

} // namespace Engine
