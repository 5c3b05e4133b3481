/*
 * Fills prefab slots with copies of their templates and registers the content component types that
 * templates name. A slot clears its children, resolves its template, checks that the template does
 * not lead back to itself and then places a copy. Templates named by path come through
 * OrvResourceManager, which applies its fix-ups; FixPrefab gives the same to templates from
 * elsewhere.
 */
#include "content/SpriteAtlasHandler.h"
#include "content/OrvPrefabManager.h"
#include "content/fx/FxComponentTypes.h"

#include "content/AnimationPackages.h"
#include "content/FontAssetManager.h"
#include "content/FontMaterialHolder.h"
#include "content/LocalizedAssets.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/SetLoadingBGScript.h"
#include "content/audio/OrvAudioSource.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "ui/widgets/UIComponentTypes.h"

namespace OrvCore {

namespace {

// The template a slot places: its own when set, else the one its resource path names.
Engine::GameObject* TemplateOf(const OrvPrefab& slot) {
    if (Engine::GameObject* own = slot.prefab.Get()) {
        return own;
    }
    // Following a slot that has just a path loads its template, so a cycle search may load what it
    // walks through.
    return slot.prefabPath.empty() ? nullptr : OrvResourceManager::LoadResource(slot.prefabPath);
}

std::string NameOf(const OrvPrefab& slot, const Engine::GameObject& placed) {
    return slot.prefabPath.empty() ? placed.name : slot.prefabPath;
}

// Follows the slots of a template, and of the templates they place, depth first. A template met
// again while it is still being followed closes a cycle: its copies would place copies of
// themselves without end.
class CycleSearch {
public:
    // The templates of the cycle joined by " -> ", the first again at the end; none without one.
    std::optional<std::string> Visit(Engine::GameObject* placed, const std::string& name) {
        // With A and B on the path and A met again, the text is "A -> B -> A". Templates before
        // the repeated one are left out, since they lead to the cycle but are not in it.
        for (std::size_t i = 0; i < path_.size(); ++i) {
            if (path_[i].first == placed) {
                std::string cycle;
                for (std::size_t j = i; j < path_.size(); ++j) {
                    cycle += path_[j].second + " -> ";
                }
                return cycle + name;
            }
        }
        // A template that was followed to its end holds no cycle. Two slots naming the same one
        // are therefore fine, and it is walked once.
        if (std::find(done_.begin(), done_.end(), placed) != done_.end()) {
            return std::nullopt;
        }
        path_.emplace_back(placed, name);
        for (OrvPrefab* slot : placed->GetComponentsInChildren<OrvPrefab>(true)) {
            if (Engine::GameObject* next = TemplateOf(*slot)) {
                if (auto cycle = Visit(next, NameOf(*slot, *next))) {
                    return cycle;
                }
            }
        }
        // Reached when no cycle was found. A found cycle returns earlier and leaves path_ filled,
        // so a CycleSearch object serves one search.
        path_.pop_back();
        done_.push_back(placed);
        return std::nullopt;
    }

private:
    std::vector<std::pair<Engine::GameObject*, std::string>> path_;
    std::vector<Engine::GameObject*> done_;
};

} // namespace

Engine::GameObject* OrvPrefabManager::FixPrefab(Engine::GameObject* prefab, bool dontUnload) {
    (void)dontUnload;
    // Outside play the template goes back unchanged.
    if (Engine::Application::isPlaying() && prefab) {
        OrvResourceManager::FixLoadedResource(prefab);
    }
    return prefab;
}

void OrvPrefab::Start() {
    // A slot with no template must not get further: InstantiatePrefab removes the children before
    // it looks for one.
    if (Engine::Application::isPlaying() && (prefab || !prefabPath.empty())) {
        InstantiatePrefab();
    }
}

void OrvPrefab::InstantiatePrefab() {
    std::string keptName;
    bool haveName = false;
    if (Engine::GameObject* old = instance.Get()) {
        // The name outlives the object, so a copy made again is called what the earlier one was.
        // Without an earlier copy the first child gives its name, and without a child the copy
        // keeps the name it was made with.
        keptName = old->name;
        haveName = true;
        Engine::Object::DestroyImmediate(old);
    }
    instance.Reset();
    // Held as a list of its own, because destroying the children below changes the transform's
    // list. It is read after the old instance was destroyed, so that one is not in it.
    std::vector<Engine::Transform*> children = transform()->children();
    if (!haveName && !children.empty()) {
        keptName = children.front()->gameObject()->name;
        haveName = true;
    }
    for (Engine::Transform* child : children) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    if (!prefab && !prefabPath.empty()) {
        // Kept in the slot, so a later call does not load the template again.
        prefab = OrvResourceManager::LoadResource(prefabPath);
    }
    if (!prefab) {
        return;
    }
    // Must come before the copy is made, as the slots in a copy place their own templates when
    // they start. A refused template leaves the slot empty, since the children are already gone.
    if (auto cycle = CycleSearch().Visit(prefab.Get(), NameOf(*this, *prefab))) {
        Engine::Debug::LogError("refusing the template " + NameOf(*this, *prefab) +
                                ": it places itself through its prefab slots (" + *cycle + ")");
        return;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(gameObject(), prefab.Get());
    if (!copy) {
        return;
    }
    instance = copy;
    OrvUtils::SetLayerRecursive(copy, gameObject()->layer);
    if (haveName) {
        copy->name = keptName;
    }
    // Position and scale replace whatever the template had, while its rotation stays unless
    // useEulerAngles is set.
    copy->transform()->SetLocalPosition(prefabOffset);
    copy->transform()->SetLocalScale(prefabScale);
    if (useEulerAngles) {
        copy->transform()->SetLocalEulerAngles(prefabEulerAngles);
    }
    Engine::Vector3 s = copy->transform()->localScale();
    Engine::Debug::Log("instance.transform.localScale=(" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                       ", " + std::to_string(s.z) + ")");
}

void OrvPrefab::DestroyInstance() {
    if (Engine::GameObject* go = instance.Get()) {
        Engine::Object::DestroyImmediate(go);
    }
    instance.Reset();
}

void RegisterContentComponentTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Raised before the registrations, so a second call, even one made during them, does nothing.
    done = true;
    Engine::ComponentFactory::Register<OrvPrefab>("OrvCore.OrvPrefab")
        .Field("prefab", &OrvPrefab::prefabPath)
        .Field("prefabOffset", &OrvPrefab::prefabOffset)
        .Field("prefabScale", &OrvPrefab::prefabScale)
        .Field("useEulerAngles", &OrvPrefab::useEulerAngles)
        .Field("prefabEulerAngles", &OrvPrefab::prefabEulerAngles);
    // A language's font holder comes in its font bundle; the font manager is placed with the
    // run's managers.
    Engine::ComponentFactory::Register<FontMaterialHolder>("FontMaterialHolder")
        .Field("Language", &FontMaterialHolder::Language)
        .Field("FontAsset", &FontMaterialHolder::FontAsset)
        .Field("FontMaterials", &FontMaterialHolder::FontMaterials);
    Engine::ComponentFactory::Register<FontAssetManager>("FontAssetManager")
        .Field("FallbackFonts", &FontAssetManager::FallbackFonts);
    RegisterPackageComponentTypes();
    RegisterLocalizedAssetTypes();
    RegisterFxComponentTypes();
    SpriteAtlasHandler::RegisterWithEngine();
    SetLoadingBGScript::RegisterType();
    RegisterLODComponentTypes();
    RegisterUIUtilityComponentTypes();
    RegisterAudioComponentTypes();
}

} // namespace OrvCore
