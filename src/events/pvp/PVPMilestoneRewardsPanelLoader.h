// Brings the milestone rewards panel into a scene on demand, outside the screen stack: made once
// from its template under the loader, its canvas drawn by the scene's UI camera; a hide of the
// holding menu lets the panel's own hide play out before the panel goes.
#pragma once
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Routine.h"
#include "ui/tweens/UITweenController.h"

class PVPMilestoneRewardController;

class PVPMilestoneRewardsPanelLoader : public OrvCore::Singleton<PVPMilestoneRewardsPanelLoader> {
public:
    // While the hide plays the panel stays; it is looked at this often.
    static constexpr float kHideCheckSeconds = 0.1f;

    Engine::Ref<Engine::Camera> UICameraFromScene;
    Engine::Ref<UITweenController> mHideTween;
    Engine::Ref<PVPMilestoneRewardController> theController;

    // The panel, made the first time; none when its template cannot be loaded.
    PVPMilestoneRewardController* GetController();
    bool HasController() const { return bool(theController); }
    void DestroyController();
    // The holding menu's hide: the panel goes once its hide has played.
    void MenuHideFunc();
    bool PVPMilestoneRewardOpen() const;

private:
    Engine::Routine DestroyAfterHide();
};
