#include "ui/input/TileDragHandler.h"

#include <cmath>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "ui/screens/FrontEndCameraController.h"

using namespace Engine;

ScrollRect* TileDragHandler::EnclosingScrollView() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
}

void TileDragHandler::SetBlocksRaycasts(bool value) {
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetBlocksRaycasts(value);
    }
}

void TileDragHandler::StartCarrying() {
    ItemBeingDragged.Reset(this);
    mStartPosition = transform()->position();
    mStartParent.Reset(transform()->parent());
    // The slot under the finger must receive the drop, not the tile.
    SetBlocksRaycasts(false);
    if (OnBeginDragCallback) {
        OnBeginDragCallback(gameObject());
    }
}

void TileDragHandler::OnBeginDrag(PointerEventData& eventData) {
    if (IsEquiped) {
        StartCarrying();
        return;
    }
    // Screen y points up: only a first movement more upward than sideways lifts the tile.
    if (std::abs(eventData.delta.x) > eventData.delta.y) {
        IsScrolling = true;
        if (ScrollRect* scroll = EnclosingScrollView()) {
            scroll->OnBeginDrag(eventData);
        }
        SetBlocksRaycasts(false);
        if (OnBeginDragCallback) {
            OnBeginDragCallback(gameObject());
        }
        return;
    }
    if (IsDraggable) {
        StartCarrying();
    }
}

void TileDragHandler::OnDrag(PointerEventData& eventData) {
    IsEquiped = false;
    IsDragging = true;
    if (IsScrolling) {
        if (ScrollRect* scroll = EnclosingScrollView()) {
            scroll->OnDrag(eventData);
        }
        return;
    }
    if (!IsDraggable || !FrontEndCameraController::HasInstance()) {
        return;
    }
    Camera* cam = FrontEndCameraController::Instance()->FrontEndUICam.Get();
    if (!cam) {
        return;
    }
    const Vector3 world = cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
    const Vector3 here = transform()->position();
    transform()->SetPosition({world.x, world.y, here.z});
}

void TileDragHandler::OnEndDrag(PointerEventData& eventData) {
    SetBlocksRaycasts(true);
    IsDragging = false;
    // The list keeps the end of a sideways drag whatever the tile is, so that the scroll view is
    // never left mid-drag.
    if (IsScrolling) {
        if (ScrollRect* scroll = EnclosingScrollView()) {
            scroll->OnEndDrag(eventData);
        }
        IsScrolling = false;
        return;
    }
    if (!IsDraggable) {
        // A slotted tile is carried from the first step whether or not it is draggable; left set,
        // a later drop on a slot would be reported as a drop of this tile.
        if (ItemBeingDragged.Get() == this) {
            ItemBeingDragged.Reset();
        }
        return;
    }
    if (IsEquiped) {
        BackTileToSlot();
    } else {
        BackTileToList();
    }
    ItemBeingDragged.Reset();
}

void TileDragHandler::BackTileToList() {
    IsEquiped = false;
    if (OnBackToListCallback) {
        OnBackToListCallback(gameObject());
    }
}

void TileDragHandler::BackTileToSlot() {
    IsEquiped = true;
    SetBlocksRaycasts(true);
    if (transform()->parent() == mStartParent.Get()) {
        transform()->SetPosition(mStartPosition);
    }
    if (OnBackToSlotCallback) {
        OnBackToSlotCallback(gameObject());
    }
}

void TileDropTargetSlot::OnDrop(PointerEventData&) {
    TileDragHandler* dragged = TileDragHandler::ItemBeingDragged.Get();
    if (dragged && OnDroppedToTargetCallback) {
        OnDroppedToTargetCallback(gameObject(), dragged->gameObject());
    }
}
