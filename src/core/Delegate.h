// Callbacks that have an identity and an equality, and the immutable lists that combine them.
//
// A Delegate is a value referring to an immutable, ordered invocation list (empty means none).
// Copies of a delegate are the very same callback object: identity is kept through copies.
// Two callbacks are equal when they call the same method on the same receiver (or the same free
// function); a callback made from any other callable is equal only to itself. Combining and
// removing never change a list: they build a new one, so a firing can walk its snapshot while
// listeners come and go.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/objects/Object.h"

namespace OrvCore {

template <class... Args> class AtomicDelegate;

template <class... Args> class Delegate {
    struct Target {
        std::function<void(Args...)> call;
        // Receiver and method key; a callback without a key compares by identity only.
        const void* receiver = nullptr;
        const std::type_info* methodType = nullptr;
        std::array<unsigned char, 32> method{};
        std::size_t methodSize = 0;
        // Engine objects are tested for liveness before a call: a destroyed receiver is skipped.
        bool guarded = false;
        std::weak_ptr<Engine::LifeState> life;

        bool HasKey() const { return methodType != nullptr; }
        bool Equals(const Target& other) const {
            if (this == &other) {
                return true;
            }
            if (!HasKey() || !other.HasKey()) {
                return false;
            }
            return receiver == other.receiver && *methodType == *other.methodType &&
                   methodSize == other.methodSize &&
                   std::memcmp(method.data(), other.method.data(), methodSize) == 0;
        }
    };
    using List = std::vector<std::shared_ptr<const Target>>;
    using ListPtr = std::shared_ptr<const List>;

public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function; equal to every delegate of the same function.
    Delegate(void (*function)(Args...)) {
        if (function) {
            auto t = std::make_shared<Target>();
            t->call = function;
            SetKey(*t, nullptr, function);
            list_ = std::make_shared<const List>(List{std::move(t)});
        }
    }

    // Any other callable: a callback of its own, equal only to itself and its copies.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, void (*)(Args...)> &&
                                                std::is_invocable_v<F&, Args...>>>
    Delegate(F&& callable) {
        auto t = std::make_shared<Target>();
        t->call = std::function<void(Args...)>(std::forward<F>(callable));
        list_ = std::make_shared<const List>(List{std::move(t)});
    }

    // A method bound to its receiver.
    template <class T> static Delegate Bind(T* receiver, void (T::*method)(Args...)) {
        return BindImpl(receiver, method, [receiver, method](Args... args) {
            (receiver->*method)(std::forward<Args>(args)...);
        });
    }
    // A method bound to a receiver that the callback keeps alive for as long as it is held; equal
    // to the plain binding of the same receiver and method.
    template <class T> static Delegate Bind(std::shared_ptr<T> receiver, void (T::*method)(Args...)) {
        T* raw = receiver.get();
        return BindImpl(raw, method, [receiver = std::move(receiver), method](Args... args) {
            (receiver.get()->*method)(std::forward<Args>(args)...);
        });
    }
    template <class T> static Delegate Bind(const T* receiver, void (T::*method)(Args...) const) {
        return BindImpl(receiver, method, [receiver, method](Args... args) {
            (receiver->*method)(std::forward<Args>(args)...);
        });
    }

    explicit operator bool() const { return list_ && !list_->empty(); }
    bool operator==(std::nullptr_t) const { return !bool(*this); }

    // The number of single callbacks in the list.
    std::size_t Count() const { return list_ ? list_->size() : 0; }

    // The single callbacks, in call order (empty for none).
    std::vector<Delegate> GetInvocationList() const {
        std::vector<Delegate> out;
        if (list_) {
            for (const auto& t : *list_) {
                out.push_back(Delegate(std::make_shared<const List>(List{t})));
            }
        }
        return out;
    }

    // Calls every callback in order. An exception ends the walk and travels on to the caller.
    void operator()(Args... args) const {
        ListPtr snapshot = list_;
        if (!snapshot) {
            return;
        }
        for (const auto& t : *snapshot) {
            if (t->guarded && t->life.expired()) {
                continue;
            }
            t->call(args...);
        }
    }

    // Element-wise equality of the two lists.
    bool Equals(const Delegate& other) const {
        if (Count() != other.Count()) {
            return false;
        }
        for (std::size_t i = 0; i < Count(); ++i) {
            if (!(*list_)[i]->Equals(*(*other.list_)[i])) {
                return false;
            }
        }
        return true;
    }

    // Identity: both are the very same single callback, or the very same list.
    bool IsSameAs(const Delegate& other) const {
        if (list_ == other.list_) {
            return true;
        }
        return Count() == 1 && other.Count() == 1 && (*list_)[0] == (*other.list_)[0];
    }

    // Whether a single callback of this list is identical to value (a single callback).
    bool ContainsIdentical(const Delegate& value) const {
        if (!list_ || value.Count() != 1) {
            return false;
        }
        for (const auto& t : *list_) {
            if (t == (*value.list_)[0]) {
                return true;
            }
        }
        return false;
    }

    // a's callbacks followed by b's.
    static Delegate Combine(const Delegate& a, const Delegate& b) {
        if (!a) {
            return b;
        }
        if (!b) {
            return a;
        }
        List combined(a.list_->begin(), a.list_->end());
        combined.insert(combined.end(), b.list_->begin(), b.list_->end());
        return Delegate(std::make_shared<const List>(std::move(combined)));
    }

    // source without the last run of callbacks equal to value's list; source itself when there
    // is none.
    static Delegate Remove(const Delegate& source, const Delegate& value) {
        std::size_t n = source.Count(), m = value.Count();
        if (m == 0 || n < m) {
            return source;
        }
        for (std::size_t start = n - m + 1; start-- > 0;) {
            bool match = true;
            for (std::size_t k = 0; k < m && match; ++k) {
                match = (*source.list_)[start + k]->Equals(*(*value.list_)[k]);
            }
            if (match) {
                List rest(source.list_->begin(), source.list_->begin() + std::ptrdiff_t(start));
                rest.insert(rest.end(), source.list_->begin() + std::ptrdiff_t(start + m),
                            source.list_->end());
                if (rest.empty()) {
                    return Delegate();
                }
                return Delegate(std::make_shared<const List>(std::move(rest)));
            }
        }
        return source;
    }

private:
    friend class AtomicDelegate<Args...>;
    explicit Delegate(ListPtr list) : list_(std::move(list)) {}

    template <class M> static void SetKey(Target& t, const void* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(t.method), "method key too large");
        t.receiver = receiver;
        t.methodType = &typeid(M);
        t.methodSize = sizeof(M);
        std::memcpy(t.method.data(), &method, sizeof(M));
    }

    template <class T, class M, class F> static Delegate BindImpl(T* receiver, M method, F&& call) {
        if (!receiver || !method) {
            return Delegate();
        }
        auto t = std::make_shared<Target>();
        t->call = std::forward<F>(call);
        SetKey(*t, static_cast<const void*>(receiver), method);
        if constexpr (std::is_base_of_v<Engine::Object, std::remove_cv_t<T>>) {
            t->guarded = true;
            t->life = static_cast<const Engine::Object*>(receiver)->Life();
        }
        return Delegate(std::make_shared<const List>(List{std::move(t)}));
    }

    ListPtr list_;
};

// A delegate field that several threads may add to and remove from: every change replaces the
// whole list by compare-and-swap, retrying until no other change came in between.
template <class... Args> class AtomicDelegate {
public:
    using DelegateType = Delegate<Args...>;

    AtomicDelegate() = default;
    AtomicDelegate(const AtomicDelegate&) = delete;
    AtomicDelegate& operator=(const AtomicDelegate&) = delete;

    DelegateType Get() const { return DelegateType(list_.load()); }
    void Set(const DelegateType& value) { list_.store(value.list_); }
    void Clear() { list_.store(nullptr); }
    explicit operator bool() const { return bool(Get()); }

    void Add(const DelegateType& value) {
        Update([&](const DelegateType& current) { return DelegateType::Combine(current, value); });
    }
    void Remove(const DelegateType& value) {
        Update([&](const DelegateType& current) { return DelegateType::Remove(current, value); });
    }

    // Calls a snapshot taken now.
    void Invoke(Args... args) const { Get()(std::forward<Args>(args)...); }

private:
    template <class F> void Update(F&& change) {
        auto current = list_.load();
        while (true) {
            DelegateType next = change(DelegateType(current));
            if (list_.compare_exchange_weak(current, next.list_)) {
                return;
            }
        }
    }

    std::atomic<typename DelegateType::ListPtr> list_;
};

} // namespace OrvCore
