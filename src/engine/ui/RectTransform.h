// The layout rectangle of a UI element: a transform whose rectangle is computed from its parent's.
//
// The anchors (fractions of the parent's rectangle) give a reference area; sizeDelta is how much
// larger the rectangle is than that area, and anchoredPosition is where the pivot sits relative to
// the anchors' reference point (the anchors blended by the pivot). offsetMin/offsetMax are the
// lower-left and upper-right edges relative to the lower and upper anchors. A rectangle whose
// parent is not a RectTransform measures its anchors against an empty parent rectangle.
//
// The anchored position is what a rectangle keeps: when its parent changes size, or it is copied
// or moved under another parent without keeping its world place, its local position is worked out
// again from it (and the layout system is told of size changes, LayoutRebuilder). A local or world
// position written through the Transform interface is taken as the new anchored position.
//
// Add one with GameObject::AddComponent<RectTransform>(), which replaces the plain transform.
#pragma once
#include <array>
#include <typeinfo>

#include "engine/objects/Transform.h"
#include "engine/ui/LayoutNode.h"

namespace Engine {

class Camera;
struct Ray;

class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // Sets one axis (0: x, 1: y) of the anchored position.
    void SetAnchoredPositionOnAxis(int axis, float value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space: x, y the lower-left corner relative to the pivot.
    Rect rect() const;
    // The parent's rectangle, or nullptr when the parent is not a RectTransform.
    RectTransform* parentRect() const;

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // Makes the rectangle size long along the axis without moving its pivot (only sizeDelta
    // changes), whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The layout system's record of this rectangle (engine-internal).
    detail::LayoutNode& layoutNode() const { return layoutNode_; }

    // A rectangle's removal changes its parent's layout.
    void OnDestroy() override;

protected:
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;
    void OnTransformMovedOrScaled() override;
    void OnActiveSelfChanged() override;

private:
    friend class Runtime;
    // Where the anchors put the pivot within a parent rectangle, before anchoredPosition.
    Vector2 AnchorReference(const Rect& parent) const;
    // Takes a local position written from outside as the anchored position, else puts the local
    // position where the anchored position says.
    void Sync() const;
    // Sync for a caller that places the rectangle right after.
    void SyncBeforePlacing() const;
    // Puts the local position where the anchored position says.
    void Place() const;
    // Sync for the stretched part of the subtree, whose size follows this rectangle.
    void SyncChildren() const;
    Rect ParentRectOrEmpty() const;
    // Runs change, keeping this rectangle's anchored position and its children's.
    template <class F> void ChangeKeepingPositions(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchored_{};
    mutable Vector3 lastLocal_{}; // the local position as this class last wrote or read it
    mutable bool synced_ = false;
    // The parent seen as a rectangle, kept until the parent changes (rect queries are hot).
    mutable const Transform* parentSeen_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
    mutable bool parentKnown_ = false;
    // Not copied: a copy is a new rectangle that every pass must visit once.
    mutable detail::LayoutNode layoutNode_;
};

// The transform as a rectangle, or nullptr. Nearly every UI transform is exactly a RectTransform,
// and testing for that spares the cast (layout asks this for every object it visits).
inline RectTransform* AsRectTransform(Transform* t) {
    if (t && typeid(*t) == typeid(RectTransform)) {
        return static_cast<RectTransform*>(t);
    }
    return dynamic_cast<RectTransform*>(t);
}

// Conversions between screen points and rectangles. A null camera means a screen-space overlay
// canvas, whose world space is the screen in pixels.
namespace RectTransformUtility {
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
// The point on the rectangle's plane under the screen point, in world space; false when the plane
// is not hit (parallel to the ray or behind the camera).
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
// The screen-space bounding rectangle of the rectangle's world corners (origin bottom-left).
Rect ScreenRect(const RectTransform* rect, const Camera* camera);
// The world-space bounding rectangle (x, y) of the rectangle's world corners.
Rect WorldRect(const RectTransform* rect);
} // namespace RectTransformUtility

} // namespace Engine
