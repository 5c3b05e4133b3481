// Numbers in the race's journey lines: fixed decimals with a point, whatever the locale.
#pragma once
#include <charconv>
#include <string>

namespace ZUProto::RaceText {

inline std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace ZUProto::RaceText
