/*
 * Maps each method name to the list of entries registered under it, one per registration, and
 * finds the one that fits a component at call time. Every lookup walks its list from newest to
 * oldest. Call passes one optional argument and leaves mismatches to the invoker, while CallWith
 * checks a whole argument list and reports through an error text. ParameterOf and ParametersOf
 * answer beforehand what those two would take.
 */
#include "engine/objects/Methods.h"

#include <mutex>
#include <unordered_map>

#include "engine/objects/Component.h"
#include "engine/util/Log.h"

namespace Engine::Methods {

namespace {
struct Entry {
    // Empty in entries made by RegisterManyInvoker, which is why Call and ParameterOf test it
    // before use.
    Invoker invoke;
    const std::type_info* parameter = nullptr;
    // Tells whether a component is of the registering class without running the method; empty for
    // untyped registrations.
    std::function<bool(const Component&)> accepts;
    // Set for methods of two or more parameters.
    ManyInvoker invokeMany;
    // The parameter types, as CallWith passes them (empty for a method without parameters).
    std::vector<const std::type_info*> parameters;
    bool typed = false;
};

// Filled by the components' static registrations (several hundred names) and read to the end of
// the process: made once at its size and left to the operating system at exit.
std::unordered_map<std::string, std::vector<Entry>>& Table() {
    static auto& table = []() -> std::unordered_map<std::string, std::vector<Entry>>& {
        auto* made = new std::unordered_map<std::string, std::vector<Entry>>();
        made->reserve(1024);
        return *made;
    }();
    return table;
}
} // namespace

void RegisterInvoker(const std::string& name, Invoker invoker) {
    // With no accepts and typed left false, this entry is reachable through Call only: CallWith,
    // ParameterOf and ParametersOf pass over it.
    Table()[name].push_back(Entry{std::move(invoker), nullptr, {}});
}

void RegisterInvoker(const std::string& name, Invoker invoker, const std::type_info& parameter,
                     std::function<bool(const Component&)> accepts) {
    Entry entry{std::move(invoker), &parameter, std::move(accepts)};
    // typeid(void) stands for no parameter, so the list stays empty and CallWith then expects zero
    // arguments.
    if (parameter != typeid(void)) {
        entry.parameters.push_back(&parameter);
    }
    entry.typed = true;
    Table()[name].push_back(std::move(entry));
}

void RegisterManyInvoker(const std::string& name, ManyInvoker invoker,
                         std::vector<const std::type_info*> parameters,
                         std::function<bool(const Component&)> accepts) {
    Entry entry;
    entry.accepts = std::move(accepts);
    entry.invokeMany = std::move(invoker);
    entry.parameters = std::move(parameters);
    entry.typed = true;
    Table()[name].push_back(std::move(entry));
}

// The result points into the table's own entry. Registering another method under the same name can
// move the entries, so don't keep the pointer across registrations.
const std::vector<const std::type_info*>* ParametersOf(const Component& target, std::string_view name) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return nullptr;
    }
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (entry->typed && entry->accepts && entry->accepts(target)) {
            return &entry->parameters;
        }
    }
    return nullptr;
}

// True means a matching method was found, not that it ran: when the arguments don't fit, error is
// set and the result is still true.
bool CallWith(Component& target, std::string_view name, const std::vector<std::any>& args,
              std::string& error) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return false;
    }
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (entry->invokeMany) {
            // This invoker does its own class check and returns false only for a component of
            // another class, so a wrong argument count ends the search here instead of falling
            // through to an older entry.
            if (entry->invokeMany(target, args, error)) {
                return true;
            }
            continue;
        }
        if (!entry->accepts || !entry->accepts(target)) {
            continue;
        }
        // A method of at most one parameter, through its own invoker.
        if (args.size() != entry->parameters.size()) {
            error = "Parameter count mismatch.";
            return true;
        }
        // Accepts the same types as the single-parameter invoker in the header: an exact match, or
        // int or double for float. An int 3 passes for a float parameter, but a float for an int
        // parameter is refused. Checking first puts the mismatch into error, where the invoker
        // would log it.
        if (!args.empty() && !(args[0].has_value() &&
                               (args[0].type() == *entry->parameters[0] ||
                                (*entry->parameters[0] == typeid(float) &&
                                 (args[0].type() == typeid(int) || args[0].type() == typeid(double)))))) {
            error = "Object of type '" +
                    (args[0].has_value() ? TypeFullName(args[0].type()) : std::string("null")) +
                    "' cannot be converted to type '" + TypeFullName(*entry->parameters[0]) + "'.";
            return true;
        }
        return entry->invoke(target, args.empty() ? std::any{} : args[0]);
    }
    return false;
}

const std::type_info* ParameterOf(const Component& target, std::string_view name) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return nullptr;
    }
    // Newest first, as Call picks.
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (entry->invoke && entry->accepts && entry->accepts(target)) {
            return entry->parameter;
        }
    }
    return nullptr;
}

void ReportArgumentMismatch(const Component& target, const std::string& method, const std::any& arg,
                            const std::type_info& parameter) {
    std::string given = arg.has_value() ? TypeFullName(arg.type()) : std::string("no argument");
    Debug::LogError("Failed to call " + target.TypeFullName() + "." + method + ": it takes " +
                    TypeFullName(parameter) + " but was given " + given);
}

// An invoker that recognises the component returns true even when it only logged an argument
// mismatch, so Call then stops and does not try a base class's method.
bool Call(Component& target, std::string_view name, const std::any& arg) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return false;
    }
    // The most recently registered class that matches wins, so a subclass's method is preferred
    // over its base's when both registered.
    for (auto inv = it->second.rbegin(); inv != it->second.rend(); ++inv) {
        if (inv->invoke && inv->invoke(target, arg)) {
            return true;
        }
    }
    return false;
}

} // namespace Engine::Methods
