// The race scene's renderer switches: the track's and the karts' shadows (the race turns the
// track's off when it starts), the merge of a track's static prop and terrain meshes by material,
// and the developer switches that hide the track or the karts or swap their shaders for the
// simpler mobile ones.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"

namespace Engine {
class GameObject;
}

class ZUBatchController : public OrvCore::OrvSingleton<ZUBatchController> {
public:
    struct ShaderReplacementInfoMobile {
        std::string oldShaderName;
        bool isStandardCutout = false;
        bool isStandardEmit = false;
        bool isStandardHasNormal = false;
        bool isStandardHasSpecular = false;
        std::string newShaderName;
    };

    // The shader names of the swap table.
    static constexpr const char* kStandard = "Standard";
    static constexpr const char* kMobileBumpedDiffuse = "Mobile/BumpedDiffuse";
    static constexpr const char* kMobileBumpedSpecular = "Mobile/BumpedSpecular";
    static constexpr const char* kMobileDiffuse = "Mobile/Diffuse";
    static constexpr const char* kMobileAdditive = "Mobile/Particles/Additive";
    static constexpr const char* kMobileAlphaBlended = "Mobile/Particles/AlphaBlended";
    static constexpr const char* kUnlitCutout = "Unlit/TransparentCutout";
    static constexpr const char* kMobileVertexLit = "Mobile/VertexLit";

    // A renderer's shadow settings as a switch-off found them.
    struct ShadowState {
        Engine::Ref<Engine::GameObject> go;
        Engine::RendererShadows::Cast castShadow = Engine::RendererShadows::Cast::On;
        bool receiveShadow = true;
    };

    // Not read by the race.
    static inline std::string frontendBGOverride;
    static inline std::string frontendBGPropOverride;
    // The track viewer's track parent while the viewer is open (it fills the slot): the track's
    // shadow switch then acts on the viewer's track, and the karts' switches on nothing.
    static inline Engine::Ref<Engine::Transform> viewerTrackParent;

    // Every mesh renderer of the track (inactive ones included) stops casting and receiving
    // shadows, its settings saved first (each switch-off saves afresh); or takes its saved ones back.
    void DisableBGShadow(bool disable);
    // The same over every renderer of every kart, and in the front end the stand's kart; nothing
    // without a race.
    void DisableCarShadow(bool disable);
    const std::vector<ShadowState>& ShadowStates() const { return shadowStates; }
    const std::vector<ShadowState>& ShadowStatesCar() const { return shadowStatesCar; }

    // Merges the static prop ("props_") and terrain ("terrain_") meshes under the parent, one
    // object "combined[<material>]" per material; the sources move below it and are switched
    // off. Animated objects and scrolling textures are left alone.
    void CombineMeshes(Engine::GameObject* parentObj);
    // Destroys the objects of the last merge and forgets its sources.
    void ClearCombinedEntries();
    const std::vector<Engine::Ref<Engine::GameObject>>& CombinedObjects() const { return combinedMeshList; }
    // Every mesh renderer of the race's track on (enable) or off.
    void HideBG(bool enable);
    // Every renderer of every kart of the race on (enable) or off.
    void HideCars(bool enable);
    // Hands the race track's objects to the drawing engine for static batching; headless the
    // roots handed over are kept.
    void EnableBGBatching();
    const std::vector<Engine::Ref<Engine::GameObject>>& BGBatchingRoots() const { return bgBatchingRoots_; }
    // The karts' or the track's materials get the mobile shaders (swap), or their own back.
    void DebugSwapShaderToMobileChar(bool swap);
    void DebugSwapShaderToMobileBG(bool swap);
    // The swap of every renderer below the root (particle renderers aside).
    void SwapShaders(const std::vector<Engine::GameObject*>& roots, bool swap);
    static std::vector<ShaderReplacementInfoMobile> BuildShaderReplacementTable();
    const std::vector<ShaderReplacementInfoMobile>& ShaderReplacementInfos() const { return shaderReplacementInfos_; }

    // The object's component of that kind, added when missing.
    template <class T> static T* GetOrAddComponent(Engine::GameObject* go);

private:
    static std::vector<Engine::GameObject*> TrackRoots();
    static std::vector<Engine::GameObject*> KartRoots();

    static void SwitchShadows(const std::vector<Engine::Renderer*>& renderers,
                              std::vector<ShadowState>& saved, bool disable);

    std::vector<ShadowState> shadowStates;
    std::vector<ShadowState> shadowStatesCar;
    std::vector<Engine::Ref<Engine::GameObject>> bgBatchingRoots_;
    // The meshes gathered per material by the last merge, in the order the materials came.
    std::vector<std::pair<std::shared_ptr<Engine::Material>, std::vector<Engine::Ref<Engine::MeshFilter>>>>
        sourceRendsDict;
    std::vector<Engine::Ref<Engine::GameObject>> combinedMeshList;
    std::vector<ShaderReplacementInfoMobile> shaderReplacementInfos_;
    // Which materials of which renderer were swapped, and the materials as they were.
    std::vector<std::pair<Engine::Ref<Engine::Renderer>, std::vector<std::string>>> originalMatDict;
    std::vector<std::shared_ptr<Engine::Material>> cloneMatList;
};

template <class T> T* ZUBatchController::GetOrAddComponent(Engine::GameObject* go) {
    if (!go) {
        return nullptr;
    }
    T* found = go->GetComponent<T>();
    return found ? found : go->AddComponent<T>();
}
