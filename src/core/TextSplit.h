// Splitting a text at a separator, the way the tables' list columns and the links' paths are
// read: every separator splits, nothing is trimmed, empty pieces stay.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace OrvCore {

inline std::vector<std::string> SplitAll(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) {
            return parts;
        }
        from = at + 1;
    }
}

} // namespace OrvCore
