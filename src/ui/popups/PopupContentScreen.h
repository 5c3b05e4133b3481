// The screen base of framed popups: the frame chosen by the theme is attached when the screen is
// pushed, its content moved in, the title set, and the frame's tweens become the screen's intro
// and outro. BaseUIScreen is a plain screen with no behaviour of its own.
#pragma once
#include <string>
#include <vector>

#include "ui/popups/PopupFrameController.h"
#include "ui/screens/UIScreen.h"

class PopupContentScreen : public UIScreen {
public:
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::GameObject> contentRoot;
    bool showCloseButton = false;
    bool useTopTitle = false;
    bool showMissionsButton = false;
    PopupFrameController::Theme theme = PopupFrameController::Theme::Gantrek;
    bool isWarning = false;
    bool isFeud = false;
    bool useFrameTweens = true;
    float bottomSpace = 0;
    std::string titleString;
    float titleWidth = 290;
    bool allowLowerCasing = false;
    Engine::Ref<PopupFrameController> popupFrame;
    bool isFocused = false;

    void Setup() override {}
    void PostPush() override;
    void OnFocus() override;
    void OnLosingFocus(Callback callback) override;

    void PlayFocusLostTween();
    void PlayOnFocusTween();
    void SetTitle(const std::string& newTitle, bool asWarning, float newWidth, bool forceUpperCasing);
    void UpdateWarning(bool asWarning);
    void SetContentOff();
};

class BaseUIScreen : public UIScreen {
public:
    void Setup() override {}
};
