// Position, rotation and scale in a hierarchy. The first component of every object; an object's
// children are its transform's children, in sibling order.
#pragma once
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
    Vector3 localEulerAngles() const { return localEuler_; }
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
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace Engine
