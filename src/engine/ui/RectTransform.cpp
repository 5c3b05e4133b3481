/*
 * Keeps a rectangle's anchored position and its transform's local position in step. Either may be
 * the newer one: Sync compares the local position with the one last placed or read, takes in a
 * write from outside, and otherwise places the rectangle anew from its anchored position. Setters
 * sync first, change their value and then place; changes to anchors, pivot or size also place the
 * children that depend on them and mark layouts for rebuilding. The utility functions at the end
 * convert between screen, world and local points on top of this.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/ui/Layout.h"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A dependent rectangle with its size from before a change, so that a real resize can be told from
// a mere move afterwards.
struct Kept {
    RectTransform* rect;
    Vector2 size;
};

// The rectangles whose place depends on parent's size: its children, and the children of those
// that stretch (a child with equal anchors keeps its size, and its children stay put).
void CollectChildren(const Transform* parent, std::vector<Kept>& kept) {
    for (Transform* child : parent->children()) {
        if (auto* c = dynamic_cast<RectTransform*>(child)) {
            kept.push_back({c, c->rect().size()});
            if (c->anchorMin() != c->anchorMax()) {
                CollectChildren(c, kept);
            }
        }
    }
}
} // namespace

// --- the rectangle --------------------------------------------------------------------------------

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), anchorMin_(other.anchorMin_), anchorMax_(other.anchorMax_), pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_) {
    // The source's anchored position may lag behind its local one, so it is synced before the two
    // are copied; the fields in the initializer list aren't touched by Sync.
    other.Sync();
    anchored_ = other.anchored_;
    lastLocal_ = other.lastLocal_;
    synced_ = other.synced_;
}

// The cast runs again only when the parent pointer differs from the one last seen. parentKnown_
// tells "not looked up yet" from a parent that is null.
RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    if (!parentKnown_ || parentSeen_ != p) {
        parentSeen_ = p;
        parentRect_ = dynamic_cast<RectTransform*>(p);
        parentKnown_ = true;
    }
    return parentRect_;
}

Rect RectTransform::ParentRectOrEmpty() const {
    if (const RectTransform* p = parentRect()) {
        return p->rect();
    }
    return {};
}

// The point, in the parent's space, from which the anchored position counts: the pivot's share of
// the way between the anchors. A parent from x -50 to 50 with anchors 0 and 1 and pivot 0.5 gives
// -50 + 100 * 0.5 = 0. With no parent rectangle it is the origin.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    float minX = parent.x + anchorMin_.x * parent.width;
    float minY = parent.y + anchorMin_.y * parent.height;
    float maxX = parent.x + anchorMax_.x * parent.width;
    float maxY = parent.y + anchorMax_.y * parent.height;
    return {minX + (maxX - minX) * pivot_.x, minY + (maxY - minY) * pivot_.y};
}

// In its own space, with the pivot at the origin. Anchors 0 to 1 in a parent 100 wide with
// sizeDelta -20 give a width of 80, and pivot 0.5 puts x at -40.
Rect RectTransform::rect() const {
    // Only stretched axes depend on the parent (asking it walks up the hierarchy).
    float w = sizeDelta_.x, h = sizeDelta_.y;
    if (anchorMax_.x != anchorMin_.x || anchorMax_.y != anchorMin_.y) {
        Rect parent = ParentRectOrEmpty();
        w += (anchorMax_.x - anchorMin_.x) * parent.width;
        h += (anchorMax_.y - anchorMin_.y) * parent.height;
    }
    return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

// Writes the local position from the anchored one and keeps z. It overwrites an outside write that
// wasn't read yet, so callers sync first. It is const because getters place lazily too.
void RectTransform::Place() const {
    Vector2 ref = AnchorReference(ParentRectOrEmpty());
    Vector3 current = localPosition();
    Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, current.z};
    if (!(want == current)) {
        const_cast<RectTransform*>(this)->SetLocalPosition(want);
    }
    lastLocal_ = want;
    synced_ = true;
}

// A local position other than lastLocal_ was written from outside and wins: with the reference at
// 50, a local x of 70 is read as anchored 20. If it is unchanged, the anchored position wins,
// since the parent's rectangle may have changed meanwhile.
void RectTransform::Sync() const {
    Vector3 current = localPosition();
    if (!synced_ || !(current == lastLocal_)) {
        Vector2 ref = AnchorReference(ParentRectOrEmpty());
        anchored_ = {current.x - ref.x, current.y - ref.y};
        lastLocal_ = current;
        synced_ = true;
        return;
    }
    Place();
}

void RectTransform::SyncChildren() const {
    for (Transform* child : children()) {
        if (auto* c = dynamic_cast<RectTransform*>(child)) {
            c->Sync();
            if (c->anchorMin_ != c->anchorMax_) {
                c->SyncChildren();
            }
        }
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SyncBeforePlacing();
    anchored_ = value;
    Place();
}

// The other axis is placed as well, so an outside write to it has to be read first or it would be
// lost.
void RectTransform::SetAnchoredPositionOnAxis(int axis, float value) {
    SyncBeforePlacing();
    At(anchored_, axis) = value;
    Place();
}

void RectTransform::SyncBeforePlacing() const {
    // Only a position written from outside needs reading; placing follows at once anyway.
    if (!synced_ || !(localPosition() == lastLocal_)) {
        Sync();
    }
}

Vector3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchored_.x, anchored_.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    Sync();
    anchored_ = {value.x, value.y};
    Vector2 ref = AnchorReference(ParentRectOrEmpty());
    Vector3 want{ref.x + value.x, ref.y + value.y, value.z};
    // Place would keep the old z, so this writes the position itself and records it in lastLocal_;
    // otherwise the next Sync would take it for an outside write.
    SetLocalPosition(want);
    lastLocal_ = want;
}

// Runs a change to anchors, pivot or size while the anchored positions of this rectangle and its
// dependents stay the same numbers. Their outside writes must be read before the change, because
// afterwards they would be measured against the new rectangle.
template <class F> void RectTransform::ChangeKeepingPositions(F&& change) {
    Sync();
    Rect before = rect();
    std::vector<Kept> kept;
    if (!children().empty()) {
        CollectChildren(this, kept);
        // Positions written from outside count in the old rectangle.
        for (const Kept& k : kept) {
            k.rect->Sync();
        }
    }
    change();
    Place();
    Rect after = rect();
    if (after == before) {
        return;
    }
    for (const Kept& k : kept) {
        k.rect->Place();
    }
    // A pivot change shifts the rectangle's origin but not its size, so children are placed again
    // without any layout being marked.
    if (after.size() != before.size()) {
        LayoutRebuilder::MarkLayoutForRebuild(this);
        for (const Kept& k : kept) {
            if (k.rect->rect().size() != k.size) {
                LayoutRebuilder::MarkLayoutForRebuild(k.rect);
            }
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value != anchorMin_) {
        ChangeKeepingPositions([&] { anchorMin_ = value; });
    }
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value != anchorMax_) {
        ChangeKeepingPositions([&] { anchorMax_ = value; });
    }
}

void RectTransform::SetPivot(Vector2 value) {
    if (value != pivot_) {
        ChangeKeepingPositions([&] { pivot_ = value; });
        // With equal anchors the local position stays as it was while the rectangle shifts around
        // it, so no transform move would report the change.
        detail::MarkPlacementChanged(this);
    }
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value != sizeDelta_) {
        ChangeKeepingPositions([&] { sizeDelta_ = value; });
    }
}

// With anchored 10, sizeDelta 40 and pivot 0.5, offsetMin is 10 - 20 = -10 and offsetMax is 10 +
// 20 = 30.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves one edge and leaves offsetMax alone. From offsets -10 and 30 at pivot 0.5, setting 0 gives
// offset 10, sizeDelta 30 and anchored 10 + 5 = 15, so the far edge is still 15 + 15 = 30.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 anchored = anchoredPosition();
    Vector2 offset = value - (anchored - Vector2::Scale(sizeDelta_, pivot_));
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored + Vector2::Scale(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 anchored = anchoredPosition();
    Vector2 offset = value - (anchored + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored + Vector2::Scale(offset, pivot_));
}

// The order is fixed: min corner, then max y, then both max, then max x.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Rectangles above may hold positions not yet placed (written from outside).
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        chain.push_back(r);
    }
    // Outermost first, so each rectangle is settled before those inside it; TransformPoint below
    // then sees placed positions.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Sync();
    }
    auto corners = GetLocalCorners();
    for (auto& c : corners) {
        c = TransformPoint(c);
    }
    return corners;
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    auto c = GetWorldCorners();
    std::copy(c.begin(), c.end(), corners);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = int(axis);
    Rect parent = ParentRectOrEmpty();
    Vector2 parentSize = parent.size();
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already span: for size 150 in a parent 200 wide with anchors 0 to
    // 0.5, sizeDelta is 150 - 100 = 50.
    At(sd, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 lo = anchorMin_, hi = anchorMax_;
    At(lo, axis) = anchor;
    At(hi, axis) = anchor;
    SetAnchorMin(lo);
    SetAnchorMax(hi);
    Vector2 sd = sizeDelta_;
    At(sd, axis) = size;
    SetSizeDelta(sd);
    Vector2 anchored = anchoredPosition();
    // For Top with inset 10, size 30 and pivot 0.5 this is -10 - 15 = -25, so the rectangle spans
    // -40 to -10 from the parent's top.
    At(anchored, axis) = end ? -inset - size * (1 - At(pivot_, axis)) : inset + size * At(pivot_, axis);
    SetAnchoredPosition(anchored);
}

void RectTransform::OnTransformParentChanged() {
    parentKnown_ = false;
    // Kept world place (the local position was rewritten): a new anchored position. Kept local
    // place: the anchored position holds in the new parent.
    Sync();
    SyncChildren();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}
void RectTransform::OnTransformChildrenChanged() {
    LayoutRebuilder::MarkLayoutForRebuild(this);
}
void RectTransform::OnTransformMovedOrScaled() {
    detail::MarkPlacementChanged(this);
}
void RectTransform::OnActiveSelfChanged() {
    // Counts for the group above even when nothing on the object would report it.
    LayoutRebuilder::MarkLayoutForRebuild(this);
}
void RectTransform::OnDestroy() {
    if (RectTransform* parent = parentRect()) {
        LayoutRebuilder::MarkLayoutForRebuild(parent);
    }
}

// --- screen conversions ---------------------------------------------------------------------------

namespace RectTransformUtility {

// Without a camera, world x and y are taken as screen coordinates as they are.
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) {
        return {world.x, world.y};
    }
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) {
        return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    }
    return {Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward()};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    worldPoint = {};
    if (!rect) {
        return false;
    }
    Ray ray = ScreenPointToRay(camera, screenPoint);
    Vector3 normal = rect->rotation() * Vector3(0, 0, -1);
    float denom = Vector3::Dot(ray.direction, normal);
    // The ray runs along the plane, so there is no single point to return, and the division below
    // would blow up.
    if (std::fabs(denom) < 1e-6f) {
        return false;
    }
    float distance = Vector3::Dot(rect->position() - ray.origin, normal) / denom;
    // A point behind the camera doesn't count. Without a camera the ray's start is arbitrary, so a
    // plane behind it is still accepted.
    if (camera && distance < 0) {
        return false;
    }
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    // A failure leaves zero here, which is also a valid point (the pivot), so callers must check
    // the result.
    localPoint = {};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

// The test happens in the rectangle's own space, so rotation and scale are accounted for.
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    return rect->rect().Contains(local);
}

namespace {
// Starts from the first corner, not from zero, so the box doesn't stretch to the origin.
Rect Bounds(const std::array<Vector2, 4>& p) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
} // namespace

// The upright box around the projected corners; a rotated rectangle's box is larger than the
// rectangle itself.
Rect ScreenRect(const RectTransform* rect, const Camera* camera) {
    if (!rect) {
        return {};
    }
    auto corners = rect->GetWorldCorners();
    std::array<Vector2, 4> p;
    for (int i = 0; i < 4; ++i) {
        p[std::size_t(i)] = WorldToScreenPoint(camera, corners[std::size_t(i)]);
    }
    return Bounds(p);
}

Rect WorldRect(const RectTransform* rect) {
    if (!rect) {
        return {};
    }
    auto corners = rect->GetWorldCorners();
    std::array<Vector2, 4> p;
    for (int i = 0; i < 4; ++i) {
        // Drops z, so a tilted rectangle counts with its extent in the xy plane.
        p[std::size_t(i)] = {corners[std::size_t(i)].x, corners[std::size_t(i)].y};
    }
    return Bounds(p);
}

} // namespace RectTransformUtility

} // namespace Engine
