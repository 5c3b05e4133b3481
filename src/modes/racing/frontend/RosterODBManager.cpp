/*
 * Keeps one package per background name and makes a new copy of its template for each request.
 * Loading happens in a routine, so a caller must be ready for its callback to come later.
 */
#include "modes/racing/frontend/RosterODBManager.h"

#include <utility>

#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "engine/objects/GameObject.h"

void RosterODBManager::LoadRosterBG(const std::string& name, ModelCallback callback) {
    if (name.empty()) {
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    std::shared_ptr<OrvCore::PackageBundle>& slot = RosterBGDict[name];
    if (!slot) {
        slot = std::make_shared<OrvCore::PackageBundle>(name, OrvCore::ODBPackageType::PROP);
    }
    StartRoutine(LoadRosterBGCo(slot, std::move(callback)), "LoadRosterBG");
}

// The routine holds its own share of the package, which keeps it alive across the wait even if the
// dictionary drops it.
Engine::Routine RosterODBManager::LoadRosterBGCo(std::shared_ptr<OrvCore::PackageBundle> pkg,
                                                 ModelCallback callback) {
    if (OrvCore::OrvResourceManager::Instance()->LoadSSFromODB() && !pkg->odbPackageBundle) {
        co_await pkg->LoadAssetBundleCoroutine(nullptr, {});
    }
    // Reached whether or not a bundle was loaded; a null result is passed on, so the caller still
    // hears back.
    Engine::GameObject* model = pkg->InstantiateTemplate(pkg->packageName);
    if (callback) {
        callback(model);
    }
}
