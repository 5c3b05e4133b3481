// A list of callbacks. Subscribing hands back a token that removes exactly that subscription;
// callbacks bound to an (object, member function) pair compare equal and can be removed by the
// same pair. Invoking calls a snapshot of the list in subscription order, so callbacks may
// subscribe or unsubscribe while it runs. A callback that throws is logged and ends only that
// callback; a subscription bound to an engine object is never called once the object is destroyed.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {

namespace detail {
// Logs the exception in flight that a listener threw.
void ReportListenerException(std::exception_ptr error);
} // namespace detail

using SubscriptionToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionToken Subscribe(Callback callback) {
        SubscriptionToken token = ++lastToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(callback), nullptr, {}}));
        return token;
    }

    template <class T>
    SubscriptionToken Subscribe(T* target, void (T::*method)(Args...)) {
        SubscriptionToken token = ++lastToken_;
        Callback cb;
        if constexpr (std::is_base_of_v<Object, T>) {
            std::weak_ptr<LifeState> life = static_cast<const Object*>(target)->Life();
            cb = [target, method, life](Args... args) {
                if (!life.expired()) {
                    (target->*method)(std::forward<Args>(args)...);
                }
            };
        } else {
            cb = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        }
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(cb), target, MethodKey(method)}));
        return token;
    }

    bool Unsubscribe(SubscriptionToken token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes the last subscription bound to this (object, method) pair.
    template <class T>
    bool Unsubscribe(T* target, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->target == target && (*it)->method == key) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    template <class T>
    bool Contains(T* target, void (T::*method)(Args...)) const {
        auto key = MethodKey(method);
        for (const auto& e : entries_) {
            if (e->target == target && e->method == key) {
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        const std::size_t count = entries_.size();
        if (count == 0) {
            return;
        }
        // Stages run several of these every frame with a handful of listeners each: a short
        // snapshot lives on the stack instead of in a fresh list.
        if (count <= kInlineSnapshot) {
            std::array<std::shared_ptr<Entry>, kInlineSnapshot> snapshot;
            std::copy(entries_.begin(), entries_.end(), snapshot.begin());
            for (std::size_t i = 0; i < count; ++i) {
                Call(*snapshot[i], args...);
            }
            return;
        }
        auto snapshot = entries_;
        for (const auto& e : snapshot) {
            Call(*e, args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        for (auto& e : entries_) {
            e->removed = true;
        }
        entries_.clear();
    }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry;
    static constexpr std::size_t kInlineSnapshot = 8;

    static void Call(const Entry& e, Args&... args) {
        if (!e.removed) {
            try {
                e.callback(args...);
            } catch (...) {
                detail::ReportListenerException(std::current_exception());
            }
        }
    }

    template <class M>
    static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Entry {
        SubscriptionToken token;
        Callback callback;
        const void* target;
        std::vector<unsigned char> method;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionToken lastToken_ = 0;
};

} // namespace Engine
