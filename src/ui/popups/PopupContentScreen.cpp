/*
 * Attaches a themed frame to a popup screen when it is pushed and hands the screen's settings on
 * to it. Title, warning flag, flexible content and wanted resource bars can be set before the
 * push: they wait in members until PostPush applies them, and once the frame exists the same
 * setters also act on it directly. The focus methods play the frame's tweens, with isFocused and
 * PreventTweens deciding when. The currency counters are copies of the top bar's, placed under the
 * frame's background panel.
 */
#include "ui/popups/PopupContentScreen.h"

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/MatchRectSize.h"

void PopupContentScreen::PostPush() {
    const std::string prefabName = PopupFrameController::GetThemePrefabName(theme);
    // The last argument is forceUpperCasing, hence the inverted allowLowerCasing.
    popupFrame.Reset(PopupFrameController::CreatePopupScreenFrame(
        this, frameRoot.Get(), contentRoot.Get(), titleString, showCloseButton, showMissionsButton,
        useTopTitle, prefabName, titleWidth, !allowLowerCasing));
    if (PopupFrameController* frame = popupFrame.Get()) {
        // The answer buttons start hidden, so a popup that wants one shows it after this point;
        // showing it earlier is undone here.
        for (auto* button : {frame->buttonYes.Get(), frame->buttonNo.Get(), frame->buttonOK.Get(),
                             frame->buttonPurchase.Get()}) {
            if (button) {
                button->gameObject()->SetActive(false);
            }
        }
        if (frame->warningBG) {
            frame->warningBG->SetActive(isWarning);
        }
        if (frame->edge) {
            // Warning wins over feud: with both flags set the edge takes warningEdgeColor.
            frame->edge->SetColor(isWarning ? frame->warningEdgeColor
                                            : (isFeud ? frame->feudEdgeColor : frame->defaultEdgeColor));
        }
        frame->SetBottomSpacing(bottomSpace);
        // Empty means SetFlexContent was not called before the push, and the frame then keeps the
        // layout it came with.
        if (flexContent_) {
            frame->SetFlexContent(*flexContent_);
        }
    }
    if (contentRoot) {
        contentRoot->SetActive(true);
    }
    StartRoutine(RebuildFrameLayoutAtEndOfFrame());
    if (createResourceBarsOnPush) {
        // The loop walks a copy because, when no frame could be attached, CreateResourceBar
        // appends to this same member, which could invalidate iterators into it.
        const std::vector<std::string> wanted = *createResourceBarsOnPush;
        for (const std::string& id : wanted) {
            CreateResourceBar(id);
        }
    }
    isFocused = true;
    UIScreen::PostPush();
}

Engine::Routine PopupContentScreen::RebuildFrameLayoutAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame{};
    // Tested after the wait, as the root may have gone by the end of the frame.
    if (frameRoot) {
        if (auto* rect = Engine::AsRectTransform(frameRoot->transform())) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        }
    }
}

bool PopupContentScreen::HasResourceBar(const std::string& currencyID) const {
    for (const auto& [id, bar] : resourceBars_) {
        // An entry whose bar no longer exists does not count, so CreateResourceBar can make that
        // currency's bar again.
        if (id == currencyID && bar) {
            return true;
        }
    }
    return false;
}

void PopupContentScreen::CreateResourceBar(const std::string& currencyID) {
    if (!popupFrame) {
        if (!createResourceBarsOnPush) {
            createResourceBarsOnPush.emplace();
        }
        createResourceBarsOnPush->push_back(currencyID);
        return;
    }
    if (HasResourceBar(currencyID) || !popupFrame->resourceBarGrid || !MakeResourceBar) {
        return;
    }
    if (Engine::GameObject* bar = MakeResourceBar(popupFrame->resourceBarGrid.Get(), currencyID)) {
        bar->SetActive(true);
        resourceBars_.emplace_back(currencyID, Engine::Ref<Engine::GameObject>(bar));
    }
}

void PopupContentScreen::ShowMainCurrencyCounters(bool showSC, bool showHC) {
    isShowingCurrencyCounterSC = showSC;
    isShowingCurrencyCounterHC = showHC;
    Engine::GameObject* background = popupFrame ? popupFrame->backgroundPanel.Get() : nullptr;
    if (!background) {
        return;
    }
    // This removes every child of the background panel, not just earlier copies, so other objects
    // parented there do not survive. It comes before the tests below, so a call with both flags
    // false simply clears the counters.
    ScenicExtensions::DestroyAllChildren(background->transform());
    if (!TopBarCurrencyCounter) {
        return;
    }
    // False stands for soft, true for hard: with showSC false and showHC true the first pass is
    // skipped and one copy is made.
    for (const bool hard : {false, true}) {
        if (!(hard ? showHC : showSC)) {
            continue;
        }
        Engine::GameObject* counter = TopBarCurrencyCounter(hard);
        if (!counter) {
            continue;
        }
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(background, counter);
        if (!copy) {
            continue;
        }
        // Switched off so that the fitter does not replace the size copied from the original
        // below.
        if (auto* fitter = copy->GetComponent<Engine::ContentSizeFitter>()) {
            fitter->SetEnabled(false);
        }
        auto* from = dynamic_cast<Engine::RectTransform*>(counter->transform());
        auto* to = dynamic_cast<Engine::RectTransform*>(copy->transform());
        if (from && to) {
            RectTransformExtensions::SetSize(to, RectTransformExtensions::GetSize(from));
        }
        // The copy sits exactly over the top bar's counter, above the darkened background.
        copy->AddComponent<MatchGlobalUIPositionScript>()->sourceTransform.Reset(counter->transform());
    }
}

void PopupContentScreen::OnFocus() {
    // If the base call leads to OnLosingFocus, that must not play the focus-lost tween: it would
    // clear isFocused and make the test below play the focus tween as well.
    PreventTweens = true;
    UIScreen::OnFocus();
    PreventTweens = false;
    if (!isFocused) {
        isFocused = true;
        if (popupFrame && popupFrame->onFocusTween) {
            popupFrame->onFocusTween->Play();
        }
    }
}

void PopupContentScreen::OnLosingFocus(Callback callback) {
    if (TweenAutomatically && !PreventTweens) {
        PlayFocusLostTween();
    }
    if (callback) {
        // Runs at once, without waiting for the focus-lost tween to end.
        callback();
    }
}

void PopupContentScreen::PlayFocusLostTween() {
    // The flag changes even when no tween can play, so the next OnFocus still sees a lost focus.
    isFocused = false;
    if (popupFrame && popupFrame->framePanel && popupFrame->framePanel->activeSelf() &&
        popupFrame->focusLostTween) {
        popupFrame->focusLostTween->Play();
    }
}

void PopupContentScreen::PlayOnFocusTween() {
    isFocused = true;
    // The mirror of PlayFocusLostTween: that one needs an active frame panel, this one an inactive
    // one.
    if (popupFrame && popupFrame->framePanel && !popupFrame->framePanel->activeSelf() &&
        popupFrame->onFocusTween) {
        popupFrame->onFocusTween->Play();
    }
}

void PopupContentScreen::SetTitle(const std::string& newTitle, bool asWarning, float, bool forceUpperCasing) {
    // Both values are stored even without a frame, because PostPush reads them when it makes one.
    titleString = newTitle;
    isWarning = asWarning;
    if (popupFrame) {
        popupFrame->ChangeTitleText(newTitle, forceUpperCasing);
    }
    UpdateWarning(asWarning);
}

void PopupContentScreen::UpdateWarning(bool asWarning) {
    // Touches the frame alone and leaves isWarning as it is, so a call before the push has no
    // lasting effect; SetTitle is the one that stores the flag.
    if (popupFrame && popupFrame->warningBG) {
        popupFrame->warningBG->SetActive(asWarning);
        if (popupFrame->edge) {
            popupFrame->edge->SetColor(asWarning ? popupFrame->warningEdgeColor
                                                 : popupFrame->defaultEdgeColor);
        }
    }
}

void PopupContentScreen::SetContentOff() {
    if (contentRoot) {
        contentRoot->SetActive(false);
    }
}

void PopupContentScreen::SetFlexContent(bool isFlex) {
    flexContent_ = isFlex;
    if (popupFrame) {
        popupFrame->SetFlexContent(isFlex);
    }
}
