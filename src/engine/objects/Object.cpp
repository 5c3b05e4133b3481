/*
 * Gives every object a unique id and its own life token, hands destruction to the current runtime,
 * and turns C++ type names into dotted ones. It also holds the final step of cloning, which
 * redirects the tracked references.
 */
#include "engine/objects/Object.h"

#include <atomic>
#include <cxxabi.h>
#include <stdexcept>

#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {
std::atomic<int> gNextInstanceId{1};
}

Object::Object() : instanceId_(gNextInstanceId++), life_(std::make_shared<LifeState>()) {}
Object::Object(std::string objectName) : Object() { name = std::move(objectName); }
// Delegating to the default constructor is what gives the copy a fresh id and token, so Refs to
// the original never follow the copy.
Object::Object(const Object& other) : Object() { name = other.name; }
Object::~Object() = default;

namespace detail {
void ThrowDeadRef(const std::type_info& type) {
    std::string message = "Use of a destroyed or missing " + TypeFullName(type) + " through a Ref";
    Debug::LogError(message);
    throw std::runtime_error(message);
}
} // namespace detail

void Object::Destroy(Object* object, float delay) {
    // A null object, or no current runtime, makes this a no-op.
    if (object && Runtime::Current()) {
        Runtime::Current()->QueueDestroy(object, delay);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object && Runtime::Current()) {
        Runtime::Current()->DestroyNow(object);
    }
}

std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used instead.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free; null is fine.
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string TypeShortName(const std::type_info& type) {
    // "A.Box<B.Item>" gives "Box<B.Item>": the dot inside the brackets is at depth 1 and does not
    // move start.
    std::string full = TypeFullName(type);
    // The last dotted segment outside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') {
            ++depth;
        } else if (full[i] == '>') {
            --depth;
        } else if (full[i] == '.' && depth == 0) {
            start = i + 1;
        }
    }
    return full.substr(start);
}

std::string Object::TypeFullName() const { return Engine::TypeFullName(typeid(*this)); }
std::string Object::TypeShortName() const { return Engine::TypeShortName(typeid(*this)); }

void CloneContext::Resolve() {
    // Emptying the table first means a second Resolve won't patch these references again; map_ is
    // kept, so Find still works afterwards.
    auto refs = std::move(refs_);
    refs_.clear();
    for (auto& [ref, patch] : refs) {
        patch(ref, map_);
    }
}

} // namespace Engine
