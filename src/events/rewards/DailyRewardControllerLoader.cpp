/*
 * Makes one calendar popup on demand as a child of the loader, keeps it for later calls and
 * destroys it on request.
 */
#include "events/rewards/DailyRewardControllerLoader.h"

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "events/rewards/DailyRewardController.h"

DailyRewardController* DailyRewardControllerLoader::GetController() {
    if (!theController) {
        // The template has to be registered before it is loaded; repeated calls change nothing. A
        // failed load leaves the reference empty, so the next call tries again.
        DailyRewardController::RegisterTemplate();
        if (Engine::GameObject* source =
                OrvCore::OrvResourceManager::LoadResource(DailyRewardController::kTemplatePath)) {
            theController.Reset(
                Engine::Instantiate(source, transform())->GetComponent<DailyRewardController>());
        }
    }
    return theController.Get();
}

void DailyRewardControllerLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
        theController.Reset(nullptr);
    }
}
