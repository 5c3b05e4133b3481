// An endless carousel over a fixed row (or column) of items in a scroll view: the item nearest the
// scroll position is the current one and its two neighbours are moved to its sides, so the player
// can keep dragging either way.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollLoopController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> _mScrollRect;
    Engine::Ref<Engine::RectTransform> _mScrollTransform;
    Engine::Ref<Engine::RectTransform> _mContent;
    Engine::Vector2 CellSize;
    Engine::Vector2 Spacing;
    std::vector<Engine::Ref<Engine::GameObject>> Objs;
    std::vector<Engine::Vector2> Positions;
    bool active = false;
    float startPos = 0, endPos = 0;
    float padding = 0;
    float half_padding = 0;

    int CurrentIndex() const { return currentIndex_; }

    void Init();
    // Index of the item nearest the scroll position (not wrapped: may be negative or past the end).
    int GetCurrentIndex() const;
    // Puts the items back in order and the content within one loop; the current index after it.
    int ResetPosition();

    void Update() override;

private:
    bool Horizontal() const;
    int Axis() const { return Horizontal() ? 0 : 1; }
    int Wrap(int i) const;
    int currentIndex_ = 0;
};
