// Hides the content of a list tile while it lies outside its scroll view's viewport, so that
// long lists built from layout groups draw only what is on screen. A tile whose content size
// varies keeps, while hidden, the size it had when it was hidden.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

class ScrollerTileAutoHide : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::GameObject> autoHideRoot;
    bool isContentSizeVariable = false;
    Engine::Ref<Engine::LayoutElement> autoHideLayout;
    Engine::Ref<Engine::LayoutElement> tileLayout;
    Engine::Vector2 initialMinSize;

    void Init(Engine::ScrollRect* scroll);

    void Start() override;
    void Update() override;
};
