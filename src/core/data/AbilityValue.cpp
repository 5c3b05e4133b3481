/*
 * Turns a cell's text into the first kind of value that accepts it, and turns a value back into
 * text. The overload with the flag only strips a prefix and leaves the conversion to the plain
 * one, so both read a value alike. Text that matches nothing is no error: it comes back as a
 * string.
 */
#include "core/data/AbilityValue.h"

#include <type_traits>
#include <variant>

#include "engine/util/Text.h"

#include "engine/util/Format.h"

namespace {
using Engine::Trim;

// The comparison is case-sensitive, the first member listed wins, and on a miss out is left
// untouched.
template <class E> bool ExactMember(std::string_view name, E& out) {
    for (const auto& m : Engine::EnumTraits<E>::members) {
        if (m.name == name) {
            out = m.value;
            return true;
        }
    }
    return false;
}
} // namespace

AbilityValue AbilityValueParser::ParseValData(std::string_view input) {
    int number = 0;
    if (Engine::TryParseInt(input, number)) {
        return number;
    }
    const std::string_view name = Trim(input);
    GemType gem{};
    if (ExactMember(name, gem)) {
        return gem;
    }
    GemModifier modifier{};
    if (ExactMember(name, modifier)) {
        return modifier;
    }
    GemModifierAffectedPlayer affected{};
    if (ExactMember(name, affected)) {
        return affected;
    }
    GemSelectionType selection{};
    if (ExactMember(name, selection)) {
        return selection;
    }
    // The untrimmed input is kept here, although the name lookups ignored its outer spaces.
    return std::string(input);
}

AbilityValue AbilityValueParser::ParseValData(std::string_view input, bool& damage_flag) {
    const std::size_t colon = input.find(':');
    // "Damage:5:x" sets the flag and gives 5; "Damage" without a colon does not set it.
    if (colon != std::string_view::npos && Trim(input.substr(0, colon)) == "Damage") {
        damage_flag = true;
        std::string_view second = input.substr(colon + 1);
        return ParseValData(second.substr(0, second.find(':')));
    }
    damage_flag = false;
    return ParseValData(input);
}

std::string AbilityValueParser::ValueText(const AbilityValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                return Engine::EnumToString(v);
            }
        },
        value);
}
