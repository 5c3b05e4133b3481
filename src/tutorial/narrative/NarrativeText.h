// Case rules the narrative code compares ids and names by: ASCII letters, the same on every locale.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace NarrativeText {

inline std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

inline bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Lower(text).find(Lower(part)) != std::string::npos;
}

} // namespace NarrativeText
