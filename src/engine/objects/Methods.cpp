#include "engine/objects/Methods.h"

#include <mutex>
#include <unordered_map>

#include "engine/objects/Component.h"
#include "engine/util/Log.h"

namespace Engine::Methods {

namespace {
struct Entry {
    Invoker invoke;
    const std::type_info* parameter = nullptr;
    std::function<bool(const Component&)> accepts;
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
    Table()[name].push_back(Entry{std::move(invoker), nullptr, {}});
}

void RegisterInvoker(const std::string& name, Invoker invoker, const std::type_info& parameter,
                     std::function<bool(const Component&)> accepts) {
    Table()[name].push_back(Entry{std::move(invoker), &parameter, std::move(accepts)});
}

const std::type_info* ParameterOf(const Component& target, std::string_view name) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return nullptr;
    }
    // Newest first, as Call picks.
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (entry->accepts && entry->accepts(target)) {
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

bool Call(Component& target, std::string_view name, const std::any& arg) {
    auto it = Table().find(std::string(name));
    if (it == Table().end()) {
        return false;
    }
    // The most recently registered class that matches wins, so a subclass's method is preferred
    // over its base's when both registered.
    for (auto inv = it->second.rbegin(); inv != it->second.rend(); ++inv) {
        if (inv->invoke(target, arg)) {
            return true;
        }
    }
    return false;
}

} // namespace Engine::Methods
