/*
 * Turns the device's detail level into concrete savings: a stored quality level, cheaper shaders
 * on models, fewer lights with a flat ambient colour, and hidden objects. The quality setters and
 * the shader swap share one replacement table, which the setters rebuild and the swap fills on
 * demand, so the swap also works when no quality level has been set. The two hiding components do
 * not use the manager; they ask OrvLODManager themselves when they are enabled or started.
 */
#include "content/OrvRuntimeLODManager.h"

#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/components/Light.h"
#include "engine/components/Render.h"
#include "engine/components/SceneLighting.h"
#include "engine/objects/Find.h"

namespace OrvCore {

// Each row holds the old shader name, its replacement and the colour property to set after the
// swap. No replacement name appears in the first column, so running the swap twice on one model
// changes nothing the second time. Keep that true when adding rows.
void OrvRuntimeLODManager::BuildShaderTable() {
    const char* rows[][3] = {
        {"Orv/Bumped Specular Emission", "Mobile/Diffuse", "_TintColor"},
        {"Orv/Bumped Specular Emission VertexColor", "Mobile/Diffuse", "_TintColor"},
        {"Orv/Mobile/Bumped Specular Emission VertexColor", "Mobile/Diffuse", "_TintColor"},
        {"Legacy Shader/Bumped Diffuse", "Mobile/Diffuse", "_TintColor"},
        {"Legacy Shader/Bumped Specular", "Mobile/Diffuse", "_TintColor"},
        {"Legacy Shader/Diffuse", "Mobile/Diffuse", "_TintColor"},
        {"Legacy Shader/Diffuse Detail", "Mobile/Diffuse", "_TintColor"},
        {"Legacy Shaders/Particles/Additive", "Mobile/Particles/Additive", "_TintColor"},
        {"Legacy Shaders/Particles/Additive (Soft)", "Mobile/Particles/Additive", "_TintColor"},
        {"Legacy Shaders/Particles/Alpha Blended", "Mobile/Particles/Alpha Blended", "_TintColor"},
        {"Legacy Shaders/Transparent/Cutout/Bumped Diffuse", "Unlit/Transparent Cutout", "_TintColor"},
        {"Legacy Shaders/Transparent/Cutout/Bumped Specular", "Unlit/Transparent Cutout", "_TintColor"},
        {"Legacy Shaders/Transparent/Cutout/Diffuse", "Unlit/Transparent Cutout", "_TintColor"},
        {"Legacy Shaders/VertexLit", "Mobile/VertexLit", "_TintColor"},
        {"Mobile/Bumped Diffuse", "Mobile/Diffuse", "_TintColor"},
        {"Mobile/Bumped Specular", "Mobile/Diffuse", "_TintColor"},
        {"Standard", "Mobile/Diffuse", "_MainColor"},
    };
    // Clearing first lets both quality setters call this repeatedly without piling up duplicate
    // rows.
    ShaderReplacementInfos.clear();
    for (const auto& row : rows) {
        // The colour is copied into the row, so a later change to BODY_ACC_COLOR has no effect
        // until the table is rebuilt.
        ShaderReplacementInfos.push_back({row[0], row[1], row[2], BODY_ACC_COLOR});
    }
}

void OrvRuntimeLODManager::SetQualityLevelVRN() {
    BuildShaderTable();
    // Unlike SetQualityLevel, this leaves lowestGraphicsTier as it was.
    qualityLevel = OrvLODConfigManager::Entity()->isHighRez() ? 3 : 2;
}

void OrvRuntimeLODManager::SetQualityLevel() {
    BuildShaderTable();
    const bool highCPU = OrvLODManager::IsHighCPU();
    // The condition groups as (low-end or weak processor) ? 2 : 3. A low-end device with a strong
    // processor gets 2 and keeps lowestGraphicsTier false; a weak processor gets 2 and sets it
    // true.
    qualityLevel = OrvLODManager::IsLowEndDevice() || !highCPU ? 2 : 3;
    lowestGraphicsTier = !highCPU;
}

void OrvRuntimeLODManager::FixShadersInWrestler(Engine::GameObject* model, bool forceLow) {
    if (OrvLODManager::IsLowEndDevice() || forceLow || !OrvLODManager::IsHighCPU()) {
        ReplaceShadersInObject(model);
    }
}

void OrvRuntimeLODManager::ApplyRuntimeLOD() {
    if (OrvLODManager::IsHighCPU()) {
        return;
    }
    // Lights that are disabled or on inactive objects at this moment are passed over, even with
    // the tag, so one that is switched on later stays.
    for (Engine::Light* light : Engine::FindObjectsOfType<Engine::Light>()) {
        if (light->isActiveAndEnabled() && light->gameObject()->CompareTag("DestroyInLow")) {
            Engine::Object::Destroy(light);
        }
    }
    Engine::SceneLighting::ambientColor() = LOWEND_SCENE_AMBIENTCOLOR;
}

void OrvRuntimeLODManager::ReplaceShadersInObject(Engine::GameObject* object) {
    if (!object) {
        return;
    }
    // Only an empty table is built here; an existing one is reused as it is.
    if (ShaderReplacementInfos.empty()) {
        BuildShaderTable();
    }
    // The argument true asks for renderers on inactive children too, so parts that are shown later
    // are already converted.
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(true)) {
        // The renderer's own copies: a shared material would change the template and every
        // other object drawn with it.
        for (const auto& material : renderer->OwnMaterials()) {
            if (!material || !material->shader) {
                continue;
            }
            for (const ShaderReplacementInfo& row : ShaderReplacementInfos) {
                if (row.oldShaderName != material->shader->name) {
                    continue;
                }
                // The shader is replaced only once the new one is found; otherwise the material
                // keeps its old shader and the miss is logged.
                if (auto replacement = Engine::Shader::Find(row.newShaderName)) {
                    material->shader = replacement;
                    if (!row.colorName.empty() && material->HasProperty(row.colorName)) {
                        material->SetColor(row.colorName, row.color);
                    }
                } else {
                    Engine::Debug::LogError(row.newShaderName + " : Shader could not be found");
                }
                // The first row with a matching name settles the material, whether or not its
                // replacement was found.
                break;
            }
        }
    }
}

void RegisterLODComponentTypes() {
    Engine::ComponentFactory::Register<HideLowrezObjectScript>("HideLowrezObjectScript")
        .Field("ObjectsToHide", &HideLowrezObjectScript::ObjectsToHide)
        .Field("ShouldDestroy", &HideLowrezObjectScript::ShouldDestroy);
    Engine::ComponentFactory::Register<HideWrestlerMeshForLowRez>("HideWrestlerMeshForLowRez")
        .Field("MeshToHide", &HideWrestlerMeshForLowRez::MeshToHide);
}

void HideLowrezObjectScript::OnEnable() {
    if (!OrvLODManager::IsLowEndDevice()) {
        return;
    }
    for (auto& ref : ObjectsToHide) {
        Engine::GameObject* go = ref.Get();
        if (!go) {
            continue;
        }
        if (ShouldDestroy) {
            Engine::Object::Destroy(go);
            // Dropping the reference makes Get() yield nothing at the next enabling, so the entry
            // is skipped rather than destroyed again. The list itself keeps its length.
            ref.Reset();
        } else {
            go->SetActive(false);
        }
    }
}

void HideWrestlerMeshForLowRez::Start() {
    const bool low = OrvLODManager::IsLowEndDevice();
    for (auto& ref : MeshToHide) {
        if (Engine::GameObject* go = ref.Get()) {
            // Sets the state in both directions: on a device that is not low-end, a mesh saved as
            // inactive is switched on.
            go->SetActive(!low);
        }
    }
}

} // namespace OrvCore
