/*
 * Finds a menu type by scanning the enum's member table, once with exact spelling and once
 * ignoring letter case; a name that matches no member gives nullopt instead of a default.
 */
#include "core/features/MenuType.h"

#include "engine/util/Text.h"

namespace MenuTypes {

std::optional<MenuType> FromName(std::string_view name) {
    for (const auto& member : Engine::EnumTraits<MenuType>::members) {
        if (member.name == name) {
            return member.value;
        }
    }
    return std::nullopt;
}

std::optional<MenuType> FromNameIgnoringCase(std::string_view name) {
    for (const auto& member : Engine::EnumTraits<MenuType>::members) {
        if (Engine::EqualsIgnoreCase(member.name, name)) {
            return member.value;
        }
    }
    return std::nullopt;
}

} // namespace MenuTypes
