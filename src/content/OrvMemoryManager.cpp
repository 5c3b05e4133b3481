/*
 * Runs one memory unload at a time, on request or when the host reports low memory. The report
 * arrives through a subscription held from Awake to OnDestroy and starts the same routine as a
 * direct request. That routine waits for running loads to end, releases the queued bundles and
 * gives the engine a frame. The flag busy_ ties this to the resource manager, whose new loads hold
 * back while it is up.
 */
#include "content/OrvMemoryManager.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/LowMemory.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace OrvCore {

void OrvMemoryManager::Awake() {
    OrvSingleton<OrvMemoryManager>::Awake();
    // The host's low-memory report reaches the manager that frees memory.
    if (!lowMemoryToken_ && the_instance.Get() == this) {
        Engine::Ref<OrvMemoryManager> self(this);
        lowMemoryToken_ = Engine::LowMemory::reported().Subscribe([self](const std::string& message) {
            if (self) {
                self->applicationDidReceiveMemoryWarning(message);
            }
        });
    }
}

void OrvMemoryManager::Start() {
    gameObject()->name = "OrvMemoryManager";
}

void OrvMemoryManager::OnDestroy() {
    if (lowMemoryToken_) {
        Engine::LowMemory::reported().Unsubscribe(lowMemoryToken_);
        lowMemoryToken_ = 0;
    }
    OrvSingleton<OrvMemoryManager>::OnDestroy();
}

void OrvMemoryManager::UnloadUnusedAssetsAsync(const std::string& log, bool toJourney) {
    StartRoutine(UnloadUnusedAssetsCoroutine(log, toJourney), "UnloadUnusedAssetsCoroutine");
}

void OrvMemoryManager::applicationDidReceiveMemoryWarning(const std::string& msg) {
    Engine::Debug::Log("applicationDidReceiveMemoryWarning " + msg);
    Engine::Journey::Log("memory warning");
    if (!busy_) {
        UnloadUnusedAssetsAsync();
    }
}

Engine::Routine OrvMemoryManager::UnloadUnusedAssetsCoroutine(std::string log, bool toJourney) {
    // A request without a name is logged under this object's name.
    const std::string requester = log.empty() ? gameObject()->name : log;
    Engine::Debug::Log("UnloadUnusedAssets requested by " + requester);
    if (toJourney) {
        Engine::Journey::Log("memory unload " + requester);
    }
    // A request made during an unload is logged but does no work and does not add to completed_.
    if (busy_) {
        co_return;
    }
    // Taken before the wait below: new loads stay uncounted while busy() is true, so the number of
    // running loads can only fall.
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
