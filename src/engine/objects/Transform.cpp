/*
 * Stores each pose in local terms and derives world values from it on request. The world getters
 * keep their result and mark the chain of ancestors with Hold; every pose setter calls Invalidate,
 * which follows those marks down and drops what depended on the old pose. SetParent ties both
 * together: it reads the world pose, relinks the children lists, drops the kept values and then
 * writes the pose back through the new parent.
 */
#include "engine/objects/Transform.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {
// An axis with zero scale gives 0 instead of a division by zero; the coordinate lost on such an
// axis cannot be recovered.
Vector3 InverseScale(Vector3 v, Vector3 s) {
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vector3 EulerFromQuaternion(Quaternion q) {
    // Inverse of Quaternion::Euler (y, then x, then z).
    float sinX = 2 * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = std::atan2(2 * (q.w * q.y + q.x * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
    float z = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.x * q.x + q.z * q.z));
    // Negative angles are moved up a full turn: -90 becomes 270.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}
} // namespace

// Parent, children, kept world values and watch state start at their defaults, so the copy never
// answers with the other transform's world pose.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localEuler_(other.localEuler_), localScale_(other.localScale_), eulerKnown_(other.eulerKnown_) {}

void Transform::InvalidateTree() {
    // The marks are cleared before the hook runs, so the hook may read the new pose or call Watch
    // again; clearing them afterwards would wipe out that fresh watch.
    held_ = false;
    kept_ = 0;
    if (watched_) {
        watched_ = false;
        if (watchHook_) {
            watchHook_(this);
        }
    }
    if (childHeld_) {
        // Cleared first: a child held again while the walk runs sets it anew.
        childHeld_ = false;
        for (Transform* child : children_) {
            child->Invalidate();
        }
    }
}

void Transform::Watch() const {
    watched_ = true;
    // Invalidate stops at a transform that is not held, so without this a change above would never
    // reach the watcher.
    Hold();
}

void Transform::SetLocalPosition(Vector3 v) {
    if (!(v == localPosition_)) {
        localPosition_ = v;
        Invalidate();
        OnTransformMovedOrScaled();
    }
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    // The angles are worked out again only when asked for, which spares frequent rotation changes
    // the trigonometry.
    eulerKnown_ = false;
    Invalidate();
}
void Transform::SetLocalScale(Vector3 v) {
    if (!(v == localScale_)) {
        localScale_ = v;
        Invalidate();
        OnTransformMovedOrScaled();
    }
}
Vector3 Transform::localEulerAngles() const {
    if (!eulerKnown_) {
        localEuler_ = EulerFromQuaternion(localRotation_);
        eulerKnown_ = true;
    }
    return localEuler_;
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    // Keeps the angles as given, so 450 reads back as 450 rather than 90 until the rotation is set
    // directly.
    localEuler_ = e;
    eulerKnown_ = true;
    localRotation_ = Quaternion::Euler(e);
    Invalidate();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset, and on to the parent. With local position x = 1 and a
    // parent at x = 10 with scale 2, the point x = 1 becomes 2 here and 14 in the world.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Bounds Transform::TransformBounds(const Bounds& local) const {
    Vector3 lo = local.min(), hi = local.max();
    // Starts from a real corner, as a box begun at the origin would always include it. The bits of
    // the counter pick the others: 5 is binary 101 and takes high x, low y, high z.
    Bounds world(TransformPoint(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(
            TransformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return world;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return InverseScale(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

Vector3 Transform::position() const {
    if (!parent_) {
        return localPosition_;
    }
    if (!(kept_ & kPositionKept)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        kept_ |= kPositionKept;
        // Marks the way up to the root, so that a move of any ancestor finds and drops this value.
        Hold();
    }
    return worldPosition_;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (!parent_) {
        return localRotation_;
    }
    if (!(kept_ & kRotationKept)) {
        worldRotation_ = parent_->rotation() * localRotation_;
        kept_ |= kRotationKept;
        Hold();
    }
    return worldRotation_;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) {
        return localScale_;
    }
    if (!(kept_ & kScaleKept)) {
        // Multiplies the scales axis by axis and ignores rotations between the levels, so it is
        // only approximate for uneven scales under rotated children.
        worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
        kept_ |= kScaleKept;
        Hold();
    }
    return worldScale_;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    // IsChildOf counts the transform itself, so becoming one's own parent is refused here too.
    if (newParent && newParent->IsChildOf(this)) {
        return; // a transform cannot become its own descendant
    }
    if (gameObject() && !Runtime::Get().MayReparent(gameObject(), newParent)) {
        return;
    }
    // Must be read before parent_ changes, since the getters walk up through it.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Transform* oldParent = parent_;
    if (oldParent) {
        auto& siblings = oldParent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    }
    ++hierarchyEpoch_;
    // Clears held_ as well, which the reads above may have set. Otherwise the next Hold would stop
    // here at once, and the new ancestors would not know that values below depend on them.
    InvalidateTree();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        localScale_ = InverseScale(worldScale, parentScale);
        Invalidate();
    }
    if (gameObject()) {
        Runtime::Get().OnParentChanged(gameObject(), oldParent);
    }
    OnTransformParentChanged();
    if (oldParent) {
        oldParent->OnTransformChildrenChanged();
    }
    if (newParent) {
        newParent->OnTransformChildrenChanged();
    }
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children_;
        return int(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (gameObject() && gameObject()->scene()) {
        auto roots = gameObject()->scene()->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        // A root awaiting destruction is missing from the list and reports 0.
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, moving A to 2
    // gives B, C, A.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    parent_->OnTransformChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(int(parent_->children_.size()));
    }
}

// An empty path returns this transform. The first child with a matching name is followed without
// turning back, so "a/b" fails if the first "a" has no "b", even when a second "a" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject() && child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; a null argument gives false.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    // Walks a copy, because SetParent removes each child from children_ during the loop.
    auto children = children_;
    for (Transform* child : children) {
        child->SetParent(nullptr, true);
    }
}

} // namespace Engine
