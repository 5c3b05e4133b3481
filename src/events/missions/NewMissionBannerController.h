// The banner "frontEnd_new_mission_banner" that tells of a new first-time mission over the menus:
// the mission's objective, shown for a while, then a small mission icon flies to the bottom
// menu's missions button and the banner goes. Input is held while it shows.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/input/InputLock.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class UITweenController;

class NewMissionBannerController : public Engine::Behaviour {
public:
    static constexpr const char* kTemplateName = "frontEnd_new_mission_banner";
    static constexpr const char* infoEventID = "event_id";
    static constexpr const char* infoHideTime = "hide_time";

    static void RegisterTemplate();
    // The banner of an event's first point method under the top menu's mission root; nothing (and
    // null) without the template, the event, or its first point method.
    static NewMissionBannerController* StartPresentation(const std::string& rbeEventID, float autoHideTime);

    Engine::Ref<Engine::TextLabel> val_BannerText, val_BannerEchoText;
    Engine::Ref<UITweenController> ShowBannerTween, HideBannerTween;
    Engine::Ref<Engine::GameObject> dummyMissionIconRoot;
    Engine::Ref<Engine::Image> dummyMissionIcon;
    std::function<void()> onBannerHideComplete;
    Engine::RoutineHandle bannerCo;

    void ShowBanner(const std::string& description, float autoHideTime);
    void OnBannerHideComplete();

private:
    Engine::Routine ShowAndClose(float autoHideTime);
    // Taken when the banner shows, let go when it goes (or is destroyed).
    std::shared_ptr<InputLock::Scope> hold_;
};
