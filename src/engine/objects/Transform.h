// Position, rotation and scale in a hierarchy. The first component of every object; an object's
// children are its transform's children, in sibling order.
//
// The world position, rotation and scale are kept once computed, until the transform's own pose, an
// ancestor's pose or the parent changes; they are computed exactly as a walk up the hierarchy
// would, so keeping them changes no result. The local Euler angles are worked out from the
// rotation only when asked for.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;
    // Copies the local pose only; the hierarchy is rebuilt by whoever copies the object tree.
    Transform(const Transform& other);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 v);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 e);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    // The world-space box around a box given in this transform's local space.
    Bounds TransformBounds(const Bounds& local) const;

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(size_t(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'; inactive children included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // For world-space data kept outside the transform (the collision queries' shapes): after
    // Watch(), the hook set by SetWatchHook is called with this transform once its world pose may
    // have changed (its own pose, an ancestor's or the parent). It is called once; Watch again
    // after reading the pose anew.
    void Watch() const;
    static void SetWatchHook(void (*hook)(const Transform*)) { watchHook_ = hook; }
    // A number the watcher keeps here to find its own data for this transform without a look-up
    // (0 until it sets one). The transform only stores it; copies start without one.
    std::uint32_t watchTag() const { return watchTag_; }
    void SetWatchTag(std::uint32_t tag) const { watchTag_ = tag; }
    // Counts changes of parent anywhere: caches of what lies above a transform compare it.
    static std::uint32_t HierarchyEpoch() { return hierarchyEpoch_; }

protected:
    // Told after the parent or the sibling order changed, after the local position or scale took a
    // new value, and after the object was switched on or off (layout code listens).
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnTransformMovedOrScaled() {}
    virtual void OnActiveSelfChanged() {}

private:
    friend class Runtime;
    friend class GameObject;
    enum : std::uint8_t { kPositionKept = 1, kRotationKept = 2, kScaleKept = 4 };
    // Forgets the world values of this transform and every one below it that keeps any. A
    // transform keeps none while its parent keeps none (held_ below), so the walk stops there,
    // and it looks at the children only while one of them may keep some (childHeld_).
    void Invalidate() {
        if (held_) {
            InvalidateTree();
        }
    }
    void InvalidateTree();
    // Marks this transform and its ancestors as keeping world values.
    void Hold() const {
        for (const Transform* t = this; !t->held_; t = t->parent_) {
            t->held_ = true;
            if (!t->parent_) {
                break;
            }
            t->parent_->childHeld_ = true;
        }
    }
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    mutable Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable std::uint8_t kept_ = 0;
    // This transform or one below it keeps a world value, or is watched.
    mutable bool held_ = false;
    mutable bool watched_ = false;
    // Some child may be held (false: none is, so forgetting need not look at the children).
    mutable bool childHeld_ = false;
    // localEuler_ answers for localRotation_.
    mutable bool eulerKnown_ = true;
    mutable std::uint32_t watchTag_ = 0;
    static inline void (*watchHook_)(const Transform*) = nullptr;
    static inline std::uint32_t hierarchyEpoch_ = 0;
};

} // namespace Engine
