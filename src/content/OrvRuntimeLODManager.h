// The run-time consequences of the level of detail: the quality level, cheaper shaders on
// character models, and objects that low-end devices hide.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
}

namespace OrvCore {

class OrvRuntimeLODManager : public OrvSingleton<OrvRuntimeLODManager> {
public:
    struct ShaderReplacementInfo {
        std::string oldShaderName;
        std::string newShaderName;
        std::string colorName;
        Engine::Color color;
    };
    std::vector<ShaderReplacementInfo> ShaderReplacementInfos;
    static inline Engine::Color BODY_ACC_COLOR{0.75f, 0.75f, 0.75f, 1.0f};
    static inline Engine::Color EYE_COLOR{1, 1, 1, 1};
    static inline Engine::Color LOWEND_SCENE_AMBIENTCOLOR{0.5f, 0.5f, 0.5f, 1.0f};
    static inline std::vector<int> SHADER_LOD_LOW_CPU{400, 300};

    // The engine quality level last set (3 high, 2 low); -1 before.
    int qualityLevel = -1;
    bool lowestGraphicsTier = false;

    // Builds the shader table; quality 3 on the high configuration, else 2.
    void SetQualityLevelVRN();
    // Builds the shader table; quality 2 on a low-end device or without a strong processor, else
    // 3; without a strong processor also the lowest graphics tier.
    void SetQualityLevel();
    // Replaces the shaders of a character model on a low-end device, when forced, or without a
    // strong processor.
    void FixShadersInWrestler(Engine::GameObject* model, bool forceLow);
    // Without a strong processor: the active lights of objects tagged "DestroyInLow" go (the
    // light only, not its object) and the scene's ambient light is dimmed; a strong processor
    // keeps the scene as it is. The race runs it at every set-up, the basketball match too.
    void ApplyRuntimeLOD();
    void ApplyRuntimeLODVRN() { ApplyRuntimeLOD(); }
    void ReplaceShadersInObject(Engine::GameObject* object);

private:
    void BuildShaderTable();
};

// Makes the two low-end hiding components below nameable in object templates.
void RegisterLODComponentTypes();

// Hides or removes objects on low-end devices each time it is enabled.
class HideLowrezObjectScript : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsToHide;
    bool ShouldDestroy = false;
    void OnEnable() override;
};

// Shows its meshes on high-end devices and hides them on low-end ones when it starts.
class HideWrestlerMeshForLowRez : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> MeshToHide;
    void Start() override;
};

} // namespace OrvCore
