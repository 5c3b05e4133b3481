// Calls by name: one registry of (class, method name) -> member, filled at start-up, used by
// SendMessage, BroadcastMessage and Invoke.
//
// The rule, once for all: a call by name reaches enabled and disabled components alike, but only
// on objects that are active in the hierarchy; a call for an inactive object is dropped.
// An argument must have the parameter's type (an int or double converts to a float parameter);
// any other argument, or none, is logged as an error naming the method and the types, and the
// method is not called.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Component;

namespace Methods {
using Invoker = std::function<bool(Component&, const std::any&)>;
void RegisterInvoker(const std::string& name, Invoker invoker);
// As above, naming the method's parameter type (typeid(void) for none) and which components have
// it, so that a caller can pick the argument to pass (see ParameterOf).
void RegisterInvoker(const std::string& name, Invoker invoker, const std::type_info& parameter,
                     std::function<bool(const Component&)> accepts);

template <class T>
void Register(const std::string& name, void (T::*method)()) {
    RegisterInvoker(
        name,
        [method](Component& c, const std::any&) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*method)();
                return true;
            }
            return false;
        },
        typeid(void), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

// Logs a call whose argument does not fit the method's parameter.
void ReportArgumentMismatch(const Component& target, const std::string& method, const std::any& arg,
                            const std::type_info& parameter);

template <class T, class A>
void Register(const std::string& name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    RegisterInvoker(name, [method, name](Component& c, const std::any& arg) {
        auto* t = dynamic_cast<T*>(&c);
        if (!t) {
            return false;
        }
        if (const Arg* value = std::any_cast<Arg>(&arg)) {
            (t->*method)(*value);
            return true;
        }
        if constexpr (std::is_same_v<Arg, float>) {
            if (const int* i = std::any_cast<int>(&arg)) {
                (t->*method)(float(*i));
                return true;
            }
            if (const double* d = std::any_cast<double>(&arg)) {
                (t->*method)(float(*d));
                return true;
            }
        }
        ReportArgumentMismatch(c, name, arg, typeid(Arg));
        return true;
    }, typeid(Arg), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

// Methods of two or more parameters, called with one argument per parameter. The invoker returns
// false when the component is not of its class; with arguments that do not fit, it sets the error
// text and returns true without calling.
using ManyInvoker = std::function<bool(Component&, const std::vector<std::any>&, std::string& error)>;
void RegisterManyInvoker(const std::string& name, ManyInvoker invoker,
                         std::vector<const std::type_info*> parameters,
                         std::function<bool(const Component&)> accepts);

namespace detail {
template <class Arg> const Arg* ArgumentAs(const std::any& arg, Arg& converted) {
    if (const Arg* value = std::any_cast<Arg>(&arg)) {
        return value;
    }
    if constexpr (std::is_same_v<Arg, float>) {
        if (const int* i = std::any_cast<int>(&arg)) {
            converted = float(*i);
            return &converted;
        }
        if (const double* d = std::any_cast<double>(&arg)) {
            converted = float(*d);
            return &converted;
        }
    }
    return nullptr;
}
template <class T, class... A, std::size_t... I>
bool CallWithArguments(T& t, void (T::*method)(A...), const std::vector<std::any>& args,
                       std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> converted{};
    std::tuple<const std::decay_t<A>*...> values{
        ArgumentAs<std::decay_t<A>>(args[I], std::get<I>(converted))...};
    if (((std::get<I>(values) == nullptr) || ...)) {
        return false;
    }
    (t.*method)(*std::get<I>(values)...);
    return true;
}
} // namespace detail

template <class T, class A1, class A2, class... Rest>
void Register(const std::string& name, void (T::*method)(A1, A2, Rest...)) {
    RegisterManyInvoker(
        name,
        [method](Component& c, const std::vector<std::any>& args, std::string& error) {
            auto* t = dynamic_cast<T*>(&c);
            if (!t) {
                return false;
            }
            constexpr std::size_t count = 2 + sizeof...(Rest);
            if (args.size() != count) {
                error = "Parameter count mismatch.";
                return true;
            }
            if (!detail::CallWithArguments(*t, method, args, std::make_index_sequence<count>{})) {
                error = "Object of one argument's type cannot be converted to the parameter's type.";
            }
            return true;
        },
        {&typeid(std::decay_t<A1>), &typeid(std::decay_t<A2>), &typeid(std::decay_t<Rest>)...},
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

// Calls the method on this component if its class (or a base) registered one by that name.
bool Call(Component& target, std::string_view name, const std::any& arg = {});
// Calls a method of any number of parameters, one argument each: false when the component has
// no method of that name. A method whose arguments do not fit is not called and error says why.
bool CallWith(Component& target, std::string_view name, const std::vector<std::any>& args,
              std::string& error);
// The parameter types of the method CallWith would run (empty for none); nullptr when the
// component has no method of that name, or it was registered without its types.
const std::vector<const std::type_info*>* ParametersOf(const Component& target, std::string_view name);
// The parameter type of the method Call would run (typeid(void) for one without a parameter);
// nullptr when the component has no method by that name or it was registered without a type.
const std::type_info* ParameterOf(const Component& target, std::string_view name);
} // namespace Methods

} // namespace Engine
