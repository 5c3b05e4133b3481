#include "ui/popups/PopupLayouts.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/input/SubmitInputFieldRGX.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ContentSizeFitterMaxHeight.h"
#include "ui/widgets/MatchRectSize.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <utility>
#include <vector>

using namespace ScreenLayout;

namespace PopupLayouts {

namespace {
// A part placed from its parent's top edge (the position given is then from that edge).
Engine::GameObject* AtTop(Engine::GameObject* part) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    return part;
}
// A part that fills its parent but for a margin on every side.
Engine::GameObject* Stretch(const std::string& name, Engine::Transform* parent, float margin) {
    Engine::GameObject* part = Fill(name, parent);
    dynamic_cast<Engine::RectTransform*>(part->transform())->SetSizeDelta({-2 * margin, -2 * margin});
    return part;
}

// A thin line along one edge of its parent, kept there when the parent changes size.
void EdgeLine(const std::string& name, Engine::Transform* parent, Engine::RectTransform::Edge edge) {
    constexpr float kLineWidth = 4;
    Engine::GameObject* line = Fill(name, parent);
    Paint(line, Engine::Color(0.45f, 0.5f, 0.62f))->raycastTarget = false;
    dynamic_cast<Engine::RectTransform*>(line->transform())
        ->SetInsetAndSizeFromParentEdge(edge, 0, kLineWidth);
}

// The frame's thin outline: all four edges, or, open at the top, all but the top one (a popup
// over the roster stand lets the model rise out of it).
Engine::GameObject* ThinFrame(const std::string& name, Engine::Transform* panel, bool openTop) {
    using Edge = Engine::RectTransform::Edge;
    Engine::GameObject* outline = Fill(name, panel);
    if (!openTop) {
        EdgeLine("Top", outline->transform(), Edge::Top);
    }
    for (const auto& [side, edge] :
         {std::pair{"Bottom", Edge::Bottom}, {"Left", Edge::Left}, {"Right", Edge::Right}}) {
        EdgeLine(side, outline->transform(), edge);
    }
    return outline;
}

// The frame's show and hide end in the frame they start: popup callers and their tests rely on a
// raised popup taking input, and a closed one being gone, at once.
constexpr float kFrameTweenSeconds = 0.0f;

Engine::GameObject* BuildFrame() {
    Engine::GameObject* root = Fill("PopupFrame", nullptr);
    auto* frame = root->AddComponent<PopupFrameController>();

    Engine::GameObject* background = Fill("Background", root->transform());
    Paint(background, Engine::Color(0, 0, 0, 0.6f));
    background->AddComponent<Engine::Button>();
    frame->backgroundPanel.Reset(background);

    Engine::GameObject* panel = Box("FramePanel", root->transform(), {0, 0}, {940, 1000});
    frame->edge.Reset(Paint(panel, Engine::Color::white(), "UI_PopupFrame"));
    // The frame's edge is a pale steel line (the edge colour tints it for warnings).
    if (const auto& edgeSprite = frame->edge->activeSprite()) {
        edgeSprite->color = Engine::Color(0.62f, 0.68f, 0.8f);
        edgeSprite->colorGiven = true;
    }
    frame->framePanel.Reset(panel);
    // The frame's parts hold to its edges, so a frame that takes its content's height keeps them.
    Engine::GameObject* inner = Stretch("Inner", panel->transform(), 10);
    Paint(inner, Engine::Color(0.12f, 0.13f, 0.18f));
    Engine::GameObject* warning = Fill("WarningBG", inner->transform());
    Paint(warning, Engine::Color(0.45f, 0.08f, 0.08f));
    warning->SetActive(false);
    frame->warningBG.Reset(warning);
    // Under the bars, buttons and content, so it never covers what they show.
    frame->thinFrame.Reset(ThinFrame("ThinFrame", panel->transform(), false));
    frame->thinFrame_OpenTop.Reset(ThinFrame("ThinFrame_OpenTop", panel->transform(), true));
    frame->thinFrame_OpenTop->SetActive(false);

    Engine::GameObject* bottomBar = AtTop(Box("BottomBar", panel->transform(), {0, -70}, {920, 110}));
    Paint(bottomBar, Engine::Color(0.2f, 0.22f, 0.3f));
    frame->val_Title.Reset(Label(Fill("Title", bottomBar->transform()), "", 48));
    frame->bottomBar.Reset(bottomBar);
    Engine::GameObject* topBar = AtTop(Box("TopBar", panel->transform(), {0, -70}, {920, 110}));
    Paint(topBar, Engine::Color(0.2f, 0.22f, 0.3f));
    frame->val_TopTitle.Reset(Label(Fill("TopTitle", topBar->transform()), "", 48));
    frame->topBar.Reset(topBar);
    frame->buttonClose.Reset(MakeButton("Close", panel->transform(), {420, -70}, {90, 90}, "X"));
    AtTop(frame->buttonClose->gameObject());
    frame->buttonCloseAlt.Reset(MakeButton("CloseAlt", topBar->transform(), {410, 0}, {90, 90}, "X"));
    // The missions shortcut, across the bar from the close button; shown for popups that ask.
    frame->buttonMissions.Reset(MakeButton("Missions", panel->transform(), {-380, -70}, {160, 90}, ""));
    AtTop(frame->buttonMissions->gameObject());
    KeyLabel(Fill("MissionsLabel", frame->buttonMissions->transform()), "!!BUTTON_MISSIONS", 32);
    frame->buttonMissions->gameObject()->SetActive(false);

    // The content holder, 120 below the frame's top and 20 above its bottom. Flexible content (off
    // until a popup asks) is laid out in it clear of the title bar, and the frame follows the
    // holder's height.
    Engine::GameObject* holder = Box("Content", panel->transform(), {0, -50}, {900, 860});
    frame->contentRoot.Reset(holder);
    auto* holderLayout = holder->AddComponent<Engine::LayoutElement>();
    holderLayout->SetMinHeight(860);
    frame->contentLayout.Reset(holderLayout);
    auto* column = holder->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetPadding({0, 0, 140, 30});
    column->SetEnabled(false);
    auto* fitter = holder->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetEnabled(false);
    auto* sizer = panel->AddComponent<MatchRectSize>();
    sizer->slaveRect.Reset(dynamic_cast<Engine::RectTransform*>(panel->transform()));
    sizer->masterRect.Reset(dynamic_cast<Engine::RectTransform*>(holder->transform()));
    sizer->minSize = {940, -1};
    sizer->SetEnabled(false);
    frame->panelSizer.Reset(sizer);
    // The counter bars a popup asks for sit in a row over the frame.
    Engine::GameObject* bars = AtTop(Box("ResourceBarGrid", panel->transform(), {0, 60}, {900, 90}));
    auto* row = bars->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetSpacing(12);
    frame->resourceBarGrid.Reset(bars->transform());

    // The frame's own action buttons along its foot, over the content; hidden until a popup shows
    // the ones it wants.
    Engine::GameObject* spacer = AtTop(Box("BottomSpacer", panel->transform(), {0, -990}, {900, 0}));
    frame->bottomSpacer.Reset(spacer->AddComponent<Engine::LayoutElement>());
    Engine::TextLabel* buttonLabel = nullptr;
    frame->buttonNo.Reset(MakeButton("NoButton", panel->transform(), {-220, -390}, {380, 110}, ""));
    KeyLabel(Fill("NoLabel", frame->buttonNo->transform()), "!!NO", 40);
    frame->buttonYes.Reset(MakeButton("YesButton", panel->transform(), {220, -390}, {380, 110}, ""));
    KeyLabel(Fill("YesLabel", frame->buttonYes->transform()), "!!YES", 40);
    frame->buttonOK.Reset(
        MakeButton("OKButton", panel->transform(), {0, -390}, {440, 110}, "", &buttonLabel));
    frame->okText.Reset(buttonLabel);
    frame->buttonPurchase.Reset(
        MakeButton("PurchaseButton", panel->transform(), {0, -390}, {440, 110}, "", &buttonLabel));
    Engine::Transform* purchase = frame->buttonPurchase->transform();
    buttonLabel->transform()->SetParent(Box("TextRoot", purchase, {-80, 0}, {260, 100})->transform(), false);
    frame->purchaseText.Reset(buttonLabel);
    frame->val_purchaseCost.Reset(Label(Box("Cost", purchase, {70, 0}, {120, 60}), "", 30));
    Engine::Image* currency =
        Paint(Box("CurrencyIcon", purchase, {155, 54.2f}, {60, 60}), Engine::Color(1, 1, 1));
    currency->raycastTarget = false;
    currency->SetEnabled(false); // drawn once the price's currency icon has come
    frame->currencyIcon.Reset(currency);
    for (Engine::Button* b : {frame->buttonNo.Get(), frame->buttonYes.Get(), frame->buttonOK.Get(),
                              frame->buttonPurchase.Get()}) {
        b->gameObject()->SetActive(false);
    }

    auto tween = [&](const char* name) {
        Engine::GameObject* holder = Engine::GameObject::Create(name, root->transform());
        holder->SetActive(false); // the group collects its tweens when it wakes
        auto* controller = holder->AddComponent<UITweenController>();
        controller->DisableInput = false;
        return controller;
    };
    // Show and hide: the panel grows into place, and the frame fades out as it shrinks away. The
    // show is opaque throughout (a hidden frame shown again is opaque at once), so the frame that
    // shows a popup already draws it.
    root->AddComponent<Engine::CanvasGroup>();
    auto* panelRect = dynamic_cast<Engine::RectTransform*>(panel->transform());
    auto* rootRect = dynamic_cast<Engine::RectTransform*>(root->transform());
    auto scaleAndFade = [&](const char* name, float fromScale, float toScale, float fromAlpha,
                            float toAlpha) {
        UITweenController* controller = tween(name);
        auto* scale = controller->gameObject()->AddComponent<TweenScale>();
        scale->target.Reset(panelRect);
        scale->duration = kFrameTweenSeconds;
        scale->from = Engine::Vector3(fromScale, fromScale, 1);
        scale->to = Engine::Vector3(toScale, toScale, 1);
        auto* alpha = controller->gameObject()->AddComponent<TweenAlpha>();
        alpha->target.Reset(rootRect);
        alpha->duration = kFrameTweenSeconds;
        alpha->from = fromAlpha;
        alpha->to = toAlpha;
        controller->gameObject()->SetActive(true);
        return controller;
    };
    frame->showPopupTween.Reset(scaleAndFade("ShowTween", 0.9f, 1.0f, 1.0f, 1.0f));
    frame->hidePopupTween.Reset(scaleAndFade("HideTween", 1.0f, 0.9f, 1.0f, 0.0f));
    // Focus changes have no look of their own.
    auto still = [&](const char* name) {
        UITweenController* controller = tween(name);
        controller->gameObject()->SetActive(true);
        return controller;
    };
    frame->onFocusTween.Reset(still("FocusTween"));
    frame->focusLostTween.Reset(still("FocusLostTween"));
    // The shrink hide falls away to nothing; the pop hide swells a little as it fades.
    frame->shrinkHidePopupTween.Reset(scaleAndFade("ShrinkHideTween", 1.0f, 0.0f, 1.0f, 0.0f));
    frame->popHide.Reset(scaleAndFade("PopHideTween", 1.0f, 1.1f, 1.0f, 0.0f));

    // A frame moved by its owner settles into its new place, and its close buttons shrink away
    // when the owner takes the close from it.
    frame->offsetFrameTarget.Reset(panel);
    {
        UITweenController* controller = tween("OffsetFrameTween");
        auto* settle = controller->gameObject()->AddComponent<TweenScale>();
        settle->target.Reset(panelRect);
        settle->duration = kFrameTweenSeconds;
        settle->from = Engine::Vector3(0.97f, 0.97f, 1);
        settle->to = Engine::Vector3(1, 1, 1);
        controller->gameObject()->SetActive(true);
        frame->offsetFrameTween.Reset(controller);
    }
    {
        UITweenController* controller = tween("HideCloseButtonsTween");
        for (Engine::Button* close : {frame->buttonClose.Get(), frame->buttonCloseAlt.Get()}) {
            auto* shrink = controller->gameObject()->AddComponent<TweenScale>();
            shrink->target.Reset(dynamic_cast<Engine::RectTransform*>(close->transform()));
            shrink->duration = kFrameTweenSeconds;
            shrink->from = Engine::Vector3(1, 1, 1);
            shrink->to = Engine::Vector3(0, 0, 1);
        }
        controller->gameObject()->SetActive(true);
        frame->hideCloseButtonsTween.Reset(controller);
    }
    return root;
}

// An answer button of the popup, with the standard art on it. The art names the button in the
// case the popup passes (scripts find an answer by that text) and keeps the button's painted look
// in every state.
Engine::Button* AnswerButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size, UIButtonArt::UIButtonStyle style,
                             UIButtonArt::UIButtonAction action, Engine::Ref<Engine::TextLabel>& labelOut,
                             Engine::Ref<UIButtonArtSpawner>& artOut) {
    Engine::GameObject* go = Box(name, parent, center, size);
    Engine::Image* background = Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    RGlyph::OrvRichGlyphLabel* label = KeyLabel(Fill(name + "Label", go->transform()), "", 40);
    label->NotLocalize = true; // the popup hands in texts it has already localised
    labelOut.Reset(label);
    Engine::GameObject* holder = Fill(name + "Art", go->transform());
    auto* art = holder->AddComponent<UIButtonArt>();
    art->val_ButtonName.Reset(label);
    art->img_Background.Reset(background);
    const UIButtonArt::SpritePtr look = background->sprite();
    for (UIButtonArt::SpritePtr* sprite :
         {&art->DisabledSprite, &art->ProgressSprite, &art->UtilitySprite, &art->RestoreSprite,
          &art->SpecialSprite, &art->SystemSprite, &art->PositiveSprite, &art->NegativeSprite}) {
        *sprite = look;
    }
    art->forceUpperCase = false;
    art->uiButtonStyle = style;
    auto* spawner = holder->AddComponent<UIButtonArtSpawner>();
    spawner->spawnTarget.Reset(holder);
    spawner->button.Reset(button);
    spawner->uiButtonStyle = style;
    spawner->uiButtonAction = action;
    spawner->forceUpperCase = false;
    artOut.Reset(spawner);
    return button;
}

constexpr const char* kContextButtonPath = "UI/Popups/ContextButton_";
const Engine::Color kButtonColours[] = {
    {0.1f, 0.1f, 0.1f}, {0.16f, 0.45f, 0.85f}, {0.85f, 0.65f, 0.1f}, {0.2f, 0.7f, 0.3f},
    {0.8f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f},    {0.95f, 0.5f, 0.1f},  {0.95f, 0.95f, 0.95f},
};

std::vector<Engine::Ref<Engine::GameObject>> ContextButtonTemplates() {
    std::vector<Engine::Ref<Engine::GameObject>> out;
    for (int i = 0; i < 8; ++i) {
        out.emplace_back(Engine::Resources::Load(kContextButtonPath + std::to_string(i)));
    }
    return out;
}
} // namespace

void RegisterTemplates() {
    for (int i = 0; i < 8; ++i) {
        const std::string path = kContextButtonPath + std::to_string(i);
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, [i] {
                Engine::Button* button = MakeButton("ContextButton", nullptr, {0, 0}, {400, 110}, "");
                button->GetComponent<Engine::Image>()->SetColor(kButtonColours[i]);
                return button->gameObject();
            });
        }
    }
    if (!Engine::Resources::HasTemplate(kFramePath)) {
        Engine::Resources::RegisterTemplate(kFramePath, BuildFrame);
    }
    for (const char* name : {"frontEnd_popupFrame", "frontEnd_popupFrame_thin",
                             "frontEnd_popupFrame_activate", "frontEnd_popupFrame_feuds"}) {
        UIPrefabs::Paths.try_emplace(name, kFramePath);
    }
}

OrvCore::SimplePopupController* BuildSimplePopup(Engine::Transform* parent) {
    RegisterTemplates();
    Engine::GameObject* root = OverlayRoot("SimplePopupController", parent, 1000);
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* popup = root->AddComponent<OrvCore::SimplePopupController>();

    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Fill("PopupContent", root->transform());
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    popup->popupFramePrefab.Reset(Engine::Resources::Load(kFramePath));
    popup->Body.Reset(Label(Box("Body", content->transform(), {0, 150}, {840, 420}), "", 40));
    Engine::GameObject* picture = Box("ODLImage", content->transform(), {0, 330}, {320, 180});
    popup->img_ODL.Reset(Paint(picture, Engine::Color::white()));
    picture->SetActive(false);
    popup->CellPanel_Root.Reset(Box("CellPanel", content->transform(), {0, 150}, {840, 420}));
    popup->CellPanel_Root->SetActive(false);

    Engine::GameObject* toggles = Box("TogglePanel", content->transform(), {0, -110}, {840, 80});
    auto* toggle = Box("Toggle", toggles->transform(), {-380, 0}, {70, 70});
    Paint(toggle, Engine::Color(0.82f, 0.86f, 0.94f), "UI_CheckBox");
    popup->ToggleButton.Reset(toggle->AddComponent<Engine::Toggle>());
    Label(Box("ToggleLabel", toggles->transform(), {40, 0}, {700, 80}), "", 34);
    popup->TogglePanel.Reset(toggles);

    Engine::GameObject* input = Box("Input", content->transform(), {0, 0}, {840, 300});
    // The first field reports the keyboard's done key, which confirms a popup of one field.
    auto field = [&](const char* name, Engine::Vector2 at, Engine::TextLabel** placeholderOut, bool submits) {
        Engine::GameObject* go = Box(name, input->transform(), at, {800, 110});
        Paint(go, Engine::Color(0.9f, 0.9f, 0.9f), "UI_InputField");
        Engine::InputField* f =
            submits ? go->AddComponent<SubmitInputFieldRGX>() : go->AddComponent<Engine::InputField>();
        auto* text = Label(Fill(std::string(name) + "Text", go->transform()), "", 40);
        text->SetColor(Engine::Color::black());
        f->textComponent.Reset(text);
        auto* placeholder = Label(Fill(std::string(name) + "Placeholder", go->transform()), "", 40);
        placeholder->SetColor(Engine::Color(0.4f, 0.4f, 0.4f));
        f->placeholder.Reset(placeholder);
        *placeholderOut = placeholder;
        return f;
    };
    Engine::TextLabel* placeholder1 = nullptr;
    Engine::TextLabel* placeholder2 = nullptr;
    popup->InputField.Reset(field("InputField", {0, 70}, &placeholder1, true));
    popup->InputField->gameObject()->AddComponent<Engine::LayoutElement>(); // heights set per input kind
    popup->SecondaryInputField.Reset(field("SecondaryInputField", {0, -70}, &placeholder2, false));
    popup->NameInputText.Reset(placeholder1);
    popup->InputField_DefaultText2.Reset(placeholder2);
    popup->Input.Reset(input);

    Engine::GameObject* bottom = Box("BottomBar", content->transform(), {0, -300}, {880, 160});
    popup->BottomBar.Reset(bottom);
    Engine::GameObject* bar = Fill("ButtonBar", bottom->transform());
    popup->ButtonBar.Reset(bar);
    using Style = UIButtonArt::UIButtonStyle;
    using Action = UIButtonArt::UIButtonAction;
    popup->NoButton.Reset(AnswerButton("NoButton", bar->transform(), {-220, 0}, {380, 130}, Style::Action,
                                       Action::Negative, popup->NoButtonLabel, popup->NoButtonArt));
    popup->YesButton.Reset(AnswerButton("YesButton", bar->transform(), {220, 0}, {380, 130}, Style::Action,
                                        Action::Positive, popup->YesButtonLabel, popup->YesButtonArt));
    popup->PurchaseYesButton.Reset(AnswerButton("PurchaseButton", bar->transform(), {220, 0}, {380, 130},
                                                Style::Purchase, Action::Progress,
                                                popup->PurchaseYesButtonLabel, popup->PurchaseButtonArt));
    popup->PurchaseYesCCostLabel.Reset(
        Label(Box("Cost", popup->PurchaseYesButton->transform(), {20, -40}, {260, 50}), "", 30));
    popup->PurchaseYesCurrencyIcon.Reset(
        ArtImage("CostIcon", popup->PurchaseYesButton->transform(), {-130, -40}, {44, 44}));
    popup->OkButton.Reset(AnswerButton("OkButton", bar->transform(), {0, 0}, {420, 130}, Style::Action,
                                       Action::Progress, popup->OkButtonLabel, popup->OkButtonArt));
    // The done key of the first field confirms as Yes does; Yes waits while the on-screen
    // keyboard covers it.
    if (auto* submit = dynamic_cast<SubmitInputFieldRGX*>(popup->InputField.Get())) {
        submit->submitButton.Reset(popup->YesButton->gameObject());
    }

    content->SetActive(false);

    // Short fades that show a part (switching it on first) and hide it (switching it off at the end).
    auto fade = [root](Engine::GameObject* part, const std::string& name, bool show) {
        return Fade(part, root->transform(), name, show, 0.1f, !show);
    };
    // The notice bubble.
    Engine::GameObject* bubble =
        Box("NoticeBubble", root->transform(), {0, 0}, {popup->simpleNoticeWidth, popup->simpleNoticeHeight});
    Paint(bubble, Engine::Color(0.1f, 0.1f, 0.1f, 0.9f), "UI_NoticeBubble");
    popup->SimpleNotice.Reset(Label(Fill("NoticeText", bubble->transform()), "", 34));
    popup->ShowNoticeTween.Reset(fade(bubble, "ShowNotice", true));
    popup->HideNoticeTween.Reset(fade(bubble, "HideNotice", false));
    // The two-button context menu.
    Engine::GameObject* menu = Box("ContextMenu", root->transform(), {0, 0}, {420, 260});
    Engine::GameObject* menuClose = Box("CloseArea", menu->transform(), {0, 0}, {4000, 4000});
    Paint(menuClose, {0, 0, 0, 0});
    menuClose->AddComponent<Engine::Button>()->onClick.AddListener(
        [popup] { popup->OnContextCloseClicked(); });
    Engine::TextLabel* label0 = nullptr;
    Engine::TextLabel* label1 = nullptr;
    MakeButton("Context0", menu->transform(), {0, 65}, {400, 120}, "", &label0)->onClick.AddListener([popup] {
        popup->OnContextButton0();
    });
    MakeButton("Context1", menu->transform(), {0, -65}, {400, 120}, "", &label1)
        ->onClick.AddListener([popup] { popup->OnContextButton1(); });
    popup->ContextMenu.Reset(menu->transform());
    popup->Context0Label.Reset(label0);
    popup->Context1Label.Reset(label1);
    popup->ShowContextTween.Reset(fade(menu, "ShowContext", true));
    popup->HideContextTween.Reset(fade(menu, "HideContext", false));
    // The list context menu, with one button template per colour.
    Engine::GameObject* list = Box("NewContextMenu", root->transform(), {0, 0}, {420, 600});
    // A tap anywhere off the menu's buttons closes it without choosing (the area lies under them).
    Engine::GameObject* listClose = Box("CloseArea", list->transform(), {0, 0}, {4000, 4000});
    Paint(listClose, {0, 0, 0, 0});
    listClose->AddComponent<Engine::Button>()->onClick.AddListener(
        [popup] { popup->OnNewContextCloseClicked(); });
    Engine::GameObject* buttons = Fill("Buttons", list->transform());
    buttons->AddComponent<Engine::VerticalLayoutGroup>();
    popup->NewContextMenu.Reset(list->transform());
    popup->NewContext_Root.Reset(buttons->transform());
    popup->ShowNewContextTween.Reset(fade(list, "ShowNewContext", true));
    popup->HideNewContextTween.Reset(fade(list, "HideNewContext", false));
    popup->ButtonSource = ContextButtonTemplates();
    for (Engine::GameObject* part : {bubble, menu, list}) {
        part->SetActive(false);
    }

    root->SetActive(true);
    return popup;
}

Engine::GameObject* LayOutToolTip(UIToolTipController* controller) {
    Engine::GameObject* rootObject = Box("ToolTipRoot", controller->transform(), {0, 0}, {0, 0});
    auto* group = rootObject->AddComponent<Engine::CanvasGroup>();
    Engine::GameObject* close = Box("CloseArea", rootObject->transform(), {0, 0}, {4000, 4000});
    Paint(close, {0, 0, 0, 0});
    auto* closeButton = close->AddComponent<Engine::Button>();
    Engine::GameObject* bodyObject = Box("Body", rootObject->transform(), {0, 0}, {200, 80});
    Paint(bodyObject, {0.95f, 0.92f, 0.8f});
    auto* layout = bodyObject->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetChildForceExpandHeight(false);
    bodyObject->AddComponent<Engine::LayoutElement>();
    bodyObject->AddComponent<ContentSizeFitterMaxWidthField>();
    auto* fitter = bodyObject->AddComponent<ContentSizeFitterMaxWidth>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->rect.Reset(dynamic_cast<Engine::RectTransform*>(bodyObject->transform()));
    auto* label =
        Box("Text", bodyObject->transform(), {0, 0}, {200, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->NotLocalize = true; // callers hand in texts they have already localised
    label->SetFontSize(28);
    label->SetColor({0.1f, 0.1f, 0.1f});
    Engine::GameObject* tail = Box("Tail", rootObject->transform(), {0, 0}, {40, 30});
    Paint(tail, {0.95f, 0.92f, 0.8f}, "UI_ToolTip_Tail");
    UIToolTipController& c = *controller;
    c.root.Reset(rootObject->transform());
    c.body.Reset(dynamic_cast<Engine::RectTransform*>(bodyObject->transform()));
    c.text.Reset(label);
    c.tailTransform.Reset(dynamic_cast<Engine::RectTransform*>(tail->transform()));
    c.buttonClose.Reset(closeButton);
    c.blockCanvas.Reset(group);
    closeButton->onClick.AddListener(controller, &UIToolTipController::OnClickClose);
    rootObject->SetActive(false);
    return rootObject;
}

void AnimateToolTip(UIToolTipController* controller) {
    auto* root = controller->root ? dynamic_cast<Engine::RectTransform*>(controller->root.Get()) : nullptr;
    if (!root) {
        return;
    }
    Engine::GameObject* holder = Engine::GameObject::Create("ToolTipTweens", controller->transform());
    holder->AddComponent<Engine::RectTransform>();
    // One group per animation on an object of its own: a group plays every tween on its object.
    auto group = [holder](const char* name) {
        Engine::GameObject* go = Engine::GameObject::Create(name, holder->transform());
        go->AddComponent<Engine::RectTransform>();
        go->SetActive(false); // the group collects its tweens when it wakes
        auto* controller = go->AddComponent<UITweenController>();
        // A tip never holds the player's input while it pops in or out.
        controller->DisableInput = false;
        return controller;
    };
    auto alpha = [root](UITweenController* c, float from, float to, float seconds) {
        auto* tween = c->gameObject()->AddComponent<TweenAlpha>();
        tween->target.Reset(root);
        tween->from = from;
        tween->to = to;
        tween->duration = seconds;
    };
    auto scale = [root](UITweenController* c, float from, float to, float seconds) {
        auto* tween = c->gameObject()->AddComponent<TweenScale>();
        tween->target.Reset(root);
        tween->from = Engine::Vector3(from, from, 1);
        tween->to = Engine::Vector3(to, to, 1);
        tween->duration = seconds;
    };
    // A tip with a tail pops out of its target and shrinks back into it; the clean-up puts the
    // root's scale back. Tips laid over a content area only fade, as they stand for that content.
    constexpr float kPop = 0.15f;
    constexpr float kShrink = 0.1f;
    UITweenController* show = group("ShowTween");
    scale(show, 0.8f, 1.0f, kPop);
    alpha(show, 0.0f, 1.0f, kPop);
    UITweenController* hide = group("HideTween");
    scale(hide, 1.0f, 0.8f, kShrink);
    alpha(hide, 1.0f, 0.0f, kShrink);
    UITweenController* showFade = group("ShowFadeTween");
    alpha(showFade, 0.0f, 1.0f, kPop);
    UITweenController* hideFade = group("HideFadeTween");
    alpha(hideFade, 1.0f, 0.0f, kShrink);
    for (UITweenController* c : {show, hide, showFade, hideFade}) {
        c->gameObject()->SetActive(true);
    }
    controller->showTween.Reset(show);
    controller->hideTween.Reset(hide);
    controller->showFadeTween.Reset(showFade);
    controller->hideFadeTween.Reset(hideFade);
}

UIToolTipController* BuildToolTip(Engine::Transform* parent) {
    // Above every screen and the rank-up panel, below the tutorial's panel (which may point at a
    // tip), the simple popup and the wait indicator.
    Engine::GameObject* holder = OverlayRoot("UIToolTipController", parent, 190);
    holder->AddComponent<Engine::GraphicRaycaster>();
    auto* controller = holder->AddComponent<UIToolTipController>();
    LayOutToolTip(controller);
    AnimateToolTip(controller);
    holder->SetActive(true);
    return controller;
}

} // namespace PopupLayouts
