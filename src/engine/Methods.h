// Calls by name: one registry of (class, method name) -> member, filled at start-up, used by
// SendMessage, BroadcastMessage and Invoke.
//
// The rule, once for all: a call by name reaches enabled and disabled components alike, but only
// on objects that are active in the hierarchy; a call for an inactive object is dropped.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Component;

namespace Methods {
using Invoker = std::function<bool(Component&, const std::any&)>;
void RegisterInvoker(const std::string& name, Invoker invoker);

template <class T>
void Register(const std::string& name, void (T::*method)()) {
    RegisterInvoker(name, [method](Component& c, const std::any&) {
        if (auto* t = dynamic_cast<T*>(&c)) {
            (t->*method)();
            return true;
        }
        return false;
    });
}

template <class T, class A>
void Register(const std::string& name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    RegisterInvoker(name, [method](Component& c, const std::any& arg) {
        auto* t = dynamic_cast<T*>(&c);
        if (!t) {
            return false;
        }
        if (const Arg* value = std::any_cast<Arg>(&arg)) {
            (t->*method)(*value);
        } else {
            (t->*method)(Arg{});
        }
        return true;
    });
}

// Calls the method on this component if its class (or a base) registered one by that name.
bool Call(Component& target, std::string_view name, const std::any& arg = {});
} // namespace Methods

} // namespace Engine
