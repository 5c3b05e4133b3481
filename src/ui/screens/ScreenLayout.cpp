/*
 * Builds UI object trees in code, in layers. Box and Fill make a bare rectangle, Paint, Label and
 * KeyLabel each put one drawable component on an object, and the button and scroll grid builders
 * combine them. ScreenRoot and OverlayRoot make the canvases that such parts hang under, while
 * Fade and Scale make a separate holder object with a controller and one tween aimed at the part.
 * No state is kept here between calls. Where a component needs its fields when it wakes, its
 * object is switched off, filled in and only then switched on; OverlayRoot leaves that last step
 * to its caller.
 */
#include "ui/screens/ScreenLayout.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace ScreenLayout {

Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    // With both anchors on the parent's centre, the size delta is the size itself and the anchored
    // position is an offset from that centre: {0, -200} lies 200 units below it.
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return go;
}

Engine::GameObject* Fill(const std::string& name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Between anchors on opposite corners the size delta is what is added to the parent's size, so
    // zero makes the two equal, and the rectangle follows when the parent is resized.
    rt->SetSizeDelta({0, 0});
    return go;
}

Engine::Image* Paint(Engine::GameObject* go, Engine::Color color, const std::string& spriteName) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    if (!spriteName.empty()) {
        // A shape painted in a colour the layout chose is an honest stand-in for its art; one left
        // plain white is not.
        auto sprite = Engine::Sprite::Create(spriteName, {64, 64});
        // White counts as no choice of colour. The three channels are compared exactly and alpha
        // is left out, so a half-transparent white still leaves the flag false, while a red of
        // 0.99 sets it.
        sprite->colorGiven = color.r != 1.0f || color.g != 1.0f || color.b != 1.0f;
        image->SetSprite(std::move(sprite));
    }
    return image;
}

Engine::TextLabel* Label(Engine::GameObject* go, const std::string& text, int fontSize) {
    auto* label = go->AddComponent<Engine::Text>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAnchor::MiddleCenter;
    // The text stays out of hit testing, so a press on a caption lands on the painted image
    // beneath it.
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

Engine::TextLabel* BlankText(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, center, size), "", fontSize);
}

void ShrinkToFit(Engine::TextLabel* label, int minSize) {
    // Only an Engine::Text has the best-fit fields; a null label or one of another kind is left as
    // it was.
    if (auto* text = dynamic_cast<Engine::Text*>(label)) {
        text->resizeTextMinSize = minSize;
        // The upper limit is copied from the font size at this moment, so set the size before
        // calling this: a label made at 40 with a minSize of 24 ranges from 24 to 40.
        text->resizeTextMaxSize = text->fontSize();
        text->SetResizeTextForBestFit(true);
    }
}

std::shared_ptr<Engine::Sprite> ColourSprite(const std::string& name, Engine::Color color) {
    std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(name, {64, 64});
    sprite->color = color;
    sprite->colorGiven = true;
    return sprite;
}

Engine::Image* ArtImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size) {
    auto* image = Box(name, parent, center, size)->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    // The component itself is off, so whoever gives it a sprite must see that it is enabled as
    // well.
    image->SetEnabled(false);
    return image;
}

Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, const std::string& label, Engine::TextLabel** labelOut) {
    Engine::GameObject* go = Box(name, parent, center, size);
    Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    // The caption is a child of the button, so it moves with it and is drawn over its image. Its
    // object is named after the button: "Play" gets "PlayLabel". The font size is Label's default.
    Engine::TextLabel* text = Label(Fill(name + "Label", go->transform()), label);
    if (labelOut) {
        *labelOut = text;
    }
    return button;
}

RGlyph::OrvRichGlyphLabel* KeyLabel(Engine::GameObject* go, const std::string& key, float fontSize) {
    auto* label = go->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAlignmentOptions::Center;
    label->raycastTarget = false;
    label->SetText(key);
    return label;
}

Engine::Button* KeyButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                          Engine::Vector2 size, const std::string& key, Engine::Object* target,
                          const char* method) {
    Engine::GameObject* go = Box(name, parent, center, size);
    Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    // A caption that does not fit its button at the full size shrinks until it does, breaking
    // only at spaces.
    RGlyph::OrvRichGlyphLabel* caption = KeyLabel(Fill(name + "Label", go->transform()), key, 44);
    caption->enableAutoSizing = true;
    caption->fontSizeMax = 44;
    caption->fontSizeMin = 20;
    // The click is recorded as an object and a method name, not as a closure, so renaming the
    // method on the target means changing the string passed here too.
    button->onClick.AddPersistentListener(target, method);
    return button;
}

namespace {
// Shared by ScreenRoot and OverlayRoot, so that both lay out their parts in the same design units.
// 1080 / 1920 is 0.5625, the ratio SetCanvasBounds compares against, so the two have to change
// together. The scaler's match value is not set here: under ScreenRoot it comes from
// SetCanvasBounds, under OverlayRoot it keeps its default.
void AddOverlayCanvas(Engine::GameObject* go, int sortingOrder) {
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
}
} // namespace

Engine::GameObject* ScreenRoot(const std::string& name, int sortingOrder) {
    auto* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    AddOverlayCanvas(go, sortingOrder);
    go->AddComponent<Engine::GraphicRaycaster>();
    // Every screen is fitted to the 9:16 design inside the device's safe area: the scaler fits the
    // width on taller devices and the height on wider ones, and SafeArea follows the safe area.
    auto* safeArea = Engine::GameObject::Create("SafeArea", go->transform());
    auto* safeRect = safeArea->AddComponent<Engine::RectTransform>();
    safeRect->SetAnchorMin({0, 0});
    safeRect->SetAnchorMax({1, 1});
    safeRect->SetSizeDelta({0, 0});
    // Added while the root is off, so that it first fits once it has its parts.
    go->SetActive(false);
    auto* bounds = go->AddComponent<SetCanvasBounds>();
    // Both references are needed before the root is switched on: OnEnable goes straight to
    // ApplySafeArea, which logs an error without the rectangle and leaves the scale alone without
    // the scaler.
    bounds->canvasScaler.Reset(go->GetComponent<Engine::CanvasScaler>());
    bounds->SafeAreaRect.Reset(safeRect);
    go->SetActive(true);
    return go;
}

Engine::GameObject* OverlayRoot(const std::string& name, Engine::Transform* parent, int sortingOrder) {
    auto* go = Engine::GameObject::Create(name, parent);
    // Switched off before any component is added. The caller has to activate it once its parts are
    // wired, as TiledLoadingScreenAdjuster::BuildBackground does.
    go->SetActive(false);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    AddOverlayCanvas(go, sortingOrder);
    return go;
}

UITweenController* Fade(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                        bool show, float duration, bool switchOff) {
    // An existing group is reused, so a show and a hide built for the same part work on one
    // CanvasGroup.
    part->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenAlpha>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    tween->from = show ? 0.0f : 1.0f;
    tween->to = show ? 1.0f : 0.0f;
    tween->disableWhenFinished = switchOff;
    // Has to stay the last step: the tween must be on the holder with its fields set before the
    // controller wakes and collects it.
    holder->SetActive(true);
    return controller;
}

Engine::ScrollRect* VerticalScrollGrid(Engine::GameObject* view, float width, Engine::Vector2 cellSize,
                                       Engine::Vector2 spacing) {
    // A fully transparent image draws nothing visible but gives the view a surface to be hit, so a
    // drag can begin between cells.
    Paint(view, Engine::Color(0, 0, 0, 0));
    view->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* grid = Box("Grid", view->transform(), {0, 0}, {width, 0});
    auto* gridRect = dynamic_cast<Engine::RectTransform*>(grid->transform());
    // Anchors and pivot all sit at the top centre, so the grid's top edge stays on the view's top
    // edge and added height extends downwards. With Box's centred anchors it would grow both ways.
    gridRect->SetAnchorMin({0.5f, 1});
    gridRect->SetAnchorMax({0.5f, 1});
    gridRect->SetPivot({0.5f, 1});
    gridRect->SetAnchoredPosition({0, 0});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize(cellSize);
    layout->SetSpacing(spacing);
    // The grid was made with height 0; the fitter gives it the height its rows ask for. Three rows
    // of cells 100 high with a spacing of 10 come to 320, and that height is what the scroll view
    // has to scroll over.
    grid->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->SetViewport(dynamic_cast<Engine::RectTransform*>(view->transform()));
    scroll->SetContent(gridRect);
    return scroll;
}

UITweenController* Scale(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         float from, float to, float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenScale>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    // Only x and y change and z stays 1: a from of 0.8 becomes (0.8, 0.8, 1). Unlike Fade, this
    // has no option to switch the part off at the end.
    tween->from = Engine::Vector3(from, from, 1);
    tween->to = Engine::Vector3(to, to, 1);
    holder->SetActive(true);
    return controller;
}

} // namespace ScreenLayout
