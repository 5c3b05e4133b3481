/*
 * Copies lightmap assignments between renderers and a stored list, and swaps whole environments
 * together with their lightmaps. Setup reads the RendererLightmap records into lightmapParameters,
 * and Start later writes that list back, adding a record where there is none. The switcher's Start
 * turns lightmapSets into lightmapsDict, keyed by position in the list, and setting swapLight
 * makes the next Update perform one swap.
 */
#include "content/fx/LightmapComponents.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "engine/components/Render.h"

void LightmapPrefab::LightmapParameter::UpdateLightmapUVs() const {
    if (!renderer) {
        return;
    }
    auto* record = renderer->gameObject()->GetOrAddComponent<Engine::RendererLightmap>();
    record->lightmapIndex = lightmapIndex;
    record->lightmapScaleOffset = scaleOffset;
}

void LightmapPrefab::Setup() {
    lightmapParameters.clear();
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        LightmapParameter parameter;
        parameter.renderer.Reset(renderer);
        // A renderer without a record is still listed, with index -1 and a zero scale and offset.
        if (const auto* record = renderer->gameObject()->GetComponent<Engine::RendererLightmap>()) {
            parameter.lightmapIndex = record->lightmapIndex;
            parameter.scaleOffset = record->lightmapScaleOffset;
        }
        lightmapParameters.push_back(parameter);
    }
}

void LightmapPrefab::Start() {
    for (const LightmapParameter& parameter : lightmapParameters) {
        parameter.UpdateLightmapUVs();
    }
}

void LightmapSwitcher::Start() {
    lightmapsDict.clear();
    for (std::size_t k = 0; k < lightmapSets.size(); ++k) {
        const LightmapSet& set = lightmapSets[k];
        std::vector<Engine::LightmapData> entries;
        for (std::size_t i = 0; i < set.lightMap.size(); ++i) {
            // The dir list may be the shorter one: with 3 light maps and 1 dir, the last two
            // entries get a null dir.
            entries.push_back({set.lightMap[i], i < set.dir.size() ? set.dir[i] : nullptr});
        }
        lightmapsDict[int(k)] = std::move(entries);
    }
}

void LightmapSwitcher::Update() {
    if (swapLight) {
        TogglePrefabWithLightmap();
        swapLight = false;
    }
}

void LightmapSwitcher::TogglePrefabWithLightmap() {
    if (lightmapSets.empty()) {
        return;
    }
    // current is a public field, so it is brought into range before it serves as an index: with 3
    // sets, 7 becomes 2.
    current = std::clamp(current, 0, int(lightmapSets.size()) - 1);
    const auto entries = lightmapsDict.find(current);
    if (currentEnvObj) {
        Destroy(currentEnvObj.Get());
    }
    currentEnvObj.Reset(ScenicExtensions::InstantiateAsChild(gameObject(), lightmapSets[std::size_t(current)].environment.Get()));
    // The whole list is replaced; a set with no entry in the dictionary, such as one added after
    // Start, leaves it empty.
    Engine::LightmapSettings::lightmaps() =
        entries != lightmapsDict.end() ? entries->second : std::vector<Engine::LightmapData>{};
    current = current + 1 >= int(lightmapSets.size()) ? 0 : current + 1;
}
