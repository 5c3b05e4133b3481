// Components and behaviours: what game classes derive from.
//
// Lifecycle hooks are virtuals with empty defaults. Awake runs when the component is created on an
// active object (inside AddComponent or Instantiate, or after a scene's builder) or at the
// object's first activation; OnEnable follows when the behaviour is enabled; Start runs once
// before the first per-frame call. Only components whose class overrides Update, LateUpdate or
// FixedUpdate are called each frame.
#pragma once
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;

enum HookMask : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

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

    // Calls the named method (see Methods.h) on every component of this object.
    void SendMessage(std::string_view method, const std::any& arg = {}) const;

    // Lifecycle, as the engine drives it. Plain components only see Awake and OnDestroy.
    virtual void Awake() {}
    virtual void OnDestroy() {}

protected:
    friend class Runtime;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool awoken_ = false;
    bool destroyPending_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Routines. A routine cannot start on an inactive object: the call logs and returns an empty
    // handle.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    // Routines of this behaviour still running.
    int RunningRoutineCount() const;

    // Delayed calls of registered methods by name (see Methods.h), in scaled time.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

private:
    friend class Runtime;
    bool enabled_ = true;
    bool enableCalled_ = false;
    bool started_ = false;
    int slots_[3] = {-1, -1, -1};
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace Engine
