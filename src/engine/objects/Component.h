// Components and behaviours: what game classes derive from.
//
// Lifecycle hooks are virtuals with empty defaults. Awake runs when the component is created on an
// active object (inside AddComponent or Instantiate, or after a scene's builder) or at the
// object's first activation; OnEnable follows when the behaviour is enabled; Start runs once
// before the first per-frame call. Only components whose class overrides Update, LateUpdate or
// FixedUpdate are called each frame; the overrides may be public, protected or private.
//
// Destruction: once Destroy is asked for a component (directly, or for its object or an
// ancestor), GetComponent no longer finds it and it gets no further per-frame calls; its memory
// (and its Refs) stay until the destroy takes effect at the end of the frame. An object moved out
// of a tree whose destroy was asked, before it takes effect, is no longer covered by that ask: it
// and its components live on with all their hooks (unless their own destroy was asked), and one
// moved into such a tree goes with it. OnDestroy runs exactly once for every destroyed component
// whose Awake ran, whatever mix of Destroy, DestroyImmediate and parent destruction led there.
#pragma once
#include <any>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Component;
namespace detail {
struct LiveType;
void CountLive(Component& c);
void ForgetLive(Component& c);
} // namespace detail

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
    // Kept beside the object: asked for on nearly every per-frame path.
    Transform* transform() const { return transform_; }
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

    // Whether a destroy of this component (or its object, or an ancestor) has been asked for:
    // such a component is already gone for lookups and queries, though its memory lives on until
    // the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Calls the named method (see Methods.h) on every component of this object.
    bool SendMessage(std::string_view method, const std::any& arg = {}) const;

    // Lifecycle, as the engine drives it. Plain components only see Awake and OnDestroy.
    // Once, when the component first sits on an active object (or at the object's first activation).
    virtual void Awake() {}
    // Once, when the component is destroyed, if its Awake ran.
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class GameObject;
    friend void detail::CountLive(Component& c);
    friend void detail::ForgetLive(Component& c);
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's transform, kept in step by GameObject
    unsigned hooks_ = 0;
    bool awoken_ = false;
    // Destroy asked for this component itself (or its destroy under way).
    bool destroyAsked_ = false;
    // Asked for it, its object or an ancestor: re-parenting keeps this in step with the tree.
    bool destroyPending_ = false;
    bool destroyHookRan_ = false;
    detail::LiveType* liveType_ = nullptr; // counted among the live instances of its type
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Each time the behaviour becomes enabled on an active object, after Awake.
    virtual void OnEnable() {}
    // Once, before the first Update (at the next start pass after Awake and OnEnable).
    virtual void Start() {}
    // Every frame, after the fixed steps, while enabled on an active object.
    virtual void Update() {}
    // Every frame, after routines and the animation step.
    virtual void LateUpdate() {}
    // At every fixed step (Time::deltaTime answers the fixed step here).
    virtual void FixedUpdate() {}
    // When the behaviour is disabled, its object deactivated, or before OnDestroy.
    virtual void OnDisable() {}
    // When the application is paused or resumed.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // When the application gains or loses the input focus.
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    // Once, when the application quits, before objects are destroyed.
    virtual void OnApplicationQuit() {}

    // Routines. A routine cannot start on an inactive object: the call logs and returns an empty
    // handle.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Starts the routine a callable (a lambda with captures) makes; the callable is kept alive as
    // long as the routine runs, so its captures stay valid across waits.
    template <class F>
        requires std::is_invocable_r_v<Routine, F&>
    RoutineHandle StartRoutine(F&& makeRoutine, std::string name = {}) {
        auto closure = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
        return StartRoutineKeeping((*closure)(), std::move(name), closure);
    }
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
    RoutineHandle StartRoutineKeeping(Routine routine, std::string name, std::shared_ptr<void> keepAlive);
    bool enabled_ = true;
    bool enableCalled_ = false;
    bool started_ = false;
    int slots_[3] = {-1, -1, -1};
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace Engine
