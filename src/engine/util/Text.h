// Small text helpers on ASCII rules, the same on every machine and locale.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace Engine {

// Without the leading and trailing white space (blank, tab, line feed, carriage return, vertical
// tab, form feed).
inline std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Equal when compared without regard to ASCII letter case.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Every occurrence of marker in text replaced by value, left to right; an empty marker changes
// nothing.
inline void ReplaceAll(std::string& text, std::string_view marker, std::string_view value) {
    if (marker.empty()) {
        return;
    }
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
}

} // namespace Engine
