#include "core/DestroyAndReload.h"

#include <algorithm>

#include "core/GameHost.h"
#include "core/OrvSceneManager.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"

namespace OrvCore {

namespace {
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<DestroyAndReload>("Reload", &DestroyAndReload::Reload);
    return true;
}();

constexpr std::string_view kKeptExactly[] = {"Main Camera", "SceneCamera", "SceneLight"};
constexpr std::string_view kKeptContaining[] = {
    "OrvResourceManager", "OrvSceneManager",    "OrvWWWManager",          "OrvCoroutineManager",
    "OrvMemoryManager",   "OrvSingletonParent", "OrvSegmentationManager", "OrvLeanplumVariableCache"};
} // namespace

bool DestroyAndReload::IsKeptByName(std::string_view name) {
    if (std::find(std::begin(kKeptExactly), std::end(kKeptExactly), name) != std::end(kKeptExactly)) {
        return true;
    }
    for (std::string_view part : kKeptContaining) {
        if (name.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return std::find(serviceKitObjectNames.begin(), serviceKitObjectNames.end(), name) !=
           serviceKitObjectNames.end();
}

void DestroyAndReload::Start() {
    GameHost& host = GetGameHost();
    host.LockInput();
    if (LoadingManager::HasInstance()) {
        LoadingManager::Instance()->UnloadAll();
    }
    host.ReleaseRunForReload();

    // Root objects and the self-made singletons under the shared parent are considered; an object
    // somewhere deeper goes with its root. Nothing renders between a frame's hooks here, so no
    // camera is rendering while the sweep runs and none is spared for that.
    for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
        if (go == gameObject()) {
            continue;
        }
        if (Engine::Transform* parent = go->transform()->parent()) {
            if (parent->gameObject()->name.find("OrvSingletonParent") == std::string::npos) {
                continue;
            }
        }
        if (IsKeptByName(go->name)) {
            Engine::Debug::Log("H: DestroyAndReload, but exclude : " + go->name);
            continue;
        }
        if (go->activeInHierarchy()) {
            Destroy(go);
        }
    }

    host.ResetConnections();
    // The swept objects are freed when their destruction takes effect at the end of the frame;
    // there is no collector to run.
    Invoke("Reload", std::max(0.0f, reloadDelaySecs));
}

void DestroyAndReload::Reload() {
    GetGameHost().ForceUnlockInput();
    GetGameHost().ClearExperimentUserId();
    OrvSceneManager::Instance()->LoadLevel("AssetLoaderScene");
}

void DestroyAndReload::Update() {
    if (ProceedReload) {
        ProceedReload = false;
        OrvSceneManager::Instance()->LoadLevel("AssetLoaderScene");
    }
}

} // namespace OrvCore
