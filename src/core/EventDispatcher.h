// Small event facilities: typed dispatchers with no, one or two arguments, a one-shot ready
// dispatcher, and a process-wide bus of named events.
//
// Every dispatcher keeps its listeners as one immutable combined callback. AddListener skips a
// callback that is the very same object as a registered one (identity only); RemoveListener
// takes away the last registered listener equal to the given one (same method, same receiver).
// A firing walks the list as it was when the firing began.
#pragma once
#include <any>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Delegate.h"

namespace OrvCore {

// The shared part of the typed dispatchers.
template <class... Args> class DispatcherBase {
public:
    using Callback = Delegate<Args...>;

    void AddListener(const Callback& value) {
        if (!value || eventListener.Get().ContainsIdentical(value)) {
            return;
        }
        eventListener.Add(value);
    }
    void RemoveListener(const Callback& value) {
        if (eventListener) {
            eventListener.Remove(value);
        }
    }
    void ClearListeners() { eventListener.Clear(); }
    void FireEvent(Args... args) { eventListener.Get()(std::forward<Args>(args)...); }

protected:
    AtomicDelegate<Args...> eventListener;
};

template <class... Args> class EventDispatcher;

template <class T> class EventDispatcher<T> : public DispatcherBase<T> {
public:
    // Replaces every listener by value (a combination, a single callback or none).
    void SetListener(const Delegate<T>& value) { this->eventListener.Set(value); }
    Delegate<T> GetListener() const { return this->eventListener.Get(); }
};

template <class T, class U> class EventDispatcher<T, U> : public DispatcherBase<T, U> {
public:
    std::vector<Delegate<T, U>> GetInvocationList() const {
        return this->eventListener.Get().GetInvocationList();
    }
};

} // namespace OrvCore

// The dispatcher without arguments.
class EventDispatcher {
public:
    using Callback = OrvCore::Delegate<>;

    virtual ~EventDispatcher() = default;

    virtual void AddListener(const Callback& action);
    virtual void RemoveListener(const Callback& action);
    virtual void FireEvent();
    void ClearListeners() { eventListener.Clear(); }
    bool HasListeners() const { return bool(eventListener); }

protected:
    OrvCore::AtomicDelegate<> eventListener;
};

namespace OrvCore {

// Remembers that it has fired: a listener added afterwards is called at once and not kept.
class ReadyEventDispatcher : public ::EventDispatcher {
public:
    void AddListener(const Callback& action) override;
    // Calls the stored listeners once and drops them. An exception leaves the dispatcher ready
    // with its listeners still stored.
    void FireEvent() override;
    bool IsReady() const { return ready; }

private:
    bool ready = false;
};

// The argument of a named event.
class EventInfo {
public:
    EventInfo(std::string eventName, std::vector<std::any> eventInfo)
        : eventName_(std::move(eventName)), info(std::move(eventInfo)) {}

    const std::string& EventName() const { return eventName_; }
    void SetEventName(std::string name) { eventName_ = std::move(name); }

    int Count() const { return int(info.size()); }

    // The argument at index, or an empty value (logged) for an index out of range.
    std::any Get(int index) const;

    // The argument at index as a T, or T's default (logged) when the index is out of range or the
    // argument is empty or of another type.
    template <class T> T Get(int index) const {
        if (index >= 0 && index < Count()) {
            if (const T* value = std::any_cast<T>(&info[std::size_t(index)])) {
                return *value;
            }
        }
        LogInvalidProperty(index);
        return T{};
    }

private:
    static void LogInvalidProperty(int index);
    std::string eventName_;

public:
    std::vector<std::any> info;
};

// A process-wide bus of named events; main thread only.
class GlobalEvent {
public:
    using Callback = Delegate<EventInfo&>;

    // Appends evt to the name's listeners, with no duplicate test.
    static void AddListener(const std::string& eventName, const Callback& evt);
    static void RemoveListener(const std::string& eventName, const Callback& evt);

    // Calls the name's listeners with one shared EventInfo. A listener's exception is logged and
    // ends the post.
    template <class... A> static void Invoke(const std::string& eventName, A&&... eventInfo) {
        std::vector<std::any> args;
        args.reserve(sizeof...(A));
        (args.push_back(ToAny(std::forward<A>(eventInfo))), ...);
        InvokeWith(eventName, std::move(args));
    }
    static void InvokeWith(const std::string& eventName, std::vector<std::any> eventInfo);

    static bool HasEntry(const std::string& eventName);

private:
    template <class A> static std::any ToAny(A&& value) {
        // Text arguments are held as std::string whatever form the caller wrote them in.
        if constexpr (std::is_same_v<std::decay_t<A>, std::any>) {
            return std::forward<A>(value);
        } else if constexpr (std::is_convertible_v<A, const char*> &&
                             !std::is_same_v<std::decay_t<A>, std::nullptr_t>) {
            return std::any(std::string(value));
        } else {
            return std::any(std::forward<A>(value));
        }
    }
    static std::unordered_map<std::string, Callback>& observers();
};

} // namespace OrvCore
