/*
 * Keeps one process-wide list of registered types and searches it from the front, under its mutex,
 * by name or by type. Register builds an entry and hands it to Add; Find gives out a pointer into
 * the list, and Create runs the factory of the entry Find returned.
 */
#include "engine/objects/TypeRegistry.h"

#include <mutex>

#include "engine/util/Log.h"

namespace Engine {

namespace {
struct Registry {
    std::mutex mutex;
    // Entries never move once added, so the pointers handed out stay valid.
    std::vector<std::unique_ptr<TypeRegistry::Entry>> entries;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

void TypeRegistry::Add(Entry entry) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& existing : r.entries) {
        if (existing->fullName == entry.fullName && existing->type != entry.type) {
            Debug::LogError("Type name \"" + entry.fullName + "\" is already registered for another type");
            return;
        }
    }
    // Overwriting in place keeps the entry's address and its position in the list, even when the
    // type comes back under another name.
    for (auto& existing : r.entries) {
        if (existing->type == entry.type) {
            *existing = std::move(entry);
            return;
        }
    }
    r.entries.push_back(std::make_unique<Entry>(std::move(entry)));
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view fullName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& entry : r.entries) {
        if (entry->fullName == fullName) {
            return entry.get();
        }
    }
    return nullptr;
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::type_info& type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& entry : r.entries) {
        if (entry->type == std::type_index(type)) {
            return entry.get();
        }
    }
    return nullptr;
}

std::shared_ptr<void> TypeRegistry::Create(std::string_view fullName) {
    const Entry* entry = Find(fullName);
    // Find has released the mutex by now, so a constructor may use the registry without deadlock.
    // The at call finds its key because Register lists each type in its own makeAs.
    return entry ? entry->makeAs.at(entry->type)() : nullptr;
}

std::vector<std::string> TypeRegistry::SubclassesOf(const std::type_info& base) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& entry : r.entries) {
        // Is also holds for the base's own entry, so that one is left out by comparing types.
        if (entry->type != std::type_index(base) && entry->Is(base)) {
            out.push_back(entry->fullName);
        }
    }
    return out;
}

} // namespace Engine
