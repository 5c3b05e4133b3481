// Baked lighting, as data: the scene's lightmaps (a colour and a direction texture each) and,
// beside a renderer, which lightmap it samples and where. Nothing is lit; code that switches
// baked lighting sets these and tests read them back.
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class Texture;

struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
    std::shared_ptr<Texture> lightmapDir;
};

// The scene's lightmaps.
class LightmapSettings {
public:
    static std::vector<LightmapData>& lightmaps() {
        static std::vector<LightmapData> maps;
        return maps;
    }
};

// On a renderer's object: the lightmap it samples (-1 none) and its scale (x, y) and offset (z, w).
class RendererLightmap : public Component {
public:
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{0, 0, 0, 0};
};

} // namespace Engine
