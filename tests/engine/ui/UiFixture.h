// A small UI world for the tests of this folder: a 1000 x 2000 screen, one overlay canvas with a
// raycaster, an event system with the standalone module, and helpers that build rectangles.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace UiTest {

inline Engine::RectTransform* RT(Engine::GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// A rectangle under parent with the given anchors, anchored position, size delta and pivot.
inline Engine::GameObject* MakeRect(const std::string& name, Engine::Transform* parent,
                                    Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                    Engine::Vector2 position, Engine::Vector2 sizeDelta,
                                    Engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return go;
}

// A fixed-size rectangle placed by its centre, relative to the parent's centre.
inline Engine::GameObject* MakeBox(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                   Engine::Vector2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, center, size);
}

inline Engine::Image* AddImage(Engine::GameObject* go, Engine::Color color = Engine::Color::white()) {
    auto* img = go->AddComponent<Engine::Image>();
    img->SetColor(color);
    return img;
}

inline Engine::Text* AddText(Engine::GameObject* go, const std::string& text, int fontSize = 20) {
    auto* t = go->AddComponent<Engine::Text>();
    t->SetFontSize(fontSize);
    t->SetText(text);
    return t;
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1000, 2000);
        canvasObject = Engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        eventSystem = Engine::Testing::EnsureEventSystem();
    }
    // The world goes first, while the test's own members (which listeners may write to) still live.
    void TearDown() override {
        worldOwner.reset();
        Engine::Screen::Reset();
    }

    Engine::Transform* root() const { return canvasObject->transform(); }
    void Frame(int frames = 1) { world.Step(frames); }

    std::unique_ptr<Engine::Testing::World> worldOwner = std::make_unique<Engine::Testing::World>();
    Engine::Testing::World& world = *worldOwner;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::EventSystem* eventSystem = nullptr;
};

} // namespace UiTest
