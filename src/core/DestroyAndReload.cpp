#include "core/DestroyAndReload.h"

#include <algorithm>

#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/OrvSceneManager.h"
#include "core/data/LoadingManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Methods.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"
#include "ui/InputLock.h"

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
    InputLock::Lock();
    if (LoadingManager::HasInstance()) {
        LoadingManager::Instance()->UnloadAll();
    }
    if (SessionManager::HasInstance()) {
        SessionManager::Instance()->Destroy();
    }
    GameSegmentationManager::Instance().ResetIsReady();
    OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
    OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);

    // Root objects and the self-made singletons under the shared parent are considered; an object
    // somewhere deeper goes with its root.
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

    OrvHttpHealthMonitor::Reset();
    KQMultiplayer::Reset();
    Invoke("Reload", std::max(0.0f, reloadDelaySecs));
}

void DestroyAndReload::Reload() {
    InputLock::ForceUnlock();
    OrvSceneManager::Instance()->LoadLevel("AssetLoaderScene");
}

void DestroyAndReload::Update() {
    if (ProceedReload) {
        ProceedReload = false;
        OrvSceneManager::Instance()->LoadLevel("AssetLoaderScene");
    }
}

} // namespace OrvCore
