// Baked lighting kept with a template and switched with its environment: a template records the
// lightmap of every renderer below it and gives it back when it is made; a switcher swaps in the
// next environment with its own lightmaps.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/components/Lightmaps.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Renderer;
class Texture;
} // namespace Engine

class LightmapPrefab : public Engine::Behaviour {
public:
    struct LightmapParameter {
        int lightmapIndex = -1;
        Engine::Vector4 scaleOffset{0, 0, 0, 0};
        Engine::Ref<Engine::Renderer> renderer;
        // Gives the renderer its recorded lightmap and place in it.
        void UpdateLightmapUVs() const;
    };
    std::vector<LightmapParameter> lightmapParameters;

    // Records every renderer below the object, replacing what was recorded (when authoring).
    void Setup();
    void Start() override;
};

class LightmapSwitcher : public Engine::Behaviour {
public:
    struct LightmapSet {
        Engine::Ref<Engine::GameObject> environment;
        std::vector<std::shared_ptr<Engine::Texture>> lightMap;
        std::vector<std::shared_ptr<Engine::Texture>> dir;
    };
    std::map<int, std::vector<Engine::LightmapData>> lightmapsDict;
    bool swapLight = false;
    std::vector<LightmapSet> lightmapSets;
    int current = 0;
    Engine::Ref<Engine::GameObject> currentEnvObj;

    void Start() override;
    void Update() override;
    // The current set's environment in place of the one shown, with its lightmaps; then the next.
    void TogglePrefabWithLightmap();
};
