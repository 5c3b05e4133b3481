#include "content/OrvMemoryManager.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"

namespace OrvCore {

void OrvMemoryManager::Start() {
    gameObject()->name = "OrvMemoryManager";
}

void OrvMemoryManager::UnloadUnusedAssetsAsync(const std::string& log) {
    StartRoutine(UnloadUnusedAssetsCoroutine(log), "UnloadUnusedAssetsCoroutine");
}

void OrvMemoryManager::applicationDidReceiveMemoryWarning(const std::string& msg) {
    Engine::Debug::Log("applicationDidReceiveMemoryWarning " + msg);
    if (!busy_) {
        UnloadUnusedAssetsAsync();
    }
}

Engine::Routine OrvMemoryManager::UnloadUnusedAssetsCoroutine(std::string log) {
    Engine::Debug::Log("UnloadUnusedAssets requested by " + (log.empty() ? gameObject()->name : log));
    if (busy_) {
        co_return;
    }
    OrvResourceManager::ExclusiveUnload unloading(busy_);
    co_await OrvResourceManager::WaitWhileLoading();
    OrvResourceManager* rm = OrvResourceManager::FindInstance();
    if (rm && rm->m_UsingAssetBundles) {
        if (OrvAssetBundleManager* bundles = OrvAssetBundleManager::Instance()) {
            bundles->UnloadQueuedAssetBundles(false);
        }
    }
    // The engine keeps nothing that no object references; its release takes a frame.
    co_await Engine::NextFrame{};
    ++completed_;
}

} // namespace OrvCore
