/*
 * Builds the league rewards popup on the first GetController call and hands the same one back
 * until it is destroyed. A hide reaches MenuHideFunc by its registered name, which starts a
 * routine that destroys the popup after its tween. The next GetController call then builds a new
 * one.
 */
#include "events/pvp/PVPLeaderboardRewardPanelLoader.h"

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPScreens.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    // Runs during static initialisation, so the method can be called by name before any loader
    // exists.
    Engine::Methods::Register<PVPLeaderboardRewardPanelLoader>("MenuHideFunc",
                                                               &PVPLeaderboardRewardPanelLoader::MenuHideFunc);
    return true;
}();

} // namespace

PVPLeaderboardRewardPanelLoader::PVPLeaderboardRewardPanelLoader()
    : prefabName(PVPLeaderboardRewardController::PREFAB_NAME) {}

PVPLeaderboardRewardController* PVPLeaderboardRewardPanelLoader::GetController() {
    if (theController) {
        return theController.Get();
    }
    PVPScreens::RegisterTemplates();
    const auto path = UIPrefabs::Paths.find(prefabName);
    Engine::GameObject* original =
        path == UIPrefabs::Paths.end() ? nullptr : OrvCore::OrvResourceManager::LoadResource(path->second);
    if (!original) {
        Engine::Debug::LogError("the league rewards popup " + prefabName + " has no template");
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(original, transform());
    if (!made) {
        return nullptr;
    }
    // Without a scene camera the canvas keeps the camera setting of its template.
    if (auto* canvas = made->GetComponent<Engine::Canvas>(); canvas && UICameraFromScene) {
        canvas->SetWorldCamera(UICameraFromScene.Get());
    }
    theController.Reset(made->GetComponent<PVPLeaderboardRewardController>());
    return theController.Get();
}

void PVPLeaderboardRewardPanelLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
    }
    theController.Reset(nullptr);
}

void PVPLeaderboardRewardPanelLoader::MenuHideFunc() {
    StartRoutine(DestroyAfterHide(), "DestroyAfterHide");
}

Engine::Routine PVPLeaderboardRewardPanelLoader::DestroyAfterHide() {
    // The first check comes after the frame has ended, so a hide tween started later in this same
    // frame is still waited for.
    co_await Engine::WaitForEndOfFrame{};
    // The reference is tested on each pass because the tween may go while waiting; without one the
    // popup goes at the end of the frame.
    while (mHideTween && mHideTween->AnyTweenPlaying()) {
        co_await Engine::WaitForSeconds{0.1f};
    }
    DestroyController();
}
