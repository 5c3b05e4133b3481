/*
 * Makes the shared popup frame from a prefab, or adopts one already in place, then moves the
 * popup's content into it and sets up its title and buttons. CreatePopupScreenFrame also lends a
 * screen the frame's tweens and sends No and Close to the screen's Back, while CreatePopupFrame
 * leaves the actions to its caller. Awake connects the buttons to handlers that look up the stored
 * action at click time, so actions can be assigned or replaced later. The theme changes empty the
 * frame root first and then use the same two creation methods.
 */
#include "ui/popups/PopupFrameController.h"

#include <vector>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Unicode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIAssets.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/widgets/MatchRectSize.h"

namespace {
void ShowObject(Engine::GameObject* go, bool show) {
    if (go) {
        go->SetActive(show);
    }
}
// Switches the whole object the component sits on, not just the component; an empty Ref is
// skipped, so a frame layout may lack any of these parts.
template <class C> void ShowOwner(const Engine::Ref<C>& component, bool show) {
    if (component) {
        component->gameObject()->SetActive(show);
    }
}
void MoveContent(Engine::GameObject* content, PopupFrameController* frame) {
    if (content && frame->contentRoot) {
        content->transform()->SetParent(frame->contentRoot->transform(), false);
        // Whatever scale the content had under its former parent, it starts at one inside the
        // frame.
        content->transform()->SetLocalScale(Engine::Vector3::one());
    }
}
// The close button (and the background tap with it), the missions shortcut and the title, as both
// kinds of frame show them.
void ShowCloseMissionsAndTitle(PopupFrameController* frame, const std::string& title, bool showCloseButton,
                               bool showMissionsButton, bool useTopTitle, bool forceUpperCasing) {
    // Both flags have to be stored before ChangeTitleText runs below, since it reads them to
    // choose the title bar and the close button.
    frame->showCloseButton = showCloseButton;
    frame->useTopTitle = useTopTitle;
    ShowOwner(frame->buttonClose, showCloseButton);
    if (frame->backgroundCloseButton) {
        // A tap on the background runs the same action as the close button, so a popup without
        // that button must not close this way either.
        frame->backgroundCloseButton->SetInteractable(showCloseButton);
    }
    ShowOwner(frame->buttonMissions, showMissionsButton);
    if (!title.empty()) {
        frame->ChangeTitleText(title, forceUpperCasing);
    } else {
        // Untitled: the top bar would lie blank over the bottom one, its X beside the frame's own.
        ShowObject(frame->topBar.Get(), false);
        ShowOwner(frame->buttonCloseAlt, false);
    }
}
} // namespace

void PopupFrameController::Awake() {
    auto wire = [this](const Engine::Ref<Engine::Button>& button, void (PopupFrameController::*handler)()) {
        if (button) {
            button->onClick.AddListener([this, handler] { (this->*handler)(); });
        }
    };
    wire(buttonYes, &PopupFrameController::OnClickYes);
    wire(buttonNo, &PopupFrameController::OnClickNo);
    wire(buttonOK, &PopupFrameController::OnClickOK);
    wire(buttonPurchase, &PopupFrameController::OnClickPurchase);
    wire(buttonClose, &PopupFrameController::OnClickClose);
    // Both close buttons share one handler, so onClickClose works the same whichever title bar is
    // showing.
    wire(buttonCloseAlt, &PopupFrameController::OnClickClose);
    wire(buttonMissions, &PopupFrameController::OnClickMissions);
    if (backgroundPanel) {
        // The background button is looked up here, on the panel itself. While this Ref is empty,
        // ShowCloseMissionsAndTitle leaves the background's interactable state alone.
        backgroundCloseButton.Reset(backgroundPanel->GetComponent<Engine::Button>());
        wire(backgroundCloseButton, &PopupFrameController::OnClickBackGround);
    }
}

std::string PopupFrameController::GetThemePrefabName(Theme theme) {
    switch (theme) {
    case Theme::Neon:
        return "frontEnd_popupFrame_thin";
    case Theme::Activate:
        return "frontEnd_popupFrame_activate";
    case Theme::Feuds:
        return "frontEnd_popupFrame_feuds";
    // Takes Gantrek and any value without a case of its own, so a new theme shows the standard
    // frame until it gets a case here.
    default:
        return "frontEnd_popupFrame";
    }
}

PopupFrameController*
PopupFrameController::CreatePopupScreenFrame(UIScreen* screen, Engine::GameObject* frameRoot,
                                             Engine::GameObject* contentRoot, const std::string& title,
                                             bool showCloseButton, bool showMissionsButton, bool useTopTitle,
                                             const std::string& prefabName, float, bool forceUpperCasing) {
    if (!frameRoot) {
        return nullptr;
    }
    // A frame found under the root is used as it is and prefabName is then ignored. That is why a
    // theme change has to remove the old frame before coming here.
    PopupFrameController* frame = frameRoot->GetComponentInChildren<PopupFrameController>(true);
    if (!frame) {
        if (Engine::GameObject* prefab = UIPrefabs::GetPrefab(prefabName)) {
            Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(frameRoot, prefab);
            frame = copy ? copy->GetComponent<PopupFrameController>() : nullptr;
        }
    }
    // The layout group and the canvas scale are set even when no frame could be made; the null
    // test comes after them.
    auto* group = frameRoot->GetOrAddComponent<Engine::HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(true);
    if (screen) {
        auto* bounds = screen->gameObject()->GetComponentInChildren<SetCanvasBounds>(true);
        auto* scaler = screen->GetComponent<Engine::CanvasScaler>();
        if (bounds && scaler) {
            bounds->canvasScaler.Reset(scaler);
            bounds->ApplyCanvasScale();
        }
    }
    if (!frame) {
        return nullptr;
    }
    MoveContent(contentRoot, frame);
    // useFrameTweens exists on PopupContentScreen alone. A screen of another type gives a null
    // popup here and takes the frame's tweens without being asked.
    auto* popup = dynamic_cast<PopupContentScreen*>(screen);
    if (screen && (!popup || popup->useFrameTweens)) {
        screen->IntroTween = frame->showPopupTween;
        screen->OutroTween = frame->hidePopupTween;
    }
    if (screen) {
        // The frame's actions hold a Ref and test it on each click, so a click that arrives after
        // the screen has gone does nothing.
        Engine::Ref<UIScreen> target(screen);
        auto back = [target] {
            if (target) {
                target->Back();
            }
        };
        // Any earlier No and Close actions are overwritten, also on an adopted frame, so a popup
        // with actions of its own assigns them after this call.
        frame->onClickNo = back;
        frame->onClickClose = back;
    }
    ShowCloseMissionsAndTitle(frame, title, showCloseButton, showMissionsButton, useTopTitle,
                              forceUpperCasing);
    return frame;
}

PopupFrameController*
PopupFrameController::CreatePopupFrame(Engine::GameObject* frameRoot, Engine::GameObject* contentRoot,
                                       const std::string& title, bool showCloseButton, bool showMissionButton,
                                       bool useTopTitle, const std::string& prefabName,
                                       Engine::GameObject* prefab, float, bool forceUpperCasing) {
    // A prefab passed in wins over prefabName, which is looked up just when there is none.
    if (!prefab) {
        prefab = UIPrefabs::GetPrefab(prefabName);
    }
    if (!prefab || !frameRoot) {
        return nullptr;
    }
    // Unlike CreatePopupScreenFrame, this does not look for a frame already under the root: each
    // successful call adds another copy.
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(frameRoot, prefab);
    PopupFrameController* frame = copy ? copy->GetComponent<PopupFrameController>() : nullptr;
    if (!frame) {
        return nullptr;
    }
    MoveContent(contentRoot, frame);
    ShowCloseMissionsAndTitle(frame, title, showCloseButton, showMissionButton, useTopTitle,
                              forceUpperCasing);
    return frame;
}

void PopupFrameController::ChangeTitleText(const std::string& title, bool forceUpperCasing) {
    // The title is used as a localisation key. Upper-casing comes after the lookup, so the key is
    // searched for exactly as given.
    std::string text = OrvCore::OrvLocalization::Get(title);
    if (forceUpperCasing) {
        text = Engine::Unicode::ToUpper(text);
    }
    if (val_Title) {
        val_Title->SetText(text);
    }
    if (val_TopTitle) {
        val_TopTitle->SetText(text);
    }
    // The top bar is used when asked for, and also when there is a bottom bar but no close button.
    // For example, with a bottom bar and useTopTitle false, showCloseButton false puts the title
    // in the top bar, while showCloseButton true keeps it in the bottom one. An empty title hides
    // the top bar in either case.
    if ((bottomBar && !showCloseButton) || useTopTitle) {
        ShowObject(bottomBar.Get(), false);
        ShowObject(topBar.Get(), !title.empty());
        ShowObject(topBarSpacer.Get(), !title.empty());
        ShowOwner(buttonCloseAlt, useTopTitle && showCloseButton);
        // The top bar's own X stands where the frame's would: one close button, not two.
        if (useTopTitle && showCloseButton) {
            ShowOwner(buttonClose, false);
        }
    } else {
        // The title stands in the bottom bar alone: the top bar in the same place would hide it.
        ShowObject(topBar.Get(), false);
        ShowOwner(buttonCloseAlt, false);
    }
}

void PopupFrameController::SetBottomSpacing(float space) {
    if (bottomSpacer) {
        bottomSpacer->SetMinHeight(space);
    }
}

void PopupFrameController::UpdateWarning(bool asWarning) {
    // A frame without warningBG keeps its edge colour too, as the return comes before the edge is
    // reached.
    if (!warningBG) {
        return;
    }
    warningBG->SetActive(asWarning);
    if (edge) {
        edge->SetColor(asWarning ? warningEdgeColor : defaultEdgeColor);
    }
}

void PopupFrameController::PopulateOkButton(const std::string& buttontext) {
    // No localisation lookup is made here, unlike in ChangeTitleText, so the caller passes the
    // text meant for display.
    if (okText) {
        okText->SetText(buttontext);
    }
}

void PopupFrameController::PopulatePurchaseButton(const std::string& buttonText, const std::string& itemCost,
                                                 const std::string& currencySpritePath,
                                                 float overrideScaleFactor) {
    if (purchaseText) {
        purchaseText->SetText(buttonText);
    }
    if (val_purchaseCost) {
        val_purchaseCost->SetText(itemCost);
    }
    if (currencyIcon) {
        UIAssets::Current().LoadLooseTextureToImage(currencySpritePath, currencyIcon.Get(), {}, {});
        // The hard currency's picture is taller, so it sits lower beside the cost.
        constexpr std::string_view kHardIcon = "UI_Curreny_Hard";
        // Just the end of the path counts, so folders in front of the name do not matter: a path
        // ending in this exact spelling puts the icon at y 42.8, any other at 54.2.
        const bool hard = currencySpritePath.ends_with(kHardIcon);
        currencyIcon->transform()->SetLocalPosition({155.0f, hard ? 42.8f : 54.2f, 0.0f});
    }
    if (buttonPurchase) {
        Engine::Transform* t = buttonPurchase->transform();
        // The factor multiplies the scale the button has now, so repeated calls build on each
        // other: 0.8 applied twice to 1.0 gives 0.64. Pass 1 to leave x and y unchanged.
        const Engine::Vector3 scale = t->localScale();
        t->SetLocalScale({scale.x * overrideScaleFactor, scale.y * overrideScaleFactor, 1.0f});
    }
}

void PopupFrameController::OnClickMissions() {
    const MissionsShortcut& shortcut = missionsShortcut;
    // An unset hasBottomMenu counts as no menu, and the click is ignored.
    if (!shortcut.hasBottomMenu || !shortcut.hasBottomMenu()) {
        return;
    }
    // An unset isLocked counts as unlocked. When locked, the missions stay closed even if there is
    // no notice to show, because the else belongs to this test.
    if (shortcut.isLocked && shortcut.isLocked()) {
        if (shortcut.showLockedNotice) {
            shortcut.showLockedNotice();
        }
    } else if (shortcut.openMissions) {
        shortcut.openMissions();
    }
}

namespace {
// Before a frame of another theme is made: the content waits under its temporary root and the old
// frame goes at once, as the new one is looked for under the same root right after.
void SetAsideForNewFrame(Engine::GameObject* temporaryContentRoot, Engine::GameObject* curContentRoot,
                         Engine::GameObject* curFrameRoot) {
    // The content has to move out first: it sits inside the old frame and would be destroyed with
    // it. The temporary root must therefore lie outside curFrameRoot.
    if (curContentRoot && temporaryContentRoot) {
        curContentRoot->transform()->SetParent(temporaryContentRoot->transform(), false);
    }
    if (curFrameRoot) {
        // The loop runs over a copy of the list, since destroying a child at once takes it out of
        // its parent's children.
        const std::vector<Engine::Transform*> children = curFrameRoot->transform()->children();
        for (Engine::Transform* child : children) {
            Engine::Object::DestroyImmediate(child->gameObject());
        }
    }
}
} // namespace

PopupFrameController* PopupFrameController::ChangeScreenFrameTheme(
    Theme newTheme, UIScreen* uiScreen, Engine::GameObject* temporaryContentRoot,
    Engine::GameObject* curContentRoot, Engine::GameObject* curFrameRoot, const std::string& title,
    bool showCloseButton, bool showMissionsButton, bool useTopTitle, bool forceUpperCasing) {
    SetAsideForNewFrame(temporaryContentRoot, curContentRoot, curFrameRoot);
    // The root is empty by now, so the search for an existing frame finds nothing and the new
    // theme's prefab is used. The 0 fills titleWidth, which the creation method does not read.
    PopupFrameController* frame = CreatePopupScreenFrame(uiScreen, curFrameRoot, curContentRoot, title,
                                                         showCloseButton, showMissionsButton, useTopTitle,
                                                         GetThemePrefabName(newTheme), 0, forceUpperCasing);
    // Creation at most stores this tween as the screen's IntroTween and does not start it, so it
    // is played here.
    if (frame && frame->showPopupTween) {
        frame->showPopupTween->Play();
    }
    return frame;
}

PopupFrameController* PopupFrameController::ChangeFrameTheme(Theme newTheme,
                                                             Engine::GameObject* temporaryContentRoot,
                                                             Engine::GameObject* curContentRoot,
                                                             Engine::GameObject* curFrameRoot,
                                                             const std::string& title, bool showCloseButton,
                                                             bool showMissionsButton, bool useTopTitle) {
    SetAsideForNewFrame(temporaryContentRoot, curContentRoot, curFrameRoot);
    // The nullptr prefab makes CreatePopupFrame look up the theme's name. The new frame carries
    // over none of the old one's click actions, so the caller assigns them again on the frame
    // returned.
    PopupFrameController* frame =
        CreatePopupFrame(curFrameRoot, curContentRoot, title, showCloseButton, showMissionsButton,
                         useTopTitle, GetThemePrefabName(newTheme), nullptr, 0, true);
    if (frame && frame->showPopupTween) {
        frame->showPopupTween->Play();
    }
    return frame;
}

void PopupFrameController::HideCloseButton() {
    if (hideCloseButtonsTween) {
        hideCloseButtonsTween->Play();
    }
    // Cleared even when there is no tween. The background tap runs this same action, so it stops
    // closing the popup as well.
    onClickClose = nullptr;
}

void PopupFrameController::OffsetFrame(float offsetY) {
    if (offsetFrameTarget) {
        Engine::Vector3 p = offsetFrameTarget->transform()->localPosition();
        // An absolute local y, not a shift from the present one: calling with 30 twice leaves the
        // target at 30. x and z are kept.
        p.y = offsetY;
        offsetFrameTarget->transform()->SetLocalPosition(p);
    }
    if (offsetFrameTween) {
        offsetFrameTween->Play();
    }
}

void PopupFrameController::SetFlexContent(bool isFlex) {
    Engine::GameObject* holder = contentRoot.Get();
    if (!holder) {
        return;
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(holder->transform());
    if (contentLayout) {
        // When the content is fixed, the minimum is the height the holder has at this moment, read
        // before the column and fitter below are switched: a holder 400 high gets a minimum of
        // 400. A holder without a RectTransform gets 0.
        contentLayout->SetMinHeight(isFlex || !rect ? 0.0f : RectTransformExtensions::GetHeight(rect));
    }
    if (auto* column = holder->GetComponent<Engine::VerticalLayoutGroup>()) {
        column->SetEnabled(isFlex);
    }
    if (auto* fitter = holder->GetComponent<Engine::ContentSizeFitter>()) {
        fitter->SetEnabled(isFlex);
    }
    if (isFlex && rect) {
        // The holder spans the whole frame; its padding keeps the title bar clear.
        rect->SetAnchoredPosition({0, 0});
    }
    if (panelSizer) {
        panelSizer->SetEnabled(isFlex);
    }
    if (isFlex && rect && panelSizer) {
        // The frame shows its content's height from the first picture on, not a frame later.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        // Has to follow the rebuild: the sizer takes over the holder's size, which before the
        // rebuild would still be the old one.
        panelSizer->Update();
    }
}
