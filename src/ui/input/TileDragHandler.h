// Tiles that can be dragged out of a scrolling list onto a slot and back. A drag that starts
// sideways (or downward) belongs to the list's scroll view; one that starts upward carries the
// tile, when it is draggable. The owner screen decides what a drop on a slot means through the
// callbacks.
#pragma once
#include <functional>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class ScrollRect;
class Transform;
} // namespace Engine

using OnCallbackDelegate = std::function<void(Engine::GameObject*)>;

class TileDragHandler : public Engine::Behaviour,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    // The tile being carried, or nullptr; one at a time.
    static inline Engine::Ref<TileDragHandler> ItemBeingDragged;
    // True from the first drag step until the drag ends.
    static inline bool IsDragging = false;

    bool IsDraggable = false;
    bool IsScrolling = false;
    bool IsEquiped = false;
    OnCallbackDelegate OnBeginDragCallback;
    OnCallbackDelegate OnBackToListCallback;
    OnCallbackDelegate OnBackToSlotCallback;

    Engine::Vector3 StartPosition() const { return mStartPosition; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void BackTileToList();
    void BackTileToSlot();

private:
    void StartCarrying();
    void SetBlocksRaycasts(bool value);
    Engine::ScrollRect* EnclosingScrollView() const;

    Engine::Vector3 mStartPosition;
    Engine::Ref<Engine::Transform> mStartParent;
};

class TileDropTargetSlot : public Engine::Behaviour, public Engine::IDropHandler {
public:
    int ID = 0;
    int Type = 0;
    // Called with the slot's object and the dragged tile's object.
    std::function<void(Engine::GameObject* target, Engine::GameObject* item)> OnDroppedToTargetCallback;

    void OnDrop(Engine::PointerEventData& eventData) override;
};

// Tells listeners when the user starts dragging the object it sits on (a scroll view, say).
class AuxBeginDrag : public Engine::Behaviour, public Engine::IBeginDragHandler {
public:
    using OnAuxBeginDrag = Engine::Event<Engine::PointerEventData&>;
    OnAuxBeginDrag onBeginDrag;

    void OnBeginDrag(Engine::PointerEventData& eventData) override { onBeginDrag.Invoke(eventData); }
};
