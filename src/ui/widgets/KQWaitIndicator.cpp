#include "ui/widgets/KQWaitIndicator.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/util/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/ScreenLayout.h"

namespace {
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}
// A fade still running when its opposite starts would undo it when it ends (a hide that ends
// after a new show would switch the spinner off while the UI waits): it ends first, silently.
void Settle(const Engine::Ref<UITweenController>& tween) {
    if (tween && tween->AnyTweenPlaying()) {
        tween->ForceEnd();
    }
}
} // namespace

void KQWaitIndicator::Start() {
    if (BG) {
        defaultBGColor = BG->color();
        Destroy(BG->gameObject());
        BG.Reset();
    }
    if (Engine::Transform* dark = transform()->Find("CanvasGroup_Dark")) {
        if (Engine::Transform* icon = dark->Find("LoadingIcon")) {
            if (Engine::Transform* spinning = icon->Find("Spinning_Root")) {
                largeLoadingIcon.Reset(spinning->gameObject());
            }
        }
    }
}

void KQWaitIndicator::ShowSpinner(bool withInputLock) {
    if (disabled) {
        ++mShowsWhileDisabled[withInputLock ? 1 : 0];
        return;
    }
    if (withInputLock) {
        InputLock::Lock();
        ++mLockingShows;
    }
    if (mShownCounter < 1) {
        if (withInputLock) {
            SetBGColor();
        }
        Settle(HideTween);
        if (hidableRoot) {
            hidableRoot->SetActive(true);
        }
        Play(ShowTween);
        mShownCounter = 1;
    } else {
        ++mShownCounter;
    }
}

void KQWaitIndicator::HideSpinner(bool withInputLock) {
    // The hide of a show made while the spinner was off, even when it comes after the spinner is
    // back: that show took no lock and no count, so this gives none back.
    if (int& skipped = mShowsWhileDisabled[withInputLock ? 1 : 0]; skipped > 0) {
        --skipped;
        return;
    }
    if (disabled) {
        return;
    }
    if (withInputLock) {
        InputLock::Unlock();
        mLockingShows = std::max(mLockingShows - 1, 0);
    }
    if (mShownCounter > 0) {
        --mShownCounter;
        if (mShownCounter > 0) {
            return;
        }
    }
    // Also when nothing was shown: the hide animation leaves the spinner off whatever state it
    // was left in.
    Settle(ShowTween);
    if (HideTween) {
        if (withInputLock) {
            HideTween->PlayWithCallback([this] { SetColorCallback(); }, true);
        } else {
            HideTween->Play();
        }
    }
}

bool KQWaitIndicator::HoldsInput() const {
    return mLockingShows > 0 && mShownCounter > 0 && InputLock::IsLocked(true);
}

void KQWaitIndicator::Show() {
    ShowSpinner(true);
}

void KQWaitIndicator::Hide() {
    HideSpinner(true);
}

void KQWaitIndicator::ShowWithoutInputlock() {
    ShowSpinner(false);
}

void KQWaitIndicator::HideWithoutInputlock() {
    HideSpinner(false);
}

void KQWaitIndicator::ShowDarkPanelWithoutInputlock() {
    ShowNative();
    if (mDarkPanelCount++ == 0) {
        Settle(DarkPanel_HideTween);
        Play(DarkPanel_ShowTween);
    }
}

void KQWaitIndicator::HideDarkPanelWithoutInputlock() {
    HideNative();
    mDarkPanelCount = std::max(mDarkPanelCount - 1, 0);
    if (mDarkPanelCount == 0) {
        Settle(DarkPanel_ShowTween);
        Play(DarkPanel_HideTween);
    }
}

void KQWaitIndicator::ShowNative() {
    if (!Engine::Device::IsAndroidDevice() || !Engine::Device::IsLowEndDevice()) {
        return;
    }
    if (mHandheldActivityIndicatorCount++ == 0) {
        Engine::Debug::Log("activity indicator started (large)");
    }
}

void KQWaitIndicator::HideNative() {
    if (!Engine::Device::IsAndroidDevice() || !Engine::Device::IsLowEndDevice()) {
        return;
    }
    mHandheldActivityIndicatorCount = std::max(mHandheldActivityIndicatorCount - 1, 0);
    if (mHandheldActivityIndicatorCount == 0) {
        Engine::Debug::Log("activity indicator stopped");
    }
}

void KQWaitIndicator::SetBGColor() {
    if (BG) {
        BG->SetColor(ClearColorBG ? Engine::Color::clear() : defaultBGColor);
    }
}

void KQWaitIndicator::SetColorCallback() {
    ClearColorBG = false;
    SetBGColor();
}

KQWaitIndicator* KQWaitIndicator::Build(Engine::Transform* parent) {
    using namespace ScreenLayout;
    // Over the screens and the popups; the input lock, not hit testing, keeps touches away.
    Engine::GameObject* root = OverlayRoot("KQWaitIndicator", parent, 2000);
    auto* indicator = root->AddComponent<KQWaitIndicator>();
    // The spinner takes its own input lock, so its fades take none.
    constexpr float kFade = 0.15f;

    Engine::GameObject* dark = Fill("CanvasGroup_Dark", root->transform());
    Paint(dark, Engine::Color(0, 0, 0, 0.5f));
    Engine::GameObject* icon = Box("LoadingIcon", dark->transform(), {0, 0}, {220, 220});
    Engine::GameObject* spinning = Fill("Spinning_Root", icon->transform());
    // Drawn in a colour of its own, as the layouts' other shapes are: plain white would read as art
    // that never arrived.
    Paint(spinning, Engine::Color(0.85f, 0.9f, 1.0f), "UI_LoadingSpinner");
    indicator->hidableRoot.Reset(dark);
    indicator->ShowTween.Reset(Fade(dark, root->transform(), "ShowTween", true, kFade, false));
    indicator->HideTween.Reset(Fade(dark, root->transform(), "HideTween", false, kFade, true));

    // The dark panel stays on, see-through until its fade brings it in.
    Engine::GameObject* panel = Fill("DarkPanel", root->transform());
    Paint(panel, Engine::Color(0, 0, 0, 0.85f));
    indicator->DarkPanel_ShowTween.Reset(Fade(panel, root->transform(), "DarkPanel_ShowTween", true, kFade, false));
    indicator->DarkPanel_HideTween.Reset(Fade(panel, root->transform(), "DarkPanel_HideTween", false, kFade, false));
    panel->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);

    dark->SetActive(false);
    root->SetActive(true);
    return indicator;
}
