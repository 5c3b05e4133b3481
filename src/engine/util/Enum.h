// Names of enumeration members as the data spells them. Each enumeration read from text has one
// table, a specialisation of EnumTraits:
//
//   template <> struct Engine::EnumTraits<Colour> {
//       static constexpr bool flags = false;
//       static constexpr Engine::EnumMember<Colour> members[] = {{"Red", Colour::Red}, ...};
//   };
//
// Parsing follows the original runtime: an exact (case-sensitive) member name, member names
// joined by "," (combined), or a decimal number; blanks around names and numbers are allowed.
// Undefined values are refused: a number or a combination must be a member (or, for a flags
// enumeration, made only of members' bits).
#pragma once
#include "engine/util/Text.h"
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

template <class E> struct EnumMember {
    std::string_view name;
    E value;
};

template <class E> struct EnumTraits; // specialise per enumeration

namespace EnumDetail {
using Engine::Trim;

template <class E> bool IsDefined(std::int64_t v) {
    using U = std::underlying_type_t<E>;
    std::int64_t bits = 0;
    for (const auto& m : EnumTraits<E>::members) {
        std::int64_t mv = static_cast<std::int64_t>(static_cast<U>(m.value));
        if (mv == v) {
            return true;
        }
        bits |= mv;
    }
    return EnumTraits<E>::flags && (v & ~bits) == 0;
}
} // namespace EnumDetail

// The member name of value; otherwise, for a flags enumeration, the value taken apart as the
// original runtime does: members from the largest value down, each whose bits are all still left
// is taken and its bits removed, and the names joined by ", " in ascending value order (so a
// composite member stands for its bits: 386 of Red 2 and ClearLine 384 is "Red, ClearLine");
// otherwise the number.
template <class E> std::string EnumToString(E value) {
    using U = std::underlying_type_t<E>;
    for (const auto& m : EnumTraits<E>::members) {
        if (m.value == value) {
            return std::string(m.name);
        }
    }
    auto v = static_cast<std::int64_t>(static_cast<U>(value));
    if constexpr (EnumTraits<E>::flags) {
        constexpr std::size_t n = std::size(EnumTraits<E>::members);
        const auto valueOf = [](std::size_t i) {
            return static_cast<std::int64_t>(static_cast<U>(EnumTraits<E>::members[i].value));
        };
        // Member indices by ascending value (stable for equal values).
        std::size_t order[n];
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = i;
            while (at > 0 && valueOf(order[at - 1]) > valueOf(i)) {
                order[at] = order[at - 1];
                --at;
            }
            order[at] = i;
        }
        bool taken[n] = {};
        std::int64_t rest = v;
        for (std::size_t k = n; k-- > 0;) {
            const std::int64_t mv = valueOf(order[k]);
            if (mv != 0 && (rest & mv) == mv) {
                rest &= ~mv;
                taken[k] = true;
            }
        }
        if (rest == 0 && v != 0) {
            std::string out;
            for (std::size_t k = 0; k < n; ++k) {
                if (taken[k]) {
                    out += out.empty() ? "" : ", ";
                    out += EnumTraits<E>::members[order[k]].name;
                }
            }
            return out;
        }
    }
    return std::to_string(v);
}

// The value named by text, or none. With ignoreCase, names match without regard to ASCII case.
template <class E> std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    using U = std::underlying_type_t<E>;
    std::string_view t = EnumDetail::Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    if ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+') {
        std::string_view digits = t[0] == '+' ? t.substr(1) : t;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
            return std::nullopt;
        }
    } else {
        while (true) {
            std::size_t comma = t.find(',');
            std::string_view part = EnumDetail::Trim(t.substr(0, comma));
            bool found = false;
            for (const auto& m : EnumTraits<E>::members) {
                if (ignoreCase ? EqualsIgnoreCase(m.name, part) : m.name == part) {
                    value |= static_cast<std::int64_t>(static_cast<U>(m.value));
                    found = true;
                    break;
                }
            }
            if (!found) {
                return std::nullopt;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            t = t.substr(comma + 1);
        }
    }
    if (!EnumDetail::IsDefined<E>(value)) {
        return std::nullopt;
    }
    return static_cast<E>(static_cast<U>(value));
}

} // namespace Engine
