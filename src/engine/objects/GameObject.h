// Objects of a scene: a name, a tag, a layer, active state, a transform and an ordered list of
// components. Objects are owned by the engine runtime; code keeps Ref handles. A raw pointer that
// a lookup (GetComponent, Find, Create...) hands back lives only for the current frame: keep a
// Ref for anything longer.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under parent).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    Scene* scene() const { return scene_; }
    // A template object (a registered resource) is never part of a scene and never runs hooks.
    bool isTemplate() const { return template_; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) {
            return c;
        }
        return AddComponent<T>();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // One of this object's components as T, or null when it is no T (as dynamic_cast answers,
    // a component whose destroy is pending included), from the look-up memory.
    template <class T>
    T* ComponentAs(const Component* component) const;

    // Calls the named registered method on every component of this object; an object that is
    // not active in the hierarchy receives nothing. True when a component took the call; no
    // receiver is no error.
    bool SendMessage(std::string_view method, const std::any& arg = {}) const;
    // The same, but a call that no component takes is logged as an error naming the object and
    // the method (for calls that data names and a mistake would otherwise go unnoticed).
    bool SendMessageExpectingReceiver(std::string_view method, const std::any& arg = {}) const;
    // SendMessage on this object, then on each of its direct children in order; true when any
    // component took it.
    bool SendMessageToSelfAndChildren(std::string_view method, const std::any& arg = {}) const;
    // The same on this object and all its active descendants.
    void BroadcastMessage(std::string_view method, const std::any& arg = {}) const;

    // Searches of the loaded scenes, in hierarchy order.
    // By name, else (for a name with '/') by a path of names ending at the object; a leading
    // '/' anchors the path at a root.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Visits this object and its descendants depth first, parents before children.
    void ForEachInHierarchy(const std::function<void(GameObject&)>& visit, bool includeInactive = true);

private:
    friend class Runtime;
    friend class Scene;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, Component* raw, unsigned hooks,
                std::unique_ptr<Component> (*cloner)(const Component&));
    void ReplaceTransform(std::unique_ptr<Transform> replacement,
                          std::unique_ptr<Component> (*cloner)(const Component&));

    // Look-ups by type remember which components are of the type, so that a repeated look-up runs
    // no dynamic_cast; forgotten whenever the component list changes. A pending destroy is checked
    // at each look-up, so it needs no forgetting.
    struct Lookup {
        const void* type;
        std::uint32_t first, count; // in lookupHits_
    };
    struct LookupHit {
        Component* component;
        void* typed; // the component as the looked-up type
    };
    template <class T>
    const Lookup& LookupOf() const;
    const Lookup* FindLookup(const void* type) const {
        for (const Lookup& l : lookups_) {
            if (l.type == type) {
                return &l;
            }
        }
        return nullptr;
    }
    void ForgetLookups() {
        lookups_.clear();
        lookupHits_.clear();
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Component> (*)(const Component&)> cloners_;
    mutable std::vector<Lookup> lookups_;
    mutable std::vector<LookupHit> lookupHits_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    // As on Component: asked for the object itself, and asked for it or an ancestor.
    bool destroyAsked_ = false;
    bool destroyPending_ = false;
    // Its destroy is taking effect now (its removal hooks run): the tree cannot change.
    bool destroying_ = false;
};

namespace detail {
// Whether T overrides a per-frame hook. An override declared private or protected cannot be
// named here; since Behaviour's own hooks are public, an inaccessible one is an override.
#define QF_HOOK_OVERRIDDEN(T, Hook)                                                                  \
    ([] {                                                                                            \
        if constexpr (requires { &T::Hook; }) {                                                      \
            return !std::is_same_v<decltype(&T::Hook), void (Behaviour::*)()>;                       \
        } else {                                                                                     \
            return true;                                                                             \
        }                                                                                            \
    }())

template <class T>
constexpr unsigned HookMaskOf() {
    unsigned mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (QF_HOOK_OVERRIDDEN(T, Update)) {
            mask |= kHookUpdate;
        }
        if constexpr (QF_HOOK_OVERRIDDEN(T, LateUpdate)) {
            mask |= kHookLateUpdate;
        }
        if constexpr (QF_HOOK_OVERRIDDEN(T, FixedUpdate)) {
            mask |= kHookFixedUpdate;
        }
    }
    return mask;
}
#undef QF_HOOK_OVERRIDDEN

template <class T>
std::unique_ptr<Component> CloneAs(const Component& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
}

// One object per type: its address names the type in the look-up memory.
template <class T>
inline char typeKey = 0;

template <class T>
constexpr auto ClonerOf() -> std::unique_ptr<Component> (*)(const Component&) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return &CloneAs<T>;
    } else {
        return nullptr;
    }
}
} // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component), detail::ClonerOf<T>());
    } else {
        Attach(std::move(component), raw, detail::HookMaskOf<T>(), detail::ClonerOf<T>());
    }
    return raw;
}

template <class T>
const GameObject::Lookup& GameObject::LookupOf() const {
    const void* type = &detail::typeKey<T>;
    if (const Lookup* known = FindLookup(type)) {
        return *known;
    }
    Lookup l{type, std::uint32_t(lookupHits_.size()), 0};
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            lookupHits_.push_back({c.get(), static_cast<void*>(t)});
            ++l.count;
        }
    }
    lookups_.push_back(l);
    return lookups_.back();
}

template <class T>
T* GameObject::ComponentAs(const Component* component) const {
    const Lookup& l = LookupOf<T>();
    for (std::uint32_t i = 0; i < l.count; ++i) {
        const LookupHit& hit = lookupHits_[l.first + i];
        if (hit.component == component) {
            return static_cast<T*>(hit.typed);
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    const Lookup& l = LookupOf<T>();
    for (std::uint32_t i = 0; i < l.count; ++i) {
        const LookupHit& hit = lookupHits_[l.first + i];
        if (!hit.component->destroyPending_) {
            return static_cast<T*>(hit.typed);
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    const Lookup& l = LookupOf<T>();
    for (std::uint32_t i = 0; i < l.count; ++i) {
        const LookupHit& hit = lookupHits_[l.first + i];
        if (!hit.component->destroyPending_) {
            out.push_back(static_cast<T*>(hit.typed));
        }
    }
    return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) {
                out.push_back(t);
            }
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* t = GetComponent<T>()) {
        return t;
    }
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) {
            continue;
        }
        if (T* c = go->GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace Engine
