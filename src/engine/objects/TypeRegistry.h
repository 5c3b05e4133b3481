// Types made by name, in place of finding them by reflection: each type registers at start-up
// under its full dotted name ("OrvCore.SceneFlowManager") with the bases it may be asked for.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {

class TypeRegistry {
public:
    struct Entry {
        std::string fullName;
        std::type_index type;
        // Makes a new default-constructed instance, seen as the registered type or one of its
        // listed bases (the void pointer points at that subobject).
        std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> makeAs;

        bool Is(const std::type_info& base) const { return makeAs.contains(std::type_index(base)); }
    };

    // Registers T under its own full name, or under fullName when given. Registering the same
    // type again replaces its entry; a name already taken by another type is refused with a
    // logged error.
    template <class T, class... Bases> static void Register(std::string fullName = {}) {
        static_assert(std::is_default_constructible_v<T>, "types made by name need a default constructor");
        static_assert((std::is_base_of_v<Bases, T> && ...), "listed bases must be bases of the type");
        Entry entry{
            fullName.empty() ? TypeFullName(typeid(T)) : std::move(fullName), std::type_index(typeid(T)), {}};
        entry.makeAs.emplace(std::type_index(typeid(T)),
                             [] { return std::shared_ptr<void>(std::make_shared<T>()); });
        (entry.makeAs.emplace(std::type_index(typeid(Bases)),
                              [] {
                                  std::shared_ptr<Bases> asBase = std::make_shared<T>();
                                  return std::shared_ptr<void>(asBase);
                              }),
         ...);
        Add(std::move(entry));
    }

    // The entry of that name or type, or nullptr.
    static const Entry* Find(std::string_view fullName);
    static const Entry* Find(const std::type_info& type);

    // A new instance of the named type (pointing at the registered type), or nullptr when no
    // type has that name.
    static std::shared_ptr<void> Create(std::string_view fullName);
    // The same seen as B: nullptr also when the named type is neither B nor registered with B
    // as a base.
    template <class B> static std::shared_ptr<B> Create(std::string_view fullName) {
        return As<B>(Find(fullName));
    }
    template <class B> static std::shared_ptr<B> As(const Entry* entry) {
        if (!entry) {
            return nullptr;
        }
        auto it = entry->makeAs.find(std::type_index(typeid(B)));
        return it == entry->makeAs.end() ? nullptr : std::static_pointer_cast<B>(it->second());
    }

    // Full names of the registered types that listed B as a base, in registration order.
    template <class B> static std::vector<std::string> SubclassesOf() { return SubclassesOf(typeid(B)); }
    static std::vector<std::string> SubclassesOf(const std::type_info& base);

private:
    static void Add(Entry entry);
};

} // namespace Engine
