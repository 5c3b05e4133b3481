#include "ui/screens/ScreenLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace ScreenLayout {

Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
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
    rt->SetSizeDelta({0, 0});
    return go;
}

Engine::Image* Paint(Engine::GameObject* go, Engine::Color color, const std::string& spriteName) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    if (!spriteName.empty()) {
        image->SetSprite(Engine::Sprite::Create(spriteName, {64, 64}));
    }
    return image;
}

Engine::TextLabel* Label(Engine::GameObject* go, const std::string& text, int fontSize) {
    auto* label = go->AddComponent<Engine::Text>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, const std::string& label, Engine::TextLabel** labelOut) {
    Engine::GameObject* go = Box(name, parent, center, size);
    Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    Engine::TextLabel* text = Label(Fill(name + "Label", go->transform()), label);
    if (labelOut) {
        *labelOut = text;
    }
    return button;
}

Engine::GameObject* ScreenRoot(const std::string& name, int sortingOrder) {
    auto* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    go->AddComponent<Engine::GraphicRaycaster>();
    return go;
}

} // namespace ScreenLayout
