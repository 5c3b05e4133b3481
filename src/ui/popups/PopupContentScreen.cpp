#include "ui/popups/PopupContentScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/tweens/UITweenController.h"

void PopupContentScreen::PostPush() {
    const std::string prefabName = PopupFrameController::GetThemePrefabName(theme);
    popupFrame.Reset(PopupFrameController::CreatePopupScreenFrame(
        this, frameRoot.Get(), contentRoot.Get(), titleString, showCloseButton, showMissionsButton,
        useTopTitle, prefabName, titleWidth, !allowLowerCasing));
    if (PopupFrameController* frame = popupFrame.Get()) {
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
            frame->edge->SetColor(isWarning ? frame->warningEdgeColor
                                            : (isFeud ? frame->feudEdgeColor : frame->defaultEdgeColor));
        }
        frame->SetBottomSpacing(bottomSpace);
        if (flexContent_) {
            frame->SetFlexContent(*flexContent_);
        }
    }
    if (contentRoot) {
        contentRoot->SetActive(true);
    }
    if (createResourceBarsOnPush) {
        const std::vector<std::string> wanted = *createResourceBarsOnPush;
        for (const std::string& id : wanted) {
            CreateResourceBar(id);
        }
    }
    isFocused = true;
    UIScreen::PostPush();
}

bool PopupContentScreen::HasResourceBar(const std::string& currencyID) const {
    for (const auto& [id, bar] : resourceBars_) {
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

void PopupContentScreen::OnFocus() {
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
        callback();
    }
}

void PopupContentScreen::PlayFocusLostTween() {
    isFocused = false;
    if (popupFrame && popupFrame->framePanel && popupFrame->framePanel->activeSelf() &&
        popupFrame->focusLostTween) {
        popupFrame->focusLostTween->Play();
    }
}

void PopupContentScreen::PlayOnFocusTween() {
    isFocused = true;
    if (popupFrame && popupFrame->framePanel && !popupFrame->framePanel->activeSelf() &&
        popupFrame->onFocusTween) {
        popupFrame->onFocusTween->Play();
    }
}

void PopupContentScreen::SetTitle(const std::string& newTitle, bool asWarning, float, bool forceUpperCasing) {
    titleString = newTitle;
    isWarning = asWarning;
    if (popupFrame) {
        popupFrame->ChangeTitleText(newTitle, forceUpperCasing);
    }
    UpdateWarning(asWarning);
}

void PopupContentScreen::UpdateWarning(bool asWarning) {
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
