/*
 * Start settles the parent first, so a component whose isInit is already set gains no overlay but
 * still gets attachRoot filled.
 */
#include "ui/screens/AttachScalines.h"

#include "core/ScenicExtensions.h"
#include "ui/screens/UIPrefabs.h"

void AttachScalines::Start() {
    if (!attachRoot) {
        attachRoot.Reset(gameObject());
    }
    if (isInit) {
        return;
    }
    if (Engine::GameObject* prefab = UIPrefabs::GetPrefab(kScanLinePrefab)) {
        ScenicExtensions::InstantiateAsChild(attachRoot.Get(), prefab);
    }
    isInit = true;
}
