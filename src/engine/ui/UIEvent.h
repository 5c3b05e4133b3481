// The callback list of UI widgets (a button's onClick, a toggle's onValueChanged...).
//
// Two kinds of listeners, called in this order: persistent ones, bound in a layout as (target,
// method name) pairs that stay inspectable and are called by name through Methods (a component
// target gets Methods::Call; a GameObject target gets SendMessage), and run-time ones added with
// AddListener, which hand back a token (or bind an (object, member) pair) so that a listener can
// remove itself, even while the event runs. Copying a widget copies its persistent listeners only.
#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Object.h"

namespace Engine {

template <class... Args> class UIEvent {
    static_assert(sizeof...(Args) <= 1, "persistent calls pass at most one argument");

public:
    struct PersistentCall {
        Ref<Object> target;
        std::string methodName;
    };

    UIEvent() = default;
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        persistent_ = other.persistent_;
        runtime_.Clear();
        return *this;
    }

    // --- persistent (layout-bound) listeners ---
    void AddPersistentListener(Object* target, std::string methodName) {
        persistent_.push_back({Ref<Object>(target), std::move(methodName)});
    }
    int GetPersistentEventCount() const { return int(persistent_.size()); }
    Object* GetPersistentTarget(int index) const {
        return index >= 0 && index < int(persistent_.size()) ? persistent_[std::size_t(index)].target.Get()
                                                             : nullptr;
    }
    std::string GetPersistentMethodName(int index) const {
        return index >= 0 && index < int(persistent_.size()) ? persistent_[std::size_t(index)].methodName
                                                             : std::string();
    }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void RemovePersistentListeners() { persistent_.clear(); }

    // --- run-time listeners ---
    SubscriptionToken AddListener(std::function<void(Args...)> callback) {
        return runtime_.Subscribe(std::move(callback));
    }
    template <class T> SubscriptionToken AddListener(T* target, void (T::*method)(Args...)) {
        return runtime_.Subscribe(target, method);
    }
    bool RemoveListener(SubscriptionToken token) { return runtime_.Unsubscribe(token); }
    template <class T> bool RemoveListener(T* target, void (T::*method)(Args...)) {
        return runtime_.Unsubscribe(target, method);
    }
    template <class T> bool HasListener(T* target, void (T::*method)(Args...)) const {
        return runtime_.Contains(target, method);
    }
    // Removes the run-time listeners (persistent ones stay, as they belong to the layout).
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t RuntimeListenerCount() const { return runtime_.Count(); }

    void Invoke(Args... args) const {
        auto calls = persistent_;
        for (const auto& call : calls) {
            Object* target = call.target.Get();
            if (!target || call.methodName.empty()) {
                continue;
            }
            std::any arg;
            if constexpr (sizeof...(Args) == 1) {
                arg = std::any(args...);
            }
            if (auto* c = dynamic_cast<Component*>(target)) {
                Methods::Call(*c, call.methodName, arg);
            } else if (auto* go = dynamic_cast<GameObject*>(target)) {
                go->SendMessage(call.methodName, arg);
            }
        }
        runtime_.Invoke(args...);
    }

private:
    std::vector<PersistentCall> persistent_;
    Event<Args...> runtime_;
};

} // namespace Engine
