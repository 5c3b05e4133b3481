#include "content/OrvPrefabManager.h"

#include "content/OrvResourceManager.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/Application.h"
#include "engine/ComponentFactory.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace OrvCore {

Engine::GameObject* OrvPrefabManager::FixPrefab(Engine::GameObject* prefab, bool dontUnload) {
    (void)dontUnload;
    if (Engine::Application::isPlaying() && prefab) {
        OrvResourceManager::FixLoadedResource(prefab);
    }
    return prefab;
}

void OrvPrefab::Start() {
    if (Engine::Application::isPlaying() && (prefab || !prefabPath.empty())) {
        InstantiatePrefab();
    }
}

void OrvPrefab::InstantiatePrefab() {
    std::string keptName;
    bool haveName = false;
    if (Engine::GameObject* old = instance.Get()) {
        keptName = old->name;
        haveName = true;
        Engine::Object::DestroyImmediate(old);
    }
    instance.Reset();
    std::vector<Engine::Transform*> children = transform()->children();
    if (!haveName && !children.empty()) {
        keptName = children.front()->gameObject()->name;
        haveName = true;
    }
    for (Engine::Transform* child : children) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    if (!prefab && !prefabPath.empty()) {
        prefab = OrvResourceManager::LoadResource(prefabPath);
    }
    if (!prefab) {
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
    done = true;
    Engine::ComponentFactory::Register<OrvPrefab>("OrvCore.OrvPrefab")
        .Field("prefab", &OrvPrefab::prefabPath)
        .Field("prefabOffset", &OrvPrefab::prefabOffset)
        .Field("prefabScale", &OrvPrefab::prefabScale)
        .Field("useEulerAngles", &OrvPrefab::useEulerAngles)
        .Field("prefabEulerAngles", &OrvPrefab::prefabEulerAngles);
}

} // namespace OrvCore
