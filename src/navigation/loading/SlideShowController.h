// The tips slide show of the loading screens: an illustration, a title, a text, the tip's number
// and a portrait, one tip every 10 seconds, with a download bar under it. The panel is made once
// per run and kept across scenes; a later show goes on from the tip where the last one stopped.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/TipsType.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class TipsData;

class SlideShowController : public OrvCore::Singleton<SlideShowController> {
public:
    static constexpr const char* kTemplatePath = "UI/All/UI_All_Slide_Show";
    // The panel with its parts and tweens.
    static Engine::GameObject* BuildPanel();

    float SlideShowInterval = 10.0f;
    // Characters whose big portrait stands in when a tip names none.
    std::vector<std::string> texturePaths;
    std::vector<const TipsData*> mCurrentTipList;
    int mCurrentTipIdx = 0;
    bool IsNowShowing = false;
    bool IsNextSceneReady = true;
    bool mStop = false;
    // A show runs (kept for older callers: the same as IsNowShowing).
    bool showing = false;
    Engine::Ref<Engine::Camera> targetCam;

    // ---- parts (set on the template) ----
    Engine::Ref<Engine::Image> tipImage, portraitImage;
    Engine::Ref<Engine::TextLabel> titleText, descriptionText, tipNumberText;
    Engine::Ref<UITweenController> showPanelTween, showTipTween, hidePanelTween, hideTipTween;
    Engine::Ref<UIWidthFillBar> progressFill;
    Engine::Ref<Engine::TextLabel> progressLabel, progressCount;

    void TriggerSlideShow(TipsType tipType);
    // Hides the panel, then runs the callback (at once when no show runs).
    void StopSlideShow(const std::function<void()>& callback);
    bool AnyTweenPlaying() const;
    void Show();
    void Populate(const TipsData& tip);
    void ResetProgressBar();
    void UpdateCamera();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine SlideShow(TipsType tipType);
    Engine::Routine Stopping(std::function<void()> callback);
    Engine::RoutineHandle slideShowRoutine_;
    Engine::SubscriptionToken sceneLoaded_ = 0;
};
