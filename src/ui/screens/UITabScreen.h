// The base of a tab page: the content a tab bar creates under its page parent when the page's tab
// is opened, and which destroys itself at the end of its outro when another tab replaces it.
#pragma once
#include <functional>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

class UITweenController;

class UITabScreen : public Engine::Behaviour {
public:
    Engine::Ref<UITweenController> introTween;
    Engine::Ref<UITweenController> outroTween;

    virtual void Setup() {}
    virtual void Cleanup() {}
    virtual void Populate(UIScreen::InfoPtr info) { (void)info; }
    virtual void OnIntroFinished() {}
    virtual void OnFocus() {}
    virtual void OnLostFocus() {}
    virtual bool CloseScreen() { return true; }
    // Plays the intro (with its sounds); OnIntroFinished when it ends, at once without one.
    virtual void Intro();
    // Plays the outro; when it ends (at once without one): onFinished, Cleanup, then the page's
    // object is destroyed.
    virtual void Outro(std::function<void()> onFinished);

    bool AnyTweenPlaying() const;
};
