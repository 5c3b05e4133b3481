/*
 * Holds one live panel reference, which GetController fills on first use and DestroyController
 * clears. MenuHideFunc, registered by name, starts a routine that ends in DestroyController, so
 * the next GetController call builds a fresh panel.
 */
#include "events/pvp/PVPMilestoneRewardsPanelLoader.h"

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "events/pvp/PVPScreens.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PVPMilestoneRewardsPanelLoader>("MenuHideFunc", &PVPMilestoneRewardsPanelLoader::MenuHideFunc);
    return true;
}();
} // namespace

PVPMilestoneRewardController* PVPMilestoneRewardsPanelLoader::GetController() {
    if (theController) {
        return theController.Get();
    }
    Engine::GameObject* panel = OrvCore::OrvResourceManager::LoadResource(PVPMilestoneRewardController::kTemplatePath);
    if (!panel) {
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(panel, transform());
    made->SetActive(true);
    theController.Reset(made->GetComponent<PVPMilestoneRewardController>());
    if (auto* canvas = made->GetComponent<Engine::Canvas>(); canvas && UICameraFromScene) {
        canvas->SetWorldCamera(UICameraFromScene.Get());
    }
    return theController.Get();
}

void PVPMilestoneRewardsPanelLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
    }
    // Cleared here so that HasController turns false and GetController builds anew instead of
    // returning the destroyed panel.
    theController.Reset(nullptr);
}

void PVPMilestoneRewardsPanelLoader::MenuHideFunc() {
    if (theController) {
        StartRoutine(DestroyAfterHide());
    }
}

Engine::Routine PVPMilestoneRewardsPanelLoader::DestroyAfterHide() {
    // The tween is first checked at the end of the frame, so a hide started later in this same
    // frame still counts. Without a tween the panel goes right after this wait; a hide lasting
    // 0.25 s is noticed at about 0.3 s.
    co_await Engine::WaitForEndOfFrame{};
    while (mHideTween && mHideTween->AnyTweenPlaying()) {
        co_await Engine::WaitForSeconds{kHideCheckSeconds};
    }
    DestroyController();
}

bool PVPMilestoneRewardsPanelLoader::PVPMilestoneRewardOpen() const {
    return theController && theController->PVPMilestoneRewardOpen();
}
