// The bus's events: a list of callbacks that any thread may subscribe to or leave (a network
// completion, a service's connect report), raised on the main thread inside a handler. Adding and
// removing replace the whole list with a compare-and-swap loop, so a change never tears a list
// that is being raised; raising calls the list as it stood, in subscription order. The interface
// is that of the engine's events, so listeners use either alike.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Object.h"

namespace OrvCore {

// Holds subscriptions in a list that is not edited once published: adding, removing and clearing
// each put a new list in its place, while Invoke walks the one it picked up at the start. The
// entries themselves are shared between successive lists, so the removed flag set on one also
// reaches a raise still walking an older list.
template <class... Args> class BusEvent {
public:
    using Callback = std::function<void(Args...)>;

    BusEvent() = default;
    BusEvent(const BusEvent&) = delete;
    BusEvent& operator=(const BusEvent&) = delete;

    Engine::SubscriptionToken Subscribe(Callback callback) {
        const Engine::SubscriptionToken token = ++lastToken_;
        // With no target and an empty method key, such an entry can be removed only by its token
        // or by Clear.
        Add(std::make_shared<Entry>(token, std::move(callback), nullptr, std::vector<unsigned char>{}));
        return token;
    }

    template <class T> Engine::SubscriptionToken Subscribe(T* target, void (T::*method)(Args...)) {
        const Engine::SubscriptionToken token = ++lastToken_;
        Callback cb;
        // An engine object's life state is watched weakly, so calls after it is gone are skipped,
        // though the entry stays listed and counted. Any other target is held as a bare pointer
        // and must unsubscribe before it is destroyed.
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            std::weak_ptr<Engine::LifeState> life = static_cast<const Engine::Object*>(target)->Life();
            cb = [target, method, life](Args... args) {
                if (!life.expired()) {
                    (target->*method)(std::forward<Args>(args)...);
                }
            };
        } else {
            cb = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        }
        Add(std::make_shared<Entry>(token, std::move(cb), target, MethodKey(method)));
        return token;
    }

    bool Unsubscribe(Engine::SubscriptionToken token) {
        return RemoveWhere([token](const Entry& e) { return e.token == token; }, false);
    }

    // Removes the last subscription bound to this (object, method) pair.
    template <class T> bool Unsubscribe(T* target, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        return RemoveWhere([target, &key](const Entry& e) { return e.target == target && e.method == key; },
                           true);
    }

    template <class T> bool Contains(T* target, void (T::*method)(Args...)) const {
        const auto key = MethodKey(method);
        for (const auto& e : *Snapshot()) {
            if (e->target == target && e->method == key) {
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        // This pointer keeps the list alive while others swap in new ones; whoever subscribes
        // during the raise is first called by the next.
        const ListPtr snapshot = Snapshot();
        for (const auto& e : *snapshot) {
            if (e->removed.load()) {
                continue; // left while this raise was under way
            }
            try {
                // The arguments are not forwarded, so one listener can't move them away from the
                // next. A throwing listener is reported and the rest still run.
                e->callback(args...);
            } catch (...) {
                Engine::detail::ReportListenerException(std::current_exception());
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        // The swap comes before the marking: an entry added at the same moment is either in the
        // old list and marked, or lands in the new one and stays.
        const ListPtr old = std::atomic_exchange(&list_, std::make_shared<const List>());
        for (const auto& e : *old) {
            e->removed = true;
        }
    }
    std::size_t Count() const { return Snapshot()->size(); }
    bool Empty() const { return Snapshot()->empty(); }

private:
    struct Entry {
        Entry(Engine::SubscriptionToken t, Callback c, const void* tg, std::vector<unsigned char> m)
            : token(t), callback(std::move(c)), target(tg), method(std::move(m)) {}
        Engine::SubscriptionToken token;
        Callback callback;
        const void* target;
        std::vector<unsigned char> method;
        std::atomic<bool> removed{false};
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    using ListPtr = std::shared_ptr<const List>;

    // The raw bytes of a method pointer let methods of unrelated classes be compared within one
    // list.
    template <class M> static std::vector<unsigned char> MethodKey(M method) {
        std::vector<unsigned char> key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    ListPtr Snapshot() const { return std::atomic_load(&list_); }

    void Add(std::shared_ptr<Entry> entry) {
        ListPtr old = Snapshot();
        ListPtr next;
        do {
            auto copy = std::make_shared<List>(*old);
            copy->push_back(entry);
            // A failed exchange loads the current list into old, so the next pass copies that and
            // no other thread's change is lost.
            next = std::move(copy);
        } while (!std::atomic_compare_exchange_weak(&list_, &old, next));
    }

    template <class Match> bool RemoveWhere(const Match& match, bool last) {
        ListPtr old = Snapshot();
        while (true) {
            auto copy = std::make_shared<List>(*old);
            std::shared_ptr<Entry> removed;
            if (last) {
                for (auto it = copy->rbegin(); it != copy->rend(); ++it) {
                    if (match(**it)) {
                        removed = *it;
                        // A reverse iterator's base is the element after it, hence the step first,
                        // to erase the matched one.
                        copy->erase(std::next(it).base());
                        break;
                    }
                }
            } else {
                for (auto it = copy->begin(); it != copy->end(); ++it) {
                    if (match(**it)) {
                        removed = *it;
                        copy->erase(it);
                        break;
                    }
                }
            }
            // The search runs anew each pass, so a thread that loses the race for an entry ends
            // here with false.
            if (!removed) {
                return false;
            }
            if (std::atomic_compare_exchange_weak(&list_, &old, ListPtr(std::move(copy)))) {
                // Marked only after the exchange succeeded, so a pass that has to be repeated
                // leaves the entry live.
                removed->removed = true;
                return true;
            }
        }
    }

    // Starts as an empty list and never becomes null, so Snapshot's result needs no null test.
    // Reach it only through the atomic functions, as other threads may be swapping it.
    ListPtr list_ = std::make_shared<const List>();
    std::atomic<Engine::SubscriptionToken> lastToken_{0};
};

} // namespace OrvCore
