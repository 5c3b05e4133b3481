// The base of the level game's power scripts. Here only its reading of a text parameter as a
// value of an enumeration, which the classic board's stamps use too; the powers themselves come
// with the level's power scripts.
#pragma once
#include <cstdlib>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "battle/scripts/AbilityTriggerScript.h"
#include "engine/util/Enum.h"

class GXPowerScript : public AbilityTriggerScript {
public:
    // A member's exact name, or a whole number as the member of that value; an empty text is the
    // enumeration's 0. Anything else is a parameter error (std::invalid_argument).
    template <class E> static E ParamToEnum(std::string_view param) {
        static_assert(std::is_enum_v<E>);
        if (param.empty()) {
            return E(0);
        }
        if (const std::optional<E> named = Engine::ParseEnum<E>(param)) {
            return *named;
        }
        const std::string text(param);
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() && *end == '\0') {
            return E(number);
        }
        throw std::invalid_argument("\"" + text + "\" names no value of the parameter's enumeration");
    }
};
