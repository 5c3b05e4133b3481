/*
 * Cuts the drawing cost of a race scene and switches parts of it for comparison. CombineMeshes
 * merges static scenery into one mesh per material. The other switches take their renderers from
 * TrackRoots or KartRoots, or from the track viewer's parent for background shadows, and change
 * shadows, visibility or shaders. Shadow and shader switches record the earlier state in member
 * lists when turned on and read it back when turned off, so the "on" call has to come first.
 * Visibility switches record nothing.
 */
#include "modes/racing/track/ZUBatchController.h"

#include <algorithm>

#include "content/fx/VisualComponents.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace {

// Checks the object and all its ancestors, because an animator on any of them could move it, and
// merged vertices can't follow.
bool Animated(const Engine::GameObject* go) {
    for (const Engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Engine::Animator>()) {
            return true;
        }
    }
    return false;
}

// The mark may stand anywhere in the name, and case counts: "old_props_tree" passes, "Props_tree"
// does not.
bool StaticName(const std::string& name) {
    return name.find("props_") != std::string::npos || name.find("terrain_") != std::string::npos;
}

} // namespace

void ZUBatchController::ClearCombinedEntries() {
    for (auto it = combinedMeshList.rbegin(); it != combinedMeshList.rend(); ++it) {
        // An entry whose object no longer exists is passed over.
        if (Engine::GameObject* go = it->Get()) {
            Engine::Object::DestroyImmediate(go);
        }
    }
    combinedMeshList.clear();
    sourceRendsDict.clear();
}

// Starts from empty lists each time, so a null parent just clears the previous result. Works in
// two passes: first the mesh filters are grouped by material, then each group becomes one object.
// Three props, two sharing one material, give two combined objects.
void ZUBatchController::CombineMeshes(Engine::GameObject* parentObj) {
    ClearCombinedEntries();
    if (!parentObj) {
        return;
    }
    bool loggedMaterial = false;
    for (Engine::Renderer* renderer : parentObj->GetComponentsInChildren<Engine::Renderer>(true)) {
        Engine::GameObject* go = renderer->gameObject();
        // Leaves out whatever changes while the race runs: animated parts, and surfaces with a
        // UVScrollScript.
        if (!StaticName(go->name) || Animated(go) || go->GetComponent<UVScrollScript>()) {
            continue;
        }
        const std::shared_ptr<Engine::Material> material = renderer->sharedMaterial();
        if (!material) {
            // Nothing to merge it with: it stays as it is.
            if (!loggedMaterial) {
                Engine::Debug::LogWarning("ZUBatchController: no material on " + go->name + "; left as it is");
                loggedMaterial = true;
            }
            continue;
        }
        // Compares the material pointers, so two separate materials with equal names and settings
        // form two groups.
        auto entry = std::find_if(sourceRendsDict.begin(), sourceRendsDict.end(),
                                  [&](const auto& e) { return e.first == material; });
        if (entry == sourceRendsDict.end()) {
            sourceRendsDict.emplace_back(material, std::vector<Engine::Ref<Engine::MeshFilter>>{});
            // Fetched again because emplace_back may move the vector's storage and invalidate the
            // iterator.
            entry = sourceRendsDict.end() - 1;
        }
        if (Engine::MeshFilter* filter = go->GetComponent<Engine::MeshFilter>()) {
            entry->second.emplace_back(filter);
        } else {
            Engine::Debug::LogError("mesh filter not found on " + go->name);
        }
    }
    for (const auto& [material, sources] : sourceRendsDict) {
        Engine::GameObject* combined = Engine::GameObject::Create("combined[" + material->name + "]");
        // At the world origin, kept there under the parent: the merged vertices are in world space.
        combined->transform()->SetParent(parentObj->transform(), true);
        combinedMeshList.emplace_back(combined);
        auto* filter = combined->AddComponent<Engine::MeshFilter>();
        filter->sharedMesh = Engine::Mesh::Create(combined->name);
        // 16-bit indices reach only 65,536 vertices, which a whole track's worth of props can
        // exceed.
        filter->sharedMesh->indexFormat = Engine::Mesh::IndexFormat::UInt32;
        auto* renderer = combined->AddComponent<Engine::MeshRenderer>();
        std::vector<Engine::CombineInstance> parts;
        for (const auto& source : sources) {
            if (Engine::MeshFilter* holder = source.Get()) {
                // Keeps the world placement while changing the parent, so the vertices merged
                // below land where the prop stood.
                holder->transform()->SetParent(combined->transform(), true);
                parts.push_back({holder->sharedMesh, holder->transform()});
                // The source is switched off so that it isn't drawn a second time beside the
                // merged mesh; its mesh and transform are still read by CombineMeshes below.
                holder->gameObject()->SetActive(false);
            }
        }
        filter->sharedMesh->CombineMeshes(parts);
        renderer->SetSharedMaterial(material);
    }
}

// Gives an empty list when there is no race, no track or no track object, so callers loop over
// nothing and need no checks of their own.
std::vector<Engine::GameObject*> ZUBatchController::TrackRoots() {
    std::vector<Engine::GameObject*> roots;
    ZUProto::RacingGame* race = ZUProto::RacingGame::HasInstance() ? ZUProto::RacingGame::Instance() : nullptr;
    ZUProto::RacingGameTrack* track = race ? race->Track() : nullptr;
    if (ZUProto::RacingGameTrackReferences* refs = track ? track->TrackObject() : nullptr) {
        roots.push_back(refs->gameObject());
        if (Engine::GameObject* props = refs->propCollection.Get()) {
            roots.push_back(props);
        }
    }
    return roots;
}

std::vector<Engine::GameObject*> ZUBatchController::KartRoots() {
    std::vector<Engine::GameObject*> roots;
    ZUProto::RacingGame* race = ZUProto::RacingGame::HasInstance() ? ZUProto::RacingGame::Instance() : nullptr;
    // The track viewer shows its karts without a race: the kart switches leave them alone.
    if (!race || viewerTrackParent) {
        return roots;
    }
    for (ZUProto::RacingGameVehicle* kart : race->cars()) {
        if (kart) {
            roots.push_back(kart->gameObject());
        }
    }
    // In the front end the kart on show is added to the race's own.
    if (BattleGameZU::HasInstance() && BattleGameZU::Instance()->InFrontEnd) {
        if (ZUProto::FrontEndRacingGameVehicle* shown = RosterWorldViewZU::loadedVehicleParent.Get()) {
            roots.push_back(shown->gameObject());
        }
    }
    return roots;
}

// Turning off records each renderer's settings before changing them; turning on looks them up by
// game object. Each turning off begins the list afresh from the present values, so restore before
// turning off again if the first values are to survive.
void ZUBatchController::SwitchShadows(const std::vector<Engine::Renderer*>& renderers,
                                      std::vector<ShadowState>& saved, bool disable) {
    if (disable) {
        saved.clear();
        for (Engine::Renderer* r : renderers) {
            auto* shadows = GetOrAddComponent<Engine::RendererShadows>(r->gameObject());
            // Settings belong to the game object, not to the renderer. If an object comes up
            // twice, its second entry holds the values already switched off.
            saved.push_back({Engine::Ref<Engine::GameObject>(r->gameObject()), shadows->castShadows,
                             shadows->receivesShadows});
            shadows->castShadows = Engine::RendererShadows::Cast::Off;
            shadows->receivesShadows = false;
        }
        return;
    }
    for (Engine::Renderer* r : renderers) {
        // Takes the first entry for the object, which holds the values from before the switch. An
        // object without an entry, such as one added since, is left alone.
        auto entry = std::find_if(saved.begin(), saved.end(),
                                  [r](const ShadowState& s) { return s.go.Get() == r->gameObject(); });
        if (entry != saved.end()) {
            auto* shadows = GetOrAddComponent<Engine::RendererShadows>(r->gameObject());
            shadows->castShadows = entry->castShadow;
            shadows->receivesShadows = entry->receiveShadow;
        }
    }
}

void ZUBatchController::DisableBGShadow(bool disable) {
    std::vector<Engine::Renderer*> renderers;
    Engine::Transform* viewer = viewerTrackParent.Get();
    // In the viewer its parent alone is used, and the race's track is not asked for.
    for (Engine::GameObject* root :
         viewer ? std::vector<Engine::GameObject*>{viewer->gameObject()} : TrackRoots()) {
        for (Engine::MeshRenderer* r : root->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            renderers.push_back(r);
        }
    }
    SwitchShadows(renderers, shadowStates, disable);
}

// Has its own saved list, so kart and background shadows can be switched in any order.
void ZUBatchController::DisableCarShadow(bool disable) {
    std::vector<Engine::Renderer*> renderers;
    for (Engine::GameObject* root : KartRoots()) {
        for (Engine::Renderer* r : root->GetComponentsInChildren<Engine::Renderer>(true)) {
            renderers.push_back(r);
        }
    }
    SwitchShadows(renderers, shadowStatesCar, disable);
}

// The flag is the state the renderers get: true shows the track, false hides it.
void ZUBatchController::HideBG(bool enable) {
    for (Engine::GameObject* root : TrackRoots()) {
        for (Engine::MeshRenderer* renderer : root->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            renderer->SetEnabled(enable);
        }
    }
}

// Only records the present track roots, replacing the earlier ones; no meshes are merged here.
void ZUBatchController::EnableBGBatching() {
    bgBatchingRoots_.clear();
    for (Engine::GameObject* root : TrackRoots()) {
        bgBatchingRoots_.emplace_back(root);
    }
}

// As with the track, true shows the karts and false hides them.
void ZUBatchController::HideCars(bool enable) {
    for (Engine::GameObject* root : KartRoots()) {
        for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(true)) {
            renderer->SetEnabled(enable);
        }
    }
}

// Each row maps an old shader name to a cheaper one. Rows for the standard shader share one old
// name and differ in their four flags.
std::vector<ZUBatchController::ShaderReplacementInfoMobile> ZUBatchController::BuildShaderReplacementTable() {
    auto entry = [](std::string from, std::string to) {
        ShaderReplacementInfoMobile info;
        info.oldShaderName = std::move(from);
        info.newShaderName = std::move(to);
        return info;
    };
    // All four flags must match exactly. A material with a normal map and a gloss map, neither
    // cutout nor emissive, gets the bumped specular shader; one with a normal map and emission
    // matches no row and keeps its shader.
    auto standard = [](std::string to, bool cutout, bool emit, bool normal, bool specular) {
        ShaderReplacementInfoMobile info;
        info.oldShaderName = kStandard;
        info.isStandardCutout = cutout;
        info.isStandardEmit = emit;
        info.isStandardHasNormal = normal;
        info.isStandardHasSpecular = specular;
        info.newShaderName = std::move(to);
        return info;
    };
    return {
        entry("Orv/Bumped Specular Emission VertexColor", kMobileBumpedDiffuse),
        entry("Orv/Mobile/Bumped Specular Emission VertexColor", kMobileBumpedDiffuse),
        entry("Legacy/BumpedDiffuse", kMobileBumpedDiffuse),
        entry("Legacy/BumpedSpecular", kMobileBumpedSpecular),
        entry("Legacy/Diffuse", kMobileDiffuse),
        entry("Legacy/DiffuseDetail", kMobileDiffuse),
        entry("Legacy/Particles/Additive", kMobileAdditive),
        entry("Legacy/Particles/AdditiveSoft", kMobileAdditive),
        entry("Legacy/Particles/AlphaBlended", kMobileAlphaBlended),
        entry("Legacy/Cutout/BumpedDiffuse", kUnlitCutout),
        entry("Legacy/Cutout/BumpedSpecular", kUnlitCutout),
        entry("Legacy/Cutout/Diffuse", kUnlitCutout),
        entry("Legacy/VertexLit", kMobileVertexLit),
        standard(kMobileDiffuse, false, false, false, false),
        standard(kMobileBumpedDiffuse, false, false, true, false),
        standard(kMobileBumpedSpecular, false, false, true, true),
        standard(kUnlitCutout, true, false, false, false),
        standard(kMobileBumpedSpecular, false, true, false, false),
    };
}

// Swapping walks the roots, while restoring walks originalMatDict and ignores them. Both debug
// switches share these records, so restoring through either one covers what both have swapped.
void ZUBatchController::SwapShaders(const std::vector<Engine::GameObject*>& roots, bool swap) {
    if (!swap) {
        for (auto& [renderer, names] : originalMatDict) {
            if (!renderer) {
                continue;
            }
            for (auto& material : renderer->sharedMaterials) {
                for (const auto& copy : cloneMatList) {
                    // Copies are matched by name, so material names must tell the materials apart.
                    // The copy was made before the swap and still holds the earlier shader.
                    if (material && copy->name == material->name &&
                        std::find(names.begin(), names.end(), material->name) != names.end()) {
                        material->shader = copy->shader;
                    }
                }
            }
        }
        return;
    }
    // Built before the loops and left unchanged during them, because chosen points into this
    // vector.
    shaderReplacementInfos_ = BuildShaderReplacementTable();
    for (Engine::GameObject* root : roots) {
        if (!root) {
            continue;
        }
        for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(true)) {
            for (const auto& material : renderer->sharedMaterials) {
                if (!material || !material->shader) {
                    continue;
                }
                const std::string& shaderName = material->shader->name;
                const ShaderReplacementInfoMobile* chosen = nullptr;
                for (const auto& info : shaderReplacementInfos_) {
                    if (info.oldShaderName != shaderName) {
                        continue;
                    }
                    // For other shaders the name alone decides and the first row wins; only the
                    // standard shader goes on to compare features.
                    if (shaderName != kStandard) {
                        chosen = &info;
                        break;
                    }
                    // A material without the property counts as not cutout, and so does any mode
                    // other than 1.
                    const bool cutout = material->HasProperty("_Mode") && material->GetFloat("_Mode") == 1.0f;
                    const bool emit = material->IsKeywordEnabled("_EMISSION");
                    const bool normal = material->GetTexture("_BumpMap") != nullptr;
                    const bool gloss = material->GetTexture("_MetallicGlossMap") != nullptr;
                    if (info.isStandardCutout == cutout && info.isStandardEmit == emit &&
                        info.isStandardHasNormal == normal && info.isStandardHasSpecular == gloss) {
                        chosen = &info;
                        break;
                    }
                }
                if (!chosen) {
                    continue;
                }
                const auto shader = Engine::Shader::Find(chosen->newShaderName);
                // When the new shader is missing the material keeps its old one, and nothing is
                // recorded for it.
                if (!shader) {
                    Engine::Debug::LogError(chosen->newShaderName + " : Shader could not be found");
                    continue;
                }
                // Must come before the shader is set below, or the copy would hold the new one.
                // One copy is kept per name and never overwritten, so later swaps can't replace
                // the first shader recorded.
                if (std::none_of(cloneMatList.begin(), cloneMatList.end(),
                                 [&](const auto& c) { return c->name == material->name; })) {
                    cloneMatList.push_back(std::make_shared<Engine::Material>(*material));
                }
                // One record per renderer, gathering the names of all its swapped materials.
                auto slot = std::find_if(originalMatDict.begin(), originalMatDict.end(),
                                         [&](const auto& e) { return e.first.Get() == renderer; });
                if (slot == originalMatDict.end()) {
                    originalMatDict.emplace_back(Engine::Ref<Engine::Renderer>(renderer), std::vector<std::string>{});
                    slot = originalMatDict.end() - 1;
                }
                slot->second.push_back(material->name);
                // Changes the material itself, so every renderer that uses it shows the new
                // shader.
                material->shader = shader;
            }
        }
    }
}

// With the track viewer open KartRoots is empty, so swapping changes no karts there.
void ZUBatchController::DebugSwapShaderToMobileChar(bool swap) {
    SwapShaders(KartRoots(), swap);
}

// Covers the track object and its separate prop collection, when there is one.
void ZUBatchController::DebugSwapShaderToMobileBG(bool swap) {
    SwapShaders(TrackRoots(), swap);
}
