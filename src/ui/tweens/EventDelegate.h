// Callback records of the UI tweens: a direct callable, or a named method of a target component
// with bound parameters. Lists of records drop their one-shot records after running them, and
// callbacks may add or remove records of the list they run from.
#pragma once
#include <algorithm>
#include <any>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

class EventDelegate {
public:
    // A callable that takes and returns nothing. Bound to a component's method it carries its
    // owner and the method's name, calls the method on the owner it holds (so that a copied layout
    // calls its own component), and compares equal to every callback of the same pair; a plain
    // callable compares equal only to its own copies. A callback whose owner has been destroyed
    // does nothing.
    class Callback {
    public:
        Callback() = default;
        Callback(std::nullptr_t) {}
        template <class F>
        requires(std::invocable<F&> && !std::same_as<std::decay_t<F>, Callback> &&
                 !std::same_as<std::decay_t<F>, std::nullptr_t>) Callback(F f)
            : fn_(std::make_shared<std::function<void()>>(std::move(f))) {}
        template <class T>
        requires std::derived_from<T, Engine::Component> Callback(T* owner, void (T::*method)(),
                                                                  std::string name)
            : bound_([method](Engine::Component* c) { (static_cast<T*>(c)->*method)(); }), owner_(owner),
              name_(std::move(name)) {
            static_assert(sizeof(method) <= sizeof(key_));
            std::memcpy(key_, &method, sizeof(method));
        }

        void operator()() const;
        explicit operator bool() const { return fn_ || bound_; }
        // The component whose method this is (none for a plain callable, or once it is destroyed).
        Engine::Component* owner() const { return owner_.Get(); }
        bool isBound() const { return bool(bound_); }
        const std::string& name() const { return name_; }
        bool operator==(const Callback& other) const;

    private:
        std::shared_ptr<std::function<void()>> fn_;
        std::function<void(Engine::Component*)> bound_;
        Engine::Ref<Engine::Component> owner_;
        std::string name_;
        unsigned char key_[16] = {};
    };

    // An argument source of a named callback: the object itself, or one of its fields by name
    // (a field its component type declares to the registry).
    struct Parameter {
        Parameter() = default;
        Parameter(Engine::GameObject* o);
        Parameter(Engine::Component* o);
        Engine::Ref<Engine::Object> obj;
        std::string field;
        std::string expectedType;
        bool cached = false;
        // The value handed to the method.
        std::any value() const;
        // Type name of the value: the object's, or expectedType without one.
        std::string typeName() const;

    private:
        std::any typed_;
    };

    using List = std::vector<std::shared_ptr<EventDelegate>>;

    EventDelegate() = default;
    explicit EventDelegate(Callback callback) { Set(std::move(callback)); }
    EventDelegate(Engine::Component* target, std::string methodName) { Set(target, std::move(methodName)); }

    void Set(Callback callback);
    void Set(Engine::Component* target, std::string methodName);
    // Empties every field except oneShot.
    void Clear();
    // Runs the record; true when something was called.
    bool Execute();
    bool isValid();
    // Equality as the lists use it.
    bool Equals(std::nullptr_t);
    bool Equals(const Callback& callback) const;
    bool Equals(const EventDelegate& other) const;
    int GetHashCode() const { return s_Hash; }

    Engine::Component* target() const { return mTarget.Get(); }
    const std::string& methodName() const { return mMethodName; }

    // List operations. A missing list is a null pointer.
    static void Execute(List* list);
    static bool IsValid(List* list);
    static std::shared_ptr<EventDelegate> Set(List* list, Callback callback);
    static void Set(List* list, std::shared_ptr<EventDelegate> record);
    static std::shared_ptr<EventDelegate> Add(List* list, Callback callback, bool oneShot = false);
    static void Add(List* list, const std::shared_ptr<EventDelegate>& record);
    static void Add(List* list, const std::shared_ptr<EventDelegate>& record, bool oneShot);
    static bool Remove(List* list, const Callback& callback);
    static bool Remove(List* list, const std::shared_ptr<EventDelegate>& record);
    // A list of copies of the records, for a copied component: a copy made while an object tree
    // is copied points into the copy.
    static List CopyList(const List& list);

    // Fields, as the tweens and the layouts set them.
    Engine::Ref<Engine::Component> mTarget;
    std::string mMethodName;
    std::vector<Parameter> mParameters;
    bool oneShot = false;
    Callback mCachedCallback;
    bool mRawDelegate = false;
    bool mCached = false;
    std::vector<std::any> mArgs;
    // The parameter types of the resolved named method when it takes parameters.
    std::optional<std::vector<const std::type_info*>> mMethod;
    static const int s_Hash;

private:
    void Cache();
    bool mMissingLogged = false;
};
