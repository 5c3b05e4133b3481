// Brings the league rewards popup into its scene once, on demand, as a child of the loader, for
// a caller that shows the popup outside the screen stack. Hiding it waits for the hide tween
// before the popup goes.
#pragma once
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Camera;
}
class PVPLeaderboardRewardController;
class UITweenController;

class PVPLeaderboardRewardPanelLoader : public OrvCore::Singleton<PVPLeaderboardRewardPanelLoader> {
public:
    // The popup's object template, by its short name.
    std::string prefabName;
    Engine::Ref<Engine::Camera> UICameraFromScene;
    Engine::Ref<UITweenController> mHideTween;
    Engine::Ref<PVPLeaderboardRewardController> theController;

    PVPLeaderboardRewardPanelLoader();
    // The popup, made under the loader the first time; none when its template cannot be loaded.
    PVPLeaderboardRewardController* GetController();
    bool HasController() const { return bool(theController); }
    void DestroyController();
    // Called by name when the panel hides: the popup goes once the hide tween has ended.
    void MenuHideFunc();

private:
    Engine::Routine DestroyAfterHide();
};
