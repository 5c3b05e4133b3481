// The spinner shown while the UI waits for the server. Shows are counted, so nested waits share
// one spinner; the locking forms also take one count of the input lock each, which their hide
// gives back. The non-locking forms use the same spinner count, so each form must be paired with
// its own hide or the lock count drifts. A dark panel (counted separately) covers the screen
// while the front end rebuilds itself, and low-end Android devices also get the platform's own
// activity indicator.
//
// A scene-placed singleton under the persistent root; main thread only.
#pragma once
#include "core/Singleton.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine
class UITweenController;

class KQWaitIndicator : public OrvCore::Singleton<KQWaitIndicator> {
public:
    Engine::Ref<Engine::GameObject> hidableRoot;
    Engine::Ref<Engine::GameObject> largeLoadingIcon;
    Engine::Ref<UITweenController> ShowTween, HideTween;
    Engine::Ref<Engine::Image> BG;
    // Colour the background clear on the next show.
    bool ClearColorBG = false;
    Engine::Ref<UITweenController> DarkPanel_ShowTween, DarkPanel_HideTween;
    Engine::Color defaultBGColor = Engine::Color::white();
    // While set, the spinner forms (locking or not) do nothing.
    bool disabled = false;

    void Show();
    void Hide();
    void ShowWithoutInputlock();
    void HideWithoutInputlock();
    void ShowDarkPanelWithoutInputlock();
    void HideDarkPanelWithoutInputlock();
    void ShowNative();
    void HideNative();
    void SetBGColor();
    void SetColorCallback();

    bool Shown() const { return mShownCounter > 0; }
    bool ShownDarkPanel() const { return mDarkPanelCount > 0; }
    // Whether the spinner is up with an input lock of its own that still holds (a forced unlock
    // frees the input while the spinner stays).
    bool HoldsInput() const;
    int shownCounter() const { return mShownCounter; }
    int darkPanelCount() const { return mDarkPanelCount; }
    int handheldActivityIndicatorCount() const { return mHandheldActivityIndicatorCount; }

    void Start() override;

    // The spinner with its layout (a dark full-screen panel with the loading icon, and the dark
    // panel), under parent.
    static KQWaitIndicator* Build(Engine::Transform* parent = nullptr);

private:
    void ShowSpinner(bool withInputLock);
    void HideSpinner(bool withInputLock);

    int mShownCounter = 0;
    // The shows of the locking forms not yet hidden.
    int mLockingShows = 0;
    // The shows made while disabled and not hidden yet, without and with the input lock.
    int mShowsWhileDisabled[2] = {0, 0};
    int mHandheldActivityIndicatorCount = 0;
    int mDarkPanelCount = 0;
};
